#include "Database.h"

#include <libpq-fe.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <charconv>

namespace db {

namespace {

QMutex registryMutex;

constexpr unsigned kOidBool = 16;
constexpr unsigned kOidBytea = 17;
constexpr unsigned kOidInt8 = 20;
constexpr unsigned kOidNumeric = 1700;
constexpr unsigned kOidTimestamp = 1114;

DbError errorFromResult(const PGresult* res, PGconn* conn)
{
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
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf));
}

// The text the server receives for a value, or a null array for SQL NULL. Empty text is NULL,
// as on the suite's original server, which the statements rely on.
QByteArray encode(const BoundValue& b, bool& isNull)
{
    isNull = false;
    const QVariant& v = b.value;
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
        if (!dt.isValid()) {
            isNull = true;
            return {};
        }
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    }
    case ParamType::Boolean:
        return v.toBool() ? "true" : "false";
    case ParamType::Blob:
        return v.toByteArray();
    case ParamType::String:
    case ParamType::Unknown:
    default: {
        QByteArray t;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            t = numberBytes(v.toDouble());
        else if (v.typeId() == QMetaType::QDateTime)
            t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        else if (v.typeId() == QMetaType::QDate)
            t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        else
            t = v.toString().toUtf8();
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

QString numberText(double v) { return QString::fromLatin1(numberBytes(v)); }

// ---- Result ----

Result::Result(PGresult* res) : res_(res) {}
Result::~Result()
{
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
    close();
    QMutexLocker lock(&registryMutex);
    auto it = registry().find(name_.toUpper());
    if (it != registry().end()) {
        it->removeAll(this);
        if (it->isEmpty())
            registry().erase(it);
    }
}

Database* Database::find(const QString& name)
{
    QMutexLocker lock(&registryMutex);
    const auto me = std::this_thread::get_id();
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
    if (InTransaction())
        throw DbError(QStringLiteral("O banco de dados %1 não pode mudar de thread com uma transação ativa").arg(name_));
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
        if (owner_.compare_exchange_strong(owner, me))
            return;
    }
    throw DbError(QStringLiteral("O banco de dados %1 pertence a outra thread e não pode ser usado nesta: "
                                 "cada thread abre o seu próprio banco de dados (Database::openLike)")
                      .arg(name_));
}

void Database::attachHandle(PGconn* conn)
{
    checkThread();
    if (owned_)
        close();
    conn_ = conn;
    owned_ = false;
    savepointDepth_ = 0;
}

void Database::setConnectionString(const QString& conninfo) { conninfo_ = conninfo; }

void Database::open()
{
    checkThread();
    close();
    PGconn* c = PQconnectdb(conninfo_.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        PQfinish(c);
        throw DbError(msg);
    }
    conn_ = c;
    owned_ = true;
    if (afterConnect_) {
        try {
            afterConnect_(*this);
        } catch (...) {
            close();
            throw;
        }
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
            v.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
            parts << QStringLiteral("%1='%2'").arg(QString::fromUtf8(o->keyword), v);
        }
        PQconninfoFree(opts);
        conninfo_ = parts.join(u' ');
    } else {
        conninfo_ = other.conninfo_;
    }
    if (!afterConnect_)
        afterConnect_ = other.afterConnect_;
    open();
}

void Database::close()
{
    // Closing is allowed from any thread (a database may go with the object that held it), but
    // never while its owner is using it.
    if (conn_ && owned_)
        PQfinish(conn_);
    conn_ = nullptr;
    owned_ = false;
    savepointDepth_ = 0;
}

bool Database::connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

PGconn* Database::ensureConnected()
{
    checkThread();
    if (!conn_)
        open();
    return conn_;
}

