#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Port names as the stations store them ("COM1".."COM20" for serial ports, "LPT1".."LPT3" and
// "PRN" for printers) and the Linux devices behind them.
//
// A name that is a path (it contains "/") is the device itself and is used as it stands. The other
// names are looked up in the port map file, an ini file with one section:
//
//     [Portas]
//     COM1=/dev/ttyS0
//     COM2=/dev/ttyUSB0
//     LPT1=/dev/usb/lp0
//
// Keys compare without regard to case. The file is the one named by the environment variable
// KORVA_PORTAS when it is set, otherwise the first of $XDG_CONFIG_HOME/korva/portas.ini (usually
// ~/.config/korva/portas.ini) and /etc/korva/portas.ini that exists. A name the file does not list
// falls back to the usual Linux device: COMn is /dev/ttyS(n-1), LPTn is /dev/lp(n-1), PRN is LPT1.
// Any other name ("ttyUSB0") is left to the serial-port layer, which looks for it under /dev.
// A Windows device prefix ("\\.\COM12") is dropped first.
namespace devices {

// The port map file in use ("" when none exists).
QString ArquivoMapaPortas();
// The entries of section [Portas] of a port map file, in the file's order (name, value; comments
// and other sections skipped). `lido` tells whether the file could be read.
QList<QPair<QString, QString>> EntradasMapaPortas(const QString& arquivo, bool* lido = nullptr);
// The device behind a port name.
QString CaminhoPorta(const QString& nome);
// The names detection walks through: "COM1".."COM20".
QStringList NomesPortasNumeradas();

} // namespace devices
