#pragma once

#include "DbError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace db {

class ConnectionWatch;

// The declared type of a parameter value. Text goes to the server untyped, so the server types it
// from where it stands (a key column, a numeric column, a date): the implicit conversion the
// suite's statements were written for. Numbers travel as exact decimals, never binary floats.
enum class ParamType { Unknown, String, Integer, Float, DateTime, Blob, Boolean };

struct BoundValue {
    ParamType type = ParamType::Unknown;
    QVariant value; // null QVariant = SQL NULL
};

// One statement's result, shared by the queries that read it.
class Result {
public:
    Result() = default;
    explicit Result(PGresult* res);
    ~Result();
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int rows() const;
    int columns() const;
    QString columnName(int col) const;   // as the server names it
    unsigned columnType(int col) const;  // type oid
    bool isNull(int row, int col) const;
    const char* raw(int row, int col) const;
    int rawLength(int row, int col) const;
    qint64 rowsAffected() const;

private:
    PGresult* res_ = nullptr;
};

// A database by name, in the manner of the suite's database components: every query names its
// database ("Data_Base"), and names compare without regard to case. A database is bound either to
// a connection handed over by the host (not owned) or to one it opens itself from its connection
// settings the first time a statement needs it.
//
// A database belongs to the thread that created it: a statement, a transaction or a connection
// change from any other thread is refused with an error, and byName finds only the calling
// thread's databases, so a worker can never be handed another thread's connection by a default
// name. A worker thread creates and opens its own database with the same settings (openLike).
// An owner may give its database up (releaseThread); the next thread that uses it takes it.
//
// When a statement finds the connection gone (the server stopped, crashed or ended the session,
// the network broke), the database is lost: the statement fails with the connection's own text,
// and a transaction that was open is undone by the server, so it is reported undone and every
// further statement of it is refused until its owner ends it (nothing runs outside it behind the
// owner's back, nothing is retried). The next use reopens the connection with the same settings
// (PQreset on a handed-over connection, so the handle its owner holds stays valid; a list of hosts
// with target_session_attrs=read-write finds the server that takes writes) and runs the
// after-connect again, then listens again to its channels. A COMMIT whose answer was lost is
// looked up after reconnecting: a transaction the server did commit is reported committed.
class Database {
public:
    explicit Database(const QString& name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The calling thread's database registered under name (case-insensitive), or nullptr / an
    // error (which says so when the name belongs to another thread's database).
    static Database* find(const QString& name);
    static Database& byName(const QString& name);

    // Gives the database up (outside a transaction only): the next thread that uses it owns it.
    void releaseThread();
    bool ownedByCurrentThread() const;

    const QString& name() const { return name_; }

    // Binds to a connection that somebody else owns and keeps open. Closes an owned one first.
    void attachHandle(PGconn* conn);
    // Settings for opening a connection of its own (a libpq connection string; empty = the PG*
    // environment). Nothing is opened until a statement needs it.
    void setConnectionString(const QString& conninfo);
    const QString& connectionString() const { return conninfo_; }
    // Opens the database's own connection now (closing any other first) and runs afterConnect.
    void open();
    // Opens an own connection with the settings of another database (its handle's settings when
    // that one was handed a connection).
    void openLike(const Database& other);
    void close();
    bool connected() const;
    bool ownsConnection() const { return owned_; }
    PGconn* handle() const { return conn_; }
    // Connects by itself when nothing is bound; throws when that is impossible.
    PGconn* ensureConnected();

    // Runs after the database opened a connection by itself, and after every reconnection (also
    // of a handed-over connection): the session's role, formats, company and name.
    void setAfterConnect(std::function<void(Database&)> fn) { afterConnect_ = std::move(fn); }

    // The connection went away and has not been reopened yet.
    bool lost() const { return lost_; }
    // The lost connection's text for the operator (what the last failure said).
    const QString& lostMessage() const { return lostMessage_; }
    // Reopens a lost connection now (blocking, bounded by the connection's connect_timeout);
    // throws with the connection's text when the server cannot be reached.
    void reconnect();
    // One step of a reconnection that never blocks (the watch's timer drives it): starts one,
    // or goes on with the one under way; true once the database is connected again.
    bool reconnectStep();
    bool reconnecting() const { return resetting_; }
    // Called with true when a lost database is connected again, with false when it is lost.
    int addStateListener(std::function<void(bool available)> fn);
    void removeStateListener(int id);
    // The watch of this database on its thread's event loop (made on first use).
    ConnectionWatch& watch();

    // Notifications: listen to a channel (LISTEN now, and again after every reconnection); what
    // arrives is handed to fn by deliverNotifications (the watch calls it when something arrives).
    struct Notification {
        QString channel;
        QString payload;
        int pid = 0;
    };
    int listen(const QString& channel, std::function<void(const Notification&)> fn);
    void unlisten(int id);
    QStringList channels() const;
    // Reads what the server sent meanwhile and hands every notification to its listeners;
    // notices a connection the server ended. Returns how many were handed over.
    int deliverNotifications();

    // Free name=value list kept with the database (the host's session parameters).
    QStringList& params() { return params_; }
    QString paramValue(const QString& name) const;

    // Explicit transactions on the connection.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    bool InFailedTransaction() const;

    // Numbered savepoints inside the open transaction, ended in the reverse order they were
    // taken (UnitOfWork and Savepoint keep that order).
    int beginSavepoint();
    void releaseSavepoint(int number);
    void rollbackToSavepoint(int number);
    int savepointDepth() const { return savepointDepth_; }

    // An action that waits for the outcome of the current transaction: it runs right after the
    // transaction's COMMIT and is dropped by its ROLLBACK, or by a rollback to a savepoint taken
    // before it. Outside a transaction it runs at once. Notices of what the transaction wrote
    // travel this way, so nobody hears of work that is undone.
    void aposEfetivar(std::function<void()> acao);
    std::size_t acoesPendentes() const { return aposEfetivar_.size(); }

    // One statement, positional parameters, one round trip. statementId names the statement in
    // the errors (a fixed statement's name or its program tag; taken from the text when empty).
    std::shared_ptr<Result> execute(const QString& pgSql, const std::vector<BoundValue>& values,
                                    const QString& statementId = {});
    // Statements without parameters, several allowed (scripts, set-up).
    void executeScript(const QString& sql, const QString& statementId = {});

    // Statements sent since the database was created (benchmarks count round trips with it).
    quint64 statementCount() const { return statements_; }

private:
    void checkCommand(const char* sql);
    // The name of the savepoint ended now (the last one taken), or an error.
    QByteArray endSavepoint(int number);
    // Refuses a use from a thread that does not own the database (taking it when released).
    void checkThread();
    // The connection for the next statement: reconnects a lost one outside a transaction, refuses
    // inside a transaction the connection took with it.
    PGconn* connectionForStatement(const QString& statementId);
    // After a failed statement: whether the connection is gone; marks the database lost.
    bool lostBy(const PGresult* r, bool inTransaction);
    void markLost(const QString& text, bool inTransaction);
    [[noreturn]] void throwLost(const PGresult* r, const QString& statementId);
    DbError undoneError(const QString& statementId) const;
    // Sets the session up again after the connection was opened or reset.
    void afterReconnect();
    void connectedAgain();
    // Reads what the server sent to an idle connection: notifications, or the end of the session.
    void probe();
    void setSocket(bool changing);
    void collectNotifications();
    void tellState(bool available);
    void commitKnowingTheOutcome();
    static void onNotice(void* arg, const PGresult* r);
    // Runs an action after the commit; its failure is reported, never taken for the commit's.
    void executaAcao(const std::function<void()>& acao);

    QString name_;
    std::atomic<std::thread::id> owner_;
    int savepointDepth_ = 0;
    QString conninfo_;
    PGconn* conn_ = nullptr;
    bool owned_ = false;
    std::function<void(Database&)> afterConnect_;
    QStringList params_;
    quint64 statements_ = 0;

    bool lost_ = false;
    bool undone_ = false;   // the open transaction went with the connection; its owner ends it
    bool resetting_ = false;
    int pollWrite_ = 1;     // what the reconnection in progress waits for (1 write, 0 read)
    qint64 resetStarted_ = 0;
    int resetTimeout_ = 10000;
    QString lostMessage_;
    QString lostDetail_;
    QString fatalNotice_;   // the FATAL text an idle own connection received
    void (*previousReceiver_)(void*, const PGresult*) = nullptr;
    int nextId_ = 0;
    std::vector<std::pair<int, std::function<void(bool)>>> stateListeners_;
    struct Listener {
        int id;
        QString channel;
        std::function<void(const Notification&)> fn;
    };
    std::vector<Listener> listeners_;
    std::vector<Notification> pending_;
    std::unique_ptr<ConnectionWatch> watch_;
    std::vector<std::function<void()>> aposEfetivar_;
    // For each open savepoint (by number - 1), how many actions waited when it was taken.
    std::vector<std::size_t> acoesNoSavepoint_;
};

// What names a statement in an error: its program tag comment ("/*PRG #5107*/") when it has one,
// else the beginning of its first line.
QString statementIdOf(const QString& sql);

// A number as the server reads it: "." for decimals, no grouping, the shortest exact form.
QString numberText(double v);

// The module's database, named "Data_Base" by every query of the module.
inline const QString kDataBase = QStringLiteral("Data_Base");

} // namespace db
