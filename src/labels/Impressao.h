#pragma once

#include "Mensagens.h"
#include "SaidaPorta.h"

#include <QString>

// Raw label printing: the four sending routines of the labels. None needs widgets; the label
// thread calls them from its worker, and a weighing confirmation calls EnviaImpressora inside its
// transaction (it never waits on the operator, and every device write is bounded).
//
// Port texts (see SaidaPorta.h for devices, files and network printers):
//   GENERIC (any case)  a RAW job on the first spooler destination whose name contains "GENERIC"
//   TSPRN (exactly)     the current printer's text device; for ImprimeArquivoPorta also PRN
namespace labels {

// Sends one label text: its UTF-8 bytes followed by CR LF (to GENERIC the bytes alone). A text
// that is blank after trimming sends nothing. Throws ErroEtiqueta with one of the messages
// "Problemas ao abrir conexão com a porta X da impressora !", "Problemas ao abrir a porta X da
// impressora !", "Problemas ao enviar dados para a impressora !", "Problemas ao fechar a conexão
// com a impressora !".
void EnviaImpressora(const QString& texto, const QString& porta);

// Makes the first destination, in the spooler's order, whose name contains the fragment (without
// regard to case) the current printer (it stays current), and writes the text's UTF-8 bytes to the
// current printer as one RAW job ("Spooler Document Name"). A missing printer or a refused or
// failed job raises EnviaImpressora's messages for the port text `porta` (the fragment when
// empty).
void ImprimeSpoolRaw(const QString& fragmento, const QString& texto, const QString& porta = {});

// Sends a print file (read in the cp1252 code page, its lines joined without separators, then
// CR LF) to the port, in cp1252 (to GENERIC in UTF-8). Every failure is shown through `mensagens`
// at 20 points with the error sound; the result is true when something failed (a missing file
// fails without a message). A file that could not be read whole sends nothing.
bool ImprimeArquivoPorta(const QString& arquivo, const QString& porta, Mensagens& mensagens);

// Queues the print file's bytes, unchanged, as one job on the printer (empty: the current
// printer). Failures are shown through `mensagens` at 9 points with the error sound, with CUPS's
// code and text; the result is 0 on success, else CUPS's code of the failure.
int ImprimeArquivoSpool(const QString& arquivo, const QString& impressora, Mensagens& mensagens);

// The cp1252 code page of the print files ("the system's ANSI code page" of the stations).
QByteArray ParaCp1252(const QString& texto);
QString DeCp1252(const QByteArray& bytes);

} // namespace labels
