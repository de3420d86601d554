#pragma once

#include "devices/ParametrizacaoPeriferico.h"
#include "devices/SessaoBalanca.h"

#include <QList>
#include <QString>

#include <functional>

// What a station's scale and reader deliver within a time limit, for the station check. Both are
// read through their device sessions, as the weighing screen reads them: the scale's readings as
// its session cuts and parses them, the reader's first code. The port is opened with the
// station's settings and closed again; nothing is written to the database (a scale item that asks
// for port detection is read on its port only). The warnings of opening a port come back as the
// failure's text instead of being shown.
namespace estacao {

struct ColetaBalanca {
    QString onde;         // "COM1 (/dev/ttyUSB0)", "127.0.0.1:4001"
    QString falhaPorta;   // the port could not be opened or connected, or was lost ("" = none)
    QList<devices::LeituraBalanca> leituras; // every packet received, in order
};

// Readings of the scale of the record until `basta` says enough or ms pass. A one-packet (Prix)
// scale is asked for its weight at the start and every second.
ColetaBalanca ColetaPacotesBalanca(const devices::TParametrizacaoPeriferico& registro, int ms,
                                   const std::function<bool(const QList<devices::LeituraBalanca>&)>& basta);

struct ColetaLeitor {
    QString onde;
    QString falhaPorta;
    QString codigo;       // the first code read ("" = none within the limit)
};

// The first code of the station's serial reader (TipoLeitor "S"), or of a reader that types like
// a keyboard (TipoLeitor "L"), read as a line of the standard input. `pronto` runs once the
// reader listens (to tell the technician to scan).
ColetaLeitor LeCodigoLeitor(const devices::TParametrizacaoPeriferico& registro, int ms,
                            const std::function<void(const QString& onde)>& pronto);

} // namespace estacao
