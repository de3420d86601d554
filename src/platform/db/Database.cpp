/*
 * Wraps one libpq connection per named database, bound to one owning thread, with statement
 * execution, transactions and savepoints, LISTEN/NOTIFY delivery, and detection of and recovery
 * from lost connections. Every statement goes through connectionForStatement, which checks the
 * thread, probes an idle socket for a session the server ended and reconnects when needed.
 * Failures go through lostBy, which marks the database lost and, inside a transaction, undone, so
 * later statements throw until Commit or Rollback acknowledges the loss. Reconnection is blocking
 * (reconnect) or stepped without blocking (reconnectStep) from a ConnectionWatch, which hears of
 * socket changes through setSocket and of state through tellState. A process-wide registry under
 * registryMutex maps upper-cased names to each thread's databases.
 */
#include "Database.h"
#include "ConnectionWatch.h"

#include <libpq-fe.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>
#include <QDateTime>
#include <QtGlobal>

#include <algorithm>
#include <charconv>

#include <poll.h>

namespace db {

namespace {

// Guards the registry and the ownership checks that read it; owner_ is atomic, so
// ownedByCurrentThread reads it without the lock.
QMutex registryMutex;

// Type OIDs declared for parameters in PQexecParams; typeOid returns 0 for every other type, which
// leaves the type for the server to infer.
constexpr unsigned kOidBool = 16;
constexpr unsigned kOidBytea = 17;
constexpr unsigned kOidInt8 = 20;
constexpr unsigned kOidNumeric = 1700;
constexpr unsigned kOidTimestamp = 1114;

DbError errorFromResult(const PGresult* res, PGconn* conn)
{
    // A null result means libpq produced none, so only the connection's error text is available.
    if (!res)
        return DbError(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    auto field = [res](int code) { return QString::fromUtf8(PQresultErrorField(res, code)); };
    QString text = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return DbError(text, field(PG_DIAG_SQLSTATE), field(PG_DIAG_MESSAGE_PRIMARY),
                   field(PG_DIAG_CONSTRAINT_NAME));
}

QByteArray numberBytes(double v)
{
    char buf[64];
    // std::to_chars with no format gives the shortest text that reads back as the same double and
    // ignores the locale, e.g. 0.1 gives "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

// The text the server receives for a value, or a null array for SQL NULL. Empty text is NULL,
// as on the suite's original server, which the statements rely on.
QByteArray encode(const BoundValue& b, bool& isNull)
{
    isNull = false;
    const QVariant& v = b.value;
    // A null or invalid QVariant is SQL NULL whatever the declared parameter type.
    if (v.isNull() || !v.isValid()) {
        isNull = true;
        return {};
    }
    switch (b.type) {
    case ParamType::Integer:
        return QByteArray::number(v.toLongLong());
    case ParamType::Float:
        return numberBytes(v.toDouble());
    case ParamType::DateTime: {
        QDateTime dt = v.toDateTime();
        // An invalid date-time is sent as NULL.
        if (!dt.isValid()) {
            isNull = true;
            return {};
        }
        // Whole seconds only: milliseconds are dropped.
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    }
    case ParamType::Boolean:
        return v.toBool() ? "true" : "false";
    case ParamType::Blob:
        // Raw bytes: execute sends Blob parameters in binary format, so no escaping is applied.
        return v.toByteArray();
    case ParamType::String:
    case ParamType::Unknown:
    default: {
        QByteArray t;
        // Untyped and string parameters still give doubles, date-times and dates the same text
        // forms as the typed cases, rather than QVariant::toString's.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            t = numberBytes(v.toDouble());
        else if (v.typeId() == QMetaType::QDateTime)
            t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        else if (v.typeId() == QMetaType::QDate)
            t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        else
            t = v.toString().toUtf8();
        // Only this branch turns empty text into NULL; an empty Blob is sent as an empty value
        // with length 0.
        if (t.isEmpty())
            isNull = true;
        return t;
    }
    }
}

unsigned typeOid(ParamType t)
{
    switch (t) {
    case ParamType::Integer:
        return kOidInt8;
    case ParamType::Float:
        return kOidNumeric;
    case ParamType::DateTime:
        return kOidTimestamp;
    case ParamType::Blob:
        return kOidBytea;
    case ParamType::Boolean:
        return kOidBool;
    default:
        return 0;
    }
}

} // namespace

// The same shortest, locale-independent text that bound Float parameters use.
QString numberText(double v) { return QString::fromLatin1(numberBytes(v)); }

// ---- Result ----

Result::Result(PGresult* res) : res_(res) {}
Result::~Result()
{
    // A Result owns its PGresult and frees it on destruction; a null one reads as zero rows and
    // zero columns.
    if (res_)
        PQclear(res_);
}
int Result::rows() const { return res_ ? PQntuples(res_) : 0; }
int Result::columns() const { return res_ ? PQnfields(res_) : 0; }
QString Result::columnName(int col) const { return QString::fromUtf8(PQfname(res_, col)); }
unsigned Result::columnType(int col) const { return PQftype(res_, col); }
bool Result::isNull(int row, int col) const { return PQgetisnull(res_, row, col); }
const char* Result::raw(int row, int col) const { return PQgetvalue(res_, row, col); }
int Result::rawLength(int row, int col) const { return PQgetlength(res_, row, col); }
qint64 Result::rowsAffected() const
{
    // PQcmdTuples gives an empty string for commands that report no count, which reads as 0.
    const char* n = res_ ? PQcmdTuples(res_) : "";
    return (n && *n) ? QByteArray(n).toLongLong() : 0;
}

// ---- Database ----

namespace {

// The databases of every thread; a name is unique among one thread's databases.
QHash<QString, QList<Database*>>& registry()
{
    static QHash<QString, QList<Database*>> r;
    return r;
}

} // namespace

// Registers this database under its upper-cased name for the constructing thread: "main" and
// "MAIN" clash on one thread, while the same name on another thread is allowed.
Database::Database(const QString& name) : name_(name), owner_(std::this_thread::get_id())
{
    QMutexLocker lock(&registryMutex);
    QList<Database*>& same = registry()[name.toUpper()];
    for (Database* d : same) {
        if (d->owner_.load() == owner_.load())
            throw DbError(QStringLiteral("Já existe um banco de dados com o nome %1").arg(name));
    }
    same.append(this);
}

Database::~Database()
{
    // The watch goes first so its notifier and timer stop before the connection closes, and close
    // then skips the watch callbacks because watch_ is null.
    watch_.reset();
    close();
    QMutexLocker lock(&registryMutex);
    auto it = registry().find(name_.toUpper());
    if (it != registry().end()) {
        it->removeAll(this);
        // The key is erased with its last database, so byName can tell a name held elsewhere from
        // an unknown one by whether the key exists.
        if (it->isEmpty())
            registry().erase(it);
    }
}

Database* Database::find(const QString& name)
{
    QMutexLocker lock(&registryMutex);
    const auto me = std::this_thread::get_id();
    // The lookup is per thread: a database of the same name owned by another thread, or released,
    // is not returned.
    for (Database* d : registry().value(name.toUpper())) {
        if (d->owner_.load() == me)
            return d;
    }
    return nullptr;
}

Database& Database::byName(const QString& name)
{
    Database* db = find(name);
    if (db)
        return *db;
    {
        QMutexLocker lock(&registryMutex);
        // A key that is still present means the name exists on another thread or is released,
        // which gets its own message.
        if (registry().contains(name.toUpper()))
            throw DbError(QStringLiteral("O banco de dados %1 pertence a outra thread: uma thread de trabalho "
                                         "abre o seu próprio banco de dados (Database::openLike)")
                              .arg(name));
    }
    throw DbError(QStringLiteral("Banco de dados %1 não encontrado").arg(name));
}

void Database::releaseThread()
{
    checkThread();
    // A transaction belongs to the connection's session, so the database may change threads only
    // between transactions.
    if (InTransaction())
        throw DbError(QStringLiteral("O banco de dados %1 não pode mudar de thread com uma transação ativa").arg(name_));
    // An empty thread id marks the database as released; checkThread lets the next thread that
    // uses it claim it.
    owner_.store(std::thread::id());
}

bool Database::ownedByCurrentThread() const { return owner_.load() == std::this_thread::get_id(); }

void Database::checkThread()
{
    const auto me = std::this_thread::get_id();
    std::thread::id owner = owner_.load();
    if (owner == me)
        return;
    if (owner == std::thread::id()) {
        // a released database: the first thread that uses it takes it, unless that thread has a
        // database of the same name already
        QMutexLocker lock(&registryMutex);
        for (Database* d : registry().value(name_.toUpper())) {
            if (d != this && d->owner_.load() == me)
                throw DbError(QStringLiteral("Já existe um banco de dados com o nome %1 nesta thread").arg(name_));
        }
        // compare_exchange settles a race between threads for a released database: only one stores
        // its id, and the loser falls through to the error.
        if (owner_.compare_exchange_strong(owner, me))
            return;
    }
    throw DbError(QStringLiteral("O banco de dados %1 pertence a outra thread e não pode ser usado nesta: "
                                 "cada thread abre o seu próprio banco de dados (Database::openLike)")
                      .arg(name_));
}

namespace {

// SQLSTATEs of a connection that is gone or cannot be used: connection exceptions, and the
// server ending the session (shut-down, crash, pg_terminate_backend) or refusing it for now.
bool connectionGoneState(const QString& st)
{
    // The prefix test covers the whole 08 class, e.g. 08006 and 08001.
    return st.startsWith(QLatin1String("08")) || st == u"57P01" || st == u"57P02" || st == u"57P03";
}

// libpq's text of a connection failure in a line: its messages without the indented hints and
// the severity word.
QString connectionText(const QString& raw)
{
    static const QRegularExpression severity(QStringLiteral("^(FATAL|ERROR|PANIC|WARNING):\\s+"));
    QStringList out;
    for (const QString& line : raw.split(u'\n')) {
        // Indented lines are hints; repeated lines are kept once, since lostBy passes the same
        // message from both the result and the connection, e.g. "FATAL:  terminating connection"
        // twice gives "terminating connection".
        if (line.startsWith(u'\t') || line.trimmed().isEmpty())
            continue;
        QString t = line.trimmed();
        t.remove(severity);
        if (!out.contains(t))
            out << t;
    }
    return out.join(QStringLiteral("; "));
}

// Appended to loss messages whenever the loss took an open transaction with it.
const QString kUndone = QStringLiteral(" A transação em andamento foi desfeita; nada dela foi gravado.");

// A connection made from the database's settings, with a bounded wait for the server (10 s per
// host) unless the settings or PGCONNECT_TIMEOUT say otherwise.
PGconn* connectWith(const QString& conninfo)
{
    const QByteArray ci = conninfo.toUtf8();
    const bool fromEnvironment = qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT");
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    // A null value leaves the timeout to the environment variable; with expand_dbname set to 1,
    // the dbname entry parses the whole conninfo, and because it comes later, a connect_timeout in
    // it overrides the default of 10.
    const char* values[] = {fromEnvironment ? nullptr : "10", ci.constData(), nullptr};
    return PQconnectdbParams(keys, values, 1);
}

int connectTimeoutMs(PGconn* c)
{
    // Used when the connection sets no timeout; a value it sets is floored at 2 s, e.g. "1" gives
    // 2000 ms and "15" gives 15000 ms.
    int seconds = 10;
    PQconninfoOption* opts = PQconninfo(c);
    for (PQconninfoOption* o = opts; o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, "connect_timeout") == 0 && o->val && *o->val)
            seconds = std::max(2, atoi(o->val));
    }
    PQconninfoFree(opts);
    return seconds * 1000;
}

QByteArray quotedIdentifier(const QString& name)
{
    QByteArray n = name.toUtf8();
    // Doubling the quotes makes any channel name a valid quoted identifier, e.g. a"b becomes
    // "a""b".
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

} // namespace

// A FATAL message that reaches an idle connection (the server ending the session) comes as a
// notice: its text is kept as what the lost connection said. Everything goes on to libpq's own
// receiver (the database's own connections only: a handed-over one keeps its owner's).
void Database::onNotice(void* arg, const PGresult* r)
{
    // FATAL and PANIC notices are kept rather than passed on; probe treats a non-empty
    // fatalNotice_ as the end of the session.
    auto* self = static_cast<Database*>(arg);
    const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
        self->fatalNotice_ = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)); // told by the layer
    else if (self->previousReceiver_)
        self->previousReceiver_(nullptr, r); // libpq's own receiver, which needs no argument
}

