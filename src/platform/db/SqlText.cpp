/*
 * Rewrites named parameters into the server's positional form in one left-to-right scan. Quoted
 * text, quoted identifiers, comments and dollar-quoted bodies are copied whole, so colons inside
 * them stay as written; an unterminated one runs to the end. Any other colon followed by a name
 * start becomes $n, numbered through a map keyed by parameterKey, so a repeated name reuses its
 * first number.
 */
#include "SqlText.h"

#include <QHash>

namespace db {

namespace {

// Characters allowed after the first of a name; isNameStart is narrower and admits neither '$' nor
// '#' first.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool isNameStart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Length of a dollar-quote tag starting at i ("$$" or "$tag$"), 0 when there is none.
qsizetype dollarTagLength(const QString& s, qsizetype i)
{
    if (s[i] != u'$')
        return 0;
    if (i > 0 && isNameChar(s[i - 1]))
        return 0; // "$1" of a positional parameter or part of a name
    qsizetype j = i + 1;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_')) {
        // A digit right after the first '$' means a positional parameter such as $2, not a tag.
        if (j == i + 1 && s[j].isDigit())
            return 0;
        ++j;
    }
    // For "$body$" at i, j stops on the closing '$', so the length is j - i + 1 = 6.
    if (j < s.size() && s[j] == u'$')
        return j - i + 1;
    return 0;
}

} // namespace

ParsedSql parseNamedParameters(const QString& sql)
{
    ParsedSql out;
    out.text.reserve(sql.size() + 8);
    QHash<QString, int> index; // key -> 1-based position

    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];

        // quoted text; E'...' honours backslash escapes
        if (c == u'\'') {
            // An E or e just before the quote, not itself ending a name, marks an escape string,
            // where a backslash takes the next character so an escaped quote does not end the
            // text; after a word such as NAME the quote is plain.
            const bool escapes = i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e')
                                 && (i < 2 || !isNameChar(sql[i - 2]));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && sql[j] == u'\\' && j + 1 < n) {
                    j += 2;
                    continue;
                }
                if (sql[j] == u'\'') {
                    // A doubled quote stands for one quote inside the text and does not end it.
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // quoted identifier
        if (c == u'"') {
            qsizetype j = sql.indexOf(u'"', i + 1);
            j = j < 0 ? n : j + 1;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // line comment
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // block comment (they nest on the server)
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int depth = 0;
            qsizetype j = i;
            while (j < n) {
                if (sql[j] == u'/' && j + 1 < n && sql[j + 1] == u'*') {
                    ++depth;
                    j += 2;
                } else if (sql[j] == u'*' && j + 1 < n && sql[j + 1] == u'/') {
                    j += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++j;
                }
            }
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // dollar-quoted body
        if (c == u'$') {
            const qsizetype tagLen = dollarTagLength(sql, i);
            if (tagLen > 0) {
                const QString tag = sql.mid(i, tagLen);
                qsizetype j = sql.indexOf(tag, i + tagLen);
                j = j < 0 ? n : j + tagLen;
                out.text += QStringView(sql).mid(i, j - i);
                i = j;
                continue;
            }
        }
        if (c == u':') {
            // The pair is copied together so its second character is never read as a parameter
            // start: "x::int" stays a cast.
            if (i + 1 < n && (sql[i + 1] == u':' || sql[i + 1] == u'=')) {
                out.text += QStringView(sql).mid(i, 2);
                i += 2;
                continue;
            }
            if (i + 1 < n && isNameStart(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql[j]))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                const QString key = parameterKey(name);
                // Example: ":A = :b OR :a" gives "$1 = $2 OR $1" with names [A, b], since :a has
                // the key of :A.
                int pos = index.value(key, 0);
                if (pos == 0) {
                    out.names.append(name);
                    pos = int(out.names.size());
                    index.insert(key, pos);
                }
                out.text += u'$';
                out.text += QString::number(pos);
                i = j;
                continue;
            }
        }
        out.text += c;
        ++i;
    }
    return out;
}

} // namespace db
