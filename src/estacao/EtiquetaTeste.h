#pragma once

#include "db/Database.h"
#include "labels/EtiquetaZPL.h"

#include <QString>

// The parameters a label layout gets for a stock box, as the label thread gives them, and the
// station's printer resolution: for label proofs and test labels of the station tool.
namespace estacao {

// The newest box of that number (or, for "", the newest box of all) into `lista`; false when
// there is none. `numero` receives the box's number.
bool ParametrosDaCaixa(db::Database& banco, const QString& caixa, labels::TParametrosEtiquetaList& lista,
                       QString* numero = nullptr);

// The station's ZPL resolution code (RESOLUCAO_IMPRESSORA_ZEBRA of the company's station row): "1"
// (203 dpi) when the station has none.
QString ResolucaoEstacao(db::Database& banco, const QString& estacao);

} // namespace estacao
