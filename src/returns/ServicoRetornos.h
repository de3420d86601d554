#pragma once

#include "weighing/core/ContextoPesagem.h"

class QWidget;

// Raw material returned from the line: the return screen, shown modally from the weighing screen
// (which has released its scale and reader and takes them again afterwards). Returns and their
// reversals are announced (RetornoGravado) after their commit.
namespace returns {

class ServicoRetornos {
public:
    virtual ~ServicoRetornos() = default;
    virtual void MostraRetornoMateriaPrima(weighing::ContextoPesagem& contexto, QWidget* dono) = 0;
};

// Until returns are built: the command does nothing.
class ServicoRetornosPadrao final : public ServicoRetornos {
public:
    void MostraRetornoMateriaPrima(weighing::ContextoPesagem&, QWidget*) override {}
};

} // namespace returns
