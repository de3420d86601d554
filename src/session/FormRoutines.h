#pragma once

#include "db/Database.h"

#include <QImage>

class QWidget;

namespace session {

// Enables or disables the controls inside a container, the inner containers first. A plain line
// edit becomes read-only instead (its enabled state is kept); other edits, buttons, radio groups,
// check boxes, date edits, combo boxes and grids are enabled or disabled; the rest is left alone.
void HabilitaControles(QWidget* container, bool habilita);

// The session company's logo; a null image when there is none or on any error.
QImage LogotipoEmpresa(db::Database& db = db::Database::byName(db::kDataBase));

} // namespace session
