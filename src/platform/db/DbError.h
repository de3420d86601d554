#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// An error of the database or of this layer. what() is the text as the server reports it
// ("ERROR:  <message>" with its DETAIL/CONTEXT lines), which the error form hands to the server's
// translation; primary() is the message alone.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, const QString& sqlState = {}, const QString& primary = {},
                     const QString& constraint = {})
        : std::runtime_error(text.toStdString()),
          sqlState_(sqlState),
          primary_(primary.isEmpty() ? text : primary),
          constraint_(constraint) {}

    QString message() const { return QString::fromStdString(what()); }
    const QString& sqlState() const { return sqlState_; }
    const QString& primary() const { return primary_; }
    const QString& constraint() const { return constraint_; }

private:
    QString sqlState_;
    QString primary_;
    QString constraint_;
};

} // namespace db
