// The return screen and its reversal dialog on the offscreen platform, on a copy of the demo plant:
// the demo station's scale (the scale simulator on a socat pseudo-terminal) and serial reader (a
// socat pair) as the return screen opens them itself, a label printer on loopback. A box read and
// a stable weight make the new box and its return in one commit, and the label printed afterwards
// scans as the new box; F5 with a closed one-packet weighing, the printer port kept in
// PORTIMPRESSORA.INI, and the reversal dialog's choices and refusals.
#include "returns/U_PesagemDesossaRetorno.h"
#include "returns/U_PesagemDesossaRetornoEstorno.h"

#include "support/BaseDemo.h"
#include "support/LinhasDeTeste.h"
#include "support/ImpressoraRede.h"
#include "support/LeituraZpl.h"

#include "db/Values.h"
#include "devices/ParametrosEstacao.h"
#include "devices/SessaoLeitor.h"
#include "labels/PortaIni.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_PesagemQuarteioImpressora.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/NumEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

using linhas::espera;

namespace {

// The scale simulator on the scale's end of a pair, sending every 40 ms.
std::unique_ptr<linhas::Simulador> simuladorBalanca(const QString& dispositivo)
{
    return std::make_unique<linhas::Simulador>(
        QStringLiteral(KORVA_SCALE_SIM),
        QStringList{QStringLiteral("--dispositivo"), dispositivo, QStringLiteral("--peso"), QStringLiteral("0"),
                    QStringLiteral("--taxa"), QStringLiteral("40")});
}

} // namespace

class TelaRetorno : public BaseDemo {
protected:
    static void SetUpTestSuite()
    {
        BaseDemo::SetUpTestSuite();
        pasta = new QTemporaryDir();
        qputenv("TMPDIR", pasta->path().toLocal8Bit());
        anterior = QDir::currentPath();
        QDir::setCurrent(pasta->path());   // PORT.INI and PORTIMPRESSORA.INI of the station
    }
    static void TearDownTestSuite()
    {
        QDir::setCurrent(anterior);
        delete pasta;
        pasta = nullptr;
        BaseDemo::TearDownTestSuite();
    }
    void SetUp() override
    {
        BaseDemo::SetUp();
        qputenv("ClientName", "DESOSSA01");
        balanca = std::make_unique<linhas::ParSocat>(pasta->path(), QStringLiteral("com1"));
        leitorPar = std::make_unique<linhas::ParSocat>(pasta->path(), QStringLiteral("com2"));
        ASSERT_TRUE(balanca->pronto() && leitorPar->pronto());
        mapa = std::make_unique<linhas::MapaDeTeste>(
            pasta->path(),
            QList<std::pair<QString, QString>>{{QStringLiteral("COM1"), balanca->a()}, {QStringLiteral("COM2"), leitorPar->a()}});
        leitor = std::make_unique<linhas::Ponta>(leitorPar->b());
        ASSERT_TRUE(leitor->aberta());
    }
    void TearDown() override
    {
        EXPECT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(30000));
        leitor.reset();
        mapa.reset();
        leitorPar.reset();
        balanca.reset();
        qunsetenv("ClientName");
    }
    DadosTelaRetorno dados()
    {
        DadosTelaRetorno d;
        d.idOrdemProducao = 2001;
        d.parametroPeriferico = devices::CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"), 11, *database);
        d.taraPolia = 0.5;
        return d;
    }
    void ativa(QWidget& w)
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
    }
    QString retornado(int caixaLida)
    {
        return one(QStringLiteral("select coalesce(sum(peso_retorno), 0)::text from korva_pec.entrada_desossa_retorno "
                                  "where id_lote_entrada_lido = %1").arg(caixaLida));
    }

    static QTemporaryDir* pasta;
    static QString anterior;
    std::unique_ptr<linhas::ParSocat> balanca;
    std::unique_ptr<linhas::ParSocat> leitorPar;
    std::unique_ptr<linhas::MapaDeTeste> mapa;
    std::unique_ptr<linhas::Ponta> leitor;
};

QTemporaryDir* TelaRetorno::pasta = nullptr;
QString TelaRetorno::anterior;

