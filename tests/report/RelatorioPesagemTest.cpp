// The deboning weighing report on a copy of the demo plant (login OPERADOR). The demo's closed
// order 1004 has 26 weighings: hindquarters (1001) of two species and two qualities weighed on
// trolleys and on hook racks (different tares), tips (1003) without a tare, and two pieces recorded
// with the species panel hidden (no species, no quality).
#include "support/UiTestSupport.h"
#include "TextoPdf.h"

#include "support/ScratchDatabase.h"

#include "app/FormatSettings.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/DadosRelatorioPesagem.h"
#include "report/U_PesagemDesossaImpressao.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/Report.h"
#include "ui/U_Preview.h"
#include "weighing/GradeOrdens.h"
#include "weighing/U_PesagemDesossa.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using report::ParametrosRelatorio;

namespace {

constexpr qint64 kPecas1004 = 26;
constexpr qint64 kGramas1004 = 1261480;

qint64 gramas(double kg) { return qRound64(kg * 1000); }

// A number as the report prints it ("1.261,480").
double numeroImpresso(QString s)
{
    s.remove(u'.').replace(u',', u'.');
    return s.toDouble();
}

QList<double> numerosDe(const QString& texto, const QString& padrao)
{
    QList<double> l;
    for (const auto& m : QRegularExpression(padrao).globalMatch(texto))
        l << numeroImpresso(m.captured(1));
    return l;
}

double soma(const QList<double>& l)
{
    double s = 0;
    for (double v : l)
        s += v;
    return s;
}

const QString kNumero = QStringLiteral("(\\d{1,3}(?:\\.\\d{3})*(?:,\\d+)?)");

class RelatorioPesagem : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base = new testsupport::ScratchDatabase(QStringLiteral("korva_demo"));
        banco = new db::Database(db::kDataBase);
        banco->setConnectionString(base->conninfo(QStringLiteral("OPERADOR")));
    }
    static void TearDownTestSuite()
    {
        delete banco;
        delete base;
        banco = nullptr;
        base = nullptr;
    }
    void TearDown() override
    {
        ui::SetDestinoImpressao(QString());
        korva::app::FormatSettings::Reset();
    }

    static QDate dataOrdem()
    {
        db::Query q(*banco);
        q.setSQL(QStringLiteral("select data from korva_pcp.ordem_producao where id_ordem_producao = 1004"));
        q.Open();
        return q.Fields(0).AsDateTime().date();
    }
    static ParametrosRelatorio ordem1004(bool quebra = true)
    {
        return {QVariant(1.0), QVariant(1004.0), dataOrdem(), quebra};
    }
    // The order's weights as recorded, in grams, sorted.
    static QList<qint64> pesosGravados()
    {
        db::Query q(*banco);
        q.setSQL(QStringLiteral("select peso from korva_pec.pesagem_desossa where id_ordem_producao = 1004"));
        q.Open();
        QList<qint64> l;
        for (; !q.Eof(); q.Next())
            l << gramas(q.Fields(0).AsFloat());
        std::sort(l.begin(), l.end());
        return l;
    }

    static testsupport::ScratchDatabase* base;
    static db::Database* banco;
    QTemporaryDir dir;
};

testsupport::ScratchDatabase* RelatorioPesagem::base = nullptr;
db::Database* RelatorioPesagem::banco = nullptr;

QString chave(const QVariant& v) { return v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble()); }

} // namespace