// Adopts a connection made elsewhere: owned_ stays false, so close never finishes it, and no
// notice receiver is installed on it.
void Database::attachHandle(PGconn* conn)
{
    checkThread();
    if (owned_)
        close();
    // The setSocket(true) and setSocket(false) pair lets the watch drop its notifier on the old
    // socket and watch the new one.
    setSocket(true);
    conn_ = conn;
    owned_ = false;
    lost_ = undone_ = resetting_ = false;
    savepointDepth_ = 0;
    setSocket(false);
    // LISTEN belongs to a session, so a database with listeners issues it again on the adopted
    // connection.
    if (conn_ && !listeners_.empty()) {
        for (const QString& channel : channels())
            executeScript(QStringLiteral("LISTEN ") + QString::fromUtf8(quotedIdentifier(channel)));
    }
}

void Database::setConnectionString(const QString& conninfo) { conninfo_ = conninfo; }

void Database::open()
{
    checkThread();
    close();
    PGconn* c = connectWith(conninfo_);
    // A failed connection is freed here and reported as lost with SQLSTATE 08001 and no undone
    // transaction.
    if (PQstatus(c) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        throw DbError::lost(msg, QStringLiteral("08001"), false);
    }
    conn_ = c;
    owned_ = true;
    lost_ = undone_ = resetting_ = false;
    // The receiver is installed only on connections this database makes; the previous receiver is
    // kept so that other notices still reach it.
    previousReceiver_ = PQsetNoticeReceiver(c, &Database::onNotice, this);
    setSocket(false);
    try {
        // afterReconnect runs the afterConnect_ hook and listens again; if it fails, the half
        // set-up connection is closed, so the next statement opens a new one.
        afterReconnect();
    } catch (...) {
        close();
        throw;
    }
}

