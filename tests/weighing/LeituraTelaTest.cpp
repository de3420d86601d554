// Label reading on the weighing screen over a copy of the demo plant (station DESOSSA01, line
// "Industrializados", order 2001 of raw material 2001): codes sent by the reader simulator on a
// pseudo-terminal and typed by a keyboard-wedge reader into the label field reach the same
// reading; an own box is recorded with its weight in reader mode and opens the weighing in reader
// and scale mode, where the simulated scale's weight records it; a box of another order's raw
// material switches the screen to that order; refusals show their texts and write nothing; a code
// that arrives while a refusal is open is not read, and the next one is.
#include "support/LinhasDeTeste.h"

#include "support/EstacaoDeTeste.h"
#include "PortasDeTeste.h"

#include "reading/CodigoEtiqueta.h"
#include "reading/EtiquetaCaixa.h"
#include "reading/ServicoLeituraEtiqueta.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/QueryModel.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/RegrasModos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using linhas::espera;

// The screen with the label reading service; the other services keep their defaults.
class TelaComLeitura : public TF_PesagemDesossaDetalhe {
public:
    TelaComLeitura()
    {
        weighing::ServicosPesagem s = weighing::ServicosPesagem::Padrao();
        s.leitura = std::make_shared<reading::ServicoLeituraEtiqueta>();
        DefineServicos(s);
    }
};

class LeituraNaTela : public EstacaoDeTeste<TelaComLeitura> {
protected:
    void SetUp() override
    {
        EstacaoDeTeste::SetUp();
        for (const char* f : {"Ok.wav", "Erro.wav"}) {
            QFile arquivo(dir.filePath(QLatin1String(f)));
            arquivo.open(QIODevice::WriteOnly);
        }
        korva::app::Sound::SetSink([this](const QString& s) { sons << QFileInfo(s).fileName(); });
    }

    // A station whose reader types into the label field (no serial ports).
    void leitorTeclado()
    {
        sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1, tipo_leitor = 'L', "
                           "porta_leitor = null"));
    }

    TelaComLeitura& abre(int modo, const QString& ordem = QStringLiteral("2001"))
    {
        TelaComLeitura& t = EstacaoDeTeste::abre(ordem, QStringLiteral("Industrializados"));
        QRadioButton* b = t.cxRadioGroup1->item(modo);
        EXPECT_TRUE(b && b->isEnabled()) << modo;
        if (b)
            b->click();
        EXPECT_EQ(t.FormaEntrada(), modo);
        return t;
    }

    // A keyboard-wedge reader: the code typed into the label field, then Enter.
    static void digita(TelaComLeitura& t, const QString& codigo)
    {
        ASSERT_TRUE(weighing::PodeFocar(t.Edit6)) << qPrintable(codigo);
        t.Edit6->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(t.Edit6, codigo);
        QTest::keyClick(t.Edit6, Qt::Key_Return);
    }

    // What a read could write: weighings, boxes consumed, stock movements.
    QString estoque()
    {
        return umDoDono(QStringLiteral(
            "select (select count(*) from korva_pec.pesagem_desossa) || '/' || "
            "(select count(*) from korva_pcp.lote_entrada where cancelado = 1) || '/' || "
            "(select count(*) from korva_ven.conta_corrente_produto)"));
    }
    // The weighings of order 2001 recorded by the test: weight, entry form, box and label.
    QString pesagens(const QString& ordem = QStringLiteral("2001"))
    {
        return um(QStringLiteral("select string_agg(to_char(peso, 'FM9990.000') || ':' || forma_entrada || ':' || coalesce(id_lote_entrada::text, '-') "
                                 "|| ':' || coalesce(etiqueta_rastreabilidade, '-'), ' ' order by numero) "
                                 "from korva_pec.pesagem_desossa where id_ordem_producao = ")
                  + ordem + QStringLiteral(" and id_pesagem_desossa > 800100"));
    }
};

} // namespace

// ---- Both readers, one reading ----------------------------------------------------------------------

