#pragma once

#include "labels/PortaIni.h"
#include "labels/ServicoEtiquetasPesagem.h"

#include <QPointer>
#include <QString>

class TF_PesagemQuarteioImpressora;

// The labels of the weighing screen as the module plugs them in: the label after each weighing
// (EtiquetaPesagem.h) printed to the port of the screen's printer-choice form, which this service
// keeps for the screen, and the GRF package form.
//
// The printer-choice form is made when the screen is shown, owned by the screen; its port is the
// one the screen saved when it last closed (PORTIMPRESSORA.INI, section = the screen's name), the
// list's first ("PRN") when there is none; closing the screen saves it there again. The form's own
// PORT.INI key is written when the operator closes the form.
namespace labels {

class ServicoEtiquetas final : public ServicoEtiquetasPesagem {
public:
    // `pasta`: the folder of PORT.INI and PORTIMPRESSORA.INI (the process's current folder).
    explicit ServicoEtiquetas(QString pasta = PastaPortas());
    ~ServicoEtiquetas() override;

    std::optional<recording::Recusa> ImprimeEtiquetaDestino(weighing::ContextoPesagem& contexto,
                                                           const std::vector<recording::PecaGravada>& pecas) override;
    std::optional<recording::Recusa> ImprimeEtiquetaLinha(weighing::ContextoPesagem& contexto,
                                                         const std::vector<recording::PecaGravada>& pecas) override;
    void MostraEscolhaImpressora(QWidget* dono) override;
    void MostraPacotesGRF(QWidget* dono) override;
    QString PortaImpressora() const override;
    void AbreImpressora(QWidget* dono, const QString& tela) override;
    void GuardaImpressora(const QString& tela) override;

    // The screen's printer-choice form (null before a screen was shown, or after it was released).
    TF_PesagemQuarteioImpressora* FormImpressora() const;

private:
    TF_PesagemQuarteioImpressora* form(QWidget* dono);

    QString pasta_;
    QPointer<TF_PesagemQuarteioImpressora> form_;
    QString porta_; // the port when no form lives
};

} // namespace labels
