/*
 * Runs one statement and keeps its result as a record set the program can browse and edit in
 * memory. Param holds a typed value, and prepare binds each named parameter of the text to one of
 * them. Open and ExecSQL send the text and the values through Database::execute. loadResult builds
 * one Field per column. Values are read from the shared Result on demand by converted(). posted_
 * holds per-row overrides written by Post and InsereRegistros, and origem_ maps each visible row
 * to its result row (-1 for rows that exist only here). Field reads go through current(), so
 * pending edits show before stored values; nothing posted is sent to the server.
 */
#include "Query.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>

namespace db {

namespace {

// Type oids the server reports for result columns; conversion and Field's type tests go by them.
enum Oid : unsigned {
    Bool = 16,
    Bytea = 17,
    Int8 = 20,
    Int2 = 21,
    Int4 = 23,
    OidT = 26,
    Float4 = 700,
    Float8 = 701,
    Date = 1082,
    Time = 1083,
    Timestamp = 1114,
    TimestampTz = 1184,
    Numeric = 1700,
};

// Int8 is also an integer here, but converted() reads it through a double rather than an int.
bool isIntegerOid(unsigned oid) { return oid == Int2 || oid == Int4 || oid == Int8 || oid == OidT; }
bool isFloatOid(unsigned oid) { return oid == Float4 || oid == Float8 || oid == Numeric; }

// ok only when from_chars used the whole text, so "12.50" gives 12.5 but "12.5x" fails; from_chars
// ignores the locale, so the decimal point is always ".".
double parseDouble(const char* s, int len, bool* ok)
{
    double d = 0;
    auto r = std::from_chars(s, s + len, d);
    *ok = r.ec == std::errc() && r.ptr == s + len;
    return d;
}

// Reads digits at fixed positions without checking them; the fraction and any zone offset after
// the seconds are ignored.
QDateTime parseTimestamp(const char* s, int len)
{
    // "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS[.ffffff][+zz]"
    auto num = [s, len](int pos, int n) {
        int v = 0;
        // Stopping at len keeps a short text from being read past its end.
        for (int i = pos; i < pos + n && i < len; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    // Fewer than the ten characters of a date gives an invalid QDateTime.
    if (len < 10)
        return {};
    QDate d(num(0, 4), num(5, 2), num(8, 2));
    QTime t(0, 0, 0);
    // Nineteen characters is the length of "YYYY-MM-DD HH:MM:SS"; a ten-character date stays at
    // midnight.
    if (len >= 19)
        t = QTime(num(11, 2), num(14, 2), num(17, 2));
    return QDateTime(d, t);
}

// Whole values below 1e15 print without decimals (3.0 gives "3"); others print with 15 significant
// digits (0.1 gives "0.1").
QString formatNumber(double d)
{
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

QString formatDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    // Midnight shows the date alone, so a date column and a timestamp at 00:00:00 read the same.
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Example: "codigo" is reported as "CODIGO", while a quoted mixed-case "Codigo" stays as it is.
QString reportedName(const QString& serverName)
{
    // The server folds unquoted names to lower case; the suite reads them in upper case.
    return serverName == serverName.toLower() ? serverName.toUpper() : serverName;
}

QString conversionMessage(const QString& text, const QString& what)
{
    return QStringLiteral("'%1' não é um valor %2 válido").arg(text, what);
}

} // namespace

// ---- Param ----

Param& Param::setString(const QString& v)
{
    type_ = ParamType::String;
    // An empty string is stored as SQL NULL, so setString("") sends NULL.
    value_ = v.isEmpty() ? QVariant() : QVariant(v);
    return *this;
}
Param& Param::setInteger(qint64 v)
{
    type_ = ParamType::Integer;
    value_ = v;
    return *this;
}
Param& Param::setFloat(double v)
{
    type_ = ParamType::Float;
    value_ = v;
    return *this;
}
Param& Param::setDateTime(const QDateTime& v)
{
    type_ = ParamType::DateTime;
    // An invalid date is sent as NULL.
    value_ = v.isValid() ? QVariant(v) : QVariant();
    return *this;
}
Param& Param::setBlob(const QByteArray& v)
{
    type_ = ParamType::Blob;
    value_ = v;
    return *this;
}
Param& Param::setBoolean(bool v)
{
    type_ = ParamType::Boolean;
    value_ = v;
    return *this;
}
Param& Param::setNull(ParamType type)
{
    // With Unknown the parameter keeps its earlier type, so only the value is cleared.
    if (type != ParamType::Unknown)
        type_ = type;
    value_ = QVariant();
    return *this;
}
Param& Param::setValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return setNull();
    // Integer-like types travel as Integer and floating types as Float; any other type goes as
    // text, which the server types from where it stands.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return setInteger(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return setFloat(v.toDouble());
    case QMetaType::QDateTime:
        return setDateTime(v.toDateTime());
    case QMetaType::QDate:
        // A date alone is taken at midnight.
        return setDateTime(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::QByteArray:
        return setBlob(v.toByteArray());
    case QMetaType::Bool:
        return setBoolean(v.toBool());
    default:
        return setString(v.toString());
    }
}

// ---- Field ----

bool Field::isBlob() const { return oid_ == Bytea; }
bool Field::isNumeric() const { return isIntegerOid(oid_) || isFloatOid(oid_); }
bool Field::isDateTime() const { return oid_ == Date || oid_ == Timestamp || oid_ == TimestampTz; }

// Reads the current row; an empty result reads NULL, and a closed query throws.
QVariant Field::stored() const
{
    q_->checkActive();
    if (q_->rows() == 0)
        return {};
    return q_->storedValue(q_->row_, col_);
}

// While editing, an edited column shows its pending value. While inserting, an unedited column
// reads NULL, because the row does not exist yet.
QVariant Field::current() const
{
    if (q_->state_ == Query::State::Edit || q_->state_ == Query::State::Insert) {
        auto it = q_->edits_.find(col_);
        if (it != q_->edits_.end())
            return it.value();
        if (q_->state_ == Query::State::Insert)
            return {};
    }
    return stored();
}

bool Field::IsNull() const { return current().isNull(); }

QVariant Field::AsVariant() const { return current(); }

// Doubles go through formatNumber (2.0 reads "2"), booleans read "True"/"False", and bytes are
// read as UTF-8.
QString Field::AsString() const
{
    const QVariant v = current();
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
        return formatNumber(v.toDouble());
    case QMetaType::QDateTime:
        return formatDateTime(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// NULL reads 0, and doubles round with nearbyint (2.5 gives 2 under the default rounding). Any
// other type is parsed from its trimmed text, and text that is not an integer throws.
qint64 Field::AsInteger() const
{
    const QVariant v = current();
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
        return qint64(std::nearbyint(v.toDouble()));
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        if (!ok)
            q_->fail(conversionMessage(s, QStringLiteral("inteiro")));
        return n;
    }
    }
}

double Field::AsFloat() const
{
    const QVariant v = current();
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toDouble();
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            q_->fail(conversionMessage(s, QStringLiteral("numérico")));
        return d;
    }
    }
}

// Text is tried against the four formats in this order; a text matching none throws.
QDateTime Field::AsDateTime() const
{
    const QVariant v = current();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    const QString s = v.toString().trimmed();
    for (const char* fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(fmt));
        if (dt.isValid())
            return dt;
    }
    q_->fail(conversionMessage(s, QStringLiteral("de data")));
}

