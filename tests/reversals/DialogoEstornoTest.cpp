// The label reversal dialog on the offscreen platform, on a copy of the demo plant, with the demo
// station's serial reader on a socat pseudo-terminal (codes ended by a carriage return alone, as
// the station says): box, traceability and rack labels read, a rack with a box missing from the
// order, a station without a serial reader, and the port's settings stored on close.
#include "reversals/U_PesagemDesossaDetalheEstorno.h"

#include "support/BaseDemo.h"
#include "support/LinhasDeTeste.h"
#include "PesagensEstorno.h"

#include "devices/SessaoLeitor.h"
#include "recording/GravacaoPesagem.h"
#include "session/SessionRoutines.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSerialPort>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QAction>
#include <QApplication>
#include <QDir>

using namespace reversals;
using linhas::espera;

class DialogoEstorno : public BaseDemo {
protected:
    static void SetUpTestSuite()
    {
        BaseDemo::SetUpTestSuite();
        pasta = new QTemporaryDir();
        qputenv("TMPDIR", pasta->path().toLocal8Bit());
    }
    static void TearDownTestSuite()
    {
        delete pasta;
        pasta = nullptr;
        BaseDemo::TearDownTestSuite();
    }
    void SetUp() override
    {
        BaseDemo::SetUp();
        qputenv("ClientName", "DESOSSA01");
        par = std::make_unique<linhas::ParSocat>(pasta->path(), QStringLiteral("leitor"));
        ASSERT_TRUE(par->pronto());
        mapa = std::make_unique<linhas::MapaDeTeste>(pasta->path(), QList<std::pair<QString, QString>>{
                                                                        {QStringLiteral("COM2"), par->a()}});
        leitor = std::make_unique<linhas::Ponta>(par->b());
        ASSERT_TRUE(leitor->aberta());
        transacao = std::make_unique<db::Transaction>(*database);
    }
    void TearDown() override
    {
        transacao.reset();
        leitor.reset();
        mapa.reset();
        par.reset();
        qunsetenv("ClientName");
    }

    void grava(const recording::EntradaGravacao& e)
    {
        const recording::ResultadoGravacao r = recording::GravaPesagem(e, *database);
        ASSERT_EQ(r.situacao, recording::ResultadoGravacao::Situacao::Gravado) << r.erro.toStdString();
    }

    // Reads a code on the reader and waits until the label shows the text or a message is shown.
    bool le(ui::DialogScript& script, const QByteArray& codigo, QLabel* rotulo = nullptr,
            const QString& mostrado = QString())
    {
        const auto mensagens = script.shown().size();
        leitor->escreve(codigo + "\r");
        return espera([&] { return (rotulo && rotulo->text() == mostrado) || script.shown().size() > mensagens; });
    }
    void ativa(QWidget& w)
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
    }

    static QTemporaryDir* pasta;
    std::unique_ptr<linhas::ParSocat> par;
    std::unique_ptr<linhas::MapaDeTeste> mapa;
    std::unique_ptr<linhas::Ponta> leitor;
    std::unique_ptr<db::Transaction> transacao;
};

QTemporaryDir* DialogoEstorno::pasta = nullptr;

TEST_F(DialogoEstorno, BoxAndTraceabilityLabelsFromTheReaderThenOk)
{
    grava(testsupport::PesagemCaixaDemo(*database));

    TEtiqueta etiqueta;
    ui::DialogScript script;
    {
        TF_PesagemDesossaDetalheEstorno d(etiqueta, 2001);
        ativa(d);
        ASSERT_TRUE(espera([&] { return d.ComLed3->property("aceso").toBool(); }));
        EXPECT_TRUE(d.chkLeitor->isChecked());
        EXPECT_TRUE(d.edtEtiqueta->isReadOnly());
        EXPECT_FALSE(d.SpeedButton2->isEnabled());
        EXPECT_EQ(d.Label14->text(), "0.0");

        // a box label of the order (layout of 11 characters: number and factory code)
        ASSERT_TRUE(le(script, "00052001001", d.Label10, "00052001001"));
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(d.Label10->text(), "00052001001");
        EXPECT_EQ(d.Label4->text(), etiqueta.codigoProduto + " - " + etiqueta.descricaoProduto);
        EXPECT_EQ(d.Label16->text(), "24.850");
        EXPECT_EQ(d.Label8->text(), "0001");
        EXPECT_EQ(d.Label20->text(), "OPERADOR");
        EXPECT_TRUE(d.SpeedButton2->isEnabled());
        EXPECT_EQ(etiqueta.idLoteEntrada, 500001);
        EXPECT_FALSE(etiqueta.ConfimadoEstorno);

        // a label the order did not weigh
        ASSERT_TRUE(le(script, "00052002001"));
        EXPECT_EQ(script.texts(), QStringList{"Etiqueta não Encontrada !"});
        EXPECT_FALSE(d.SpeedButton2->isEnabled());

        // a code of a length no layout has: ignored without a word, the details cleared
        ASSERT_TRUE(le(script, "00052001001", d.Label10, "00052001001"));
        leitor->escreve("12345\r");
        ASSERT_TRUE(espera([&] { return d.Label10->text().isEmpty(); }));
        EXPECT_EQ(script.texts(), QStringList{"Etiqueta não Encontrada !"});

        // the demo's first weighing, by its box label; F5 confirms it for the caller
        ASSERT_TRUE(le(script, "00052006001", d.Label10, "00052006001"));
        ASSERT_TRUE(d.SpeedButton2->isEnabled());
        d.findChild<QAction*>("Ok1")->trigger();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.sessaoLeitor()->porta()->isOpen());
    }
    EXPECT_TRUE(etiqueta.ConfimadoEstorno);
    EXPECT_EQ(etiqueta.idPesagemDesossa, 800001);
    // the port's settings were stored on close
    QSettings ini(QDir(pasta->path()).filePath("CALVETRO/PORT.INI"), QSettings::IniFormat);
    EXPECT_TRUE(ini.childGroups().contains("ComPort3")) << ini.childGroups().join(u',').toStdString();
}

