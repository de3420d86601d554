#pragma once

#include "recording/GravacaoPesagem.h"
#include "weighing/core/ContextoPesagem.h"

#include <QString>

#include <optional>
#include <vector>

// The label reading of the weighing screen: every code the screen receives (serial reader, label
// field, typed code, the label-reading list) goes here, which recognises it, validates it against
// stock, the order and the slaughter record, moves the session to the label's order and product
// and fills the label just read (DadosEtiqueta); and the label-reading list of a hook rack weighed
// label by label.
namespace reading {

class ServicoLeitura {
public:
    virtual ~ServicoLeitura() = default;
    // A label code (trimmed or not) as it arrived.
    virtual void LeCodigo(weighing::ContextoPesagem& contexto, const QString& codigo) = 0;
    // The labels of a hook rack read one by one (the label-reading list); none without the list.
    virtual std::optional<std::vector<recording::EtiquetaGancheira>> EtiquetasGancheira() = 0;
    // The weighing was recorded (or undone): the label-reading list goes, if there is one.
    virtual void LiberaLeituraEtiqueta() = 0;
};

// Until label reading is built: codes change nothing and there is never a list.
class ServicoLeituraPadrao final : public ServicoLeitura {
public:
    void LeCodigo(weighing::ContextoPesagem&, const QString&) override {}
    std::optional<std::vector<recording::EtiquetaGancheira>> EtiquetasGancheira() override { return std::nullopt; }
    void LiberaLeituraEtiqueta() override {}
};

// Hook racks and pallets weighed as a whole: the confirmation hands over a Tendal pallet or a
// group of boxes grouped by lot with its weight; the service records every box all or nothing
// (recording::GravaPesagem for each box, inside the pallet's own transaction) and dismantles the
// pallet. The outcome is in the session's flags (v_erro).
class ServicoPallets {
public:
    virtual ~ServicoPallets() = default;
    virtual void ConfirmaPalletTendal(weighing::ContextoPesagem& contexto, const QString& codigo, double peso) = 0;
    virtual void ConfirmaPalletAgrupadoPorLote(weighing::ContextoPesagem& contexto, const QString& codigo,
                                               double peso) = 0;
};

// Until pallets are built: nothing is recorded (no path sets the pallet flags).
class ServicoPalletsPadrao final : public ServicoPallets {
public:
    void ConfirmaPalletTendal(weighing::ContextoPesagem&, const QString&, double) override {}
    void ConfirmaPalletAgrupadoPorLote(weighing::ContextoPesagem&, const QString&, double) override {}
};

} // namespace reading
