#pragma once

#include "db/Database.h"
#include "recording/Recusa.h"
#include "weighing/core/DadosImpressao.h"

#include <QString>

#include <optional>

// The label printed after a weighing from an export layout: the layout of the order's slaughter
// destination (ImprimeEtiquetaDestino) or of its production line (ImprimeEtiquetaLinha), its lines
// written to the station's label printer in one bounded write.
//
// It runs inside the confirmation's transaction, on the confirmation's connection, while the
// order's numbering is locked: it neither starts nor ends a transaction and never waits on the
// operator. A layout missing or inactive comes back as a refusal (the weighing stays; the screen
// shows the panel once the confirmation has ended). Anything that fails while composing, querying
// or writing throws (labels::ErroEtiqueta with the port's message, db::DbError for a statement),
// and the confirmation undoes the weighing.
namespace labels {

// Base SELECT parameters LOTE and DIA (this confirmation's carcass), DATA_PRODUCAO (the list's
// date) and DATA_ABATE (the order's).
std::optional<recording::Recusa> ImprimeEtiquetaDestino(db::Database& db, const weighing::DadosImpressao& dados,
                                                       const QString& porta);
// Base SELECT parameter ID_ORDEM_PRODUCAO (the screen's order).
std::optional<recording::Recusa> ImprimeEtiquetaLinha(db::Database& db, const weighing::DadosImpressao& dados,
                                                     const QString& porta);

} // namespace labels
