#pragma once

#include <QString>
#include <QStringList>

namespace db {

// A statement with named parameters (":name") turned into the server's positional form ("$n").
// Names match without regard to case and every occurrence of a name takes the one value:
// ":Chave" and ":CHAVE" are both $1. Not parameters: "::" casts, ":=" assignments, and colons
// inside quoted text, quoted identifiers, dollar-quoted bodies and comments.
struct ParsedSql {
    QString text;        // with $1..$n in place of the names
    QStringList names;   // n-th entry: the name of $n as first written in the statement
};

ParsedSql parseNamedParameters(const QString& sql);

// The key under which a parameter name is compared (upper case, as the server reports names).
inline QString parameterKey(const QString& name) { return name.toUpper(); }

} // namespace db