TEST_F(DialogoEstorno, ARackLabelWithABoxNoLongerInTheOrderStopsWithTheDialogOpen)
{
    grava(testsupport::PesagemGancheiraDemo(*database));
    // a box of the rack read alone: the rack label is the one to read
    TEtiqueta etiqueta;
    ui::DialogScript script;
    TF_PesagemDesossaDetalheEstorno d(etiqueta, 1001);
    ativa(d);
    ASSERT_TRUE(espera([&] { return d.ComLed3->property("aceso").toBool(); }));
    ASSERT_TRUE(le(script, "00053102001"));
    EXPECT_EQ(script.texts(), QStringList{"A Etiqueta lida pertence à Gancheira 100000000000001.\n"
                                          "Para estornar informe a etiqueta da Gancheira!"});

    // the second box was reversed meanwhile (by its own label on another station)
    std::optional<TEtiqueta> segunda = LocalizaEtiqueta(u'C', QStringLiteral("00053102001"), 1001, *database);
    ASSERT_TRUE(segunda);
    segunda->ConfimadoEstorno = true;
    estornarEtiquetas(*segunda, *database);

    ASSERT_TRUE(le(script, "G100000000000001", d.Label22, "G100000000000001"));
    EXPECT_EQ(d.etiquetaGancheira(), "100000000000001");
    EXPECT_EQ(d.Label22->text(), "G100000000000001");
    ASSERT_TRUE(d.SpeedButton2->isEnabled());
    script.clear();
    d.SpeedButton2->click();
    EXPECT_EQ(script.texts(), QStringList{"Etiqueta de Gancheira não encontrada nessa Pesagem !"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.resultadoGancheira().estornos.size(), 1u);
    EXPECT_EQ(one("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 1001"), "0");
    EXPECT_FALSE(etiqueta.ConfimadoEstorno);
    // F4 leaves with nothing confirmed
    d.findChild<QAction*>("Cancela1")->trigger();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(etiqueta.ConfimadoEstorno);
}

TEST_F(DialogoEstorno, AStationWithoutASerialReaderTypesTheLabel)
{
    qputenv("ClientName", "DESOSSA02");
    TEtiqueta etiqueta;
    ui::DialogScript script;
    TF_PesagemDesossaDetalheEstorno d(etiqueta, 2001);
    ativa(d);
    espera([] { return false; }, 50);
    EXPECT_FALSE(d.chkLeitor->isEnabled());
    EXPECT_TRUE(d.chkManual->isChecked());
    EXPECT_FALSE(d.SpeedButton3->isVisible());
    EXPECT_FALSE(d.edtEtiqueta->isReadOnly());
    EXPECT_FALSE(d.ComLed3->property("aceso").toBool());
    d.edtEtiqueta->setFocus();
    QTest::keyClicks(d.edtEtiqueta, "00052007001");
    QTest::keyClick(d.edtEtiqueta, Qt::Key_Return);
    EXPECT_EQ(d.Label10->text(), "00052007001");
    EXPECT_EQ(etiqueta.idPesagemDesossa, 800002);
    EXPECT_TRUE(d.SpeedButton2->isEnabled());
}

// A picture of the dialog with a box label read (tests/reversals/captura-estorno.sh runs it on
// virtual displays).
TEST_F(DialogoEstorno, CapturaDoDialogo)
{
    const QString arquivo = qEnvironmentVariable("KORVA_CAPTURA_TELA");
    if (arquivo.isEmpty())
        GTEST_SKIP() << "KORVA_CAPTURA_TELA names the picture";
    TEtiqueta etiqueta;
    ui::DialogScript script;
    TF_PesagemDesossaDetalheEstorno d(etiqueta, 2001);
    ativa(d);
    ASSERT_TRUE(espera([&] { return d.ComLed3->property("aceso").toBool(); }));
    ASSERT_TRUE(le(script, "00052006001", d.Label10, "00052006001"));
    QTest::qWait(500);
    ASSERT_TRUE(d.screen()->grabWindow(0).save(arquivo)) << arquivo.toStdString();
    std::printf("captura: %s\n", qPrintable(arquivo));
}
