#include "Language.h"

#include "app/Instalacao.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QTranslator>

namespace ui {

namespace {

int ativo = Portugues;

QTranslator*& tradutor()
{
    static QTranslator* t = nullptr;
    return t;
}

// The compiled translation: the installed file of the package (a program run from /usr/bin), else
// the copy built into the library.
QString arquivoTraducao(const QString& nome)
{
    const QString instalada = korva::app::PastaDadosInstalada();
    if (!instalada.isEmpty()) {
        const QString arquivo = QDir(instalada).filePath(QStringLiteral("traducoes/") + nome);
        if (QFileInfo::exists(arquivo))
            return arquivo;
    }
    return QStringLiteral(":/i18n/") + nome;
}

} // namespace

void AplicaIdioma(int idioma)
{
    if (idioma != Espanhol && idioma != Ingles)
        idioma = Portugues;
    QTranslator*& t = tradutor();
    if (t) {
        QCoreApplication::removeTranslator(t);
        delete t;
        t = nullptr;
    }
    ativo = Portugues;
    if (idioma != Portugues) {
        auto* novo = new QTranslator;
        const QString arquivo = arquivoTraducao(idioma == Espanhol ? QStringLiteral("korva_es.qm") : QStringLiteral("korva_en.qm"));
        if (novo->load(arquivo)) {
            QCoreApplication::installTranslator(novo);
            t = novo;
            ativo = idioma;
        } else {
            qWarning().noquote() << "Tradução não encontrada:" << arquivo;
            delete novo;
        }
    }
    // The switch reaches the application, then its windows, through posted events: deliver them
    // now, so that every open form shows the new texts when this returns.
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::LanguageChange);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
}

int IdiomaAtivo() { return ativo; }

int IdiomaDoParametro(const QString& valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    return ok ? n : Portugues;
}

} // namespace ui
