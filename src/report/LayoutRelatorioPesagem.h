#pragma once

#include "DadosRelatorioPesagem.h"

#include "ui/RelatorioBandas.h"

#include <QDateTime>
#include <QImage>

#include <memory>

// The pages of the deboning weighing report, A4 portrait, from the figures read by
// DadosRelatorioPesagem. Numbers are written with the Portuguese separators ("1.234,500")
// whatever separators the workstation's screens use.
namespace report {

struct OpcoesImpressao {
    bool quebraQualidade = true; // subtotals by quality (analytic), quality lines (synthetic)
    QImage logotipo;             // the company's logo; none when null
    QDateTime impressao;         // the print date and time in the page footer
};

// "Resumo de Pesagem para Desossa - Analítico": the weights of every detail, product, species and
// general totals.
std::unique_ptr<ui::TRelatorioBandas> MontaAnalitico(const RelatorioAnalitico& dados, const OpcoesImpressao& opcoes);
// "Resumo de Pesagem para Desossa - Sintético": pieces and weight per product (and quality).
std::unique_ptr<ui::TRelatorioBandas> MontaSintetico(const RelatorioSintetico& dados, const OpcoesImpressao& opcoes);

} // namespace report
