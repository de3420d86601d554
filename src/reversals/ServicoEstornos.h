#pragma once

#include "weighing/core/ContextoPesagem.h"

class QWidget;

// Reversals from the weighing screen: the order's last weighing (F10) and the weighing of a label
// read in the reversal dialog (Alt+F10). The weighing rows, their movements and the boxes they
// consumed are undone in one transaction; what was undone is announced (PesagensEstornadas) after
// its commit.
namespace reversals {

class ServicoEstornos {
public:
    virtual ~ServicoEstornos() = default;
    virtual void EstornaUltimaPesagem(weighing::ContextoPesagem& contexto, QWidget* dono) = 0;
    virtual void EstornaEtiquetas(weighing::ContextoPesagem& contexto, QWidget* dono) = 0;
};

// Until reversals are built: the commands do nothing.
class ServicoEstornosPadrao final : public ServicoEstornos {
public:
    void EstornaUltimaPesagem(weighing::ContextoPesagem&, QWidget*) override {}
    void EstornaEtiquetas(weighing::ContextoPesagem&, QWidget*) override {}
};

} // namespace reversals
