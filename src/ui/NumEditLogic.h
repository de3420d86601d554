#pragma once

#include <QChar>
#include <QString>

// The numeric edit's rules without the widget: reading the text as a number, the text forms of a
// value and the key filter. No widgets: tests and other code use them headless.
namespace ui::numedit {

// The text read as a number: digits and the first decimal separator count, everything else
// (thousands separators, signs, blanks, letters) is dropped; a leading "-" makes it negative.
// With "," as separator "-1.234,5" reads -1234.5, "" reads 0 and "12,3,4" reads 12.34.
double Parse(const QString& text, QChar decimalSeparator);

// Fixed form: exactly `decimals` decimals, no thousands separators.
QString FixedText(double value, int decimals, QChar decimalSeparator);
// Number form: the fixed form with thousands separators.
QString NumberText(double value, int decimals, QChar decimalSeparator, QChar thousandSeparator);

// An edit's text with its caret and selection (selStart is the caret when nothing is selected).
struct EditState {
    QString text;
    int selStart = 0;
    int selLength = 0;
    bool operator==(const EditState&) const = default;
};

enum class KeyAction {
    Applied,     // the key was handled: the result's state is the edit's new state
    Refused,     // the key is dropped (with a beep)
    PassThrough, // copy, paste, cut: the edit does its own work
};

struct KeyResult {
    KeyAction action = KeyAction::Applied;
    EditState state; // the new state (Applied), the old one otherwise
    bool beep = false;
};

// Control characters of the filter.
inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kCopy = 3;
inline constexpr char16_t kPaste = 22;
inline constexpr char16_t kCut = 24;

// The key filter for one typed character:
//  1. "," and "." become the decimal separator;
//  2. only digits, the separator, "-", backspace, copy, paste and cut pass; anything else beeps;
//  3. on a negative value with the caret at the start and nothing selected only "-" passes;
//  4. the separator beeps when decimals is 0;
//  5. "-" toggles the sign (typed normally when all text is selected); the caret keeps its place
//     relative to the digits;
//  6. a separator when there is one already jumps the caret past it (unless all is selected);
//     otherwise the text is cut `decimals` characters after the caret and the separator typed;
//  7. a digit after the separator when the decimals are full replaces the last decimal when the
//     caret is before the end, and beeps at the end.
// Typing replaces the selection; backspace deletes the selection or the character before the caret.
KeyResult FilterKey(const EditState& state, QChar key, int decimals, QChar decimalSeparator);

} // namespace ui::numedit
