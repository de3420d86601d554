#pragma once

#include "ContextoLeitura.h"
#include "RecusaLeitura.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace db {
class Database;
class Query;
class Sql;
}

// The order a label belongs to: by the slaughter lot of a traceability label, by the raw material
// of a stock box, the slaughter destination ("procedência") of the carcass against the order, the
// active Tendal planning table, and the search of grouped-by-lot labels. The look-ups never write;
// the screen selects the order they find and fills the product from it.
namespace reading {

// The outcome of an order look-up.
struct OrdemLocalizada {
    // The order line to select in the screen's order list (none: the selection stays), and whose
    // product goes into the product field unless products are reclassified and one is filled. Not
    // set while a pallet is being validated.
    std::optional<double> id_ordem_producao;
    std::optional<RecusaLeitura> recusa;
};

// The slaughter date of a slaughter record; invalid when there is none.
QDateTime DataAbateRegistro(db::Database& db, double idRegistroAbate);

// LocalizaOrdemPorAbate: the slaughter date (when the order list's lot is read from labels and
// the destination demands the date) and then the order of the line's day whose raw material is the
// product and whose slaughter lots hold the record's lot.
OrdemLocalizada LocalizaOrdemPorAbate(db::Database& db, const ContextoLeitura& ctx, double sequencialProduto,
                                      double idRegistroAbate);

// LocalizaOrdemPorMateriaPrima (only with LOCALIZA_MATERIA_PRIMA_DESOSSA = 1): the one started
// order of the line's day for the raw material; two or more are refused.
OrdemLocalizada LocalizaOrdemPorMateriaPrima(db::Database& db, const ContextoLeitura& ctx, double sequencialProduto);

bool ValidacaoProcedenciaAtiva(db::Database& db, double idLinhaProducao);
QString SiglaDestinoAbate(db::Database& db, double idDestinoAbate);
QString ProcedenciasPermitidas(db::Database& db, double idOrdemProducao);

// ProcedenciaPermitida: none when the order allows the destination, else the error dialog's
// refusal.
std::optional<RecusaLeitura> ProcedenciaPermitida(db::Database& db, double idOrdemProducao, double idDestinoAbate);

// ValidaProcedencia: the carcass's destination (by the carcass weighing, or by the box when there
// is one) against the selected order, when the line validates it. A refusal ends the read
// silently after its dialog (the label field is emptied and enabled).
std::optional<RecusaLeitura> ValidaProcedencia(db::Database& db, const ContextoLeitura& ctx, double idCarcacaPesagem,
                                               std::optional<double> idLoteEntrada);

// BuscaOrdemTendal: the newest active Tendal planning table of the company.
struct OrdemTendal {
    double id_tabela_pcp_tendal = 0;
    std::optional<RecusaLeitura> recusa; // none: found
};
OrdemTendal BuscaOrdemTendal(db::Database& db, double codigoEmpresa);

// The grouped-by-lot labels of a product (planning-table groups "OP", reception groups "RP")
// behind the label field's search button; the product code is bound (CODIGO_PRODUTO), the fourth
// column is the label.
extern const db::Sql Q_BuscaGruposEtiqueta;
void BindBuscaGruposEtiqueta(db::Query& q, const QString& codigoProduto);

// "Atenção! É necessário informar o produto. "
extern const QString kMsgBuscaSemProduto;

} // namespace reading
