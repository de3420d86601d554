#pragma once

#include "db/Database.h"
#include "db/Query.h"

#include <QElapsedTimer>
#include <QThread>

namespace testsupport {

// Waits (at most ms) until some session of the server waits on a lock, as seen by the observer's
// connection; false when none did.
inline bool EsperaBloqueio(db::Database& observador, int ms = 10000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < ms) {
        db::Query q(observador);
        q.setSQL("select count(*) from pg_locks where not granted");
        q.Open();
        if (q.Fields(0).AsInteger() > 0)
            return true;
        QThread::msleep(5);
    }
    return false;
}

} // namespace testsupport
