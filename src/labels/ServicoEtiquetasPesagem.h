#pragma once

#include "recording/GravacaoPesagem.h"
#include "recording/Recusa.h"
#include "weighing/core/ContextoPesagem.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

// The labels of the weighing screen: the label printed after a weighing from the export layout of
// the order's slaughter destination or of the production line, and the printer-choice and GRF
// forms.
namespace labels {

class ServicoEtiquetasPesagem {
public:
    virtual ~ServicoEtiquetasPesagem() = default;

    // After the pieces are recorded, inside the confirmation's transaction (the order's numbering
    // is locked meanwhile): neither starts nor ends a transaction, aborts by throwing (the
    // confirmation then undoes the weighing), never waits on the operator or on an unbounded
    // device. A layout missing or inactive is a refusal; the weighing stays recorded.
    virtual std::optional<recording::Recusa> ImprimeEtiquetaDestino(weighing::ContextoPesagem& contexto,
                                                                   const std::vector<recording::PecaGravada>& pecas) = 0;
    virtual std::optional<recording::Recusa> ImprimeEtiquetaLinha(weighing::ContextoPesagem& contexto,
                                                                 const std::vector<recording::PecaGravada>& pecas) = 0;

    // The forms, owned by the screen that shows them.
    virtual void MostraEscolhaImpressora(QWidget* dono) = 0;
    // The GRF packages of the layouts under key 99 of KORVA.CLAUSULA_IN (the screen filled it).
    virtual void MostraPacotesGRF(QWidget* dono) = 0;
    // The label printer's port the operator chose (empty: none chosen).
    virtual QString PortaImpressora() const = 0;

    // The screen shown: its printer-choice form made (owned by the screen), showing the port the
    // screen saved under its name when it last closed, else the list's first.
    virtual void AbreImpressora(QWidget* dono, const QString& tela)
    {
        (void)dono;
        (void)tela;
    }
    // The screen closing: its port saved under its name.
    virtual void GuardaImpressora(const QString& tela) { (void)tela; }
};

// Until label printing is built: nothing is printed and no form shows.
class ServicoEtiquetasPesagemPadrao final : public ServicoEtiquetasPesagem {
public:
    std::optional<recording::Recusa> ImprimeEtiquetaDestino(weighing::ContextoPesagem&,
                                                           const std::vector<recording::PecaGravada>&) override
    {
        return std::nullopt;
    }
    std::optional<recording::Recusa> ImprimeEtiquetaLinha(weighing::ContextoPesagem&,
                                                         const std::vector<recording::PecaGravada>&) override
    {
        return std::nullopt;
    }
    void MostraEscolhaImpressora(QWidget*) override {}
    void MostraPacotesGRF(QWidget*) override {}
    QString PortaImpressora() const override { return {}; }
};

} // namespace labels