void Database::openLike(const Database& other)
{
    if (other.conn_) {
        // The settings the other connection was made with, password included (kept in memory only).
        QStringList parts;
        PQconninfoOption* opts = PQconninfo(other.conn_);
        for (PQconninfoOption* o = opts; o && o->keyword; ++o) {
            if (!o->val || !*o->val)
                continue;
            QString v = QString::fromUtf8(o->val);
            // Backslashes and single quotes are escaped inside the quoted conninfo values, e.g.
            // it's becomes 'it\'s'.
            v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
            parts << QStringLiteral("%1='%2'").arg(QString::fromUtf8(o->keyword), v);
        }
        PQconninfoFree(opts);
        conninfo_ = parts.join(u' ');
    } else {
        conninfo_ = other.conninfo_;
    }
    // A hook already set on this database is kept; otherwise it takes the other database's hook.
    if (!afterConnect_)
        afterConnect_ = other.afterConnect_;
    open();
}

void Database::close()
{
    // Closing is allowed from any thread (a database may go with the object that held it), but
    // never while its owner is using it.
    setSocket(true);
    if (conn_ && owned_)
        PQfinish(conn_);
    conn_ = nullptr;
    owned_ = false;
    lost_ = undone_ = resetting_ = false;
    savepointDepth_ = 0;
    aposEfetivar_.clear(); // a transaction cut off with its connection is not committed
    acoesNoSavepoint_.clear();
}

