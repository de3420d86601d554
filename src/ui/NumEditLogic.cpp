/*
 * Widget-free number rules: Parse rebuilds the text as a C-style number string and converts it,
 * FixedText and NumberText render a double, and FilterKey works out one keystroke. FilterKey
 * clamps the incoming caret and selection, then applies its numbered rules in order; the first
 * rule that decides returns the result. The edit helpers typed and backspace change a copied
 * EditState, so the caller's state is left as it was.
 */
#include "NumEditLogic.h"

#include <cmath>

namespace ui::numedit {

double Parse(const QString& text, QChar decimalSeparator)
{
    // The accumulator starts with "0", so "" reads 0 and ",5" reads 0.5. For "-12,5" with ',' it
    // builds "012.5", which reads 12.5 and then -12.5.
    QString acc = QStringLiteral("0");
    bool hasSeparator = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            acc += c;
        } else if (c == decimalSeparator && !hasSeparator) {
            acc += u'.';
            hasSeparator = true;
        }
    }
    double v = acc.toDouble();
    // A lone "-" adds nothing to the accumulator, so it reads 0 and not -0.
    if (acc != QLatin1String("0") && text.startsWith(u'-'))
        v = -v;
    return v;
}

QString FixedText(double value, int decimals, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        value = 0;
    // QString::number always writes '.', which is swapped for the separator below.
    QString t = QString::number(value, 'f', decimals);
    // no "-0,00"
    bool allZero = true;
    for (QChar c : t) {
        if (c >= u'1' && c <= u'9') {
            allZero = false;
            break;
        }
    }
    // A minus is dropped when no digit is non-zero: -0.001 with 2 decimals gives "-0.00", which
    // becomes "0,00".
    if (allZero && t.startsWith(u'-'))
        t.remove(0, 1);
    t.replace(u'.', decimalSeparator);
    return t;
}

QString NumberText(double value, int decimals, QChar decimalSeparator, QChar thousandSeparator)
{
    QString fixed = FixedText(value, decimals, decimalSeparator);
    QString sign;
    // The sign is removed before grouping so no separator lands right after the '-'.
    if (fixed.startsWith(u'-')) {
        sign = QStringLiteral("-");
        fixed.remove(0, 1);
    }
    int sep = fixed.indexOf(decimalSeparator);
    QString intPart = sep >= 0 ? fixed.left(sep) : fixed;
    const QString rest = sep >= 0 ? fixed.mid(sep) : QString();
    // Insertion runs from the right so earlier positions do not shift: "1234567" gets a separator
    // at 4, then at 1, giving "1.234.567".
    for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
        intPart.insert(i, thousandSeparator);
    return sign + intPart + rest;
}

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Types one character at the caret, replacing the selection.
EditState typed(EditState s, QChar c)
{
    s.text.replace(s.selStart, s.selLength, QString(c));
    s.selStart += 1;
    s.selLength = 0;
    return s;
}

EditState backspace(EditState s)
{
    if (s.selLength > 0) {
        s.text.remove(s.selStart, s.selLength);
    } else if (s.selStart > 0) {
        s.text.remove(s.selStart - 1, 1);
        s.selStart -= 1;
    }
    s.selLength = 0;
    return s;
}

// Refused results keep the old state and ask for the beep; applied ones carry the new state.
KeyResult refused(const EditState& s) { return {KeyAction::Refused, s, true}; }
KeyResult applied(const EditState& s) { return {KeyAction::Applied, s, false}; }

} // namespace

KeyResult FilterKey(const EditState& in, QChar key, int decimals, QChar decimalSeparator)
{
    EditState s = in;
    // A caret or selection beyond the text is pulled back inside it before any rule uses it.
    s.selStart = qBound(0, s.selStart, int(s.text.size()));
    s.selLength = qBound(0, s.selLength, int(s.text.size()) - s.selStart);

    // 1
    if (key == u',' || key == u'.')
        key = decimalSeparator;
    const char16_t code = key.unicode();
    const bool control = code == kBackspace || code == kCopy || code == kPaste || code == kCut;
    // 2
    if (!isDigit(key) && key != decimalSeparator && key != u'-' && !control)
        return refused(in);
    const double value = Parse(s.text, decimalSeparator);
    // An empty text counts as all selected (0 == 0), so "-" on an empty field is typed as a
    // character.
    const bool allSelected = s.selLength == s.text.size();
    // 3
    if (value < 0 && s.selStart == 0 && s.selLength == 0 && key != u'-')
        return refused(in);
    // 4
    if (key == decimalSeparator && decimals == 0)
        return refused(in);
    // 5
    if (key == u'-') {
        if (allSelected)
            return applied(typed(s, key));
        // A zero value keeps its text, for example "0,00", because a sign has no effect on zero.
        if (value > 0) {
            s.text.prepend(u'-');
            s.selStart += 1;
        } else if (value < 0) {
            // A negative text always starts with '-', since Parse only negates then, so removing
            // index 0 removes the sign.
            s.text.remove(0, 1);
            s.selStart = qMax(0, s.selStart - 1);
        }
        s.selLength = 0;
        return applied(s);
    }
    // 6
    if (key == decimalSeparator) {
        const int existing = int(s.text.indexOf(decimalSeparator));
        if (existing >= 0 && !allSelected) {
            s.selStart = existing + 1;
            s.selLength = 0;
            return applied(s);
        }
        // Example with 2 decimals: in "12345" with the caret at 2, the text is cut to "1234" and
        // becomes "12,34", caret 3.
        if (!allSelected && s.selStart + decimals < s.text.size())
            s.text.truncate(s.selStart + decimals);
        // The selection is shortened so it still fits inside the text after truncation.
        s.selLength = qMin(s.selLength, int(s.text.size()) - s.selStart);
        return applied(typed(s, key));
    }
    if (code == kCopy || code == kPaste || code == kCut)
        return {KeyAction::PassThrough, in, false};
    if (code == kBackspace)
        return applied(backspace(s));
    // 7: a digit
    const int sep = int(s.text.indexOf(decimalSeparator));
    // Example with 2 decimals: in "1,25" with the caret at 3, the last digit is chopped and 9
    // gives "1,29"; with the caret at 4, the key is refused.
    if (sep >= 0 && s.selStart > sep && s.selLength == 0 && s.text.size() - sep - 1 >= decimals) {
        if (s.selStart < s.text.size())
            s.text.chop(1);
        else
            return refused(in);
    }
    return applied(typed(s, key));
}

} // namespace ui::numedit
