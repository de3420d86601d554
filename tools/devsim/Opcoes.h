#pragma once

#include "devices/ParametrizacaoPeriferico.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Command lines of the device tools: "--name=value" or "--name value". Settings of the station
// record go by the record's field names ("--PosicoesInicioPeso=2", case-insensitive); texts may
// use escapes ("--StringFimLeitor=\r\n", see TextoVisivel.h).
namespace devsim {

class Opcoes {
public:
    // comValor: the tool's own options that take a value; semValor: its flags. Anything else must
    // be a field of the record. Answers false with erro set on an unknown name or a bad value.
    bool le(const QStringList& argumentos, const QStringList& comValor, const QStringList& semValor,
            devices::TParametrizacaoPeriferico& registro, QString* erro);

    bool tem(const QString& nome) const { return valores_.contains(nome.toLower()); }
    QString valor(const QString& nome, const QString& padrao = {}) const
    {
        return valores_.value(nome.toLower(), padrao);
    }
    const QStringList& posicionais() const { return posicionais_; }
    // Record fields given on the command line.
    const QStringList& campos() const { return campos_; }

private:
    QHash<QString, QString> valores_;
    QStringList posicionais_;
    QStringList campos_;
};

} // namespace devsim