TEST_F(RelatorioPesagem, EveryWeighingOnceInItsSpeciesProductAndQualityAndTheDetailsAddUpToTheTotal)
{
    const QList<qint64> gravados = pesosGravados();
    ASSERT_EQ(gravados.size(), kPecas1004);
    struct Caso {
        bool quebra;
        QStringList detalhes; // species|product|quality|pieces
    };
    const Caso casos[] = {
        {true, {"1|1001|1|12", "1|1001|2|5", "1|1003|1|4", "2|1001|1|3", "null|1001|null|2"}},
        {false, {"1|1001|0|17", "1|1003|0|4", "2|1001|0|3", "null|1001|0|2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quebra ? "with the break" : "without the break");
        const report::RelatorioAnalitico a = report::CarregaAnalitico(ordem1004(c.quebra), *banco);
        QStringList detalhes;
        QList<qint64> pesos;
        qint64 pecas = 0, peso = 0;
        for (const report::DetalheAnalitico& d : a.detalhes) {
            detalhes << QStringLiteral("%1|%2|%3|%4").arg(chave(d.especie), chave(d.codigoProduto), chave(d.qualidade))
                            .arg(d.SubTotalPeca);
            for (double w : d.pesos)
                pesos << gramas(w);
            pecas += d.SubTotalPeca;
            peso += gramas(d.SubTotalPeso);
        }
        EXPECT_EQ(detalhes, c.detalhes);
        std::sort(pesos.begin(), pesos.end());
        EXPECT_EQ(pesos, gravados);
        EXPECT_EQ(pecas, kPecas1004);
        EXPECT_EQ(peso, kGramas1004);
        EXPECT_EQ(a.totalGeral.pecas, kPecas1004);
        EXPECT_EQ(gramas(a.totalGeral.peso), kGramas1004);
        EXPECT_EQ(a.cabecalho.ordemProducao.toInt(), 1004);
        EXPECT_EQ(a.cabecalho.placa, "QRS2B55");
        EXPECT_EQ(a.cabecalho.data, dataOrdem());

        // the group totals, the weighings without a species in theirs
        for (const report::DetalheAnalitico& d : a.detalhes) {
            const QString k = chave(d.especie) + u'|' + chave(d.codigoProduto);
            const qint64 especie = d.especie.isNull() ? 2 : d.especie.toInt() == 1 ? 21 : 3;
            EXPECT_EQ(d.totalEspecie.pecas, especie) << k.toStdString();
            const qint64 produto = k == u"1|1001" ? 17 : k == u"1|1003" ? 4 : k == u"2|1001" ? 3 : 2;
            EXPECT_EQ(d.totalProduto.pecas, produto) << k.toStdString();
            // trolleys 1.2 and hook racks 2.5: (6 × 1.2 + 6 × 2.5 + 5 × 1.2) / 17; the tips have no tare
            const double tara = k == u"1|1001" ? 1.659 : k == u"1|1003" ? 0 : 1.2;
            EXPECT_DOUBLE_EQ(d.taraMediaProduto, tara) << k.toStdString();
        }

        const report::RelatorioSintetico s = report::CarregaSintetico(ordem1004(c.quebra), *banco);
        QStringList linhas;
        pecas = peso = 0;
        for (const report::LinhaSintetica& l : s.linhas) {
            linhas << QStringLiteral("%1|%2|%3|%4").arg(chave(l.especie), chave(l.codigoProduto), chave(l.qualidade))
                          .arg(l.totalPecas);
            pecas += l.totalPecas;
            peso += gramas(l.totalPeso);
        }
        EXPECT_EQ(linhas, c.detalhes);
        EXPECT_EQ(pecas, kPecas1004);
        EXPECT_EQ(peso, kGramas1004);
    }
}

TEST_F(RelatorioPesagem, AnOrderOfAnotherDateOrCompanyHasNothingToPrint)
{
    ParametrosRelatorio outraData = ordem1004();
    outraData.dataDesossa = outraData.dataDesossa.addDays(-1);
    ParametrosRelatorio outraEmpresa = ordem1004();
    outraEmpresa.codigoEmpresa = 2.0;
    ParametrosRelatorio semOrdem = ordem1004();
    semOrdem.ordemProducao = QVariant();
    for (const ParametrosRelatorio& p : {outraData, outraEmpresa, semOrdem}) {
        EXPECT_TRUE(report::CarregaAnalitico(p, *banco).Vazio());
        EXPECT_TRUE(report::CarregaSintetico(p, *banco).Vazio());
    }

    // the form says so and shows no preview, in both kinds
    for (int tipo : {0, 1}) {
        TF_PesagemDesossaImpressao form(nullptr, outraData);
        form.setItemIndex(tipo);
        ui::DialogScript script;
        script.answer(ui::mrOk);
        form.B_Visualiza->click();
        EXPECT_EQ(script.texts(), QStringList{"Não há nada a ser impresso!!!"});
        EXPECT_EQ(script.classNames(), QStringList{"QMessageBox"});
    }
}

TEST_F(RelatorioPesagem, ThePreviewShowsTheAnalyticReportAndWritesItsPdfWithPortugueseFigures)
{
    // the weighing screen reads scale strings with "." and ","; the printed report keeps its own
    korva::app::FormatSettings::SetDecimalSeparator(u'.');
    korva::app::FormatSettings::SetThousandSeparator(u',');
    const QString arquivo = dir.filePath(QStringLiteral("analitico.pdf"));
    // the session company's logo heads every page
    QImage logotipo(240, 120, QImage::Format_RGB32);
    logotipo.fill(QColor(20, 90, 40));
    QByteArray png;
    QBuffer buffer(&png);
    logotipo.save(&buffer, "PNG");
    base->adminExec(QStringLiteral("UPDATE korva_fis.empresa SET logotipo = decode('%1', 'hex') WHERE codigo_empresa = 1")
                        .arg(QString::fromLatin1(png.toHex())));
    {
        db::Query q(*banco);
        q.setSQL(QStringLiteral("select pkg_korva.set_empresa(1)"));
        q.Open();
    }

    TF_PesagemDesossaImpressao form(nullptr, ordem1004());
    EXPECT_EQ(form.windowTitle(), "Impressão Pesagens Desossa");
    EXPECT_EQ(form.ItemIndex(), 0);
    EXPECT_TRUE(form.ckBoxQuebra->isChecked());
    if (qEnvironmentVariableIsSet("KORVA_CAPTURA_TELA"))
        uitest::showActive(form);
    ui::DialogScript script;
    int paginas = 0;
    script.answer([&](QDialog& d) {
        auto& preview = dynamic_cast<TF_Preview&>(d);
        preview.activateWindow();
        EXPECT_TRUE(uitest::waitFor([&] { return preview.Executed; }));
        paginas = preview.TotalPaginas();
        // tests/report/captura-previa.sh takes the picture of the preview on a virtual display
        const QString captura = qEnvironmentVariable("KORVA_CAPTURA_TELA");
        if (!captura.isEmpty()) {
            QTest::qWait(300);
            preview.grab().save(captura);
            form.grab().save(QString(captura).replace(QStringLiteral(".png"), QStringLiteral("-opcoes.png")));
        }
        form.B_Visualiza->click(); // the second click of a double click: ignored while the report runs
        preview.B_Pdf->click();
        return int(ui::mrOk);
    });
    script.answer([&](QDialog& d) {
        auto& salvar = dynamic_cast<QFileDialog&>(d);
        EXPECT_EQ(salvar.acceptMode(), QFileDialog::AcceptSave);
        salvar.selectFile(arquivo);
        return int(ui::mrOk);
    });
    form.B_Visualiza->click();
    EXPECT_EQ(script.classNames(), (QStringList{"TF_Preview", "QFileDialog"}));
    EXPECT_FALSE(form.BotaoClicado);
    ASSERT_TRUE(QFileInfo::exists(arquivo));

    const QStringList texto = reporttest::PaginasPdf(arquivo);
    ASSERT_EQ(texto.size(), paginas);
    const QString tudo = texto.join(u'\n');
    for (const char* esperado :
         {"Resumo de Pesagem para Desossa - Analítico", "Ordem de Produção:", "1004", "Procedência:", "Placa:", "QRS2B55",
          "Total Estimado:", "1.200", "N. Certificado:", "Espécie:", "Bovino", "Bubalino", "Não informada",
          "Produto:", "Traseiro Bovino Especial", "Ponta de Agulha Bovina", "Qualidade:", "Premium",
          "52,340 -", "49,875 -", "Total do Produto:", "Tara Média", "1,659", "0,000", "Total da Espécie:",
          "21,00", "Korva - Sistemas Corporativos"})
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(tudo.contains(QStringLiteral("52.340"))) << "the workstation's separators leaked";
    EXPECT_TRUE(texto.first().contains(QStringLiteral("Página 1 de %1").arg(paginas)));
    EXPECT_TRUE(texto.last().contains(QStringLiteral("Data:")));

    // the weights, the quality subtotals and the total agree
    const QList<double> pesos = numerosDe(tudo, kNumero + QStringLiteral(" -"));
    EXPECT_EQ(pesos.size(), kPecas1004);
    const QList<double> subtotais = numerosDe(tudo, QStringLiteral("Subtotal\\s+[\\d.,]+\\s+Peças\\s+") + kNumero);
    EXPECT_EQ(subtotais.size(), 5);
    const QList<double> total = numerosDe(tudo, QStringLiteral("Total Geral\\s+26,00\\s+Peças\\s+") + kNumero);
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(gramas(total.first()), kGramas1004);
    EXPECT_EQ(gramas(soma(pesos)), kGramas1004);
    EXPECT_EQ(gramas(soma(subtotais)), kGramas1004);
    EXPECT_TRUE(tudo.contains(QStringLiteral("1.261,480")));
    EXPECT_EQ(reporttest::ImagensPdf(arquivo), paginas);
    base->adminExec(QStringLiteral("UPDATE korva_fis.empresa SET logotipo = NULL"));
}

TEST_F(RelatorioPesagem, PrintedKindsShowSubtotalsAndQualitiesOnlyWithTheBreak)
{
    struct Caso {
        int tipo;
        bool quebra;
        const char* titulo;
        const char* detalhe; // the lines of the details' figures
        int detalhes;
    };
    const Caso casos[] = {
        {0, false, "Analítico", "Subtotal", 0},
        {1, true, "Sintético", "Qualidade:", 5},
        {1, false, "Sintético", "Qualidade:", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.titulo) + (c.quebra ? " with the break" : " without the break"));
        const QString arquivo = dir.filePath(QStringLiteral("impresso-%1-%2.pdf").arg(c.tipo).arg(c.quebra));
        ui::SetDestinoImpressao(arquivo);
        TF_PesagemDesossaImpressao form(nullptr, ordem1004());
        form.setItemIndex(c.tipo);
        form.ckBoxQuebra->setChecked(c.quebra);
        ui::DialogScript script;
        script.answer(ui::mrOk); // the print dialog
        form.B_Imprime->click();
        EXPECT_EQ(script.classNames(), QStringList{"QPrintDialog"});
        const QString tudo = reporttest::TextoPdf(arquivo);
        ASSERT_FALSE(tudo.isEmpty());
        EXPECT_TRUE(tudo.contains(QStringLiteral("Resumo de Pesagem para Desossa - ") + QString::fromUtf8(c.titulo)));
        EXPECT_EQ(int(tudo.count(QString::fromUtf8(c.detalhe))), c.detalhes);
        const QString total = c.tipo == 0 ? QStringLiteral("Total Geral\\s+26,00\\s+Peças\\s+") + kNumero
                                          : QStringLiteral("Total Geral:\\s+26\\s+Peças\\s+") + kNumero;
        const QList<double> geral = numerosDe(tudo, total);
        ASSERT_EQ(geral.size(), 1);
        EXPECT_EQ(gramas(geral.first()), kGramas1004);
        if (c.tipo == 1) {
            // the product totals (and with the break the quality lines) add up to "Total Geral"
            const QList<double> produtos = numerosDe(tudo, QStringLiteral("Total Produto:\\s+\\d+\\s+Peças\\s+") + kNumero);
            EXPECT_EQ(produtos.size(), 4);
            EXPECT_EQ(gramas(soma(produtos)), kGramas1004);
            const QList<double> qualidades =
                numerosDe(tudo, QStringLiteral("Qualidade:[^\\n]*?\\s\\d+\\s+Peças\\s+") + kNumero);
            EXPECT_EQ(qualidades.size(), c.detalhes);
            if (c.quebra) {
                EXPECT_EQ(gramas(soma(qualidades)), kGramas1004);
            }
        } else {
            EXPECT_EQ(numerosDe(tudo, kNumero + QStringLiteral(" -")).size(), kPecas1004);
        }
    }
}

TEST_F(RelatorioPesagem, TheFormAndThePreviewSpeakTheChosenLanguage)
{
    TF_PesagemDesossaImpressao form(nullptr, ordem1004());
    TF_Preview preview;
    ui::AplicaIdioma(ui::Ingles);
    EXPECT_EQ(form.windowTitle(), "Deboning Weighings Printing");
    EXPECT_EQ(form.rbSintetico->text(), "&Synthetic (Summary)");
    EXPECT_EQ(form.ckBoxQuebra->text(), "Break Down by Carcass Quality");
    EXPECT_EQ(form.B_Visualiza->text(), "Pre&view");
    EXPECT_TRUE(form.lblOrdem->text().startsWith(QStringLiteral("Production Order: 1004")));
    EXPECT_EQ(preview.B_Pdf->toolTip(), "Export the report to a PDF file");
    ui::AplicaIdioma(ui::Espanhol);
    EXPECT_EQ(form.RadioGroup1->title(), "Tipo de Impresión del Informe");
    ui::AplicaIdioma(ui::Portugues);
    EXPECT_EQ(form.windowTitle(), "Impressão Pesagens Desossa");
    EXPECT_EQ(form.rbAnalitico->text(), "&Analítico");
}

TEST_F(RelatorioPesagem, TheOrderListsPrintButtonOpensTheReportOfTheChosenOrder)
{
    qputenv("ClientName", "DESOSSA01");
    ui::DialogScript script;
    TF_PesagemDesossa lista;
    F_PesagemDesossa = &lista;
    lista.show();
    int linha = -1;
    for (int r = 0; r < lista.cxGrid1->modelo->registros(); ++r)
        if (lista.cxGrid1->modelo->valor(r, QStringLiteral("ID_ORDEM_PRODUCAO")).toString() == u"1004")
            linha = r;
    ASSERT_GE(linha, 0);
    lista.PosicionaOrdem(linha + 1);
    ASSERT_TRUE(lista.b_imprime->isEnabled()); // a closed order

    ParametrosRelatorio recebidos;
    script.answer([&](QDialog& d) {
        auto& form = dynamic_cast<TF_PesagemDesossaImpressao&>(d);
        EXPECT_EQ(form.parentWidget(), &lista);
        recebidos = form.Parametros;
        return int(ui::mrCancel);
    });
    lista.b_imprime->click();
    EXPECT_EQ(script.classNames(), QStringList{"TF_PesagemDesossaImpressao"});
    EXPECT_EQ(recebidos.ordemProducao.toInt(), 1004);
    EXPECT_EQ(recebidos.codigoEmpresa.toInt(), 1);
    EXPECT_EQ(recebidos.dataDesossa, dataOrdem());
    F_PesagemDesossa = nullptr;
    qunsetenv("ClientName");
}
