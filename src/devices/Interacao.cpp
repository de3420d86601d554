/*
 * Provides the default warning sink and wait, and keeps the installed ones in file-level pointers.
 * DefineAvisos and DefineEspera set those pointers; AvisosAtuais and EsperaAtual return the
 * installed object, or the default when none is installed.
 */
#include "Interacao.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

namespace devices {

namespace {

Q_LOGGING_CATEGORY(lcDevices, "korva.devices")

class AvisosNoLog final : public Avisos {
public:
    void mostra(const QString& titulo, const QString& texto, IconeAviso icone) override
    {
        // Carriage returns become spaces, so each warning stays on one log line.
        const QString linha = titulo + QStringLiteral(" ") + QString(texto).replace(u'\r', u' ');
        // Only information goes to info level; warnings and errors both log as warnings.
        if (icone == IconeAviso::Informacao)
            qCInfo(lcDevices).noquote() << linha;
        else
            qCWarning(lcDevices).noquote() << linha;
    }
};

class EsperaReal final : public Espera {
public:
    void aguarda(int ms) override
    {
        if (ms > 0)
            QThread::msleep(ms);
    }
    void processaEventos() override
    {
        // processEvents needs an application object; without one, this call does nothing.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
};

AvisosNoLog avisosPadrao;
EsperaReal esperaPadrao;
// Not owned: whatever is installed must outlive its use here.
Avisos* avisosAtuais = nullptr;
Espera* esperaAtual = nullptr;

} // namespace

void DefineAvisos(Avisos* avisos) { avisosAtuais = avisos; }
Avisos& AvisosAtuais() { return avisosAtuais ? *avisosAtuais : avisosPadrao; }

void Advertencia(const QString& texto)
{
    AvisosAtuais().mostra(kTituloAdvertencia, texto, IconeAviso::Advertencia);
}

void DefineEspera(Espera* espera) { esperaAtual = espera; }
Espera& EsperaAtual() { return esperaAtual ? *esperaAtual : esperaPadrao; }

} // namespace devices