TEST_F(TelaRetorno, ABoxReadAndAStableWeightRecordTheReturnAndItsLabelScansAsTheNewBox)
{
    testsupport::ImpressoraRede impressora;
    ASSERT_TRUE(impressora.pronta());
    labels::GravaPortaImpressoraTela(QStringLiteral("F_PesagemDesossaRetorno"), impressora.endereco());
    const auto simulador = simuladorBalanca(balanca->b());
    ASSERT_TRUE(simulador->pronto());

    ui::DialogScript script;
    recording::AvisosPesagem avisos;
    std::vector<recording::RetornoGravado> ouvidos;
    auto inscricao = avisos.inscreve([&ouvidos](const recording::Aviso& a) {
        if (auto* r = std::get_if<recording::RetornoGravado>(&a))
            ouvidos.push_back(*r);
    });
    DadosTelaRetorno d = dados();
    d.avisos = &avisos;
    QString caixaNova;
    {
        TF_PesagemDesossaRetorno t(d);
        ativa(t);
        // its own scale and reader, the weighing closed, the printer of the ini file
        ASSERT_TRUE(espera([&] { return t.sessaoBalanca()->temSinal(); }, 10000));
        EXPECT_TRUE(t.sessaoLeitor()->porta()->isOpen());
        EXPECT_TRUE(t.lblPesagemDesativada->isVisible());
        EXPECT_EQ(t.btnAbrirPesagem->text(), "F1-&Abrir Pesagem");
        EXPECT_FALSE(t.btnConfirma->isEnabled());
        EXPECT_EQ(t.portaImpressora(), impressora.endereco());
        EXPECT_EQ(t.edtTara->Value(), 0.5);

        t.btnAbrirPesagemClick();
        EXPECT_EQ(t.btnAbrirPesagem->text(), "F1-E&ncerrar Pesagem");
        EXPECT_EQ(t.edtProduto->text(), "2001");
        EXPECT_EQ(t.lblDescricaoProduto->text(), "Retalho Bovino 80/20");
        t.edtPecas->setValue(3);

        // the box label from the reader (ended by a carriage return, as the station says)
        ASSERT_TRUE(leitor->escreve("00052006001\r"));
        ASSERT_TRUE(espera([&] { return t.etiquetaLida.has_value(); }));
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(t.txtPesoEtiqueta->text(), "23.920");
        EXPECT_TRUE(t.Pesando);

        // a stable weight: 6.25 gross less 0.5 tare, confirmed with F5
        simulador->comando("peso 6.25");
        ASSERT_TRUE(espera([&] { return t.btnConfirma->isEnabled(); }, 10000));
        EXPECT_EQ(t.txtPesoLiquido->text(), "5.750");
        EXPECT_EQ(t.txtTara->text(), "-0.500");
        t.btnConfirmaClick();
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(t.lblMensagem->text(), "Etiqueta : 00052006001. Peso Liquido: 5.75, Gravada com Sucesso");
        EXPECT_FALSE(database->InTransaction());
        ASSERT_EQ(ouvidos.size(), 1u);
        caixaNova = ouvidos[0].numero_caixa_retorno;
        ASSERT_EQ(t.grdPesagemRetorno->rowCount(), 1);
        EXPECT_EQ(t.grdPesagemRetorno->item(0, 0)->text(), caixaNova);
        EXPECT_EQ(t.grdPesagemRetorno->item(0, 4)->text(), "5.750");
        EXPECT_EQ(t.grdPesagemRetorno->item(0, 5)->text(), "3");
        t.reject();
        EXPECT_FALSE(t.sessaoLeitor()->porta()->isOpen());
    }
    EXPECT_EQ(retornado(500006), "5.750");
    EXPECT_EQ(one("select concat_ws('|', peso, quantidade, tara_total) from korva_pcp.lote_entrada where numero_caixa = '"
                  + caixaNova + "'"),
              "5.750|3|0.5");

    // the label, printed after the commit, scans as the new box
    ASSERT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(60000));
    ASSERT_TRUE(impressora.esperaConexoes(1, 10000));
    const QByteArray zpl = impressora.conexoes().value(0);
    EXPECT_TRUE(zpl.contains("RETORNO DE MAT")) << zpl.toStdString();
    QTemporaryDir imagens;
    const testsupport::EtiquetasLidas lidas = testsupport::LeEtiquetas(zpl, 8, imagens.path());
    ASSERT_TRUE(lidas.ok) << lidas.erro.toStdString();
    ASSERT_EQ(lidas.codigos.size(), 1);
    EXPECT_EQ(lidas.codigos[0], QStringList{caixaNova});
    // the port stays for the next showing
    EXPECT_EQ(labels::LePortaImpressoraTela(QStringLiteral("F_PesagemDesossaRetorno")), impressora.endereco());

    // the reversal dialog: the newest return chosen in reader mode; OK removes it
    {
        TF_PesagemDesossaRetorno t(d);
        ativa(t);
        ASSERT_TRUE(espera([&] { return t.sessaoLeitor()->porta()->isOpen(); }));
        bool conferido = false;
        script.answer([&](QDialog& dlg) {
            auto& e = static_cast<TF_PesagemDesossaRetornoEstorno&>(dlg);
            conferido = true;
            // the return screen freed its reader for the dialog's own
            EXPECT_FALSE(t.sessaoLeitor()->porta()->isOpen());
            EXPECT_TRUE(espera([&] { return e.sessaoLeitor()->porta()->isOpen(); }));
            EXPECT_TRUE(e.rdbEntradaLeitor->isChecked());
            EXPECT_TRUE(e.edtEtiqueta->isReadOnly());
            EXPECT_EQ(e.edtEtiqueta->text(), caixaNova);
            EXPECT_TRUE(e.SpeedButton2->isEnabled());
            // a read box that is no return of the order: nothing chosen, OK disabled
            leitor->escreve("00052007001\r");
            EXPECT_TRUE(espera([&] { return !e.SpeedButton2->isEnabled(); }));
            EXPECT_FALSE(e.retornoEscolhido().has_value());
            // the new box read: chosen again, OK reverses it
            leitor->escreve(caixaNova.toLatin1() + "\r");
            EXPECT_TRUE(espera([&] { return e.SpeedButton2->isEnabled(); }));
            e.SpeedButton2Click();
            return int(ui::mrOk);
        });
        script.answer(ui::mrOk);   // "Número de Etiqueta inexistente ..."
        script.answer(ui::mrOk);   // "Estorno realizado com sucesso!"
        t.btnEstornoClick();
        EXPECT_TRUE(conferido);
        EXPECT_EQ(script.texts().mid(1),
                  (QStringList{"Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !",
                               "Estorno realizado com sucesso!"}));
        EXPECT_FALSE(t.Estorno);
        EXPECT_EQ(t.grdPesagemRetorno->rowCount(), 0);
        EXPECT_TRUE(espera([&] { return t.sessaoLeitor()->porta()->isOpen(); }));
    }
    EXPECT_EQ(retornado(500006), "0");
}

