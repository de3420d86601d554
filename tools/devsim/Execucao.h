#pragma once

#include "LinhaSimulada.h"
#include "Opcoes.h"

#include <QObject>
#include <QString>

#include <functional>

// What the simulators' programs share: the line chosen on the command line, a clean stop on
// SIGINT/SIGTERM/SIGHUP (links removed), and control lines read from standard input.
namespace devsim {

// --pty LINK, --dispositivo PATH or --tcp PORT [--host ADDRESS] (loopback by default).
bool AbreLinha(const Opcoes& opcoes, LinhaSimulada& linha, QString* erro);
const QStringList& OpcoesDeLinha();

void EncerraComSinais();
// Calls trata for every line of standard input; end of input just stops reading.
void LeComandos(QObject* contexto, std::function<void(const QString&)> trata);

} // namespace devsim
