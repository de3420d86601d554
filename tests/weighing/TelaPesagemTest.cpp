// The weighing screen on a copy of the demo plant (station DESOSSA01), with real peers: the scale
// simulator on a pseudo-terminal (socat pairs) and on loopback TCP, a test's own TCP scale, and
// the order list it works for. The confirmation itself is built elsewhere: a subclass counts the
// calls of B_ConfirmaClick, so the tests see exactly when the screen confirms by itself.
#include "support/LinhasDeTeste.h"

#include "support/EstacaoDeTeste.h"
#include "PortasDeTeste.h"

#include "app/Exceptions.h"
#include "app/Sound.h"
#include "db/Database.h"
#include "db/Query.h"
#include "devices/ComDataPacket.h"
#include "devices/SessaoBalanca.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/NumEdit.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSerialPort>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

using linhas::espera;
using linhas::Ponta;

// The screen with its confirmation counted.
class TelaContada : public TF_PesagemDesossaDetalhe {
public:
    using TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe;
    void B_ConfirmaClick(QObject* sender) override
    {
        confirmacoes << sender;
        if (aoConfirmar)
            aoConfirmar();
    }
    QList<QObject*> confirmacoes;
    std::function<void()> aoConfirmar;
};

// The scale simulator as a separate program; `endereco` is what it printed after "pronto ".
class SimuladorBalanca {
public:
    explicit SimuladorBalanca(const QStringList& argumentos)
    {
        processo_.setProgram(QStringLiteral(KORVA_SCALE_SIM));
        processo_.setArguments(argumentos);
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start();
        pronto_ = processo_.waitForStarted(5000) && espera([this] {
                      saida_ += processo_.readAllStandardOutput();
                      return saida_.contains('\n');
                  }, 10000);
    }
    ~SimuladorBalanca()
    {
        processo_.terminate();
        if (!processo_.waitForFinished(3000))
            processo_.kill();
        processo_.waitForFinished(1000);
    }
    bool pronto() const { return pronto_ && saida_.startsWith("pronto "); }
    // The TCP port of "pronto tcp 127.0.0.1:PORT".
    int portaTcp() const { return saida_.mid(saida_.lastIndexOf(':') + 1).trimmed().toInt(); }
    void comando(const QByteArray& linha)
    {
        processo_.write(linha + "\n");
        processo_.waitForBytesWritten(1000);
    }

private:
    QProcess processo_;
    QByteArray saida_;
    bool pronto_ = false;
};


QString cor(const QLabel* l) { return l->palette().color(QPalette::WindowText).name(); }
const QString kVerde = QStringLiteral("#00ff00");
const QString kAmarelo = QStringLiteral("#ffff00");
const QString kVermelho = QStringLiteral("#ff0000");

class TelaPesagem : public EstacaoDeTeste<TelaContada> {
protected:
    // The station without serial devices: the screen opens no port.
    void semPortas() { sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1")); }

    void fecha()
    {
        tela->close();
        tela.reset();
    }

    // Opens a weighing with the next piece armed, as F1 does after the scale was emptied.
    void abrePesagem(TelaContada& t)
    {
        t.Pesando = true;
        t.Nova_Pesagem = true;
    }

    // The readings shown from now on, and how many equal grosses came in a row before each
    // confirmation.
    struct Registro {
        QList<double> brutos;
        QList<int> seguidosNaConfirmacao;
        int seguidos = 0;
    };
    void registra(TelaContada& t, Registro& r)
    {
        QObject::connect(&t, &TF_PesagemDesossaDetalhe::pesoMostrado, &t, [&r](double bruto, double) {
            r.seguidos = (!r.brutos.isEmpty() && r.brutos.last() == bruto) ? r.seguidos + 1 : 1;
            r.brutos << bruto;
        });
        t.aoConfirmar = [&r] { r.seguidosNaConfirmacao << r.seguidos; };
    }

    // A packet the scale sent, read by the screen: the scale session hands its reading on at the
    // next turn of the event loop.
    void le(TelaContada& t, const QByteArray& pacote)
    {
        const quint64 antes = t.sessaoBalanca->ultimaLeitura().numero;
        int entregues = 0;
        const QMetaObject::Connection c = QObject::connect(t.sessaoBalanca, &devices::SessaoBalanca::leitura, &t,
                                                           [&](const devices::LeituraBalanca& l) {
                                                               if (l.numero > antes)
                                                                   ++entregues;
                                                           });
        t.ComDataPacketBalanca->alimenta(pacote);
        EXPECT_TRUE(espera([&] { return entregues > 0; })) << pacote.constData();
        QObject::disconnect(c);
    }

    linhas::EsperaRegistrada esperas;
};

} // namespace

// ---- Set-up -----------------------------------------------------------------------------------

