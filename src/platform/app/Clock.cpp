/*
 * Holds one replaceable clock function behind a mutex; an empty function means the system's
 * current local time.
 */
#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace korva::app {

namespace {
QMutex clockMutex;
std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime WorkstationNow()
{
    std::function<QDateTime()> fn;
    {
        QMutexLocker lock(&clockMutex);
        // The function is copied under the lock and called outside it, so a clock function may
        // itself call SetWorkstationClock without deadlocking.
        fn = clockFn();
    }
    return fn ? fn() : QDateTime::currentDateTime();
}

void SetWorkstationClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&clockMutex);
    clockFn() = std::move(clock);
}

} // namespace korva::app
