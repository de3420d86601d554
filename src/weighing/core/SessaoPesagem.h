#pragma once

#include "DadosEtiqueta.h"

// The weighing session: the state of one weighing screen without its widgets. The rules and the
// services read and change it; the screen shows it and writes the operator's input into it.
namespace weighing {

class SessaoPesagem {
public:
    // The label just read.
    DadosEtiqueta etiqueta;
};

} // namespace weighing
