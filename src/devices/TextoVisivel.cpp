/*
 * Converts device text to a one-line visible form and back; DesescapaTexto reads every escape
 * EscapaTexto writes.
 */
#include "TextoVisivel.h"

namespace devices {

QString EscapaTexto(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar ch : texto) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'\r': r += QStringLiteral("\\r"); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\t': r += QStringLiteral("\\t"); break;
        // A backslash is doubled so the reverse cannot take it for the start of an escape.
        case u'\\': r += QStringLiteral("\\\\"); break;
        default:
            // Characters below 32 and from 127 to 159 become two uppercase hex digits (character 1
            // gives \x01, 127 gives \x7F); 160 and above stay as they are.
            if (c < 32 || (c >= 127 && c < 160))
                r += QStringLiteral("\\x") + QString::number(int(c), 16).toUpper().rightJustified(2, u'0');
            else
                r += ch;
        }
    }
    return r;
}

namespace {

// The value of one hex digit, or -1 for any other character.
int hex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString DesescapaTexto(const QString& texto)
{
    QString r;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A backslash as the last character is kept as it is.
        if (c != u'\\' || i + 1 >= texto.size()) {
            r += c;
            continue;
        }
        const QChar n = texto.at(i + 1);
        switch (n.unicode()) {
        case u'r': r += QChar(13); ++i; break;
        case u'n': r += QChar(10); ++i; break;
        case u't': r += QChar(9); ++i; break;
        case u'0': r += QChar(0); ++i; break;
        case u'\\': r += u'\\'; ++i; break;
        // One or two hex digits are taken: \x41B gives A then B, \x7 gives character 7. With no
        // digit, as in \xZ, the backslash is kept and the x is copied on the next turn.
        case u'x': {
            int v = -1;
            qsizetype usados = 0;
            if (i + 2 < texto.size() && hex(texto.at(i + 2)) >= 0) {
                v = hex(texto.at(i + 2));
                usados = 1;
                if (i + 3 < texto.size() && hex(texto.at(i + 3)) >= 0) {
                    v = v * 16 + hex(texto.at(i + 3));
                    usados = 2;
                }
            }
            if (v < 0) {
                r += c;
                break;
            }
            r += QChar(char16_t(v));
            i += 1 + usados;
            break;
        }
        // An unknown escape keeps its backslash; the following character is read on the next turn
        // as ordinary text.
        default:
            r += c;
        }
    }
    return r;
}

} // namespace devices
