#pragma once

#include "ParametrizacaoPeriferico.h"

#include "db/Database.h"

#include <QString>

namespace devices {

// Reads the station's row of KORVA_PCP.PARAMETRO_BALANCA (station name as NomeEstacao gives it,
// compared exactly; company) with one of its scale items: item = ID_PARAMETRO_BALANCA_ITEM, or 0
// for the station's default item (or the station row alone when it has no items). Each item value
// wins over the station's. Without a row the record keeps its defaults and Parametrizado is
// false. Port names are upper-cased as the suite stores them, except device paths, which are kept
// as they stand. A database error propagates.
TParametrizacaoPeriferico CarregaParametrosPeriferico(int empresa, const QString& estacao, int item = 0,
                                                      db::Database& db = db::Database::byName(db::kDataBase));

// Remembers the scale item's serial port (nothing when the trimmed name is empty) through the
// server routine pkg_parametro_balanca_item.setar_porta_serial_balanca; the next
// CarregaParametrosPeriferico returns it.
void GravaPortaBalanca(const TParametrizacaoPeriferico& registro, const QString& nome,
                       db::Database& db = db::Database::byName(db::kDataBase));

} // namespace devices
