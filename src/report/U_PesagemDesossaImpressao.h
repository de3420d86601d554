#pragma once

#include "C_PesagemDesossaImpressao.h"
#include "DadosRelatorioPesagem.h"

#include "ui/RelatorioBandas.h"

#include <QImage>

#include <memory>

class QLabel;

// The deboning weighing report of one production order, from the order list's print button:
// analytic (every weight) or synthetic (totals), with or without the break by carcass quality,
// previewed ("&Visualiza", with PDF export in the preview) or printed ("&Imprime", through the
// print dialog, which also prints to a PDF file). An order without weighings of the list's company
// and date gives "Não há nada a ser impresso!!!".
class TF_PesagemDesossaImpressao : public TCF_PesagemDesossaImpressao {
    Q_OBJECT
public:
    // parametros: the order list's company, order and date (the break comes from ckBoxQuebra).
    TF_PesagemDesossaImpressao(QWidget* owner, const report::ParametrosRelatorio& parametros);

    // The order list's print button: creates the form owned by the list, shows it modally and
    // releases it.
    static void Executa(QWidget* owner, const report::ParametrosRelatorio& parametros);

    report::ParametrosRelatorio Parametros;
    QLabel* lblOrdem = nullptr; // the order and date the report is about

    // "&Visualiza" and "&Imprime" (through the base's guard against a second click).
    void VisualizaClick();
    void ImprimeClick();

    // The chosen report of the order, read now; null after "Não há nada a ser impresso!!!".
    std::unique_ptr<ui::TRelatorioBandas> MontaRelatorio();

protected:
    void retranslateUi() override;

private:
    // The company's logo, read once (errors ignored).
    const QImage& Logotipo();
    QImage logotipo_;
    bool logotipoCarregado_ = false;
};
