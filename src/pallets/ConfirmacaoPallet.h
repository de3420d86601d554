#pragma once

#include "reading/ContextoLeitura.h"
#include "reading/RecusaLeitura.h"
#include "recording/GravacaoPesagem.h"
#include "recording/Recusa.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
namespace recording {
class AvisosPesagem;
}

// Whole pallets weighed at once, without widgets: a Tendal pallet whose weight is spread over its
// boxes, and a group of boxes grouped by lot of which the weighed part is taken (one box, or the
// covering boxes merged on the server into the weighed box and a remainder). Each confirmation is
// all or nothing: one transaction (a savepoint of an open one) in which every box is validated
// again and recorded through the recording core; any refusal or error undoes all of it.
//
// Weights are compared and split in whole grams, never as binary floats.
namespace pallets {

// One box of a pallet's list as the pallet's read loaded it (cdsPalletTendal,
// cdsPalletAgrupadoPorLote).
struct CaixaPallet {
    QString codbar_etiqueta;        // the box number
    double id_etiqueta = 0;         // the box (LOTE_ENTRADA)
    double peso_lote_entrada = 0;   // its stock weight (kg)
    double id_pallet = 0;           // its pallet (0: none)
    double peso_total_pallet = 0;   // what the boxes of its pallet in the list weigh together
};

// A weight in whole grams (rounded, ties to even) and back.
qint64 Gramas(double kg);
double Quilos(qint64 gramas);

// Each box's share of the weighed total W (kg), in proportion to the boxes' stock weights: the
// share rounded to grams with ties to even, the last box the remainder, so that the shares add up
// to W exactly. Empty when the boxes weigh nothing together.
std::vector<double> RateioPallet(const std::vector<double>& pesosCaixas, double total);

// What a pallet confirmation takes from the weighing screen besides its list.
struct EntradaPallet {
    // The screen's numbers for a weighing of one piece (its pieces, weight, identifier, box and
    // label are set per box here).
    recording::EntradaGravacao gravacao;
    // The screen as each box's validation sees it (entry mode, order, product field, ...).
    reading::ContextoLeitura leitura;
    double limitePesoMinimo = 0;   // Q_Parametros LIMITE_PESO_MINIMO (% of the mean weight)
    double limitePesoMaximo = 0;   // LIMITE_PESO_MAXIMO
    bool pesagemManual = false;    // "Pesagem Manual" (ChkPesagemManual)
    bool novaPesagem = true;       // Nova_Pesagem: a new weight was taken since the last record
};

struct ResultadoPallet {
    enum class Situacao { Gravado, Recusado, Erro };
    Situacao situacao = Situacao::Recusado;
    // Recusado: what the screen shows (after the rollback), one of the two
    std::optional<reading::RecusaLeitura> recusaCaixa;   // a box refused by its validation
    std::optional<recording::Recusa> recusa;             // the pallet's own refusal or a recording stop
    QString erro;                        // Erro: the error box's text
    std::vector<recording::PecaGravada> pecas;  // Gravado: one row per box
    double ultimaCaixa = 0;              // Gravado: the box of the last row
    QString codigoProduto;               // the product field afterwards (the last box's)
    QString descricaoProduto;
};

extern const QString kMsgProblemas;      // "Problemas ao confirmar processo. Processo cancelado!"

// ConfirmaPalletTendal: the pallet's boxes in list order, each with its share of `peso`: validated
// again, its share inside the product's weight window (scale modes), recorded as one weighing of
// one piece that consumes the box; then the pallet dismantled and the transaction committed.
// Refused before anything is written: a pallet whose boxes weigh nothing, a weighing already
// recorded (no new weight and no manual weighing), a share at or below zero. Notices go to
// `avisos` after the commit.
ResultadoPallet ConfirmaPalletTendal(db::Database& db, const std::vector<CaixaPallet>& caixas, double peso,
                                     const EntradaPallet& entrada, recording::AvisosPesagem* avisos = nullptr);

// ConfirmaPalletAgrupadoPorLote: the weighed part `peso` of a group of kind "OP" (planning table)
// or "RP" (reception): refused at or below zero and above the group's total before anything is
// written; then, in one transaction, the box of exactly that weight, or the covering boxes from
// the head of the list merged by the server into a box of that weight and a remainder (complete
// "OP" pallets met on the way dismantled), the box validated again and one weighing of the weight
// recorded. The server locks the covering boxes and checks them again: a box consumed, merged or
// shipped meanwhile by another station refuses the whole confirmation.
ResultadoPallet ConfirmaPalletAgrupadoPorLote(db::Database& db, const std::vector<CaixaPallet>& caixas, double peso,
                                              const QString& tipo, const EntradaPallet& entrada,
                                              recording::AvisosPesagem* avisos = nullptr);

} // namespace pallets
