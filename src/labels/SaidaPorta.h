#pragma once

#include "ErroEtiqueta.h"

#include <QByteArray>
#include <QString>

// Where a printer port text leads, and the bounded writing to it.
//
//   "host:porta"           a network label printer: the bytes go over TCP (etiq-desossa-1:9100)
//   PRN, LPTn, COMn        the device of the port map (devices/MapaPortas.h: KORVA_PORTAS,
//                          ~/.config/korva/portas.ini); the map may also name a network printer
//                          (LPT1=etiq-desossa-1:9100). A device is never created: a missing one
//                          cannot be opened
//   any other text         a device or file path, opened for writing (a file is created or
//                          truncated)
//
// GENERIC (the spooler) and TSPRN (the printer's text device) are decided by the callers, since
// each routine reads them its own way.
//
// Every write is bounded: a printer that does not take the bytes within LimiteEnvioMs() fails with
// "Problemas ao enviar dados para a impressora !", and no station hangs on an offline printer.
namespace labels {

// The steps of sending to a port, each with the operator's message.
enum class Etapa { Vincular, Abrir, Enviar, Fechar };
QString MensagemEtapa(Etapa etapa, const QString& porta);

class ErroPorta : public ErroEtiqueta {
public:
    ErroPorta(Etapa etapa, const QString& porta) : ErroEtiqueta(MensagemEtapa(etapa, porta)), etapa_(etapa) {}
    Etapa etapa() const { return etapa_; }

private:
    Etapa etapa_;
};

// The bound of a device write in milliseconds: the setting "Impressao/LimiteEnvioMs" of the
// installation (korva::app::Setting), 2000 by default; DefineLimiteEnvioMs overrides it for the
// process (0 returns to the setting).
int LimiteEnvioMs();
void DefineLimiteEnvioMs(int ms);

// A network printer's port text "host:porta" (a name or an IPv4 address, or [IPv6], and a TCP
// port from 1 to 65535).
bool EhImpressoraRede(const QString& porta, QString* host = nullptr, quint16* portaTcp = nullptr);
// PRN, LPTn or COMn (any case): a device name of the port map.
bool EhNomeDispositivo(const QString& porta);

// Writes the bytes once to the device, file or network printer the port text names: open, write,
// close. Throws ErroPorta with the step's message; the output is closed also when writing failed.
void EscreveDispositivo(const QString& porta, const QByteArray& bytes);

// The process's current printer (a spooler destination): the spooler's default until a GENERIC
// print chooses another; it stays current for every later print of the process.
QString ImpressoraAtual();
void DefineImpressoraAtual(const QString& nome);

// The printer's text device (TSPRN): the text's lines drawn on pages in a fixed-pitch font, as a
// PDF that goes as one job to the current printer. When the setting
// "Impressao/ArquivoDispositivoTexto" names a file, the PDF is written there instead (a technician
// checking the output; the tests). Throws ErroPorta as EscreveDispositivo.
void ImprimeDispositivoTexto(const QString& porta, const QString& texto);

namespace cups {
struct Resultado;
}
// A spooler job that failed raises the port message of its step: no destination "…abrir conexão
// com a porta…", a refused job "…abrir a porta…", the document "…enviar dados…", its end "…fechar a
// conexão…" (CUPS's own text goes to the log). Nothing for a job that went through.
void LancaFalhaSpooler(const cups::Resultado& resultado, const QString& porta);

} // namespace labels
