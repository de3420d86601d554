/*
 * Lists the accounting inconsistency table and prints it as a report. The form owns
 * Q_Inconsistencia and a six-column TQueryModel over it. Callers open the query and call
 * AtualizaGrid, which refreshes the model and the row-count footer. Relatorio copies the model's
 * titles and cells into a TRelatorioTabela, which B_ImprimeClick sends to a new printer.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "app/Exceptions.h"
#include "app/FormatSettings.h"
#include "session/SessionRoutines.h"

#include <QHeaderView>
#include <QPrinter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// DESCRICAO is the first 250 characters of descricao_erro; rows are ordered by data, then especie.
static const db::Sql Q_Inconsistencia_SQL{"module.Q_Inconsistencia", {
    "select i.*,",
    "       substr(i.descricao_erro, 1, 250) descricao",
    "  from korva_fis.inconsistencia_contabilizacao i",
    "order by i.data,",
    "         i.especie"}};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    resize(820, 420);

    Q_Inconsistencia = std::make_unique<db::Query>(db::kDataBase);
    Q_Inconsistencia->setSQL(Q_Inconsistencia_SQL);

    B_Imprime = AdicionaBotao("B_Imprime", style()->standardIcon(QStyle::SP_DialogSaveButton), B_Sair);

    auto* layout = new QVBoxLayout(Corpo);
    cxGrid1 = new QTableView(Corpo);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(cxGrid1, 1);
    lblRodape = new QLabel(Corpo);
    lblRodape->setObjectName(QStringLiteral("lblRodape"));
    layout->addWidget(lblRodape);

    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // This column order fixes the title indices in retranslateUi and the widths in Relatorio; only
    // the company code is right-aligned.
    model_ = new ui::TQueryModel(*Q_Inconsistencia,
                                 {{QStringLiteral("CODIGO_EMPRESA"), QString(), direita},
                                  {QStringLiteral("DATA"), QString()},
                                  {QStringLiteral("CHAVE"), QString()},
                                  {QStringLiteral("ESPECIE"), QString()},
                                  {QStringLiteral("DOCUMENTO"), QString()},
                                  {QStringLiteral("DESCRICAO"), QString()}},
                                 this);
    cxGrid1->setModel(model_);

    connect(B_Imprime, &QToolButton::clicked, this,
            korva::app::Slot(this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick));
    TF_ProcessarContabilizacaoInconsistencia::retranslateUi();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Detached first, so the grid stops reading the model before the query it wraps is destroyed
    // with the form's members.
    cxGrid1->setModel(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    const QStringList titulos{tr("Empresa"), tr("Data"), tr("Chave"), tr("Espécie"), tr("Documento"), tr("Descrição")};
    // Titles are set by position, so this list must follow the model's column order.
    for (int i = 0; i < titulos.size(); ++i)
        model_->setTitulo(i, titulos.at(i));
}

void TF_ProcessarContabilizacaoInconsistencia::AtualizaGrid()
{
    model_->Atualiza();
    lblRodape->setText(QString::number(model_->rowCount()));
}

std::unique_ptr<ui::TRelatorioTabela> TF_ProcessarContabilizacaoInconsistencia::Relatorio()
{
    auto r = std::make_unique<ui::TRelatorioTabela>();
    r->titulo = windowTitle();
    const QString dia = session::DataHoraServidor().date().toString(korva::app::FormatSettings::ShortDateFormat());
    // The header is the current company's name and the server's date twice, as 'date a date' in
    // the short date format.
    r->cabecalho << session::NomeEmpresa(session::EmpresaAtual()) << dia + QStringLiteral(" a ") + dia;
    const auto& colunas = model_->colunas();
    // One relative width per column, in the model's order; the six entries match the six columns,
    // with the description widest.
    const double larguras[] = {0.7, 1.3, 1.2, 1, 1.2, 4};
    for (int i = 0; i < colunas.size(); ++i)
        r->colunas.append({colunas.at(i).titulo, larguras[i], i == 0 ? Qt::AlignRight : Qt::AlignLeft});
    for (int linha = 0; linha < model_->rowCount(); ++linha) {
        QStringList l;
        for (int c = 0; c < model_->columnCount(); ++c)
            l << model_->data(model_->index(linha, c)).toString();
        r->linhas << l;
    }
    // The footer repeats the row count, as lblRodape does.
    r->rodape = QString::number(model_->rowCount());
    return r;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    auto relatorio = Relatorio();
    auto impressora = ui::CriaImpressora();
    ui::ImprimeRelatorio(*relatorio, *impressora);
}
