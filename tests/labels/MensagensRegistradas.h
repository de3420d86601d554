/*
 * Records every message the printing routines send through labels::Mensagens, in the order sent,
 * so tests can check its text, font size and sound. textos() gives the texts alone, in the same
 * order.
 */
#pragma once

#include "labels/Mensagens.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

// gtest uses this PrintTo overload to show QString values as quoted text in failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The operator's messages of the printing routines, recorded in order.
struct MensagensRegistradas : labels::Mensagens {
    struct Mensagem {
        QString texto;
        int tamanhoFonte;
        bool som;
    };
    void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som) override { lista << Mensagem{texto, tamanhoFonte, som}; }
    QStringList textos() const
    {
        QStringList t;
        for (const Mensagem& m : lista)
            t << m.texto;
        return t;
    }
    QList<Mensagem> lista;
};
