#pragma once

#include "ServicoRetornos.h"

// Raw-material returns as the weighing screen reaches them: the return screen shown modally for
// the order chosen in the order list, with the weighing screen's station record and trolley tare
// (the weighing screen released its scale and reader before and takes them back afterwards).
namespace returns {

class ServicoRetornosTela final : public ServicoRetornos {
public:
    void MostraRetornoMateriaPrima(weighing::ContextoPesagem& contexto, QWidget* dono) override;
};

} // namespace returns