TEST_F(TelaPesagem, ShowsTheStartedOrdersOfTheLineAndSwitchesBetweenThem)
{
    semPortas();
    sql(QStringLiteral("update korva_pcp.parametros set utiliza_controle_paradas = 1"));
    ui::DialogScript script;
    TelaContada& t = abre(QStringLiteral("1002"));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(t.windowTitle(), "Detalhes Entrada Produção");
    EXPECT_TRUE(t.B_Novo->isHidden());
    EXPECT_TRUE(t.B_Grava->isHidden());
    // only the started orders of the line, the list's order chosen
    ASSERT_EQ(t.cmbOrdemProducao->count(), 2);
    EXPECT_EQ(t.cmbOrdemProducao->itemData(0).toInt(), 1001);
    EXPECT_EQ(t.cmbOrdemProducao->itemData(1).toInt(), 1002);
    EXPECT_EQ(t.cmbOrdemProducao->currentIndex(), 1);
    EXPECT_TRUE(t.cmbOrdemProducao->currentText().startsWith("OP: 102 -  Produto: 1002 - Dianteiro"))
        << t.cmbOrdemProducao->currentText().toStdString();
    EXPECT_EQ(t.txtOrdemProducao->text(), "102");
    EXPECT_FALSE(t.txtTerminal->isHidden());
    EXPECT_EQ(t.txtTerminal->text(), "Desossa - Bancada 01");
    EXPECT_EQ(t.nomeTerminal, "DESOSSA01");
    EXPECT_EQ(t.Usuario_conectado, "OPERADOR");
    EXPECT_EQ(t.versaoControleEstoque, 1);
    EXPECT_EQ(t.utiliza_rendimento, 1);
    EXPECT_EQ(t.utiliza_controle_producao.toInt(), 1);
    EXPECT_TRUE(t.ProcessoEtiqueta);
    EXPECT_FALSE(t.habilitadoUE);
    EXPECT_EQ(t.FpLayout, 20); // the China destination's layout
    EXPECT_EQ(t.v_tipo_classificacao, "CSO");
    EXPECT_EQ(t.Edit1->Value(), 1);
    EXPECT_EQ(t.Edit4->text(), "102");
    EXPECT_EQ(t.id_parametro_lote, 2);
    // the screen's state at show
    EXPECT_EQ(t.cxRadioGroup1->ItemIndex(), weighing::feLeitorBalanca);
    EXPECT_EQ(t.Label19->text(), "-3.300");
    EXPECT_FALSE(t.cbGancheira->isChecked());
    EXPECT_FALSE(t.B_Confirma->isEnabled());
    EXPECT_FALSE(t.Label28->isVisible());
    EXPECT_TRUE(t.CheckBox1->isChecked());
    EXPECT_FALSE(t.pnlParar->isHidden());
    EXPECT_FALSE(t.btnRetornarMateriaPrima->isHidden());
    EXPECT_FALSE(t.pnlDadosEspecie->isHidden());
    EXPECT_EQ(t.DBLookupComboBox1->currentText(), "Bovino");
    EXPECT_FALSE(t.SpeedButton11->isEnabled()) << "no weighing of the order yet";
    // the totals of a planned table: every panel in kg
    EXPECT_FALSE(t.pnlTotalOP->isHidden());
    EXPECT_FALSE(t.pnlTotalDIA->isHidden());
    EXPECT_EQ(t.totalProduto.kgRegistrado->text(), "KG");
    EXPECT_EQ(t.totalOP.pesoRestante->text(), "3,000.00");
    EXPECT_EQ(t.Q_Total.FieldByName(QStringLiteral("QTDE_REGISTRADA_OP")).AsInteger(), 0);
    // the label layouts of the order: the destination's and the line's
    db::Query chaves(*banco);
    chaves.setSQL(QStringLiteral("select numero from korva.clausula_in where chave = 33 order by numero"));
    chaves.Open();
    QStringList layouts;
    for (; !chaves.Eof(); chaves.Next())
        layouts << chaves.Fields(0).AsString();
    EXPECT_EQ(layouts, (QStringList{"20", "21"}));

    // switching to the other order moves the list with it
    t.cmbOrdemProducao->setCurrentIndex(0);
    emit t.cmbOrdemProducao->activated(0);
    EXPECT_EQ(lista->CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")).toInt(), 1001);
    EXPECT_EQ(t.txtOrdemProducao->text(), "101");
    // the table's two orders: 2400 kg and 20 pieces of 18 kg
    EXPECT_EQ(t.totalOP.pesoRestante->text(), "2,760.00");
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(TelaPesagem, TheTotalsCountEachOrderOnceHoweverManyWeighingsItHas)
{
    semPortas();
    sql(QStringLiteral("insert into korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, "
                       "sequencial_produto, data_movimento) values (900001, 1001, 1, 10.5, 1, sysdate()), "
                       "(900002, 1001, 2, 11.5, 1, sysdate())"));
    ui::DialogScript script;
    TelaContada& t = abre();
    EXPECT_EQ(t.Edit1->Value(), 3);
    EXPECT_TRUE(t.SpeedButton11->isEnabled());
    // each panel: what is left is what was planned less the 22 kg weighed
    struct Caso {
        const char* painel;
        TF_PesagemDesossaDetalhe::PainelTotal* p;
        const char* quantidade;
        const char* registrado;
        const char* restante;
    };
    const Caso casos[] = {
        {"O.P.", &t.totalOP, "0002", "22.00", "2,738.00"},      // 2400 kg and 20 pieces of 18 kg
        {"Produto", &t.totalProduto, "0002", "22.00", "2,378.00"}, // order 1001's own 2400 kg
        // every planned table of the day: 7680 kg; the day has also the 26 weighings (1,261.48 kg)
        // of the closed order 1004
        {"Dia", &t.totalDIA, "0028", "1,283.48", "6,396.52"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.painel);
        EXPECT_EQ(c.p->qtdeRegistrada->text(), c.quantidade);
        EXPECT_EQ(c.p->pesoRegistrado->text(), c.registrado);
        EXPECT_EQ(c.p->pesoRestante->text(), c.restante);
    }
    EXPECT_EQ(t.totalProduto.qtdeRestante->text(), "0044"); // 2400 kg of 52 kg pieces less 2
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(TelaPesagem, ScalesOnOnePortShareItsObjectAndASingleScaleCannotBeChanged)
{
    semPortas();
    // a second bench scale on COM1 beside the COM1 scale and the network scale
    sql(QStringLiteral("create temp table item as select * from korva_pcp.parametro_balanca_item "
                       " where id_parametro_balanca_item = 11; "
                       "update item set id_parametro_balanca_item = 13, padrao = 0, descricao = 'Balança Bancada 2'; "
                       "insert into korva_pcp.parametro_balanca_item select * from item"));
    ui::DialogScript script;
    TelaContada& t = abre();
    EXPECT_EQ(t.cmbBalanca->count(), 3);
    EXPECT_EQ(t.cmbBalanca->currentText(), "Balança Bancada") << "the default scale first";
    EXPECT_TRUE(t.cmbBalanca->isEnabled());
    ASSERT_TRUE(t.FListaDeBalanca);
    EXPECT_EQ(t.FListaDeBalanca->size(), 2) << "one object for COM1, one for the network scale";
    fecha();

    sql(QStringLiteral("delete from korva_pcp.parametro_balanca_item where id_parametro_balanca_item in (12, 13)"));
    TelaContada& u = abre();
    EXPECT_EQ(u.cmbBalanca->count(), 1);
    EXPECT_FALSE(u.cmbBalanca->isEnabled());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(TelaPesagem, TheWeighingMessageFormWritesTheRefusalToTheLogThroughTheScreen)
{
    semPortas();
    ui::DialogScript script;
    TelaContada& t = abre();
    ui::ITelaMensagensPesagem& tela = t;
    tela.setCancelou(true);
    EXPECT_TRUE(t.Cancelou);
    t.Mensagem = QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: 0 NÚMERO: 1 PESO: 3.5 ");
    tela.GravaLog();
    // the log is the owner's to read
    const QString log = QStringLiteral(" from korva_pec.pesagem_desossa_log");
    ASSERT_EQ(umDoDono("select count(*)" + log), "1");
    EXPECT_EQ(umDoDono("select username" + log), "OPERADOR");
    EXPECT_EQ(umDoDono("select descricao" + log), t.Mensagem);
    EXPECT_EQ(umDoDono("select liberacao" + log), "1");
    EXPECT_EQ(umDoDono("select id_ordem_producao" + log), "1001");
    EXPECT_EQ(umDoDono("select to_char(data, 'HH24:MI:SS')" + log), "00:00:00");
}

TEST_F(TelaPesagem, TheFirstEntryModeFollowsTheLineTheSlaughterDateAndTheManualPermission)
{
    semPortas();
    struct Caso {
        const char* padrao;
        bool dataAbate;
        const char* login;
        int modo;
        bool manualHabilitado;
    };
    const Caso casos[] = {
        {"A", true, "OPERADOR", weighing::feLeitorBalanca, false},
        {"M", true, "SUPERVISOR", weighing::feLeitor, true},
        {"M", false, "OPERADOR", weighing::feBalanca, false}, // no manual permission
        {"M", false, "SUPERVISOR", weighing::feManual, true},
        {"B", true, "SUPERVISOR", weighing::feLeitor, true},
        {"L", false, "OPERADOR", weighing::feLeitor, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 abate %2 %3").arg(QLatin1String(c.padrao)).arg(c.dataAbate).arg(QLatin1String(c.login)).toStdString());
        sql(QStringLiteral("update korva_pcp.linha_producao set forma_entrada_padrao = '%1' where id_linha_producao = 1")
                .arg(QLatin1String(c.padrao)));
        sql(c.dataAbate ? QStringLiteral("update korva_pcp.ordem_producao set data_abate = data - interval '1 day' where id_ordem_producao = 1001")
                        : QStringLiteral("update korva_pcp.ordem_producao set data_abate = null where id_ordem_producao = 1001"));
        conecta(QLatin1String(c.login));
        ui::DialogScript script;
        TelaContada& t = abre();
        EXPECT_EQ(t.cxRadioGroup1->ItemIndex(), c.modo);
        EXPECT_EQ(t.cxRadioGroup1->itemEnabled(weighing::feManual), c.manualHabilitado);
        EXPECT_EQ(t.indexFormaEntradaAntigo, -1);
        // the scale selector only in the scale modes; the storage address in modes 0 and 1
        const bool balanca = c.modo == weighing::feBalanca || c.modo == weighing::feLeitorBalanca;
        EXPECT_EQ(!t.cmbBalanca->isHidden(), balanca);
        EXPECT_EQ(!t.Panel_Enderecamento->isHidden(), c.modo == weighing::feBalanca || c.modo == weighing::feManual);
        fecha();
    }
}

// ---- Live weight from the scale ---------------------------------------------------------------


TEST_F(TelaPesagem, AStationWithoutScalesIsToldSoAndStaysUsable)
{
    sql(QStringLiteral("delete from korva_pcp.parametro_balanca_item where id_parametro_balanca = 1"));
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    ui::DialogScript script;
    TelaContada& t = abre();
    EXPECT_EQ(script.texts(), QStringList{"ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."});
    // the reader still works; there is no scale to connect
    EXPECT_EQ(t.cxRadioGroup1->ItemIndex(), weighing::feLeitorBalanca);
    EXPECT_EQ(t.cmbBalanca->count(), 0);
    EXPECT_TRUE(t.ComPortLeitor->isOpen());
    EXPECT_FALSE(t.ComPortBalanca && t.ComPortBalanca->isOpen());
}

TEST_F(TelaPesagem, AGenericSerialScaleIsReadyAfterTheConfiguredRepetitionsAndNotBefore)
{
    // stability by repetition: the same weight three more times
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set utiliza_estabilizacao_balanca = 0, "
                       "quantidade_verificacao_peso = 3 where id_parametro_balanca_item = 11"));
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    SimuladorBalanca simulador({QStringLiteral("--dispositivo"), portas.balanca.b(), QStringLiteral("--peso"),
                                QStringLiteral("0"), QStringLiteral("--taxa"), QStringLiteral("40")});
    ASSERT_TRUE(simulador.pronto());
    ui::DialogScript script;
    TelaContada& t = abre();
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    ASSERT_TRUE(t.ComPortBalanca && t.ComPortBalanca->isOpen());
    EXPECT_TRUE(t.ComPortLeitor->isOpen());
    EXPECT_EQ(t.parametroPeriferico.TipoRotinaBalanca, "G");

    abrePesagem(t);
    ASSERT_TRUE(espera([&] { return t.Label8->text() == "0.000"; }, 10000)) << t.Label8->text().toStdString();
    Registro r;
    registra(t, r);
    simulador.comando("peso 12.345");
    ASSERT_TRUE(espera([&] { return !t.confirmacoes.isEmpty(); }, 15000));
    // the fourth reading in a row of the same weight (three repetitions) confirms by itself
    EXPECT_EQ(r.seguidosNaConfirmacao.value(0), 4);
    EXPECT_EQ(t.confirmacoes.value(0), t.B_Confirma);
    EXPECT_NEAR(t.Peso_Gravar, 9.045, 1e-9);
    EXPECT_NEAR(t.Edit2->Value(), 9.045, 1e-9);
    EXPECT_EQ(t.Label8->text(), "12.345");
    EXPECT_EQ(t.Label22->text(), "9.045");
    EXPECT_EQ(cor(t.Label22), kVerde);
    EXPECT_TRUE(t.B_Confirma->isEnabled());
}

TEST_F(TelaPesagem, TheSameThroughANetworkScale)
{
    SimuladorBalanca simulador({QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--peso"),
                                QStringLiteral("0"), QStringLiteral("--taxa"), QStringLiteral("40")});
    ASSERT_TRUE(simulador.pronto());
    ASSERT_GT(simulador.portaTcp(), 0);
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set padrao = 0 where id_parametro_balanca_item = 11"));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set padrao = 1, ip_porta = %1, "
                       "utiliza_estabilizacao_balanca = 0, quantidade_verificacao_peso = 3 "
                       "where id_parametro_balanca_item = 12")
            .arg(simulador.portaTcp()));
    PortasDeTeste portas(dir.path());
    ui::DialogScript script;
    TelaContada& t = abre();
    // the scale session connects while the screen goes on (nothing waits on the connection)
    ASSERT_TRUE(espera([&] { return t.ssClientBalanca->state() == QAbstractSocket::ConnectedState; }));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(t.cmbBalanca->currentText(), "Balança Trilho (rede)");
    EXPECT_TRUE(t.cmbBalanca->isEnabled()) << "two scales to choose from";

    abrePesagem(t);
    ASSERT_TRUE(espera([&] { return t.Label8->text() == "0.000"; }, 10000));
    Registro r;
    registra(t, r);
    simulador.comando("peso 12.345");
    ASSERT_TRUE(espera([&] { return !t.confirmacoes.isEmpty(); }, 15000));
    EXPECT_EQ(r.seguidosNaConfirmacao.value(0), 4);
    EXPECT_EQ(t.Label22->text(), "9.045");
    EXPECT_EQ(cor(t.Label22), kVerde);
}

TEST_F(TelaPesagem, ANetworkScaleReadCutInTheMiddleOfAPacketShowsTheWholeWeight)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set padrao = 0 where id_parametro_balanca_item = 11"));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set padrao = 1, ip_porta = %1 where id_parametro_balanca_item = 12")
            .arg(servidor.serverPort()));
    PortasDeTeste portas(dir.path());
    esperas.condicao = [&] { return servidor.hasPendingConnections(); };
    ui::DialogScript script;
    TelaContada& t = abre();
    esperas.condicao = nullptr;
    ASSERT_TRUE(espera([&] { return servidor.hasPendingConnections(); }));
    QTcpSocket* balanca = servidor.nextPendingConnection();
    abrePesagem(t);
    Registro r;
    registra(t, r);
    balanca->write("S 012.3");
    balanca->flush();
    ASSERT_TRUE(espera([&] { return t.ssClientBalancaPacotes->cortador().pendente() > 0; }));
    EXPECT_TRUE(r.brutos.isEmpty()) << "half a packet is no reading";
    balanca->write("45kg\r");
    balanca->flush();
    ASSERT_TRUE(espera([&] { return r.brutos.size() == 1; }));
    balanca->write("S 012.346kg\r");
    balanca->flush();
    ASSERT_TRUE(espera([&] { return r.brutos.size() == 2; }));
    EXPECT_EQ(r.brutos, (QList<double>{12.345, 12.346}));
}