TEST_F(LeituraNaTela, TheSerialReaderAndTheWedgeReaderReachTheSameReadingAndItsRefusals)
{
    struct Caso {
        int modo;
        const char* codigo;
        QString texto; // the refusal shown
    };
    const Caso casos[] = {
        {weighing::feLeitorBalanca, "G100000000000001", reading::kMsgGancheiraSoLeitor},
        {weighing::feLeitor, "RP00000700100002003", reading::kMsgAgrupadoSoLeitorBalanca},
        {weighing::feLeitor, "P900001", QStringLiteral("Leitura deste tipo de etiqueta não disponível nesta estação! Verifique!")},
        {weighing::feLeitor, "00059999001", reading::kMsgNaoLocalizadaEstoque},
        {weighing::feLeitor, "x' OR '1'='1", reading::kMsgNaoLocalizadaEstoque},
        {weighing::feLeitorBalanca, "00052009001",
         QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo Setor: 1-Controle de Qualidade! Pelo motivo: "
                        "1-Temperatura acima do limite! Verifique!")},
    };
    const QString antes = estoque();
    for (const bool serial : {true, false}) {
        SCOPED_TRACE(serial ? "serial reader" : "keyboard-wedge reader");
        std::unique_ptr<PortasDeTeste> portas;
        std::unique_ptr<linhas::Simulador> leitor;
        if (serial) {
            portas = std::make_unique<PortasDeTeste>(dir.path());
            ASSERT_TRUE(portas->prontas());
            leitor = std::make_unique<linhas::Simulador>(QStringLiteral(KORVA_READER_SIM),
                                                         QStringList{QStringLiteral("--dispositivo"), portas->leitor.b()});
            ASSERT_TRUE(leitor->pronto());
        } else {
            leitorTeclado();
        }
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo);
            ui::DialogScript script;
            TelaComLeitura& t = abre(c.modo);
            script.clear();
            sons.clear();
            if (serial)
                leitor->comando(QByteArray(c.codigo));
            else
                digita(t, QString::fromUtf8(c.codigo));
            ASSERT_TRUE(espera([&] { return !script.shown().isEmpty(); })) << c.codigo;
            EXPECT_EQ(script.texts(), QStringList{c.texto});
            EXPECT_TRUE(sons.contains(QStringLiteral("Erro.wav"))) << sons.join(u',').toStdString();
            EXPECT_TRUE(t.v_erro);
            EXPECT_TRUE(t.Sessao().etiqueta.CodBarra.isEmpty());
            EXPECT_TRUE(t.Edit6->text().isEmpty()) << t.Edit6->text().toStdString();
            EXPECT_TRUE(t.Edit6->isEnabled());
        }
    }
    EXPECT_EQ(estoque(), antes);
}

// ---- Own boxes ---------------------------------------------------------------------------------------

