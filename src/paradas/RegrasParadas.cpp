/*
 * Holds the stop rules that need no database: the origin code of each program, the idle interval
 * from whole minutes, a backdated start cut to the second, and the hh:mm:ss clock text.
 */
#include "RegrasParadas.h"

#include "db/Values.h"

#include <QTime>

#include <algorithm>

namespace paradas {

int OrigemParada(TPrograma programa) { return programa == TPrograma::EntradaProducao ? 0 : 1; }

int IntervaloOciosoMs(const QVariant& minutos)
{
    const double m = db::numberOf(minutos);
    if (m <= 0)
        return 30000;
    // the column holds at most four digits of minutes; a larger value is no reason to overflow
    return int(std::min(m, 9999.0) * 60000.0);
}

QDateTime InicioPorOciosidade(const QDateTime& agoraServidor, int intervaloMs)
{
    QDateTime inicio = agoraServidor.addMSecs(-qint64(intervaloMs));
    const QTime t = inicio.time();
    // Rebuilding the time drops the milliseconds: 10:20:04.750 less 300000 ms gives 10:15:04.
    inicio.setTime(QTime(t.hour(), t.minute(), t.second()));
    return inicio;
}

QString TextoCronometro(qint64 segundos)
{
    if (segundos < 0)
        segundos = 0;
    const qint64 horas = segundos / 3600;
    const int minutos = int((segundos % 3600) / 60);
    const int resto = int(segundos % 60);
    return QStringLiteral("%1:%2:%3")
        .arg(horas, 2, 10, QChar(u'0'))
        .arg(minutos, 2, 10, QChar(u'0'))
        .arg(resto, 2, 10, QChar(u'0'));
}

} // namespace paradas