TEST_F(TelaPesagem, APacketStreamFasterThanTheDisplayNeverShowsAnOlderWeightAfterANewerOne)
{
    // 3,001 packets written at once while the station pauses 30 ms between readings (TempoEspera):
    // every packet is read and parsed, the display only ever moves forward and ends on the newest
    // weight, and nothing sleeps on the screen's thread
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set sleep = 30 where id_parametro_balanca_item = 11"));
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    ui::DialogScript script;
    TelaContada& t = abre();
    ASSERT_TRUE(t.ComPortBalanca && t.ComPortBalanca->isOpen());
    Ponta ponta(portas.balanca.b());
    ASSERT_TRUE(ponta.aberta());
    abrePesagem(t);
    t.CheckBox1->setChecked(false);
    Registro r;
    registra(t, r);
    int pacotes = 0;
    QObject::connect(t.sessaoBalanca, &devices::SessaoBalanca::pacote, &t, [&] { ++pacotes; });
    QByteArray rajada;
    for (int i = 0; i <= 3000; ++i)
        rajada += QStringLiteral("M %1kg\r").arg(17.0 + i / 1000.0, 7, 'f', 3, u'0').toLatin1();
    ASSERT_TRUE(ponta.escreve(rajada));
    ASSERT_TRUE(espera([&] { return t.Label8->text() == "20.000"; }, 20000))
        << t.Label8->text().toStdString() << " after " << pacotes << " packets";
    EXPECT_EQ(pacotes, 3001);
    for (int i = 1; i < r.brutos.size(); ++i)
        ASSERT_GT(r.brutos[i], r.brutos[i - 1]) << "reading " << i;
    EXPECT_DOUBLE_EQ(r.brutos.last(), 20.000);
    EXPECT_LT(r.brutos.size(), 1000) << "only the newest reading of a burst is shown";
    // the pause is the session's timer: nothing waited through the wait seam
    EXPECT_EQ(std::count(esperas.pedidas.begin(), esperas.pedidas.end(), 30), 0);
}

