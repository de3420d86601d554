#pragma once

#include "Database.h"
#include "Sql.h"
#include "SqlText.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {

class Query;

// A named parameter of a query. Setting a value also sets its type.
class Param {
public:
    const QString& name() const { return name_; }
    ParamType type() const { return type_; }
    const QVariant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    Param& setString(const QString& v);
    Param& setInteger(qint64 v);
    Param& setFloat(double v);
    Param& setDateTime(const QDateTime& v);
    Param& setBlob(const QByteArray& v);
    Param& setBoolean(bool v);
    // NULL; the type stays as declared (Unknown when none was).
    Param& setNull(ParamType type = ParamType::Unknown);
    // Type taken from the variant: whole numbers Integer, other numbers Float, dates DateTime,
    // byte arrays Blob, anything else text.
    Param& setValue(const QVariant& v);

private:
    friend class Query;
    QString name_;
    ParamType type_ = ParamType::Unknown;
    QVariant value_;
};

// A result column of a query, read at the query's current record.
class Field {
public:
    // Upper case when the server folded an unquoted name to lower case; as written otherwise.
    const QString& FieldName() const { return name_; }
    // The name exactly as the server reports it, for writing the column back into SQL as a
    // quoted identifier ("codigo_produto", "Código", "OP/RP").
    const QString& ServerName() const { return serverName_; }
    unsigned typeOid() const { return oid_; }
    bool isBlob() const;
    bool isNumeric() const;
    bool isDateTime() const;

    bool IsNull() const;
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    bool AsBoolean() const;
    QVariant AsVariant() const; // null QVariant for NULL

    // Editing of the current record (Edit / Insert state of the query).
    void SetValue(const QVariant& v);
    QVariant OldValue() const;     // the value as read
    QVariant NewValue() const;     // the value as edited (the read value when untouched)
    bool Modified() const;         // set by SetValue since Edit/Insert

private:
    friend class Query;
    Query* q_ = nullptr;
    int col_ = 0;
    QString name_;
    QString serverName_;
    unsigned oid_ = 0;
    QVariant current() const;
    QVariant stored() const;
};

// The records of an open query as they stood when taken (values posted or being edited
// included), read value by value on demand: a grid keeps one while the query moves, closes or
// opens again, and converts only the values it shows. Cheap to take and to copy.
class Records {
public:
    Records() = default;
    int rows() const { return int(posted_.size()); }
    int columns() const { return int(names_.size()); }
    const QStringList& names() const { return names_; }
    // The column of a field by its reported name, without regard to case; -1 when there is none.
    int column(const QString& name) const;
    // A value (a null QVariant for NULL or outside the records).
    QVariant value(int row, int col) const;

private:
    friend class Query;
    std::shared_ptr<const Result> result_;
    std::vector<QHash<int, QVariant>> posted_;
    std::vector<int> origem_; // the result's row of each record (-1: inserted)
    QStringList names_;
    QHash<QString, int> index_;
};

// A statement on a database in the manner of the suite's query components: the SQL text as lines,
// parameters by name, the result browsed record by record.
class Query {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Query(Database& db);
    explicit Query(const QString& databaseName = kDataBase);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Database& database() const { return *db_; }

    // SQL text, one entry per line. Changes are picked up at the next Open/ExecSQL/ParamByName;
    // values of parameters whose names stay are kept.
    QStringList& SQL() { return sql_; }
    const QStringList& SQL() const { return sql_; }
    void setSQL(const QString& text);
    // A fixed statement; its name identifies the statement in errors, also after the text is edited.
    void setSQL(const Sql& statement);
    void addSQL(const QString& line) { sql_.append(line); }
    QString text() const { return sql_.join(u'\n'); }
    // What names the statement in errors: the fixed statement's name, else its program tag, else
    // the beginning of its text.
    QString statementId() const;

    Param& ParamByName(const QString& name);
    Param* FindParam(const QString& name);
    int ParamCount();
    Param& Params(int i);

    void Open();
    void ExecSQL();
    void Close();
    bool Active() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    qint64 RowsAffected() const { return rowsAffected_; }

    bool IsEmpty() const { return rows() == 0; }
    int RecordCount() const { return rows(); }
    int RecNo() const { return row_ + 1; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    void First();
    void Next();
    void Prior();
    void Last();
    void MoveBy(int n);
    void setRecNo(int recNo);

    int FieldCount() const { return int(fields_.size()); }
    Field& Fields(int i) { return *fields_.at(i); }
    Field& FieldByName(const QString& name);
    Field* FindField(const QString& name);
    QStringList FieldNames() const;
    // The records as they stand now (none when the query is closed).
    Records records() const;

    // Editing the current record in memory (no statement is sent: writes are explicit statements).
    void Edit();
    void Insert();
    void Post();
    void Cancel();

    // Inserts the records of another open query before record antesDe (0-based; the end when past
    // it), its fields taken by name (a field it lacks is NULL). The records are kept in memory,
    // as posted ones are; the current record stays where it was. Returns how many were inserted.
    int InsereRegistros(int antesDe, const Query& origem);

private:
    friend class Field;
    [[noreturn]] void fail(const QString& message) const;
    void prepare();
    std::vector<BoundValue> boundValues() const;
    void loadResult(std::shared_ptr<Result> r);
    int rows() const;
    void checkActive() const;
    QVariant storedValue(int row, int col) const;

    Database* db_;
    QStringList sql_;
    QString sqlId_; // name of the fixed statement set, if any
    QString preparedFrom_;
    ParsedSql parsed_;
    bool parsedValid_ = false;
    std::vector<std::unique_ptr<Param>> params_;
    QHash<QString, int> paramIndex_;

    std::shared_ptr<Result> result_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_;
    std::vector<QHash<int, QVariant>> posted_;  // values posted over the result, per row
    std::vector<int> origem_;                  // the result's row of each record (-1: inserted)
    std::vector<QVariant> insertedRow_;        // record being inserted
    QHash<int, QVariant> edits_;               // values edited in Edit/Insert state
    State state_ = State::Inactive;
    int row_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    qint64 rowsAffected_ = 0;
};

} // namespace db
