/*
 * Builds and runs the dialog that previews or prints the deboning weighing report of one order.
 * The constructor adds an order/date label at the top of the base form's body and routes the
 * base's preview and print events to VisualizaClick and ImprimeClick. Both clicks go through
 * MontaRelatorio. It copies the stored parameters, takes the quality break from ckBoxQuebra, and
 * loads synthetic or analytic data by ItemIndex. It builds the banded report only when that data
 * is not empty. The logo is read on first use and reused by both report kinds.
 */
#include "U_PesagemDesossaImpressao.h"
#include "LayoutRelatorioPesagem.h"

#include "app/Clock.h"
#include "db/Database.h"
#include "session/FormRoutines.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

TF_PesagemDesossaImpressao::TF_PesagemDesossaImpressao(QWidget* owner, const report::ParametrosRelatorio& parametros)
    : TCF_PesagemDesossaImpressao(owner), Parametros(parametros)
{
    lblOrdem = new QLabel(Corpo);
    lblOrdem->setObjectName(QStringLiteral("lblOrdem"));
    // Index 0 puts the label above whatever the base form already placed in Corpo; the cast
    // requires Corpo's layout to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(Corpo->layout())->insertWidget(0, lblOrdem);
    EventoVisualizaFilho = [this] { VisualizaClick(); };
    EventoImprimeFilho = [this] { ImprimeClick(); };
    TF_PesagemDesossaImpressao::retranslateUi();
}

void TF_PesagemDesossaImpressao::Executa(QWidget* owner, const report::ParametrosRelatorio& parametros)
{
    TF_PesagemDesossaImpressao form(owner, parametros);
    ui::ExecModal(form);
}

void TF_PesagemDesossaImpressao::retranslateUi()
{
    TCF_PesagemDesossaImpressao::retranslateUi();
    // Returns early while lblOrdem has not been created yet.
    if (!lblOrdem)
        return;
    // The order id is shown as a whole number, for example 1234.0 becomes "1234"; a null order
    // leaves that field blank.
    const QVariant ordem = Parametros.ordemProducao;
    lblOrdem->setText(tr("Ordem de Produção: %1    Data: %2")
                          .arg(ordem.isNull() ? QString() : QString::number(qint64(ordem.toDouble())),
                               Parametros.dataDesossa.toString(QStringLiteral("dd/MM/yyyy"))));
}

const QImage& TF_PesagemDesossaImpressao::Logotipo()
{
    if (!logotipoCarregado_) {
        logotipoCarregado_ = true;
        logotipo_ = session::LogotipoEmpresa();
    }
    return logotipo_;
}

std::unique_ptr<ui::TRelatorioBandas> TF_PesagemDesossaImpressao::MontaRelatorio()
{
    // A local copy, so the checkbox state never changes Parametros between runs.
    report::ParametrosRelatorio p = Parametros;
    p.quebraQualidade = ckBoxQuebra->isChecked();
    db::Database& db = db::Database::byName(db::kDataBase);
    std::unique_ptr<ui::TRelatorioBandas> relatorio;
    if (ItemIndex() == Sintetico) {
        const report::RelatorioSintetico dados = report::CarregaSintetico(p, db);
        if (!dados.Vazio())
            relatorio = report::MontaSintetico(dados, {p.quebraQualidade, Logotipo(), korva::app::WorkstationNow()});
    } else {
        const report::RelatorioAnalitico dados = report::CarregaAnalitico(p, db);
        if (!dados.Vazio())
            relatorio = report::MontaAnalitico(dados, {p.quebraQualidade, Logotipo(), korva::app::WorkstationNow()});
    }
    if (!relatorio)
        ui::ShowInformation(QStringLiteral("Não há nada a ser impresso!!!"));
    return relatorio;
}

void TF_PesagemDesossaImpressao::VisualizaClick()
{
    if (auto relatorio = MontaRelatorio())
        Visualiza(*relatorio);
}

void TF_PesagemDesossaImpressao::ImprimeClick()
{
    if (auto relatorio = MontaRelatorio()) {
        // The report is built before the printer dialog, so an order with nothing to print shows
        // its message without the dialog opening.
        if (ConfiguraImpressora())
            Imprime(*relatorio);
    }
}
