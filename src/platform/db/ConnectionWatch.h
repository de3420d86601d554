#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class QTimer;

namespace db {

class Database;

// Watches a database from its thread's event loop (Database::watch() makes the one of a
// database): it notices at once when the server ends the connection, even while the station is
// idle; while the database is lost it reconnects in the background, without blocking the thread,
// once a second; and it hands the notifications of the channels the database listens to over to
// their listeners. A screen shows availableChanged in one place and refuses to write meanwhile.
class ConnectionWatch : public QObject {
    Q_OBJECT
public:
    explicit ConnectionWatch(Database& db);
    ~ConnectionWatch() override;

    bool available() const;
    // The lost connection's text while unavailable (empty when available).
    QString message() const;
    // Time between reconnection attempts (1000 ms by default).
    void setRetryInterval(int ms) { retryMs_ = ms; }

signals:
    // The database went away (false, with the connection's text) or is back (true).
    void availableChanged(bool available, const QString& message);

private:
    friend class Database;
    // Called by the database around anything that may close or replace its socket.
    void socketChanging();
    void socketChanged();
    void stateChanged(bool available);
    void notificationsPending();

    void readable();
    void tick();

    Database& db_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* timer_ = nullptr;
    int retryMs_ = 1000;
    qint64 lastAttempt_ = 0;
    bool deliveryQueued_ = false;
};

} // namespace db