TEST_F(TelaPesagem, AToledoScaleIsReadyOnTheSecondEqualStableReading)
{
    // station and scale as a Toledo: STX ... CR, mark two after the start, six digits, 2 decimals
    sql(QStringLiteral("update korva_pcp.parametro_balanca set balanca = 'TOLEDO', inicio_string = 2, fim_string = 13, "
                       "posicoes_estab = 3, posicoes_peso = 5, tamanho_string = 6, numero_decimais = 2 "
                       "where id_parametro_balanca = 1"));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set id_balanca = 2, inicio_string = 2, fim_string = 13 "
                       "where id_parametro_balanca_item = 11"));
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    SimuladorBalanca simulador({QStringLiteral("--dispositivo"), portas.balanca.b(), QStringLiteral("--formato"),
                                QStringLiteral("toledo"), QStringLiteral("--peso"), QStringLiteral("0.5"),
                                QStringLiteral("--taxa"), QStringLiteral("40")});
    ASSERT_TRUE(simulador.pronto());
    ui::DialogScript script;
    TelaContada& t = abre();
    EXPECT_EQ(t.parametroPeriferico.TipoRotinaBalanca, "F");
    EXPECT_EQ(lista->numero_decimais, 2);
    // while no weighing is open the fixed-model reader only shows the live reading (neutral
    // colour): the comparison and the flags stay as they are
    t.Nova_Pesagem = false;
    ASSERT_TRUE(espera([&] { return t.Label8->text() == "0.500"; }, 10000)) << t.Label8->text().toStdString();
    EXPECT_EQ(cor(t.Label22), "#c8c8c8");
    EXPECT_FALSE(t.Nova_Pesagem);
    EXPECT_EQ(t.comparacaoFixa, weighing::ComparacaoFixa{});
    t.Pesando = true;
    // a light stable weight (below 1 kg) arms the next piece and is never ready
    ASSERT_TRUE(espera([&] { return cor(t.Label22) == kVerde; }, 10000)) << t.Label8->text().toStdString();
    EXPECT_EQ(t.Label22->text(), "-2.800");
    EXPECT_EQ(cor(t.Label22), kVerde) << "stable and not below the minimum weight (none yet)";
    EXPECT_TRUE(t.Nova_Pesagem);
    EXPECT_TRUE(t.confirmacoes.isEmpty());

    int estaveisSeguidos = 0;
    QList<int> naConfirmacao;
    QString anterior;
    QObject::connect(&t, &TF_PesagemDesossaDetalhe::pesoMostrado, &t, [&](double, double) {
        const bool estavel = cor(t.Label22) == kVerde;
        estaveisSeguidos = estavel && t.Label8->text() == anterior ? estaveisSeguidos + 1 : (estavel ? 1 : 0);
        anterior = t.Label8->text();
    });
    t.aoConfirmar = [&] { naConfirmacao << estaveisSeguidos; };
    simulador.comando("peso 12.50");
    ASSERT_TRUE(espera([&] { return !t.confirmacoes.isEmpty(); }, 15000));
    EXPECT_EQ(naConfirmacao.value(0), 2) << "ready on the second equal stable reading, not the first";
    EXPECT_EQ(t.Label8->text(), "12.500");
    EXPECT_EQ(t.Label22->text(), "9.200");
    EXPECT_EQ(cor(t.Label22), kVerde);
    EXPECT_DOUBLE_EQ(t.Peso_Gravar, 9.2);
}

