#pragma once

#include "reversals/ServicoEstornos.h"

// The reversals of the weighing screen: F10 undoes the order's last weighing at the screen's
// production location (the whole hook rack of its box when the operator agrees), Alt+F10 the
// weighing of a label read in the label reversal dialog, which takes the station's reader from the
// screen while it is open. Each reversal is announced through the notices after its commit; the
// screen refreshes its grids and totals from them.
namespace reversals {

class ServicoEstornosTela final : public ServicoEstornos {
public:
    void EstornaUltimaPesagem(weighing::ContextoPesagem& contexto, QWidget* dono) override;
    void EstornaEtiquetas(weighing::ContextoPesagem& contexto, QWidget* dono) override;
};

} // namespace reversals