QString Database::paramValue(const QString& name) const
{
    const QString prefix = name.toUpper() + u'=';
    for (const QString& line : params_) {
        if (line.toUpper().startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

bool Database::InTransaction() const
{
    if (!conn_)
        return false;
    const auto s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

bool Database::InFailedTransaction() const
{
    return conn_ && PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

void Database::checkCommand(const char* sql)
{
    PGconn* c = ensureConnected();
    ++statements_;
    PGresult* r = PQexec(c, sql);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) {
        DbError e = errorFromResult(r, c).naming(QString::fromLatin1(sql));
        if (r)
            PQclear(r);
        throw e;
    }
    PQclear(r);
}

void Database::StartTransaction()
{
    checkThread();
    if (InTransaction())
        throw DbError(QStringLiteral("Já existe uma transação ativa no banco de dados %1").arg(name_));
    checkCommand("BEGIN");
    savepointDepth_ = 0;
}

void Database::Commit()
{
    checkThread();
    if (!InTransaction())
        throw DbError(QStringLiteral("Não há transação ativa no banco de dados %1").arg(name_));
    const bool failed = InFailedTransaction();
    savepointDepth_ = 0;
    checkCommand("COMMIT");
    // The server answers a COMMIT of a failed transaction by rolling it back.
    if (failed)
        throw DbError(QStringLiteral("A transação foi desfeita: um comando dela falhou"), {}, {}, {},
                      QStringLiteral("COMMIT"));
}

void Database::Rollback()
{
    checkThread();
    savepointDepth_ = 0;
    if (!InTransaction())
        return;
    checkCommand("ROLLBACK");
}

namespace {
QByteArray savepointName(int number) { return "korva_sp_" + QByteArray::number(number); }
} // namespace

int Database::beginSavepoint()
{
    checkThread();
    if (!InTransaction())
        throw DbError(QStringLiteral("Não há transação ativa no banco de dados %1").arg(name_));
    const int number = savepointDepth_ + 1;
    checkCommand("SAVEPOINT " + savepointName(number));
    savepointDepth_ = number;
    return number;
}

QByteArray Database::endSavepoint(int number)
{
    checkThread();
    if (number != savepointDepth_)
        throw DbError(QStringLiteral("O ponto de salvamento %1 não é o último aberto no banco de dados %2")
                          .arg(number).arg(name_));
    savepointDepth_ = number - 1;
    return savepointName(number);
}

void Database::releaseSavepoint(int number) { checkCommand("RELEASE SAVEPOINT " + endSavepoint(number)); }

void Database::rollbackToSavepoint(int number)
{
    const QByteArray name = endSavepoint(number);
    checkCommand("ROLLBACK TO SAVEPOINT " + name + "; RELEASE SAVEPOINT " + name);
}

std::shared_ptr<Result> Database::execute(const QString& pgSql, const std::vector<BoundValue>& values,
                                          const QString& statementId)
{
    PGconn* c = nullptr;
    try {
        c = ensureConnected();
    } catch (const DbError& e) {
        throw e.naming(statementId.isEmpty() ? statementIdOf(pgSql) : statementId);
    }
    const QByteArray sql = pgSql.toUtf8();
    const int n = int(values.size());
    std::vector<QByteArray> texts(n);
    std::vector<const char*> ptrs(n, nullptr);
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
            formats[i] = values[i].type == ParamType::Blob ? 1 : 0;
        }
    }
    ++statements_;
    PGresult* r = PQexecParams(c, sql.constData(), n, types.data(), ptrs.data(), lengths.data(),
                               formats.data(), 0);
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        DbError e = errorFromResult(r, c).naming(statementId.isEmpty() ? statementIdOf(pgSql) : statementId);
        if (r)
            PQclear(r);
        throw e;
    }
    return std::make_shared<Result>(r);
}

void Database::executeScript(const QString& sql, const QString& statementId)
{
    PGconn* c = nullptr;
    try {
        c = ensureConnected();
    } catch (const DbError& e) {
        throw e.naming(statementId.isEmpty() ? statementIdOf(sql) : statementId);
    }
    ++statements_;
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) {
        DbError e = errorFromResult(r, c).naming(statementId.isEmpty() ? statementIdOf(sql) : statementId);
        if (r)
            PQclear(r);
        throw e;
    }
    PQclear(r);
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
        return t.size() > 60 ? t.left(60) + QStringLiteral("...") : t;
    }
    return {};
}

} // namespace db