TEST_F(TelaRetorno, RefusalsOfTheScreen)
{
    ui::DialogScript script;
    // a one-packet scale: F5 with the weighing closed
    {
        DadosTelaRetorno d = dados();
        d.parametroPeriferico.protocoloBalancaPrix = 1;
        TF_PesagemDesossaRetorno t(d);
        ativa(t);
        EXPECT_FALSE(t.chkPesagemAuto->isEnabled());
        t.btnConfirmaClick();
        EXPECT_EQ(script.texts().value(0).trimmed(), "É Necessário abrir a pesagem!");
        EXPECT_TRUE(t.erro && t.erro_codigo_barras);
    }
    script.clear();
    {
        TF_PesagemDesossaRetorno t(dados());
        ativa(t);
        t.btnAbrirPesagemClick();
        // a typed code becomes a 16-character label and is refused with both messages
        t.chkManual->setChecked(true);
        t.chkManualClick();
        EXPECT_FALSE(t.edtManualID->isReadOnly());
        t.edtManualID->setText(QStringLiteral("1234567"));
        t.edtManualIDExit();
        EXPECT_EQ(script.texts(), (QStringList{"\nEtiqueta inválida, ou não Efetuada a Entrada na Desossa!",
                                               "\nNão foi encontrada a Ordem de Produção para a Etiqueta Lida!"}));
        EXPECT_TRUE(t.erroLeitura);
        EXPECT_FALSE(t.etiquetaLida);
        // no returns yet: F10 and Ctrl+F2 say so
        script.clear();
        t.btnSegundaViaGarraoClick();
        t.btnEstornoClick();
        EXPECT_EQ(script.texts(), (QStringList{"ATENÇÃO! Não existe(m) pesagem(s) para esta operação.",
                                               "ATENÇÃO! Não existe(m) pesagem(s) para esta operação."}));
    }
}

// The return screen with an open weighing and the reversal dialog over it, saved as pictures
// (KORVA_CAPTURA_RETORNO=prefix; on a virtual display of the size to look at).
TEST_F(TelaRetorno, CapturaDaTela)
{
    const QString prefixo = QString::fromLocal8Bit(qgetenv("KORVA_CAPTURA_RETORNO"));
    if (prefixo.isEmpty())
        GTEST_SKIP() << "KORVA_CAPTURA_RETORNO not set";
    ui::DialogScript script;
    TF_PesagemDesossaRetorno t(dados());
    ativa(t);
    t.btnAbrirPesagemClick();
    espera([] { return false; }, 1500);
    t.window()->grab().save(prefixo + QStringLiteral("-tela.png"));
    TF_PesagemDesossaRetornoEstorno e(t);
    e.show();
    espera([] { return false; }, 1000);
    e.grab().save(prefixo + QStringLiteral("-estorno.png"));
    e.reject();
}

TEST_F(TelaRetorno, FormTextsFollowTheLanguage)
{
    TF_PesagemDesossaRetorno t(dados());
    TF_PesagemDesossaRetornoEstorno e(t);
    ui::AplicaIdioma(ui::Ingles);
    EXPECT_EQ(t.windowTitle(), "Raw Material Return Weighing");
    EXPECT_EQ(t.btnAbrirPesagem->text(), "F1-&Open Weighing");
    EXPECT_EQ(t.grpEtiqueta->title(), "Label");
    EXPECT_EQ(e.windowTitle(), "Weighing Reversal");
    EXPECT_EQ(e.rdbUltimaPesagem->text(), "<F2> Last Weighing");
    ui::AplicaIdioma(ui::Espanhol);
    EXPECT_EQ(t.windowTitle(), "Pesaje de Retorno de Materia Prima");
    EXPECT_EQ(t.grpPesagem->title(), "Pesaje");
    EXPECT_EQ(e.grpDetalhes->title(), "Detalles de la Etiqueta");
    ui::AplicaIdioma(ui::Portugues);
    EXPECT_EQ(t.windowTitle(), "Pesagem Retorno de Matéria-Prima");
    EXPECT_EQ(e.rdbUltimaPesagem->text(), "<F2> Última Pesagem");
}