// ---- Readiness and the automatic confirmation ------------------------------------------------------

TEST_F(TelaPesagem, TheScreenConfirmsByItselfOnlyWhenReadyWithAutomaticWeighingOrForEveryOnePacketReading)
{
    semPortas();
    ui::DialogScript script;
    TelaContada& t = abre();
    t.ConfiguraBalancaGenerica();
    const auto le = [&](const char* pacote) { TelaPesagem::le(t, QByteArray(pacote)); };
    t.Pesando = true;

    // Nova_Pesagem clear: a stable weight is kept but does not make the screen ready
    t.Nova_Pesagem = false;
    le("S 020.000kg\r");
    EXPECT_DOUBLE_EQ(t.Peso_Gravar, 16.7);
    EXPECT_FALSE(t.B_Confirma->isEnabled());
    EXPECT_TRUE(t.confirmacoes.isEmpty());
    // a light unstable reading (the piece was taken off) arms it, the next stable weight confirms
    le("M 001.000kg\r");
    EXPECT_TRUE(t.Nova_Pesagem);
    EXPECT_EQ(cor(t.Label22), kAmarelo);
    le("S 020.000kg\r");
    ASSERT_EQ(t.confirmacoes.size(), 1);
    EXPECT_EQ(t.confirmacoes[0], t.B_Confirma);
    // whatever came of it, the next automatic confirmation waits for a new weighing: the same
    // weight again is not ready, a light reading arms the next piece
    EXPECT_FALSE(t.Nova_Pesagem);
    le("S 020.000kg\r");
    EXPECT_EQ(t.confirmacoes.size(), 1);
    le("M 001.000kg\r");
    EXPECT_TRUE(t.Nova_Pesagem);
    // without automatic weighing the screen is ready and waits for F5
    t.CheckBox1->setChecked(false);
    le("S 021.000kg\r");
    EXPECT_EQ(t.confirmacoes.size(), 1);
    EXPECT_TRUE(t.B_Confirma->isEnabled());
    EXPECT_NEAR(t.Edit2->Value(), 17.7, 1e-9);
    // a one-packet scale: every packet goes on to the confirmation, sent by the scale's splitter
    t.parametroPeriferico.protocoloBalancaPrix = 1;
    t.ConfiguraBalancaGenerica();
    t.Nova_Pesagem = false;
    le("M 015.000kg\r");
    ASSERT_EQ(t.confirmacoes.size(), 2);
    EXPECT_EQ(t.confirmacoes[1], t.ComDataPacketBalanca);
    EXPECT_TRUE(t.B_Confirma->isEnabled()) << "the one-packet scale keeps F5";
    // the closed weighing shows the live reading, in the neutral colour, and is never ready
    t.parametroPeriferico.protocoloBalancaPrix = 0;
    t.ConfiguraBalancaGenerica();
    t.Pesando = false;
    t.B_Confirma->setEnabled(false);
    le("S 030.000kg\r");
    EXPECT_EQ(t.Label8->text(), "30.000");
    EXPECT_EQ(t.Label22->text(), "26.700");
    EXPECT_EQ(cor(t.Label22), "#c8c8c8");
    EXPECT_FALSE(t.B_Confirma->isEnabled());
    EXPECT_EQ(t.confirmacoes.size(), 2);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(TelaPesagem, TheScaleSwitchAndPesoConfirmadoWithoutSleeping)
{
    semPortas();
    ui::DialogScript script;
    TelaContada& t = abre();
    t.b_Liga->setEnabled(true);
    t.b_Liga->setChecked(true);
    t.Nova_Pesagem = true;
    t.b_Liga->setChecked(false);
    EXPECT_FALSE(t.Nova_Pesagem);
    EXPECT_EQ(t.Label8->text(), "0.000");
    EXPECT_EQ(t.Label22->text(), "-3.300");
    EXPECT_EQ(cor(t.Label22), kVermelho);
    EXPECT_NEAR(t.Edit2->Value(), -3.3, 1e-9);
    // without a tare the empty scale's net carries no sign
    t.NumEdit1->setValue(0);
    t.b_Liga->setChecked(true);
    t.b_Liga->setChecked(false);
    EXPECT_EQ(t.Label22->text(), "0.000");

    t.MostraPesoConfirmado();
    EXPECT_TRUE(t.Label28->isVisible());
    EXPECT_TRUE(t.Timer1->isActive());
    EXPECT_EQ(t.Timer1->interval(), 3000);
    QMetaObject::invokeMethod(t.Timer1, "timeout");
    EXPECT_FALSE(t.Label28->isVisible());
    EXPECT_FALSE(t.Timer1->isActive());
}

// ---- Tares ----------------------------------------------------------------------------------------

TEST_F(TelaPesagem, TrolleyRackAndBalanceBeamTaresAreSubtractedFromTheGross)
{
    semPortas();
    ui::DialogScript script;
    TelaContada& t = abre();
    t.ConfiguraBalancaGenerica();
    t.NumEdit1->setValue(1.5);
    t.cbGancheira->click();
    EXPECT_TRUE(t.SpinGancheira->isEnabled());
    t.edtTaraGancheira->setValue(2.8);
    t.edtTaraGancheiraExit();
    t.Edit3->setText(QStringLiteral("1001"));
    t.vTaraBalancim = 0.8;
    t.chkBalancim->click();
    EXPECT_FALSE(t.edtTaraBalancim->isHidden());
    EXPECT_DOUBLE_EQ(t.edtTaraBalancim->Value(), 0.8);
    EXPECT_EQ(t.Label19->text(), "-5.100");
    t.Pesando = true;
    t.Nova_Pesagem = true;
    t.CheckBox1->setChecked(false);
    le(t, "S 030.000kg\r");
    EXPECT_EQ(t.Label22->text(), "24.900");
    EXPECT_DOUBLE_EQ(t.Peso_Gravar, 24.9);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();

    // unchecking the rack takes its tare off
    t.cbGancheira->click();
    EXPECT_EQ(t.Label19->text(), "-2.300");
    EXPECT_EQ(t.SpinGancheira->value(), 1);
}

TEST_F(TelaPesagem, AModeChangeKeepsTheTrolleyTareShownAndSubtractedFromAStableWeight)
{
    semPortas();
    ui::DialogScript script;
    TelaContada& t = abre();
    t.cxRadioGroup1->item(weighing::feBalanca)->click();
    ASSERT_EQ(t.cxRadioGroup1->ItemIndex(), weighing::feBalanca);
    EXPECT_EQ(t.Label19->text(), "-3.300");
    t.ConfiguraBalancaGenerica();
    t.CheckBox1->setChecked(false);
    abrePesagem(t);
    le(t, "M 053.300kg\r");
    EXPECT_EQ(t.Label22->text(), "50.000");
    le(t, "S 053.300kg\r");
    EXPECT_EQ(t.Label22->text(), "50.000");
    EXPECT_DOUBLE_EQ(t.Peso_Gravar, 50.0) << "the trolley is not recorded with the piece";
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(TelaPesagem, AContainerWithRodsReplacesTheHookTares)
{
    semPortas();
    ui::DialogScript script;
    TelaContada& t = abre();
    t.ConfiguraBalancaGenerica();
    // 80/20 trimmings are weighed in a recipient with rods of 0.9 kg
    t.Edit3->setText(QStringLiteral("2001"));
    t.habilitaPaineisTara(t.Edit3->text());
    EXPECT_FALSE(t.pnlRecipienteIndustrial->isHidden());
    EXPECT_TRUE(t.pnlTaraGancheira->isHidden());
    EXPECT_EQ(t.cmbRecipienteIndustrial->currentText(), "Carrinho Inox 200 L");
    t.edtVaras->setValue(3);
    t.edtVarasExit();
    EXPECT_EQ(t.lblTaraCarrinho->text(), "38.500");
    EXPECT_EQ(t.lblTaraVara->text(), "2.700");
    EXPECT_EQ(t.lblTaraTotalRecipiente->text(), "41.200");
    EXPECT_EQ(t.Label19->text(), "-41.200");
    EXPECT_DOUBLE_EQ(t.NumEdit1->Value(), 0);
    EXPECT_DOUBLE_EQ(t.vTaraTotalVara, 2.7);
    t.Pesando = true;
    t.Nova_Pesagem = true;
    t.CheckBox1->setChecked(false);
    le(t, "S 100.000kg\r");
    EXPECT_EQ(t.Label22->text(), "58.800");

    // another recipient from the combo
    t.cmbRecipienteIndustrial->setCurrentIndex(1);
    emit t.cmbRecipienteIndustrial->activated(1);
    EXPECT_EQ(t.Label19->text(), "-4.800");
    // a product without recipient brings the hook tares back
    t.habilitaPaineisTara(QStringLiteral("1001"));
    t.setTaraRecipiente();
    EXPECT_TRUE(t.pnlRecipienteIndustrial->isHidden());
    EXPECT_DOUBLE_EQ(t.vTaraTotalRecipiente, 0);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(TelaPesagem, RefusedTaresKeepTheirValueAndTellTheOperator)
{
    semPortas();
    ui::DialogScript script;
    TelaContada& t = abre();
    // a negative rack tare
    t.edtTaraGancheira->setValue(-1);
    t.edtTaraGancheiraExit();
    EXPECT_EQ(script.texts(), QStringList{"Valor da tara gancheira não pode ser menor que zero!"});
    EXPECT_EQ(script.classNames(), QStringList{"TF_Mensagem"});
    EXPECT_TRUE(t.v_erro);
    EXPECT_DOUBLE_EQ(t.edtTaraGancheira->Value(), -1);
    EXPECT_TRUE(sons.contains("beep")) << sons.join(u',').toStdString();
    // a negative trolley tare
    script.clear();
    t.NumEdit1->setValue(-0.5);
    t.NumEdit1Exit();
    EXPECT_EQ(script.texts(), QStringList{"Valor da tara carretilha não pode ser menor que zero!"});
    // the balance beam needs a product, and a product with a beam tare
    script.clear();
    t.NumEdit1->setValue(0);
    t.edtTaraGancheira->setValue(0);
    t.chkBalancim->click();
    EXPECT_EQ(script.texts(), QStringList{"É Necessário informar o produto!"});
    EXPECT_FALSE(t.chkBalancim->isChecked());
    EXPECT_TRUE(t.edtTaraBalancim->isHidden());
    EXPECT_DOUBLE_EQ(t.edtTaraBalancim->Value(), 0);
    script.clear();
    t.Edit3->setText(QStringLiteral("1003"));
    t.vTaraBalancim = 0;
    t.chkBalancim->click();
    EXPECT_EQ(script.texts(), QStringList{"Produto não possui tara balancim cadastrada!"});
    EXPECT_FALSE(t.chkBalancim->isChecked());
}

TEST_F(TelaPesagem, FixedTaresComeFromTheCompanysParameters)
{
    semPortas();
    sql(QStringLiteral("update korva_pcp.parametros set tara_fixa_desossa = 1"));
    ui::DialogScript script;
    TelaContada& t = abre();
    EXPECT_TRUE(t.tara_fixa);
    EXPECT_DOUBLE_EQ(t.NumEdit1->Value(), 1.5);
    EXPECT_FALSE(t.NumEdit1->isEnabled());
    EXPECT_FALSE(t.edtTaraGancheira->isEnabled());
    EXPECT_DOUBLE_EQ(t.tara_carretilha_produto, 1.5);
    EXPECT_DOUBLE_EQ(t.tara_gancheira_produto, 2.8);
    EXPECT_TRUE(script.shown().isEmpty()) << "the set-up's own F8 tells nothing";
    EXPECT_DOUBLE_EQ(t.BuscaTaraParametro(QStringLiteral("TARA_GANCHEIRA")), 2.8);
    EXPECT_DOUBLE_EQ(t.BuscaTaraParametro(QStringLiteral("TARA_CARRETILHA")), 1.5);
    EXPECT_DOUBLE_EQ(t.BuscaTaraParametro(QStringLiteral("OUTRA_COLUNA")), 0);

    // F8 without a product: the rack tare fixed by the parameters is announced; the rack box's
    // own rule then puts the product's trolley tare in the rack tare edit
    t.vTaraCarretilha = 1.2;
    t.SpeedButton4->click();
    EXPECT_EQ(script.texts(), QStringList{"A tara da Gancheira foi fixada nos parâmetros com o valor atual!"});
    EXPECT_TRUE(t.cbGancheira->isChecked());
    EXPECT_DOUBLE_EQ(t.edtTaraGancheira->Value(), 1.2);
    // F8 again takes the rack off
    script.clear();
    t.SpeedButton4->click();
    EXPECT_FALSE(t.cbGancheira->isChecked());
    EXPECT_DOUBLE_EQ(t.edtTaraGancheira->Value(), 0);
    EXPECT_TRUE(script.shown().isEmpty());
}

// ---- Ports belong to the screen -------------------------------------------------------------------

TEST_F(TelaPesagem, OpeningAndClosingTheScreenTwiceLeavesNoPortOpen)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ui::DialogScript script;
        TelaContada& t = abre();
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
        // one object per distinct port of the station: COM1 and the network scale
        ASSERT_TRUE(t.FListaDeBalanca);
        EXPECT_EQ(t.FListaDeBalanca->size(), 2);
        ASSERT_TRUE(t.ComPortBalanca);
        EXPECT_TRUE(t.ComPortBalanca->isOpen());
        EXPECT_EQ(t.ComPortBalanca->property("portaEstacao").toString(), "COM1");
        EXPECT_TRUE(t.ComPortLeitor->isOpen());
        QSerialPort* balanca0 = t.ComPortBalanca;
        t.close();
        EXPECT_FALSE(t.ComPortLeitor->isOpen()) << "closing closes the reader";
        EXPECT_FALSE(balanca0->isOpen()) << "and the scale";
        tela.reset();
        // both ports are free again
        QSerialPort balanca(portas.balanca.a());
        EXPECT_TRUE(balanca.open(QIODevice::ReadWrite)) << balanca.errorString().toStdString();
        balanca.close();
        QSerialPort leitor(portas.leitor.a());
        EXPECT_TRUE(leitor.open(QIODevice::ReadWrite)) << leitor.errorString().toStdString();
        leitor.close();
        lista.reset();
    }
    // their settings were stored
    QSettings ini(dir.path() + QStringLiteral("/CALVETRO/PORT.INI"), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca0/Port")).toString(), "COM1");
    EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/Port")).toString(), "COM2");
}

// ---- The live weight on screen (and its picture under a virtual display) -------------------------

TEST_F(TelaPesagem, TheScreenFitsTheStationsDisplayInEveryLanguageAndNothingMovesWithTheMode)
{
    sql(QStringLiteral("update korva_pcp.parametros set utiliza_controle_paradas = 1"));
    semPortas();
    ui::DialogScript script;
    TelaContada& t = abre();
    t.setWindowState(Qt::WindowNoState);
    const auto arruma = [&](const QSize& tamanho) {
        t.resize(tamanho);
        t.layout()->activate();
        QCoreApplication::processEvents();
    };
    const auto dentro = [&](QWidget* w) { return t.rect().contains(QRect(w->mapTo(&t, QPoint(0, 0)), w->size())); };
    // the largest figures the display shows
    t.Label8->setText(QStringLiteral("1000.000"));
    t.Label19->setText(QStringLiteral("-999.999"));
    t.Label22->setText(QStringLiteral("-1000.000"));
    for (int idioma : {ui::Portugues, ui::Espanhol, ui::Ingles}) {
        SCOPED_TRACE(idioma);
        ui::AplicaIdioma(idioma);
        // 1024x768 and 1280x1024, less the window's frame
        for (const QSize& tamanho : {QSize(1008, 728), QSize(1264, 984)}) {
            SCOPED_TRACE(tamanho.width());
            arruma(tamanho);
            ASSERT_EQ(t.size(), tamanho) << "the screen fits the display";
            QList<QWidget*> controles{t.Label8, t.Label19, t.Label22, t.lblEstadoBalanca, t.Edit3, t.Edit4, t.Edit2,
                                      t.cmbOrdemProducao, t.DBGrid1, t.pnlTotalProduto, t.Panel3};
            for (QToolButton* b : t.ToolBar1->findChildren<QToolButton*>())
                if (b->isVisibleTo(&t))
                    controles << b;
            for (QWidget* w : std::as_const(controles)) {
                EXPECT_TRUE(dentro(w)) << w->objectName().toStdString() << " reachable";
                if (qobject_cast<QToolButton*>(w))
                    EXPECT_GE(w->width(), w->sizeHint().width())
                        << w->objectName().toStdString() << " " << qobject_cast<QToolButton*>(w)->text().toStdString();
            }
            // the scale's state in its longest words, the weight window
            t.lblEstadoBalanca->setText(t.tr("SEM SINAL DA BALANÇA"));
            t.lblJanelaPeso->setText(t.tr("Faixa") + QStringLiteral(" 9,999.99 - 9,999.99 kg"));
            t.layout()->activate();
            for (QLabel* figura : {t.Label8, t.Label19, t.Label22, t.lblEstadoBalanca, t.lblJanelaPeso})
                EXPECT_GE(figura->width(), figura->fontMetrics().horizontalAdvance(figura->text()))
                    << figura->objectName().toStdString() << " shows its whole text";
        }
    }
    ui::AplicaIdioma(ui::Portugues);

    // targets for gloved hands
    for (QToolButton* b : t.ToolBar1->findChildren<QToolButton*>())
        if (b->isVisibleTo(&t))
            EXPECT_GE(b->height(), 36) << b->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{t.cxRadioGroup1->item(0), t.cxRadioGroup1->item(3), t.CheckBox1,
                                                      t.cbGancheira, t.chkBalancim, t.CheckBox2})
        EXPECT_GE(w->minimumHeight(), 40) << w->objectName().toStdString();

    // nothing moves when "Peso Confirmado!" shows or the mode changes: their places are kept
    const auto posicoes = [&] {
        QList<QRect> r;
        for (QWidget* w : std::initializer_list<QWidget*>{t.DBGrid1, t.pnlTotalOP, t.Edit3, t.Edit2, t.Panel9, t.Label22,
                                                          t.Panel3, t.CheckBox1, t.cmbOrdemProducao})
            r << QRect(w->mapTo(&t, QPoint(0, 0)), w->size());
        return r;
    };
    arruma(QSize(1008, 728));
    const QList<QRect> antes = posicoes();
    t.MostraPesoConfirmado();
    t.layout()->activate();
    EXPECT_EQ(posicoes(), antes) << "\"Peso Confirmado!\"";
    t.Timer1Timer();
    for (int modo : {weighing::feBalanca, weighing::feLeitor, weighing::feLeitorBalanca, weighing::feBalanca}) {
        SCOPED_TRACE(modo);
        t.cxRadioGroup1->item(modo)->click();
        t.layout()->activate();
        EXPECT_EQ(posicoes(), antes);
    }
}

TEST_F(TelaPesagem, CapturaTheLiveWeightOfASimulatedScale)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    SimuladorBalanca simulador({QStringLiteral("--dispositivo"), portas.balanca.b(), QStringLiteral("--peso"),
                                QStringLiteral("24.685"), QStringLiteral("--taxa"), QStringLiteral("20")});
    ASSERT_TRUE(simulador.pronto());
    ui::DialogScript script;
    TelaContada& t = abre();
    t.CheckBox1->setChecked(false);
    abrePesagem(t);
    ASSERT_TRUE(espera([&] { return t.Label22->text() == "21.385" && cor(t.Label22) == kVerde; }, 10000))
        << t.Label22->text().toStdString();
    EXPECT_EQ(t.Label8->text(), "24.685");
    EXPECT_TRUE(t.B_Confirma->isEnabled());
    // the net weight is the largest figure of the screen
    EXPECT_GE(t.Label22->font().pointSize(), 3 * t.Edit2->font().pointSize());

    const QByteArray arquivo = qgetenv("KORVA_CAPTURA_TELA");
    if (!arquivo.isEmpty()) {
        const QByteArray idioma = qgetenv("KORVA_CAPTURA_IDIOMA");
        ui::AplicaIdioma(idioma == "es" ? ui::Espanhol : idioma == "en" ? ui::Ingles : ui::Portugues);
        t.showMaximized();
        t.setGeometry(t.screen()->availableGeometry());
        if (qEnvironmentVariableIsSet("KORVA_CAPTURA_SEM_SINAL")) {
            // with the product's weight window, the scale silent
            t.Edit3->setText(QStringLiteral("1001"));
            t.Edit3Exit(t.Edit3);
            simulador.comando("pausa");
            espera([&] { return t.Label22->text().isEmpty(); }, 3000);
        }
        espera([] { return false; }, 500);
        const QPixmap imagem = t.screen()->grabWindow(t.winId());
        ASSERT_TRUE(imagem.save(QString::fromLocal8Bit(arquivo))) << arquivo.constData();
        std::printf("captura: %s\n", arquivo.constData());
    }
}
