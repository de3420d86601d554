#pragma once

#include <QString>
#include <QStringList>

// The operator's choice of the label printer, kept in ini files of the folder the station runs in
// (the process's current folder unless another is given):
//   PORT.INI            the printer form's section [F_PesagemQuarteioImpressora], key PORT; or,
//                       once the GRF port form saved, the single line "[PORTA] " + port (that form
//                       replaces the whole file)
//   PORTIMPRESSORA.INI  each screen's last port: section = the screen's name, key PORTIMPRESSORA
// Ini files follow the suite's profile rules: sections and keys without regard to case, values as
// written (no quoting).
namespace labels {

QString PastaPortas(); // the process's current folder

inline const QString kSecaoFormImpressora = QStringLiteral("F_PesagemQuarteioImpressora");

QString LeIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao = {});
// Writes the key, keeping the rest of the file; false when the file cannot be written.
bool GravaIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);

// The port of the GRF port form: only a first line starting with "[PORTA] " names one ("" else).
QString LePortaGrf(const QString& pasta = PastaPortas());
// Replaces PORT.INI with the single line "[PORTA] " + port, without a line end.
bool GravaPortaGrf(const QString& porta, const QString& pasta = PastaPortas());

QString LePortaImpressoraTela(const QString& tela, const QString& pasta = PastaPortas());
bool GravaPortaImpressoraTela(const QString& tela, const QString& porta, const QString& pasta = PastaPortas());

// The port lists of the forms, and the network printers the installation lists in the setting
// "Impressao/ImpressorasRede" (host:porta, separated by commas), which both forms add.
QStringList PortasImpressora();   // PRN TSPRN LPT1..LPT3 COM1..COM3
QStringList PortasGrf();          // PRN TSPRN GENERIC LPT1..LPT4 COM1..COM4
QStringList ImpressorasRede();

// A port text the forms accept: one of the list, or a network printer "host:porta".
bool PortaAceita(const QString& porta, const QStringList& lista);

} // namespace labels
