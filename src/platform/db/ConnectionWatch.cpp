/*
 * Drives a Database's connection from the event loop. A socket notifier on the live connection
 * triggers delivery of notifications and detection of a session the server ended, and a 100 ms
 * timer steps a non-blocking reconnection while the database is lost, spacing new attempts by
 * retryMs_. The Database calls socketChanging and socketChanged around each change to its socket,
 * stateChanged when it is lost or back, and notificationsPending when notifications are queued.
 * Signals and deliveries are queued to the event loop rather than run inside those calls.
 */
#include "ConnectionWatch.h"

#include "Database.h"

#include <libpq-fe.h>

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

namespace db {

ConnectionWatch::ConnectionWatch(Database& db) : db_(db)
{
    timer_ = new QTimer(this);
    // The timer ticks every 100 ms so that an attempt in progress is polled often; the retry
    // interval only spaces out the start of new attempts.
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &ConnectionWatch::tick);
    // A watch created on a connected database watches its socket at once; on a lost one it starts
    // the reconnection timer instead.
    socketChanged();
    if (db_.lost())
        timer_->start();
}

ConnectionWatch::~ConnectionWatch() = default;

bool ConnectionWatch::available() const { return !db_.lost(); }

QString ConnectionWatch::message() const { return db_.lost() ? db_.lostMessage() : QString(); }

void ConnectionWatch::socketChanging()
{
    // (it may be the notifier whose signal is being handled)
    if (notifier_) {
        notifier_->setEnabled(false);
        // deleteLater rather than delete, because this can run inside the notifier's own activated
        // signal; disabling it first stops further activations before it is gone.
        notifier_->deleteLater();
    }
    notifier_ = nullptr;
}

void ConnectionWatch::socketChanged()
{
    socketChanging();
    PGconn* c = db_.handle();
    // There is no notifier while there is no usable socket; socketChanged is called again once a
    // reconnection succeeds.
    if (!c || db_.lost() || PQstatus(c) != CONNECTION_OK || PQsocket(c) < 0)
        return;
    notifier_ = new QSocketNotifier(PQsocket(c), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ConnectionWatch::readable);
}

void ConnectionWatch::stateChanged(bool available)
{
    if (available) {
        timer_->stop();
    } else {
        // Recording the time of the loss makes the first attempt wait retryMs_ after it rather
        // than start at once.
        lastAttempt_ = QDateTime::currentMSecsSinceEpoch();
        timer_->start();
    }
    // told from the event loop, never from inside the statement that found the loss
    const QString text = available ? QString() : db_.lostMessage();
    QMetaObject::invokeMethod(
        this, [this, available, text] { emit availableChanged(available, text); }, Qt::QueuedConnection);
}

void ConnectionWatch::notificationsPending()
{
    // The flag collapses a burst of reports into one queued delivery; it is cleared inside the
    // queued call before delivering, so notifications that arrive during delivery queue another
    // one.
    if (deliveryQueued_)
        return;
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            deliveryQueued_ = false;
            db_.deliverNotifications();
        },
        Qt::QueuedConnection);
}

void ConnectionWatch::readable()
{
    // what arrived on an idle connection: notifications, or the server ending the session
    db_.deliverNotifications();
}

void ConnectionWatch::tick()
{
    if (!db_.lost()) {
        timer_->stop();
        return;
    }
    // An attempt in progress is stepped on every tick; only starting a new one waits for retryMs_
    // since the last, 1000 ms by default.
    if (!db_.reconnecting()) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - lastAttempt_ < retryMs_)
            return;
        lastAttempt_ = now;
    }
    db_.reconnectStep();
}

} // namespace db
