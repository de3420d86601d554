#pragma once

#include "db/Database.h"

#include <QString>

// The codes the label reversal dialog reads: "G" + a hook rack, "R" + a traceability label, any
// other code a box label cut by the plant's barcode layout of its length (a code of a length no
// layout has is ignored). Only what the dialog needs: the box number and the kind of code.
namespace reversals {

struct CodigoLido {
    enum class Tipo {
        Ignorado,     // no layout has the code's length and it is no rack: nothing to do
        Gancheira,    // valor: the rack's id (characters 2 to 16)
        Rastreabilidade, // valor: the whole code
        Caixa,        // valor: the box number
        Invalido,     // a box label too short for its layout: "Código de barra inválido !"
    };
    Tipo tipo = Tipo::Ignorado;
    QString valor;
};

// Recognises a code read or typed (trimmed first). A box label's number is the layout's
// NUMERO_CAIXA item, with the CODIGO_FABRICA item's digits added when the company prints its
// factory code on box numbers.
CodigoLido ReconheceCodigo(const QString& codigo, int empresa,
                           db::Database& db = db::Database::byName(db::kDataBase));

} // namespace reversals