TEST_F(LeituraNaTela, AnOwnBoxReadInReaderModeIsRecordedWithItsWeightAndCannotBeReadTwice)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    linhas::Simulador leitor(QStringLiteral(KORVA_READER_SIM), {QStringLiteral("--dispositivo"), portas.leitor.b()});
    ASSERT_TRUE(leitor.pronto());
    ui::DialogScript script;
    TelaComLeitura& t = abre(weighing::feLeitor);
    script.clear();
    sons.clear();
    leitor.comando("00052001001");
    ASSERT_TRUE(espera([&] { return !pesagens().isEmpty() || !script.shown().isEmpty(); }, 10000));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(pesagens(), "24.850:L:500001:00052001001");
    EXPECT_EQ(um(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001")), "1");
    EXPECT_EQ(sons, QStringList{"Ok.wav"});
    EXPECT_FALSE(t.v_erro);
    EXPECT_TRUE(t.Edit6->text().isEmpty());
    EXPECT_TRUE(t.Sessao().etiqueta.CodBarra.isEmpty());

    // the box is gone from stock: read again it is refused and nothing more is written
    const QString depois = estoque();
    leitor.comando("00052001001");
    ASSERT_TRUE(espera([&] { return !script.shown().isEmpty(); }));
    EXPECT_EQ(script.texts(), QStringList{reading::kMsgNaoLocalizadaEstoque});
    EXPECT_EQ(estoque(), depois);

    // the reader was released after each read: the next box is read and recorded
    script.clear();
    leitor.comando("00052002001");
    ASSERT_TRUE(espera([&] { return pesagens().contains(QLatin1String("500002")) || !script.shown().isEmpty(); }, 10000));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(pesagens(), "24.850:L:500001:00052001001 25.320:L:500002:00052002001");
}

TEST_F(LeituraNaTela, InReaderAndScaleModeAWedgeReadOpensTheWeighingAndTheScalesStableWeightRecordsIt)
{
    // cold-break quarters: a box alone may be weighed from the scale in reader and scale mode
    sql(QStringLiteral("update korva_pcp.parametros set utiliza_quebra_frio_desossa = 1"));
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    linhas::Simulador balanca(QStringLiteral(KORVA_SCALE_SIM), {QStringLiteral("--dispositivo"), portas.balanca.b(),
                                                               QStringLiteral("--peso"), QStringLiteral("0"),
                                                               QStringLiteral("--taxa"), QStringLiteral("40")});
    ASSERT_TRUE(balanca.pronto());
    ui::DialogScript script;
    TelaComLeitura& t = abre(weighing::feLeitorBalanca);
    t.CheckBox1->setChecked(false);
    ASSERT_TRUE(espera([&] { return t.Label8->text() == "0.000"; }, 10000)) << t.Label8->text().toStdString();
    script.clear();
    sons.clear();
    // the serial reader of the station is typed by hand here (F12): the label field
    t.CheckBox2->setChecked(true);
    t.CheckBox2Click();
    digita(t, QStringLiteral("00052001001"));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(t.Pesando) << "the weighing is open";
    EXPECT_EQ(t.Edit3->text(), "2001");
    EXPECT_DOUBLE_EQ(t.Sessao().etiqueta.id_lote_entrada, 500001);
    EXPECT_TRUE(pesagens().isEmpty()) << "nothing is recorded before the scale's weight";

    const QByteArray arquivo = qgetenv("KORVA_CAPTURA_TELA");
    if (!arquivo.isEmpty()) {
        t.showMaximized();
        t.setGeometry(t.screen()->availableGeometry());
        espera([] { return false; }, 500);
        ASSERT_TRUE(t.screen()->grabWindow(t.winId()).save(QString::fromLocal8Bit(arquivo))) << arquivo.constData();
        std::printf("captura: %s\n", arquivo.constData());
    }

    const double tara = t.TaraTotal();
    balanca.comando("peso " + QByteArray::number(24.5 + tara, 'f', 3));
    ASSERT_TRUE(espera([&] { return t.B_Confirma->isEnabled() && t.Peso_Gravar > 24; }, 10000)) << t.Peso_Gravar;
    QTest::keyClick(t.DBGrid1, Qt::Key_F5);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(pesagens(), "24.500:A:500001:00052001001");
    EXPECT_EQ(um(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001")), "1");
}

// ---- The label's order -----------------------------------------------------------------------------

TEST_F(LeituraNaTela, ABoxOfAnotherOrdersRawMaterialSwitchesTheScreenToThatOrder)
{
    leitorTeclado();
    ui::DialogScript script;
    TelaComLeitura& t = abre(weighing::feLeitor);
    ASSERT_EQ(t.cmbOrdemProducao->currentData().toString(), "2001");
    script.clear();
    // a box of raw material 2003: order 2004 of the same planning table
    digita(t, QStringLiteral("00052031001"));
    EXPECT_EQ(t.cmbOrdemProducao->currentData().toString(), "2004");
    EXPECT_EQ(F_PesagemDesossa->CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString(), "2004");
    EXPECT_EQ(pesagens(QStringLiteral("2004")), "19.500:L:500031:00052031001") << script.texts().join(u'|').toStdString();
}

// ---- While a refusal is open -----------------------------------------------------------------------

TEST_F(LeituraNaTela, ACodeThatArrivesWhileARefusalIsOpenIsNotReadAndTheNextOneIs)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    linhas::Simulador leitor(QStringLiteral(KORVA_READER_SIM), {QStringLiteral("--dispositivo"), portas.leitor.b()});
    ASSERT_TRUE(leitor.pronto());
    ui::DialogScript script;
    TelaComLeitura& t = abre(weighing::feLeitor);
    script.clear();
    // the operator reads another box while the refusal of the first is on the screen
    script.answer([&](QDialog&) {
        leitor.comando("00052001001");
        QTest::qWait(300);
        return ui::mrOk;
    });
    leitor.comando("00059999001");
    ASSERT_TRUE(espera([&] { return !script.shown().isEmpty(); }));
    QTest::qWait(300);
    EXPECT_EQ(script.texts(), QStringList{reading::kMsgNaoLocalizadaEstoque});
    EXPECT_TRUE(pesagens().isEmpty());
    // read again once the refusal is closed, it is recorded
    leitor.comando("00052001001");
    ASSERT_TRUE(espera([&] { return !pesagens().isEmpty(); }, 10000)) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(pesagens(), "24.850:L:500001:00052001001");
    EXPECT_EQ(script.texts(), QStringList{reading::kMsgNaoLocalizadaEstoque});
}

// ---- The group search ------------------------------------------------------------------------------

TEST_F(LeituraNaTela, TheGroupSearchFindsTheProductsGroupsAndNothingForATextThatIsNoProduct)
{
    leitorTeclado();
    ui::DialogScript script;
    TelaComLeitura& t = abre(weighing::feLeitorBalanca);
    script.clear();
    QStringList etiquetas;
    const auto olha = [&](QDialog& d) {
        etiquetas.clear();
        auto* p = qobject_cast<TF_PesquisaGlobal5*>(&d);
        for (int r = 0; p && p->model() && r < p->model()->rowCount(); ++r)
            etiquetas << p->model()->index(r, 3).data().toString();
        return ui::mrCancel;
    };
    const QString antes = estoque();
    for (const char* texto : {"x' OR '1'='1", "2003' OR '1'='1", "2003) OR (1=1"}) {
        script.answer(olha);
        etiquetas << QStringLiteral("-");
        t.Edit3->setText(QString::fromUtf8(texto));
        t.btnOpClick();
        EXPECT_TRUE(etiquetas.isEmpty()) << texto << ": " << etiquetas.join(u',').toStdString();
        EXPECT_TRUE(t.Edit6->text().isEmpty()) << texto;
    }
    script.answer(olha);
    t.Edit3->setText(QStringLiteral("2003"));
    t.btnOpClick();
    EXPECT_TRUE(etiquetas.contains(QStringLiteral("OP00000010400002003"))) << etiquetas.join(u',').toStdString();
    EXPECT_EQ(estoque(), antes);
}
