#pragma once

#include "DadosEtiqueta.h"
#include "DadosImpressao.h"

#include <QString>

// The weighing session: the state of one weighing screen without its widgets. The rules and the
// services read and change it; the screen shows it and writes the operator's input into it.
namespace weighing {

// The weight display's figures as the operator reads them (rounded as shown): the rules take the
// shown tare and gross from here, never from the display's text.
struct MostradorPeso {
    double bruto = 0;
    double tara = 0;            // the total tare shown, without its sign
    double liquido = 0;
    bool liquidoMostrado = false; // false while the net weight shows nothing
};

class SessaoPesagem {
public:
    // The label just read.
    DadosEtiqueta etiqueta;
    // What the weight display shows.
    MostradorPeso mostrador;
    // The description of the product accepted for the order ("-" when the order has no raw material
    // for it, empty without a product).
    QString descricaoProduto;
    // What the label after the weighing reads: the order, its layouts, this weighing's carcass.
    DadosImpressao impressao;
};

} // namespace weighing
