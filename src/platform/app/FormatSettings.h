#pragma once

#include <QChar>
#include <QString>

namespace korva::app {

// The process-wide number and date formats, in the manner of the workstation's regional settings:
// the decimal and thousands separators that numeric edits, formatters and parsers use, and the
// short date format. They start from the system locale; the module sets the short date format to
// "dd/MM/yyyy" when it loads, and the weighing screens set "." and "," for reading scale strings.
// UI thread only.
class FormatSettings {
public:
    static QChar DecimalSeparator();
    static QChar ThousandSeparator();
    static QString ShortDateFormat(); // Qt date format ("dd/MM/yyyy")

    static void SetDecimalSeparator(QChar c);
    static void SetThousandSeparator(QChar c);
    static void SetShortDateFormat(const QString& format);
    // Back to the system locale's separators and date format.
    static void Reset();
};

} // namespace korva::app
