#include "Database.h"

#include <libpq-fe.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <charconv>

namespace db {

namespace {

QMutex registryMutex;
QHash<QString, Database*>& registry()
{
    static QHash<QString, Database*> r;
    return r;
}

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

Database::Database(const QString& name) : name_(name)
{
    QMutexLocker lock(&registryMutex);
    const QString key = name.toUpper();
    if (registry().contains(key))
        throw DbError(QStringLiteral("Já existe um banco de dados com o nome %1").arg(name));
    registry().insert(key, this);
}

Database::~Database()
{
    close();
    QMutexLocker lock(&registryMutex);
    registry().remove(name_.toUpper());
}

Database* Database::find(const QString& name)
{
    QMutexLocker lock(&registryMutex);
    return registry().value(name.toUpper(), nullptr);
}

Database& Database::byName(const QString& name)
{
    Database* db = find(name);
    if (!db)
        throw DbError(QStringLiteral("Banco de dados %1 não encontrado").arg(name));
    return *db;
}

void Database::attachHandle(PGconn* conn)
{
    if (owned_)
        close();
    conn_ = conn;
    owned_ = false;
}

void Database::setConnectionString(const QString& conninfo) { conninfo_ = conninfo; }

void Database::open()
{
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
    if (conn_ && owned_)
        PQfinish(conn_);
    conn_ = nullptr;
    owned_ = false;
}

bool Database::connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

PGconn* Database::ensureConnected()
{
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
        DbError e = errorFromResult(r, c);
        if (r)
            PQclear(r);
        throw e;
    }
    PQclear(r);
}

void Database::StartTransaction()
{
    if (InTransaction())
        throw DbError(QStringLiteral("Já existe uma transação ativa no banco de dados %1").arg(name_));
    checkCommand("BEGIN");
}

void Database::Commit()
{
    if (!InTransaction())
        throw DbError(QStringLiteral("Não há transação ativa no banco de dados %1").arg(name_));
    const bool failed = InFailedTransaction();
    checkCommand("COMMIT");
    // The server answers a COMMIT of a failed transaction by rolling it back.
    if (failed)
        throw DbError(QStringLiteral("A transação foi desfeita: um comando dela falhou"));
}

void Database::Rollback()
{
    if (!InTransaction())
        return;
    checkCommand("ROLLBACK");
}

std::shared_ptr<Result> Database::execute(const QString& pgSql, const std::vector<BoundValue>& values)
{
    PGconn* c = ensureConnected();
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
        DbError e = errorFromResult(r, c);
        if (r)
            PQclear(r);
        throw e;
    }
    return std::make_shared<Result>(r);
}

void Database::executeScript(const QString& sql)
{
    PGconn* c = ensureConnected();
    ++statements_;
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) {
        DbError e = errorFromResult(r, c);
        if (r)
            PQclear(r);
        throw e;
    }
    PQclear(r);
}

} // namespace db
