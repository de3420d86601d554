#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// What the label printed after a weighing reads besides its connection and the printer's port: the
// order, its production and slaughter dates, the layouts of its slaughter destination and of its
// production line, and the carcass this confirmation checked. The screen fills it for each
// confirmation; values that may be missing are null.
namespace weighing {

struct DadosImpressao {
    double id_ordem_producao = 0; // the screen's order
    QDate dataProducao;           // the order list's production date
    QVariant dataAbate;           // DATA_ABATE of the order (null: none)

    // The carcass this confirmation checked against its slaughter destination: LOTE_ETIQUETA and
    // DIA of its slaughter record. Null when the confirmation checked no carcass (never a previous
    // weighing's).
    QVariant lote;
    QVariant dia;

    // The slaughter destination's layout (LAYOUT of the destination rules, null: none) and whether
    // it is active (ativo; 0 or null: inactive), read after the pieces.
    QVariant layoutDestino;
    QVariant layoutDestinoAtivo;

    // The production line's layout (ID_LAYOUT_ETQ_ENTRADA_DESOSSA), ETIQUETA_ATIVA and
    // DESCRICAO_ETIQUETA of the order list's line.
    QVariant layoutLinha;
    QVariant layoutLinhaAtivo;
    QString descricaoLayoutLinha;

    // The carcass checked by this confirmation: none yet.
    void esqueceCarcaca()
    {
        lote = QVariant();
        dia = QVariant();
    }
};

} // namespace weighing
