#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// Marker lines of a grid's query: the ORDER BY clause lives after the last ORDER BY marker.
inline const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// Sorting a grid by a column title: the last line holding the ORDER BY marker and every line after
// it are deleted (when there is none the WHERE marker is appended), then the ORDER BY marker and
// "ORDER BY" with the column's field name as a double-quoted identifier are appended.
void OrdenaSQL(QStringList& linhas, const QString& campo);

} // namespace ui
