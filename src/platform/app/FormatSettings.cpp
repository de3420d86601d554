/*
 * Keeps the separators and short date format in one function-local static, built from the system
 * locale on first use. The setters overwrite single fields, and Reset reads the locale again.
 */
#include "FormatSettings.h"

#include <QLocale>

namespace korva::app {

namespace {

struct Formats {
    QChar decimal;
    QChar thousands;
    QString shortDate;
    Formats() { reset(); }
    void reset()
    {
        const QLocale loc = QLocale::system();
        const QString d = loc.decimalPoint();
        const QString g = loc.groupSeparator();
        // An empty separator from the locale falls back to '.' for decimals and ',' for thousands;
        // otherwise only its first character is kept.
        decimal = d.isEmpty() ? QChar(u'.') : d.at(0);
        thousands = g.isEmpty() ? QChar(u',') : g.at(0);
        shortDate = loc.dateFormat(QLocale::ShortFormat);
    }
};

Formats& formats()
{
    static Formats f;
    return f;
}

} // namespace

QChar FormatSettings::DecimalSeparator() { return formats().decimal; }
QChar FormatSettings::ThousandSeparator() { return formats().thousands; }
QString FormatSettings::ShortDateFormat() { return formats().shortDate; }
void FormatSettings::SetDecimalSeparator(QChar c) { formats().decimal = c; }
void FormatSettings::SetThousandSeparator(QChar c) { formats().thousands = c; }
void FormatSettings::SetShortDateFormat(const QString& format) { formats().shortDate = format; }
void FormatSettings::Reset() { formats().reset(); }

} // namespace korva::app