bool Database::connected() const { return conn_ && !lost_ && PQstatus(conn_) == CONNECTION_OK; }

PGconn* Database::ensureConnected()
{
    checkThread();
    // A lost connection is re-established only when no transaction went with it; with undone_ set,
    // Commit or Rollback must acknowledge the loss first.
    if (!conn_)
        open();
    else if (lost_ && !undone_)
        reconnect();
    return conn_;
}

// ---- losing and finding the connection ----

void Database::setSocket(bool changing)
{
    // Without a watch, socket changes need no bookkeeping.
    if (!watch_)
        return;
    if (changing)
        watch_->socketChanging();
    else
        watch_->socketChanged();
}

void Database::tellState(bool available)
{
    // A copy, so a listener may add or remove listeners while it is being called.
    const auto listeners = stateListeners_;
    for (const auto& l : listeners)
        l.second(available);
    if (watch_)
        watch_->stateChanged(available);
}

void Database::markLost(const QString& text, bool inTransaction)
{
    // Cleared so that a later probe does not take the old message for a new loss.
    fatalNotice_.clear();
    const bool was = lost_;
    lost_ = true;
    resetting_ = false;
    if (inTransaction) {
        undone_ = true;
        // the server rolled the transaction back: what waited for its commit goes with it
        aposEfetivar_.clear();
        acoesNoSavepoint_.clear();
    }
    lostMessage_ = QStringLiteral("Conexão com o banco de dados perdida: ") + text;
    setSocket(true);
    // Listeners hear a loss once; a second loss before reconnecting only updates the message.
    if (!was)
        tellState(false);
}

bool Database::lostBy(const PGresult* r, bool inTransaction)
{
    const QString state = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    // Lost when libpq reports the connection bad or the SQLSTATE is a connection-gone one; any
    // other error, e.g. a unique violation, stays an ordinary statement error.
    if (PQstatus(conn_) != CONNECTION_BAD && !connectionGoneState(state))
        return false;
    QString text = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY)) : QString();
    if (text.isEmpty())
        text = connectionText(QString::fromUtf8(PQerrorMessage(conn_)));
    // The detail joins the result's and the connection's messages, and connectionText drops the
    // lines they share.
    lostDetail_ = connectionText(QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn_)) + u'\n'
                                 + QString::fromUtf8(PQerrorMessage(conn_)));
    markLost(text, inTransaction);
    return true;
}

void Database::throwLost(const PGresult* r, const QString& statementId)
{
    const QString state = r ? QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    const QString primary = lostMessage_ + (undone_ ? kUndone : QString());
    DbError e = DbError::lost(primary + QStringLiteral("\nDETAIL:  ") + lostDetail_,
                              state.isEmpty() ? QStringLiteral("08006") : state, undone_, statementId);
    // throwLost takes ownership of the result and frees it before throwing.
    if (r)
        PQclear(const_cast<PGresult*>(r));
    throw e;
}

DbError Database::undoneError(const QString& statementId) const
{
    return DbError::lost(lostMessage_ + kUndone + QStringLiteral("\nDETAIL:  ") + lostDetail_, QStringLiteral("08006"),
                         true, statementId);
}

void Database::afterReconnect()
{
    if (afterConnect_)
        afterConnect_(*this);
    // A reset or a new connection starts a fresh session with no LISTENs, so every channel is
    // listened to again after the hook has run.
    for (const QString& channel : channels())
        executeScript(QStringLiteral("LISTEN ") + QString::fromUtf8(quotedIdentifier(channel)));
}

void Database::connectedAgain()
{
    lost_ = false;
    resetting_ = false;
    // With undone_ set, the depth is kept until Commit or Rollback ends the transaction and clears
    // it.
    if (!undone_)
        savepointDepth_ = 0;
    setSocket(false);
    try {
        afterReconnect();
    } catch (const DbError& e) {
        // a session that could not be set up is no session to work on: it is tried again later
        if (!lost_) {
            lostMessage_ = e.primary();
            lostDetail_ = e.message();
            lost_ = true;
            setSocket(true);
        }
        throw;
    }
    // Availability is announced only after the session is fully set up.
    tellState(true);
}

