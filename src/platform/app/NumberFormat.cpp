/*
 * Formats a double with a mask. The mask is cut at unquoted semicolons, and FormatFloat picks the
 * zero, negative or positive section. formatSection finds that section's placeholders, rounds and
 * pads the digits, and puts the literals back around them. Negative values formatted with the
 * positive section get a minus unless every digit is zero.
 */
#include "NumberFormat.h"
#include "FormatSettings.h"

#include <QStringList>

#include <cmath>

namespace korva::app {

namespace {

// Quoted text, semicolons included, stays in one section with its quotes: "a;'b;c'" gives ["a",
// "'b;c'"].
QStringList splitSections(const QString& mask)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString generalForm(double v, NumberSeparators sep)
{
    QString s = QString::number(v, 'g', 15);
    return s.replace(u'.', sep.decimal);
}

// Writes |value| with one section of a mask.
QString formatSection(const QString& section, double value, NumberSeparators sep)
{
    // Find the placeholders: the first and last digit position and the decimal point.
    int first = -1, last = -1, point = -1;
    bool grouping = false;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (first < 0)
                first = i;
            last = i;
        } else if (c == u'.' && point < 0) {
            point = i;
        } else if (c == u',' && (point < 0)) {
            grouping = true;
        }
    }
    auto literal = [&section](int from, int to) {
        QString out;
        QChar q;
        for (int i = from; i < to; ++i) {
            const QChar c = section[i];
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    out += c;
            } else if (c == u'\'' || c == u'"') {
                q = c;
            } else if (c != u',' && c != u'.' && c != u'0' && c != u'#') {
                out += c;
            }
        }
        return out;
    };
    // A section with no digit placeholder writes only its literal text, whatever the value.
    if (first < 0)
        return literal(0, int(section.size()));

    int minInt = 0;
    bool leftmostZeroSeen = false;
    // minInt counts the placeholders from the leftmost '0' up to the decimal point: "#,#00.#"
    // gives 2, and "##.0" gives 0.
    for (int i = first; i <= last && (point < 0 || i < point); ++i) {
        const QChar c = section[i];
        if (c == u'0')
            leftmostZeroSeen = true;
        if (leftmostZeroSeen && (c == u'0' || c == u'#'))
            ++minInt;
    }
    // decimals: every placeholder after the point counts for the maximum, the zeros up to the
    // last zero for the minimum
    int maxDec = 0;
    int minDec = 0;
    if (point >= 0) {
        // For ".0#0#", maxDec is 4 and minDec is 3, so 1.5 is written "1.500" and 1.23456 is
        // written "1.2346".
        for (int i = point + 1; i <= last; ++i) {
            if (section[i] == u'0' || section[i] == u'#') {
                ++maxDec;
                if (section[i] == u'0')
                    minDec = maxDec;
            }
        }
    }

    // round half away from zero at maxDec decimals, on the decimal text of the value
    const double scale = std::pow(10.0, maxDec);
    double scaled = std::fabs(value) * scale;
    // Printing the scaled value at 15 significant digits and reading it back drops binary noise
    // before rounding. For example, 1.005 * 100 is 100.49999999999999 in binary but prints as
    // 100.5, which rounds to 101.
    const double nearest = std::round(std::stod(QString::number(scaled, 'g', 15).toStdString()));
    QString digits = QString::number(nearest, 'f', 0);
    // Zeros are prepended until there is at least one integer digit: 0.25 at three decimals gives
    // "250", padded to "0250".
    while (digits.size() <= maxDec)
        digits.prepend(u'0');
    QString intPart = digits.left(digits.size() - maxDec);
    QString decPart = digits.right(maxDec);
    while (decPart.size() > minDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    // With no '0' before the point, a zero integer part vanishes: "#.00" writes 0.5 as ".50".
    if (intPart == u"0" && minInt == 0)
        intPart.clear();
    while (intPart.size() < minInt)
        intPart.prepend(u'0');
    if (grouping && intPart.size() > 3) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, sep.thousands);
    }
    QString out = literal(0, first) + intPart;
    if (!decPart.isEmpty())
        out += sep.decimal + decPart;
    out += literal(last + 1, int(section.size()));
    return out;
}

} // namespace

QString FormatFloat(const QString& mask, double value)
{
    return FormatFloat(mask, value, {FormatSettings::DecimalSeparator(), FormatSettings::ThousandSeparator()});
}

QString FormatFloat(const QString& mask, double value, NumberSeparators sep)
{
    if (mask.isEmpty())
        return generalForm(value, sep);
    const QStringList sections = splitSections(mask);
    // A third section applies only to an exact zero and is given 0, so its placeholders print
    // zeros.
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(sections[2], 0, sep);
    // The negative section receives the value but formats its absolute value, so any sign comes
    // from the section's literal text.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], value, sep);
    QString s = formatSection(sections[0], value, sep);
    // a negative value that rounds to zero is written without a sign
    if (value < 0) {
        bool allZero = true;
        for (QChar c : s)
            if (c.isDigit() && c != u'0')
                allZero = false;
        if (!allZero)
            s.prepend(u'-');
    }
    return s;
}

} // namespace korva::app
