#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <optional>

// Rules of the production order list that need no widgets: the row colours of the grid and the
// number formats of its quantity columns.
namespace weighing {

// The colours of a cell of the order grid; an empty colour keeps the grid style's.
struct CorCelula {
    std::optional<QColor> fundo;
    std::optional<QColor> texto;
    bool operator==(const CorCelula&) const = default;
};

inline const QColor kAzulFoco{10, 36, 106};
inline const QColor kCinza{128, 128, 128};
inline const QColor kVerde{0, 128, 0};

// The colours of a row of the list:
//  * the focused row: white text on dark blue;
//  * without yield control (utilizaRendimento = 0): a closed order ('A') grey, an order being
//    weighed ('P') black;
//  * with yield control (any other value, null included): 'A' grey, 'P' black while its planning
//    table is "Programada" and green once it is "Iniciada";
//  * anything else keeps the style's colours.
CorCelula CorDaOrdem(bool focada, const QVariant& utilizaRendimento, const QString& situacao,
                     const QString& situacaoTabelaPcp);

// True when the value is a number equal to n (text holding a number counts; null never does).
bool ValorIgual(const QVariant& v, double n);

// "##,###,##0": a whole number (halves away from zero) with the thousands separator of the
// process-wide formats; "" for null.
QString FormataQuantidade(const QVariant& v);
// "0": a whole number without separators.
QString FormataSoma(double v);

} // namespace weighing
