#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// An error of the database or of this layer. what() is the text as the server reports it
// ("ERROR:  <message>" with its DETAIL/CONTEXT lines), which the error form hands to the server's
// translation, followed by a line "STATEMENT:  <id>" naming the statement that raised it (the
// translation drops that line, the technical message keeps it); primary() is the message alone.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, const QString& sqlState = {}, const QString& primary = {},
                     const QString& constraint = {}, const QString& statement = {})
        : std::runtime_error(withStatementLine(text, statement)),
          text_(text),
          sqlState_(sqlState),
          primary_(primary.isEmpty() ? text : primary),
          constraint_(constraint),
          statement_(statement) {}

    QString message() const { return QString::fromStdString(what()); }
    const QString& sqlState() const { return sqlState_; }
    const QString& primary() const { return primary_; }
    const QString& constraint() const { return constraint_; }
    // The statement that raised the error (a fixed statement's name, a program tag, or the
    // beginning of its text); empty for errors that no statement raised.
    const QString& statement() const { return statement_; }

    // The connection was lost (the server went away, the session was ended, the network broke):
    // nothing more can run on it until the database reconnects.
    bool connectionLost() const { return connectionLost_; }
    // The transaction that was open is undone (by the server, since its connection went away).
    bool transactionUndone() const { return transactionUndone_; }

    // The same error naming the statement that raised it (an error that names one keeps it).
    DbError naming(const QString& statement) const
    {
        if (!statement_.isEmpty() || statement.isEmpty())
            return *this;
        DbError e(text_, sqlState_, primary_, constraint_, statement);
        e.connectionLost_ = connectionLost_;
        e.transactionUndone_ = transactionUndone_;
        return e;
    }

    static DbError lost(const QString& text, const QString& sqlState, bool transactionUndone,
                        const QString& statement = {})
    {
        DbError e(text, sqlState, {}, {}, statement);
        e.connectionLost_ = true;
        e.transactionUndone_ = transactionUndone;
        return e;
    }

private:
    static std::string withStatementLine(const QString& text, const QString& statement)
    {
        if (statement.isEmpty())
            return text.toStdString();
        return (text + QStringLiteral("\nSTATEMENT:  ") + statement).toStdString();
    }

    QString text_;
    QString sqlState_;
    QString primary_;
    QString constraint_;
    QString statement_;
    bool connectionLost_ = false;
    bool transactionUndone_ = false;
};

} // namespace db
