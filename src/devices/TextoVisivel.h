#pragma once

#include <QString>

// Device texts made visible and back: control characters written as escapes, for logs, tools
// and settings typed by a technician.
namespace devices {

// "\r", "\n", "\t", "\\" and "\xHH" for other characters below 32, DEL and 128-255 (a device
// speaks 8-bit text); anything else as it is.
QString EscapaTexto(const QString& texto);
// The reverse: "\r", "\n", "\t", "\\", "\xHH" (one or two hex digits), "\0"; an unknown escape
// keeps its backslash. Never fails.
QString DesescapaTexto(const QString& texto);

} // namespace devices