void Database::reconnect()
{
    checkThread();
    if (!conn_) {
        open();
        return;
    }
    setSocket(true);
    resetting_ = false;
    // PQreset blocks until the same connection parameters reconnect or fail.
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) {
        lostDetail_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        lostMessage_ = QStringLiteral("Banco de dados inacessível: ") + connectionText(lostDetail_);
        throw DbError::lost(lostMessage_ + QStringLiteral("\nDETAIL:  ") + lostDetail_, QStringLiteral("08001"), false);
    }
    connectedAgain();
}

// One non-blocking step of reconnection that returns true once the database is usable;
// ConnectionWatch::tick calls it repeatedly. The first call starts PQresetStart, later ones wait
// on the socket and advance PQresetPoll, and an attempt that outlasts the connect timeout falls
// back to a blocking reconnect.
bool Database::reconnectStep()
{
    checkThread();
    if (!lost_)
        return true;
    if (!conn_) {
        try {
            open();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!resetting_) {
        setSocket(true);
        if (!PQresetStart(conn_)) {
            lostDetail_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
            lostMessage_ = QStringLiteral("Banco de dados inacessível: ") + connectionText(lostDetail_);
            return false;
        }
        resetting_ = true;
        // After PQresetStart, libpq writes first, so the first readiness check waits for POLLOUT.
        pollWrite_ = 1;
        resetStarted_ = now;
        // With the default of 10 s, a step taken more than 10000 ms after the start switches to a
        // blocking reconnect.
        resetTimeout_ = connectTimeoutMs(conn_);
    } else if (now - resetStarted_ > resetTimeout_) {
        // a host that does not answer at all: libpq bounds only a blocking attempt, which also
        // goes on to the next host of the list
        try {
            reconnect();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // go on only when the socket is ready for what libpq waits for, never blocking
    const int fd = PQsocket(conn_);
    if (fd >= 0) {
        pollfd p{fd, short(pollWrite_ ? POLLOUT : POLLIN), 0};
        // A zero timeout: a socket that is not ready returns at once, and the next tick tries
        // again.
        if (::poll(&p, 1, 0) == 0)
            return false;
    }
    switch (PQresetPoll(conn_)) {
    case PGRES_POLLING_OK:
        resetting_ = false;
        try {
            connectedAgain();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    case PGRES_POLLING_READING:
        pollWrite_ = 0;
        return false;
    case PGRES_POLLING_WRITING:
        pollWrite_ = 1;
        return false;
    // PGRES_POLLING_FAILED ends this attempt; the next step starts a new one.
    default:
        resetting_ = false;
        lostDetail_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        lostMessage_ = QStringLiteral("Banco de dados inacessível: ") + connectionText(lostDetail_);
        return false;
    }
}

void Database::probe()
{
    if (!conn_ || lost_ || resetting_)
        return;
    // Read before any input is consumed, while the connection can still report its transaction
    // status.
    const bool inTransaction = InTransaction();
    const int fd = PQsocket(conn_);
    bool gone = PQstatus(conn_) != CONNECTION_OK || fd < 0;
    // The server ending a session sends its FATAL message and closes the socket: the message is
    // read first (a notice, parsed with the notifications), the end of the stream on a later read.
    int waitMs = 0;
    // At most four reads, e.g. the FATAL notice on the first and the closed socket on the next.
    for (int reads = 0; !gone && reads < 4; ++reads) {
        pollfd p{fd, POLLIN, 0};
        const int pr = ::poll(&p, 1, waitMs);
        // Nothing to read yet, or a poll error, stops probing and leaves the connection as it is.
        if (pr <= 0)
            break;
        gone = !PQconsumeInput(conn_) || PQstatus(conn_) != CONNECTION_OK;
        if (!gone) {
            const size_t before = pending_.size();
            collectNotifications();
            gone = !fatalNotice_.isEmpty();
            // something that is no notification came to an idle connection: the server's last
            // words (on a handed-over connection the owner's receiver takes them), and the end of
            // the stream follows at once
            waitMs = pending_.size() == before ? 100 : 0;
        }
    }
    if (gone) {
        const QString said = connectionText(QString::fromUtf8(PQerrorMessage(conn_)));
        lostDetail_ = fatalNotice_.isEmpty() ? said : fatalNotice_ + QStringLiteral("; ") + said;
        const QString text = fatalNotice_.isEmpty() ? said : fatalNotice_; // (markLost clears the notice)
        markLost(text, inTransaction);
    } else {
        collectNotifications(); // also what came with the last statement's answer
    }
}

PGconn* Database::connectionForStatement(const QString& statementId)
{
    checkThread();
    // An undone transaction blocks every statement until Commit or Rollback acknowledges it.
    if (undone_)
        throw undoneError(statementId);
    try {
        if (!conn_) {
            open();
            return conn_;
        }
        // what the server sent while the station was idle: a session it ended is found before a
        // statement goes out on it
        probe();
        if (undone_)
            throw undoneError(statementId);
        // A loss found by probe, or by an earlier statement outside a transaction, is repaired
        // here by a blocking reconnect.
        if (lost_)
            reconnect();
    } catch (const DbError& e) {
        // Errors are thrown again carrying the statement's id.
        throw e.naming(statementId);
    }
    return conn_;
}

int Database::addStateListener(std::function<void(bool)> fn)
{
    // State listeners and channel listeners draw ids from the same counter, so their ids never
    // collide.
    stateListeners_.emplace_back(++nextId_, std::move(fn));
    return nextId_;
}

void Database::removeStateListener(int id)
{
    std::erase_if(stateListeners_, [id](const auto& l) { return l.first == id; });
}

ConnectionWatch& Database::watch()
{
    checkThread();
    // Created lazily on the owning thread; the watch lives as long as the database.
    if (!watch_)
        watch_ = std::make_unique<ConnectionWatch>(*this);
    return *watch_;
}

// ---- notifications ----

QStringList Database::channels() const
{
    QStringList out;
    for (const Listener& l : listeners_) {
        if (!out.contains(l.channel))
            out << l.channel;
    }
    return out;
}

int Database::listen(const QString& channel, std::function<void(const Notification&)> fn)
{
    checkThread();
    // LISTEN is sent only for a channel's first listener; later listeners share it.
    const bool first = !channels().contains(channel);
    listeners_.push_back(Listener{++nextId_, channel, std::move(fn)});
    const int id = nextId_;
    // listening from now on: a database not connected yet connects (and listens to its channels)
    if (!conn_)
        open();
    else if (first && !lost_)
        executeScript(QStringLiteral("LISTEN ") + QString::fromUtf8(quotedIdentifier(channel)));
    return id;
}

void Database::unlisten(int id)
{
    checkThread();
    QString channel;
    for (const Listener& l : listeners_) {
        if (l.id == id)
            channel = l.channel;
    }
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    // UNLISTEN is sent only after the channel's last listener is gone; an unknown id changes
    // nothing.
    if (!channel.isEmpty() && !channels().contains(channel) && conn_ && !lost_ && !undone_)
        executeScript(QStringLiteral("UNLISTEN ") + QString::fromUtf8(quotedIdentifier(channel)));
}

void Database::collectNotifications()
{
    if (!conn_)
        return;
    while (PGnotify* n = PQnotifies(conn_)) {
        pending_.push_back(Notification{QString::fromUtf8(n->relname), QString::fromUtf8(n->extra), n->be_pid});
        PQfreemem(n);
    }
    // The watch delivers later from the event loop, rather than listeners running inside the
    // statement.
    if (!pending_.empty() && watch_)
        watch_->notificationsPending();
}

int Database::deliverNotifications()
{
    checkThread();
    // probe first pulls in whatever waits on the socket and detects a session the server ended.
    probe();
    std::vector<Notification> arrived;
    // Swapping empties the queue before listeners run, so notifications they cause wait for the
    // next delivery.
    arrived.swap(pending_);
    int handed = 0;
    for (const Notification& n : arrived) {
        const auto listeners = listeners_; // a listener may stop listening
        for (const Listener& l : listeners) {
            if (l.channel == n.channel) {
                l.fn(n);
                ++handed;
            }
        }
    }
    return handed;
}

// ---- transactions ----

QString Database::paramValue(const QString& name) const
{
    // Lines of params_ are NAME=value matched without regard to case, e.g. the name "user" matches
    // "USER=x" and returns "x" with its case kept.
    const QString prefix = name.toUpper() + u'=';
    for (const QString& line : params_) {
        if (line.toUpper().startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

bool Database::InTransaction() const
{
    // An undone transaction still counts as open until Commit or Rollback acknowledges it.
    if (undone_)
        return true;
    if (!conn_ || lost_)
        return false;
    const auto s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

bool Database::InFailedTransaction() const
{
    return undone_ || (conn_ && !lost_ && PQtransactionStatus(conn_) == PQTRANS_INERROR);
}

// Runs a fixed command that must report success without rows; a loss is thrown as lost, and other
// errors as DbError named by the SQL text.
void Database::checkCommand(const char* sql)
{
    const QString id = QString::fromLatin1(sql);
    PGconn* c = connectionForStatement(id);
    const bool inTransaction = InTransaction();
    ++statements_;
    PGresult* r = PQexec(c, sql);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) {
        if (lostBy(r, inTransaction))
            throwLost(r, id);
        DbError e = errorFromResult(r, c).naming(id);
        if (r)
            PQclear(r);
        throw e;
    }
    PQclear(r);
}

void Database::StartTransaction()
{
    checkThread();
    // Transactions do not nest; savepoints provide nesting inside one.
    if (InTransaction())
        throw DbError(QStringLiteral("Já existe uma transação ativa no banco de dados %1").arg(name_));
    aposEfetivar_.clear();
    acoesNoSavepoint_.clear();
    checkCommand("BEGIN");
    savepointDepth_ = 0;
}

void Database::Commit()
{
    checkThread();
    if (undone_) {
        // the connection took the transaction with it: its end is reported, never its success
        undone_ = false;
        savepointDepth_ = 0;
        throw undoneError(QStringLiteral("COMMIT"));
    }
    if (!InTransaction())
        throw DbError(QStringLiteral("Não há transação ativa no banco de dados %1").arg(name_));
    // Read before the depth and the actions are reset.
    const bool failed = InFailedTransaction();
    savepointDepth_ = 0;
    // whatever the COMMIT answers, the transaction is over: its waiting actions run or go
    std::vector<std::function<void()>> acoes;
    acoes.swap(aposEfetivar_);
    acoesNoSavepoint_.clear();
    if (failed) {
        checkCommand("COMMIT");
        // The server answers a COMMIT of a failed transaction by rolling it back.
        throw DbError(QStringLiteral("A transação foi desfeita: um comando dela falhou"), {}, {}, {},
                      QStringLiteral("COMMIT"));
    }
    // an undone or doubtful commit throws here, and its actions go with it
    commitKnowingTheOutcome();
    // Actions run only after a commit known to have succeeded; executaAcao logs a failing action,
    // and the rest still run.
    for (const auto& acao : acoes)
        executaAcao(acao);
}

// COMMIT, asking in the same round trip for the transaction's id: when the answer is lost with
// the connection, the server is asked after reconnecting whether it committed.
void Database::commitKnowingTheOutcome()
{
    const QString id = QStringLiteral("COMMIT");
    PGconn* c = nullptr;
    try {
        c = connectionForStatement(id);
    } catch (...) {
        // This throw ends the transaction for the caller, so the undone state is cleared with it.
        undone_ = false;
        throw;
    }
    ++statements_;
    QString xid;
    PGresult* failure = nullptr;
    // pg_current_xact_id_if_assigned gives NULL for a transaction that wrote nothing, which leaves
    // xid empty.
    if (PQsendQuery(c, "SELECT pg_current_xact_id_if_assigned()::text; COMMIT")) {
        while (PGresult* r = PQgetResult(c)) {
            const auto status = PQresultStatus(r);
            if (status == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
                xid = QString::fromLatin1(PQgetvalue(r, 0, 0));
            // The first failing result is kept for the diagnosis; later ones are cleared.
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !failure) {
                failure = r;
                continue;
            }
            PQclear(r);
        }
    } else {
        // A query that could not be sent counts as a fatal result, so lostBy can decide whether
        // the connection is gone.
        failure = PQmakeEmptyPGresult(c, PGRES_FATAL_ERROR);
    }
    if (!failure)
        return;
    // An ordinary error, e.g. a deferred constraint failing at COMMIT, is thrown as such.
    if (!lostBy(failure, false)) {
        DbError e = errorFromResult(failure, c).naming(id);
        PQclear(failure);
        throw e;
    }
    PQclear(failure);
    // Copied because a failing reconnect below overwrites lostMessage_.
    const QString lostText = lostMessage_;
    const DbError undone = DbError::lost(lostText + kUndone + QStringLiteral("\nDETAIL:  ") + lostDetail_,
                                         QStringLiteral("08006"), true, id);
    if (xid.isEmpty())
        throw undone; // it had written nothing
    const DbError inDoubt = DbError::lost(lostText + QStringLiteral(" Não se sabe se a transação foi gravada: confira antes de repetir.")
                                              + QStringLiteral("\nDETAIL:  ") + lostDetail_,
                                          QStringLiteral("08007"), false, id);
    try {
        reconnect();
        // the old session may still be finishing its commit: asked for a few seconds at most
        for (int i = 0; i < 100; ++i) {
            auto r = execute(QStringLiteral("SELECT pg_xact_status($1::xid8)"),
                             {BoundValue{ParamType::String, xid}}, QStringLiteral("pg_xact_status"));
            const QString status = r->rows() ? QString::fromUtf8(r->raw(0, 0)) : QString();
            if (status == u"committed")
                return;
            if (status != u"in progress")
                throw undone;
            QThread::msleep(50);
        }
    } catch (const DbError& e) {
        // A failed reconnection or check leaves the outcome unknown and ends in inDoubt; only the
        // undone verdict passes through.
        if (e.transactionUndone())
            throw;
    }
    throw inDoubt;
}

void Database::Rollback()
{
    checkThread();
    // The local state is reset first, so this side has no transaction even when the ROLLBACK
    // fails.
    savepointDepth_ = 0;
    aposEfetivar_.clear();
    acoesNoSavepoint_.clear();
    if (undone_) {
        // the server rolled it back when the connection went
        undone_ = false;
        return;
    }
    if (!InTransaction())
        return;
    try {
        checkCommand("ROLLBACK");
    } catch (const DbError& e) {
        // A ROLLBACK lost with the connection is tolerated: when a session ends, the server rolls
        // back its transaction.
        if (!e.connectionLost())
            throw;
    }
}

void Database::aposEfetivar(std::function<void()> acao)
{
    // Outside a transaction the action runs at once.
    if (InTransaction())
        aposEfetivar_.push_back(std::move(acao));
    else
        executaAcao(acao);
}

void Database::executaAcao(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const std::exception& x) {
        qWarning("Database %s: an action after the commit failed: %s", qPrintable(name_), x.what());
    } catch (...) {
        qWarning("Database %s: an action after the commit failed", qPrintable(name_));
    }
}

namespace {
QByteArray savepointName(int number) { return "korva_sp_" + QByteArray::number(number); }
} // namespace

int Database::beginSavepoint()
{
    checkThread();
    if (!InTransaction())
        throw DbError(QStringLiteral("Não há transação ativa no banco de dados %1").arg(name_));
    // Savepoints are numbered by depth: the first is korva_sp_1, one opened inside it korva_sp_2.
    const int number = savepointDepth_ + 1;
    checkCommand("SAVEPOINT " + savepointName(number));
    savepointDepth_ = number;
    // acoesNoSavepoint_[n-1] records how many after-commit actions were queued when savepoint n
    // began, so a rollback to it can drop the later ones.
    acoesNoSavepoint_.resize(size_t(number));
    acoesNoSavepoint_[size_t(number) - 1] = aposEfetivar_.size();
    return number;
}

QByteArray Database::endSavepoint(int number)
{
    checkThread();
    // Only the innermost savepoint may end, which keeps the depth a stack.
    if (number != savepointDepth_)
        throw DbError(QStringLiteral("O ponto de salvamento %1 não é o último aberto no banco de dados %2")
                          .arg(number).arg(name_));
    // The depth drops before the command runs, so a failing RELEASE or ROLLBACK TO still closes
    // the savepoint on this side.
    savepointDepth_ = number - 1;
    return savepointName(number);
}

void Database::releaseSavepoint(int number) { checkCommand("RELEASE SAVEPOINT " + endSavepoint(number)); }

void Database::rollbackToSavepoint(int number)
{
    const QByteArray name = endSavepoint(number);
    // what waited for the commit since the savepoint is undone with it
    if (size_t(number) <= acoesNoSavepoint_.size() && acoesNoSavepoint_[size_t(number) - 1] < aposEfetivar_.size())
        aposEfetivar_.resize(acoesNoSavepoint_[size_t(number) - 1]);
    if (undone_)
        return; // the whole transaction is undone already
    // The rolled-back savepoint is also released, so the server's savepoints match the depth
    // decremented above.
    checkCommand("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name);
}

std::shared_ptr<Result> Database::execute(const QString& pgSql, const std::vector<BoundValue>& values,
                                          const QString& statementId)
{
    // Without an explicit id, one derived from the SQL names the statement in errors.
    const QString id = statementId.isEmpty() ? statementIdOf(pgSql) : statementId;
    PGconn* c = connectionForStatement(id);
    const bool inTransaction = InTransaction();
    const QByteArray sql = pgSql.toUtf8();
    const int n = int(values.size());
    std::vector<QByteArray> texts(n);
    std::vector<const char*> ptrs(n, nullptr);
    // Types, lengths and formats stay 0 for NULLs; the null pointer in ptrs is what makes libpq
    // send NULL.
    std::vector<unsigned> types(n, 0);
    std::vector<int> lengths(n, 0);
    std::vector<int> formats(n, 0);
    for (int i = 0; i < n; ++i) {
        bool isNull = false;
        texts[i] = encode(values[i], isNull);
        types[i] = typeOid(values[i].type);
        if (!isNull) {
            ptrs[i] = texts[i].constData();
            lengths[i] = int(texts[i].size());
            // Blobs go in binary format and everything else as text.
            formats[i] = values[i].type == ParamType::Blob ? 1 : 0;
        }
    }
    ++statements_;
    PGresult* r = PQexecParams(c, sql.constData(), n, types.data(), ptrs.data(), lengths.data(),
                               formats.data(), 0);
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        if (lostBy(r, inTransaction))
            throwLost(r, id);
        DbError e = errorFromResult(r, c).naming(id);
        if (r)
            PQclear(r);
        throw e;
    }
    // Notifications that came with the answer are queued before returning.
    collectNotifications();
    // The Result takes ownership of r.
    return std::make_shared<Result>(r);
}

void Database::executeScript(const QString& sql, const QString& statementId)
{
    const QString id = statementId.isEmpty() ? statementIdOf(sql) : statementId;
    PGconn* c = connectionForStatement(id);
    const bool inTransaction = InTransaction();
    ++statements_;
    // PQexec runs every statement in the string and returns the last result, or the first error.
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    // An empty query string counts as success.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) {
        if (lostBy(r, inTransaction))
            throwLost(r, id);
        DbError e = errorFromResult(r, c).naming(id);
        if (r)
            PQclear(r);
        throw e;
    }
    PQclear(r);
    collectNotifications();
}

QString statementIdOf(const QString& sql)
{
    static const QRegularExpression tag(QStringLiteral("/\\*\\s*(PRG\\s*#\\s*\\d+)\\s*\\*/"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = tag.match(sql);
    if (m.hasMatch())
        return m.captured(1);
    for (const QString& line : sql.split(u'\n')) {
        const QString t = line.simplified();
        if (t.isEmpty())
            continue;
        // Otherwise the first non-blank line, with its whitespace collapsed, cut to 60 characters
        // plus "..." when longer.
        return t.size() > 60 ? t.left(60) + QStringLiteral("...") : t;
    }
    return {};
}

} // namespace db
