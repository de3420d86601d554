#pragma once

#include <QString>

namespace korva::app {

// A number written with a formatting mask, as the suite's screens and labels format numbers:
//   "0"  a digit, always written (leading and trailing zeros);
//   "#"  a digit, written only when significant;
//   "."  the decimal separator's position (FormatSettings::DecimalSeparator in the result);
//   ","  anywhere before the decimal position: group the thousands (FormatSettings::ThousandSeparator);
//   ";"  separates the sections for positive, negative and zero values ("#,0;-#,0"); with a negative
//        section the minus sign is the section's own text;
//   text in quotes and any other character is copied as it stands.
// Values are rounded half away from zero at the mask's last decimal. An empty mask writes the
// value in general form (up to 15 significant digits).
// Examples: FormatFloat("0000", 7) = "0007"; FormatFloat("##,###,##0.000", 1234.5) = "1,234.500"
// (with "." and "," as separators); FormatFloat("#0.000", 0.25) = "0.250".
QString FormatFloat(const QString& mask, double value);

// The separators a number is written with.
struct NumberSeparators {
    QChar decimal;
    QChar thousands;
};
// As the plant reads printed figures: "1.234,500".
inline constexpr NumberSeparators kPortugueseSeparators{u',', u'.'};

// The same, with the given separators instead of the process-wide ones: printed documents keep
// their own separators whatever a screen set for reading scale strings.
QString FormatFloat(const QString& mask, double value, NumberSeparators separators);

} // namespace korva::app