QByteArray Field::AsBytes() const
{
    const QVariant v = current();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

// Numbers are true when non-zero. Text is true only for TRUE, T, 1 or S in any case; other text is
// false without an error.
bool Field::AsBoolean() const
{
    const QVariant v = current();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toDouble() != 0;
    const QString s = v.toString().trimmed().toUpper();
    return s == u"TRUE" || s == u"T" || s == u"1" || s == u"S";
}

// Kept in edits_ without conversion until Post applies it or Cancel drops it.
void Field::SetValue(const QVariant& v)
{
    if (q_->state_ != Query::State::Edit && q_->state_ != Query::State::Insert)
        q_->fail(QStringLiteral("O registro não está em edição"));
    q_->edits_.insert(col_, v);
}

// NULL while inserting; while editing, the value before this edit (an earlier posted one or the
// server's).
QVariant Field::OldValue() const
{
    if (q_->state_ == Query::State::Insert)
        return {};
    return stored();
}

QVariant Field::NewValue() const { return current(); }

// True only for columns set since the last Edit or Insert.
bool Field::Modified() const
{
    return (q_->state_ == Query::State::Edit || q_->state_ == Query::State::Insert)
           && q_->edits_.contains(col_);
}

// ---- Query ----

Query::Query(Database& db) : db_(&db) {}
// byName throws when the calling thread has no database of that name.
Query::Query(const QString& databaseName) : db_(&Database::byName(databaseName)) {}
Query::~Query() = default;

void Query::setSQL(const QString& text)
{
    // Clearing sqlId_ makes statementId take its name from the text.
    sql_ = text.split(u'\n');
    sqlId_.clear();
}

void Query::setSQL(const Sql& statement)
{
    sql_ = statement.lines();
    sqlId_ = QString::fromUtf8(statement.id());
}

QString Query::statementId() const
{
    return sqlId_.isEmpty() ? statementIdOf(sql_.join(u'\n')) : sqlId_;
}

// Every error of a query names its statement.
void Query::fail(const QString& message) const { throw DbError(message, {}, {}, {}, statementId()); }

// Parses again only when the text changed, so repeated calls cost nothing. A parameter whose key
// matches one of the old list keeps its type and value; a new one starts as NULL of Unknown type.
void Query::prepare()
{
    const QString text = sql_.join(u'\n');
    if (parsedValid_ && text == preparedFrom_)
        return;
    parsed_ = parseNamedParameters(text);
    preparedFrom_ = text;
    parsedValid_ = true;

    // The old list is moved aside so values can be carried over by key.
    std::vector<std::unique_ptr<Param>> old = std::move(params_);
    QHash<QString, int> oldIndex = std::move(paramIndex_);
    params_.clear();
    paramIndex_.clear();
    for (const QString& name : parsed_.names) {
        const QString key = parameterKey(name);
        auto p = std::make_unique<Param>();
        auto it = oldIndex.find(key);
        if (it != oldIndex.end())
            *p = *old[it.value()];
        // The copy brought the old name along; the new text's spelling replaces it.
        p->name_ = name;
        paramIndex_.insert(key, int(params_.size()));
        params_.push_back(std::move(p));
    }
}

Param* Query::FindParam(const QString& name)
{
    // Preparing first lets parameters be found right after setSQL, before any Open.
    prepare();
    auto it = paramIndex_.find(parameterKey(name));
    return it == paramIndex_.end() ? nullptr : params_[it.value()].get();
}

Param& Query::ParamByName(const QString& name)
{
    Param* p = FindParam(name);
    if (!p)
        fail(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
    return *p;
}

int Query::ParamCount()
{
    prepare();
    return int(params_.size());
}

Param& Query::Params(int i)
{
    prepare();
    // at() throws std::out_of_range for an index outside the list.
    return *params_.at(i);
}

std::vector<BoundValue> Query::boundValues() const
{
    // One value per entry of params_, in the order prepare built them from parsed_.names.
    std::vector<BoundValue> out;
    out.reserve(params_.size());
    for (const auto& p : params_)
        out.push_back(BoundValue{p->type_, p->value_});
    return out;
}

void Query::Open()
{
    // Closing first drops pending edits and rows added locally.
    Close();
    prepare();
    loadResult(db_->execute(parsed_.text, boundValues(), statementId()));
}

void Query::ExecSQL()
{
    Close();
    prepare();
    // Only the affected row count is kept; the query stays closed.
    auto r = db_->execute(parsed_.text, boundValues(), statementId());
    rowsAffected_ = r->rowsAffected();
}

void Query::loadResult(std::shared_ptr<Result> r)
{
    result_ = std::move(r);
    rowsAffected_ = result_->rowsAffected();
    const int cols = result_->columns();
    fields_.clear();
    fieldIndex_.clear();
    fields_.reserve(cols);
    for (int c = 0; c < cols; ++c) {
        auto f = std::make_unique<Field>();
        f->q_ = this;
        f->col_ = c;
        f->serverName_ = result_->columnName(c);
        f->name_ = reportedName(f->serverName_);
        f->oid_ = result_->columnType(c);
        const QString key = f->name_.toUpper();
        // With duplicate column names the first one is found by name; later ones are reachable
        // only by position.
        if (!fieldIndex_.contains(key))
            fieldIndex_.insert(key, c);
        fields_.push_back(std::move(f));
    }
    // posted_ gets one empty override map per result row, and origem_ starts as the identity, so
    // row i reads result row i.
    posted_.assign(result_->rows(), {});
    origem_.resize(size_t(result_->rows()));
    for (size_t i = 0; i < origem_.size(); ++i)
        origem_[i] = int(i);
    state_ = State::Browse;
    row_ = 0;
    bof_ = true;
    eof_ = rows() == 0;
}

void Query::Close()
{
    result_.reset();
    fields_.clear();
    fieldIndex_.clear();
    posted_.clear();
    origem_.clear();
    edits_.clear();
    insertedRow_.clear();
    state_ = State::Inactive;
    row_ = 0;
    eof_ = bof_ = true;
}

// Counts posted_, so rows added by Post or InsereRegistros are included.
int Query::rows() const { return int(posted_.size()); }

void Query::checkActive() const
{
    if (state_ == State::Inactive)
        fail(QStringLiteral("Operação não permitida com a consulta fechada"));
}

namespace {

// A value of the result converted to the type its column has on the server.
QVariant converted(const Result& result, int row, int col)
{
    // A row of -1 (a row added here) or a NULL column reads NULL.
    if (row < 0 || row >= result.rows() || result.isNull(row, col))
        return {};
    const char* s = result.raw(row, col);
    const int len = result.rawLength(row, col);
    const unsigned oid = result.columnType(col);
    // Two- and four-byte integers and oids become int; int8, float and numeric values are read as
    // double, and text that does not parse stays a string.
    if (isIntegerOid(oid) && oid != Int8)
        return QVariant(int(QByteArray::fromRawData(s, len).toLongLong()));
    if (isIntegerOid(oid) || isFloatOid(oid)) {
        bool ok = false;
        const double d = parseDouble(s, len, &ok);
        return ok ? QVariant(d) : QVariant(QString::fromLatin1(s, len));
    }
    switch (oid) {
    case Bool:
        // The server's text form of a boolean is "t" or "f".
        return QVariant(len > 0 && s[0] == 't');
    case Date:
    case Timestamp:
        return QVariant(parseTimestamp(s, len));
    case TimestampTz: {
        // The server's space between date and time is replaced with "T" for ISO parsing, and the
        // value is shown in local time.
        QDateTime dt = QDateTime::fromString(QString::fromLatin1(s, len).replace(u' ', u'T'), Qt::ISODate);
        return QVariant(dt.toLocalTime());
    }
    case Bytea: {
        size_t n = 0;
        // libpq decodes the bytea text into bytes it allocates, which must be freed with PQfreemem
        // after copying.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &n);
        QByteArray b(reinterpret_cast<const char*>(bytes), qsizetype(n));
        PQfreemem(bytes);
        return QVariant(b);
    }
    default:
        return QVariant(QString::fromUtf8(s, len));
    }
}

} // namespace

QVariant Query::storedValue(int row, int col) const
{
    // A value posted for this row wins; otherwise the value comes from the result row that origem_
    // points to.
    const auto& over = posted_[row];
    auto it = over.find(col);
    if (it != over.end())
        return it.value();
    return converted(*result_, origem_[row], col);
}

// The copy shares the Result and copies the overrides, so it reads the same rows after this query
// moves or closes.
Records Query::records() const
{
    Records r;
    if (state_ == State::Inactive)
        return r;
    r.result_ = result_;
    r.posted_ = posted_;
    r.origem_ = origem_;
    // the record being edited shows its edits; one being inserted is not a record yet
    if (state_ == State::Edit && row_ < int(r.posted_.size()))
        for (auto it = edits_.begin(); it != edits_.end(); ++it)
            r.posted_[row_].insert(it.key(), it.value());
    for (const auto& f : fields_)
        r.names_.append(f->name_);
    r.index_ = fieldIndex_;
    return r;
}

int Records::column(const QString& name) const
{
    auto it = index_.find(name.toUpper());
    return it == index_.end() ? -1 : it.value();
}

QVariant Records::value(int row, int col) const
{
    // Out-of-range positions read NULL instead of throwing.
    if (row < 0 || row >= rows() || col < 0 || col >= columns())
        return {};
    const auto& over = posted_[row];
    auto it = over.find(col);
    if (it != over.end())
        return it.value();
    return converted(*result_, origem_[row], col);
}

// Navigation leaves state_ and edits_ as they are, so Post applies the edits to whatever row is
// current then.
void Query::First()
{
    checkActive();
    row_ = 0;
    bof_ = true;
    eof_ = rows() == 0;
}

void Query::Next()
{
    checkActive();
    // At the last row eof_ is set and the row stays put.
    if (row_ + 1 < rows()) {
        ++row_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::Prior()
{
    checkActive();
    // At the first row bof_ is set and the row stays put.
    if (row_ > 0) {
        --row_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::Last()
{
    checkActive();
    row_ = qMax(0, rows() - 1);
    eof_ = true;
    bof_ = rows() == 0;
}

void Query::MoveBy(int n)
{
    for (; n > 0; --n)
        Next();
    for (; n < 0; ++n)
        Prior();
}

// recNo counts from 1 and is clamped: with 5 rows, 0 goes to row 0 and 99 to row 4.
void Query::setRecNo(int recNo)
{
    checkActive();
    if (rows() == 0)
        return;
    row_ = qBound(0, recNo - 1, rows() - 1);
    bof_ = row_ == 0;
    eof_ = false;
}

Field* Query::FindField(const QString& name)
{
    auto it = fieldIndex_.find(name.toUpper());
    return it == fieldIndex_.end() ? nullptr : fields_[it.value()].get();
}

Field& Query::FieldByName(const QString& name)
{
    Field* f = FindField(name);
    if (!f)
        fail(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return *f;
}

QStringList Query::FieldNames() const
{
    QStringList out;
    for (const auto& f : fields_)
        out << f->name_;
    return out;
}

void Query::Edit()
{
    checkActive();
    // Edit needs a current row, and it drops any earlier unposted edits.
    if (rows() == 0)
        fail(QStringLiteral("Não há registro para editar"));
    edits_.clear();
    state_ = State::Edit;
}

void Query::Insert()
{
    checkActive();
    edits_.clear();
    state_ = State::Insert;
}

void Query::Post()
{
    // The edits become the row's overrides; columns that were not edited keep their values.
    if (state_ == State::Edit) {
        for (auto it = edits_.begin(); it != edits_.end(); ++it)
            posted_[row_].insert(it.key(), it.value());
    } else if (state_ == State::Insert) {
        // The new row holds every column (unedited ones NULL) and has no result row (-1). It
        // becomes the current row.
        QHash<int, QVariant> rec;
        for (int c = 0; c < FieldCount(); ++c)
            rec.insert(c, edits_.value(c));
        posted_.push_back(rec);
        origem_.push_back(-1);
        row_ = rows() - 1;
        eof_ = bof_ = false;
    }
    edits_.clear();
    if (state_ != State::Inactive)
        state_ = State::Browse;
}

// Copies every row of origem before position antesDe, counting from 0 and clamped to the ends.
// Columns are matched by name in upper case, and columns missing from origem get NULL. Stored
// values are copied, so origem's pending edits are not. Returns how many rows were added.
int Query::InsereRegistros(int antesDe, const Query& origem)
{
    checkActive();
    if (state_ != State::Browse)
        fail(QStringLiteral("Operação não permitida durante a edição"));
    if (!origem.Active())
        return 0;
    // each field of this query from the other's field of the same name (none: NULL)
    std::vector<int> coluna(fields_.size(), -1);
    for (size_t c = 0; c < fields_.size(); ++c) {
        auto it = origem.fieldIndex_.find(fields_[c]->name_.toUpper());
        if (it != origem.fieldIndex_.end())
            coluna[c] = it.value();
    }
    const int n = origem.rows();
    const int em = qBound(0, antesDe, rows());
    std::vector<QHash<int, QVariant>> novos(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        for (size_t c = 0; c < coluna.size(); ++c)
            novos[size_t(r)].insert(int(c), coluna[c] < 0 ? QVariant() : origem.storedValue(r, coluna[c]));
    posted_.insert(posted_.begin() + em, std::make_move_iterator(novos.begin()), std::make_move_iterator(novos.end()));
    origem_.insert(origem_.begin() + em, size_t(n), -1);
    // Example: with 3 rows, row_ 1, antesDe 0 and 2 rows copied, row_ becomes 3. When the query
    // had no rows, row_ stays 0 on the first copied row.
    if (n > 0 && row_ >= em && rows() > n)
        row_ += n; // the current record stays the same
    eof_ = rows() == 0;
    bof_ = row_ == 0;
    return n;
}

void Query::Cancel()
{
    // A closed query stays closed; only Edit and Insert go back to Browse.
    edits_.clear();
    if (state_ == State::Edit || state_ == State::Insert)
        state_ = State::Browse;
}

} // namespace db
