#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The rules of production stop control that need neither widgets nor the database.
namespace paradas {

// Which program of the suite uses the stop control: the production entry (this module) or the
// production output program. Their stops are recorded with ORIGEM_PARADA 0 and 1.
enum class TPrograma { EntradaProducao, SaidaProducao };

int OrigemParada(TPrograma programa);

// The idle time after which a stop opens, in milliseconds, from the company's
// TEMPO_OCIOSO_CTRL_PARADAS (whole minutes): 30 seconds when it is null, 0 or less.
int IntervaloOciosoMs(const QVariant& minutos);

// When a stop opened by idleness began: the server's time less the idle interval (the station
// stood still since then), to the whole second.
QDateTime InicioPorOciosidade(const QDateTime& agoraServidor, int intervaloMs);

// The stop's running clock, "hh:nn:ss", for the seconds since the stop began: the hours are the
// whole hours since then, past 24 too (a stop left open over a weekend shows "62:15:07"); a
// negative span (the server's clock set back) shows "00:00:00".
QString TextoCronometro(qint64 segundos);

} // namespace paradas
