/*
 * Rewrites a grid query's ORDER BY clause: the text from the last ORDER BY marker is dropped, or
 * the WHERE marker is appended when there is none, and then a fresh sort clause is added.
 */
#include "SqlOrder.h"

namespace ui {

void OrdenaSQL(QStringList& linhas, const QString& campo)
{
    int marca = -1;
    for (int i = int(linhas.size()) - 1; i >= 0; --i) {
        if (linhas.at(i).contains(kMarcaOrderBy)) {
            marca = i;
            break;
        }
    }
    if (marca >= 0)
        linhas.erase(linhas.begin() + marca, linhas.end());
    else
        linhas.append(kMarcaWhere);
    QString nome = campo;
    // Doubling embedded quotes keeps the name a single identifier: a"b becomes "a""b".
    nome.replace(u'"', QStringLiteral("\"\""));
    linhas.append(kMarcaOrderBy);
    linhas.append(QStringLiteral("ORDER BY \"") + nome + u'"');
}

} // namespace ui
