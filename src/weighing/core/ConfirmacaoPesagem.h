#pragma once

#include "ContextoPesagem.h"
#include "ServicosPesagem.h"

#include "recording/GravacaoPesagem.h"

#include <QString>

#include <functional>
#include <optional>

// The recording of a confirmed weighing with its labels, without widgets: what the confirmation
// does once its checks have passed and the weight is accepted. The screen hands over the numbers
// (recording::EntradaGravacao) and carries out the answer; a headless caller (a test, later the
// rack and pallet paths) drives it with its own port and services.
namespace weighing {

// The labels printed after the pieces, inside the confirmation's transaction.
struct EtiquetasConfirmacao {
    // The order's slaughter destination prints its label (asked only after the pieces are
    // recorded, in the confirmation's transaction).
    std::function<bool()> destino;
    bool linha = false; // the production line prints its label
};

struct ResultadoConfirmacao {
    recording::ResultadoGravacao gravacao;
    // The weighing and its labels stay (committed, or kept in the owner's transaction).
    bool gravada = false;
    // The text of the error box when the weighing was undone (a label that could not be printed,
    // an error of the recording, the silent abort of a per-piece stop); empty otherwise.
    QString erro;
};

// The confirmation's unit of work (its own transaction; a savepoint of the open one when a hook
// rack or pallet being read owns the transaction), the pieces recorded (recording::GravaPesagem,
// their notices after the commit that keeps them), "Peso Confirmado!" shown, the labels printed
// through the label service, then the commit. A label refused by its service (its layout missing
// or inactive) keeps the weighing and is carried out on the screen once the order's lock is gone:
// after the commit, or after the owner's commit inside a rack's or pallet's transaction. A label
// that fails (throws) undoes the whole weighing, and nothing of it is announced. A per-piece stop is carried out on the screen (after its
// transaction ended). Never throws for a database or printer error.
ResultadoConfirmacao GravaConfirmacao(ContextoPesagem& contexto, const ServicosPesagem& servicos,
                                      const recording::EntradaGravacao& entrada,
                                      const EtiquetasConfirmacao& etiquetas);

} // namespace weighing
