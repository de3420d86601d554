// The device sessions of a scale and a reader against real peers (socat pairs, the simulator
// programs, loopback TCP), with the workstation clock injected where the silence limit is tested.
#include "support/LinhasDeTeste.h"

#include "QuadrosBalanca.h"

#include "app/Clock.h"
#include "devices/ComDataPacket.h"
#include "devices/SessaoBalanca.h"
#include "devices/SessaoLeitor.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest/QTest>

#include <memory>

using namespace devices;
using linhas::espera;
using linhas::Ponta;

namespace {

// The demo station's generic scale ("S 012.345kg" + CR, the simulator's own layout) on a port.
TParametrizacaoPeriferico balanca(const QString& porta)
{
    // Starts from the simulator's generic-format defaults, so the weight and mark positions match
    // what the simulator sends. The remaining lines mark the record as configured and point it at
    // the given serial port at 9600 baud, 8 data bits and 1 stop bit.
    TParametrizacaoPeriferico r = devsim::PadraoFormato(devsim::FormatoBalanca::Generico);
    r.Parametrizado = true;
    r.balancaComunicacao = QStringLiteral("S");
    r.TipoRotinaBalanca = QStringLiteral("G");
    r.PortaComunicacao = porta;
    r.BitsSegundos = 9600;
    r.BitsDados = 8;
    r.BitsParada = 1;
    return r;
}

QByteArray pacote(double kg, char marca = 'S')
{
    // Builds the mark byte, a space, the weight zero-padded to 7 characters with 3 decimals, then
    // "kg" and CR; for example, 12.345 gives "S 012.345kg\r" and 2 gives "S 002.000kg\r".
    return QByteArray(1, marca) + QStringLiteral(" %1kg\r").arg(kg, 7, 'f', 3, u'0').toLatin1();
}

// The workstation clock standing still until the test moves it.
class RelogioDeTeste {
public:
    // The installed function returns the fixed base plus the accumulated offset, so workstation
    // time moves only when avanca is called. The lambda captures this, so the object must live as
    // long as the session that reads the clock; the destructor uninstalls it.
    RelogioDeTeste() : base_(QDateTime(QDate(2026, 12, 15), QTime(8, 0)))
    {
        korva::app::SetWorkstationClock([this] { return base_.addMSecs(ms_); });
    }
    ~RelogioDeTeste() { korva::app::SetWorkstationClock(nullptr); }
    void avanca(qint64 ms) { ms_ += ms; }
    // Computes the same value the installed clock returns, so a reading's stamp can be compared
    // for exact equality.
    QDateTime agora() const { return base_.addMSecs(ms_); }

private:
    QDateTime base_;
    qint64 ms_ = 0;
};

// What a scale session said.
struct Registro {
    // Each connection uses the session as its context object, so it ends when the session is
    // destroyed. The elapsed timer starts here, so entregas holds milliseconds since the recorder
    // was built.
    explicit Registro(SessaoBalanca& s)
    {
        // pacote is emitted for every parsed packet, and leitura only for the readings the session
        // hands on; the tests compare the two counts.
        QObject::connect(&s, &SessaoBalanca::pacote, &s, [this](const LeituraBalanca& l) { pacotes << l; });
        QObject::connect(&s, &SessaoBalanca::leitura, &s, [this](const LeituraBalanca& l) {
            leituras << l;
            entregas << relogio.elapsed();
        });
        QObject::connect(&s, &SessaoBalanca::estadoMudou, &s, [this](EstadoDispositivo e) { estados << e; });
        relogio.start();
    }
    QList<LeituraBalanca> pacotes;
    QList<LeituraBalanca> leituras;
    QList<qint64> entregas; // ms of each reading handed on
    QList<EstadoDispositivo> estados;
    QElapsedTimer relogio;
};

// Each test gets its own temporary directory, exported as TMPDIR so the pseudo-terminal links and
// simulators land there; TearDown restores the previous value. avisos is read by the tests to
// check which operator warnings were raised.
class Sessoes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        tmpdirAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("TMPDIR", tmpdirAnterior); }

    QTemporaryDir dir;
    QByteArray tmpdirAnterior;
    linhas::AvisosRegistrados avisos;
};

} // namespace

// ---- readings ---------------------------------------------------------------------------------

TEST_F(Sessoes, EveryPacketOfABurstIsParsedAndOnlyTheNewestIsHandedOnAtTheStationsPace)
{
    // The pair gives two linked device paths: a() is opened by the session and b() by the test's
    // Ponta, which plays the scale.
    linhas::ParSocat par(dir.path(), QStringLiteral("com1"));
    ASSERT_TRUE(par.pronto());
    SessaoBalanca sessao;
    Registro r(sessao);
    TParametrizacaoPeriferico registro = balanca(par.a());
    // The test below expects gaps of at least 25 ms between handed-on readings, leaving 5 ms of
    // slack against this 30 ms pause for timer jitter.
    registro.TempoEspera = 30; // the station's pause between two readings
    ASSERT_TRUE(sessao.abreSerial(sessao.portaSerial(par.a()), registro));
    Ponta ponta(par.b());
    ASSERT_TRUE(ponta.aberta());

    // 3,001 packets written at once, 17.000 to 20.000 kg
    QByteArray rajada;
    // The inclusive bound gives 3001 packets, from 17.000 to 20.000 kg in 0.001 steps; the wait
    // below ends on the last one, 20.000.
    for (int i = 0; i <= 3000; ++i)
        rajada += pacote(17.0 + i / 1000.0);
    ASSERT_TRUE(ponta.escreve(rajada));
    ASSERT_TRUE(espera([&] { return !r.leituras.isEmpty() && r.leituras.last().peso == 20.0; }, 15000))
        << r.pacotes.size() << " packets, last reading " << (r.leituras.isEmpty() ? -1 : r.leituras.last().peso);
    EXPECT_EQ(r.pacotes.size(), 3001) << "every packet is parsed (the parser keeps its repetitions)";
    EXPECT_LT(r.leituras.size(), 300) << "only the newest reading of each turn is handed on";
    for (int i = 1; i < r.leituras.size(); ++i) {
        ASSERT_GT(r.leituras[i].peso, r.leituras[i - 1].peso) << "reading " << i;
        EXPECT_GE(r.entregas[i] - r.entregas[i - 1], 25) << "at most one reading every TempoEspera ms";
    }
    // Each handed-on reading reports how many newer-arriving packets replaced older ones. Together
    // with the number of handed-on readings, this must add up to all 3001 packets, so none are
    // lost and none are counted twice.
    int substituidas = 0;
    for (const LeituraBalanca& l : r.leituras)
        substituidas += l.substituidas;
    EXPECT_EQ(substituidas + r.leituras.size(), 3001);
    EXPECT_EQ(sessao.estado(), EstadoDispositivo::ComSinal);
    EXPECT_TRUE(r.leituras.last().estavel);
}

TEST_F(Sessoes, TheSplitterReadsWhatArrivedWhileItsOwnSlotLetEventsRun)
{
    // a slot of the packet signal that runs the event loop (a message box) while the device sends
    // the rest: the port does not signal those bytes again, so they must be read when it returns
    linhas::ParSocat par(dir.path(), QStringLiteral("com1"));
    ASSERT_TRUE(par.pronto());
    QSerialPort porta;
    porta.setPortName(par.a());
    ASSERT_TRUE(porta.open(QIODevice::ReadWrite));
    ComDataPacket splitter;
    splitter.setStopString(QStringLiteral("\r"));
    splitter.setComPort(&porta);
    Ponta ponta(par.b());
    QStringList recebidos;
    QObject::connect(&splitter, &ComDataPacket::packet, [&](const QString& p) {
        recebidos << p;
        // Only the first packet opens the nested loop. Packets 2 and 3 are written while the slot
        // is still running, and the 300 ms loop lets their bytes arrive before the slot returns.
        if (recebidos.size() == 1) {
            ASSERT_TRUE(ponta.escreve(pacote(2) + pacote(3)));
            QEventLoop laco;
            QTimer::singleShot(300, &laco, &QEventLoop::quit);
            laco.exec();
        }
    });
    ASSERT_TRUE(ponta.escreve(pacote(1)));
    // On failure, the message joins what was received with '|' to show which packets were missed.
    EXPECT_TRUE(espera([&] { return recebidos.size() == 3; }, 3000)) << recebidos.join(u'|').toStdString();
}

// ---- liveness ---------------------------------------------------------------------------------

TEST_F(Sessoes, WithoutAPacketForLongerThanTheLimitTheScaleHasNoSignalUntilTheNextOne)
{
    struct Caso {
        const char* nome;
        int limite;
        bool prix;
    };
    // There are three cases: a scale with a 1 s limit, a check turned off with 0, and a one-packet
    // scale with the same limit. Each case gets a fresh clock, pair and session.
    for (const Caso& c : {Caso{"a scale that keeps sending, 1 s", 1000, false}, Caso{"check off (0)", 0, false},
                          Caso{"a one-packet scale answers within 1 s", 1000, true}}) {
        SCOPED_TRACE(c.nome);
        RelogioDeTeste relogio;
        linhas::ParSocat par(dir.path(), QStringLiteral("com1"));
        ASSERT_TRUE(par.pronto());
        SessaoBalanca sessao;
        Registro r(sessao);
        TParametrizacaoPeriferico registro = balanca(par.a());
        registro.TempoSemSinal = c.limite;
        registro.protocoloBalancaPrix = c.prix ? 1 : 0;
        registro.ComandoLeituraPrix = 5;
        ASSERT_TRUE(sessao.abreSerial(sessao.portaSerial(par.a()), registro));
        Ponta ponta(par.b());
        // a scale that sends only on change, and a one-packet scale not asked yet, are alive
        const bool vivaSemPacote = c.limite == 0 || c.prix;
        EXPECT_EQ(sessao.estado(), vivaSemPacote ? EstadoDispositivo::ComSinal : EstadoDispositivo::Aguardando);

        ASSERT_TRUE(ponta.escreve(pacote(12.345)));
        ASSERT_TRUE(espera([&] { return !r.leituras.isEmpty(); }));
        EXPECT_EQ(sessao.estado(), EstadoDispositivo::ComSinal);
        EXPECT_EQ(r.leituras.last().instante, relogio.agora()) << "stamped with the workstation clock";

        // 900 ms stays under the 1000 ms limit. The real 300 ms wait lets the session's timers run
        // while the injected clock stays fixed.
        relogio.avanca(900);
        QTest::qWait(300);
        EXPECT_EQ(sessao.estado(), EstadoDispositivo::ComSinal) << "within the limit";
        // A jump of 10 s goes far past the limit. Only a scale expected to keep sending should
        // lose its signal.
        relogio.avanca(10000);
        if (!vivaSemPacote) {
            EXPECT_TRUE(espera([&] { return sessao.estado() == EstadoDispositivo::SemSinal; }, 2000));
            ASSERT_TRUE(ponta.escreve(pacote(12.345)));
            EXPECT_TRUE(espera([&] { return sessao.estado() == EstadoDispositivo::ComSinal; }));
        } else {
            QTest::qWait(300);
            EXPECT_EQ(sessao.estado(), EstadoDispositivo::ComSinal) << "no packet is due";
        }
        if (c.prix) {
            // asked and not answered within the limit: no signal; the answer brings it back
            ASSERT_TRUE(sessao.pedePeso());
            QByteArray pedido;
            ASSERT_TRUE(espera([&] {
                pedido += ponta.le();
                return !pedido.isEmpty();
            })) << "the request";
            EXPECT_EQ(pedido, QByteArray(1, '\x05'));
            // 1100 ms after the request goes past the 1000 ms limit with no answer, so the session
            // must report no signal until the next packet.
            relogio.avanca(1100);
            EXPECT_TRUE(espera([&] { return sessao.estado() == EstadoDispositivo::SemSinal; }, 2000));
            ASSERT_TRUE(ponta.escreve(pacote(9.75)));
            EXPECT_TRUE(espera([&] { return sessao.estado() == EstadoDispositivo::ComSinal; }));
        }
    }
}

// ---- lost ports -------------------------------------------------------------------------------

TEST_F(Sessoes, AVanishedSerialDeviceIsClosedOnceAndReadAgainWhenItComesBack)
{
    // The simulator creates its pseudo-terminal at this path inside the test directory, so
    // removing and recreating the simulator makes the same port vanish and reappear.
    const QString link = dir.filePath(QStringLiteral("COM1"));
    auto simulador = std::make_unique<linhas::Simulador>(QStringLiteral(KORVA_SCALE_SIM),
                                                        QStringList{QStringLiteral("--pty"), link, QStringLiteral("--peso"),
                                                                    QStringLiteral("22.5"), QStringLiteral("--taxa"),
                                                                    QStringLiteral("40")});
    ASSERT_TRUE(simulador->pronto());
    SessaoBalanca sessao;
    // The watcher's intervals are shortened so that loss and reopening happen within the test's
    // waits.
    sessao.vigia().setIntervalos(100, 200);
    Registro r(sessao);
    ASSERT_TRUE(sessao.abreSerial(sessao.portaSerial(link), balanca(link)));
    ASSERT_TRUE(espera([&] { return !r.leituras.isEmpty() && r.leituras.last().peso == 22.5; }, 10000));

    // the device goes (its pseudo-terminal removed, as an unplugged USB adapter)
    simulador.reset();
    ASSERT_TRUE(espera([&] { return sessao.estado() == EstadoDispositivo::Perdido; }, 3000));
    EXPECT_FALSE(sessao.portaAtual()->isOpen());
    QTest::qWait(1000);
    // handled once: no storm of errors, a few quiet attempts, no warning box
    EXPECT_EQ(sessao.vigia().perdas(), 1);
    EXPECT_LT(sessao.vigia().errosIgnorados(), 20);
    EXPECT_GE(sessao.vigia().tentativas(), 2);
    EXPECT_LE(sessao.vigia().tentativas(), 12);
    EXPECT_TRUE(avisos.lista.empty()) << avisos.textos().join(u'|').toStdString();

    // it comes back: readings resume with nobody doing anything
    const int antes = int(r.leituras.size());
    simulador = std::make_unique<linhas::Simulador>(QStringLiteral(KORVA_SCALE_SIM),
                                                   QStringList{QStringLiteral("--pty"), link, QStringLiteral("--peso"),
                                                               QStringLiteral("19.25"), QStringLiteral("--taxa"),
                                                               QStringLiteral("40")});
    ASSERT_TRUE(simulador->pronto());
    EXPECT_TRUE(espera([&] { return r.leituras.size() > antes && r.leituras.last().peso == 19.25; }, 5000));
    EXPECT_EQ(sessao.estado(), EstadoDispositivo::ComSinal);
    EXPECT_TRUE(r.estados.contains(EstadoDispositivo::Perdido));
}

// The port is taken from a listening server that is then destroyed at the closing brace, so the
// session first meets a refused connection.
TEST_F(Sessoes, ANetworkScaleThatDropsOrRefusesTheConnectionIsConnectedAgainByItself)
{
    // a free port, nobody listening on it yet
    int tcp = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        tcp = s.serverPort();
    }
    const QStringList argumentos{QStringLiteral("--tcp"), QString::number(tcp), QStringLiteral("--peso"),
                                 QStringLiteral("12.5"), QStringLiteral("--taxa"), QStringLiteral("40")};
    SessaoBalanca sessao;
    sessao.vigia().setIntervalos(100, 200);
    Registro r(sessao);
    // An empty serial port is passed because the record is switched to the network below.
    // balancaComunicacao is set to "I", with the loopback address and the free port.
    TParametrizacaoPeriferico registro = balanca(QString());
    registro.balancaComunicacao = QStringLiteral("I");
    registro.balancaIP = QStringLiteral("127.0.0.1");
    registro.balancaIpPorta = tcp;
    sessao.abreRede(registro);
    // refused: the operator is told once that it is not there, then it is retried quietly
    ASSERT_TRUE(espera([&] { return !avisos.lista.empty(); }, 3000));
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou "
                                                          "está indisponível.")
                                               .arg(tcp)});
    // Either state is accepted, because the check may run while the session is between a refused
    // attempt and the next retry.
    EXPECT_TRUE(sessao.estado() == EstadoDispositivo::Perdido || sessao.estado() == EstadoDispositivo::Aguardando);

    auto simulador = std::make_unique<linhas::Simulador>(QStringLiteral(KORVA_SCALE_SIM), argumentos);
    ASSERT_TRUE(simulador->pronto());
    ASSERT_TRUE(espera([&] { return !r.leituras.isEmpty() && r.leituras.last().peso == 12.5; }, 5000));
    EXPECT_TRUE(r.leituras.last().rede);
    EXPECT_EQ(sessao.estado(), EstadoDispositivo::ComSinal);

    // the scale goes away and comes back on its address
    simulador.reset();
    ASSERT_TRUE(espera([&] { return sessao.estado() == EstadoDispositivo::Perdido; }, 3000));
    const int antes = int(r.leituras.size());
    simulador = std::make_unique<linhas::Simulador>(QStringLiteral(KORVA_SCALE_SIM), argumentos);
    ASSERT_TRUE(simulador->pronto());
    EXPECT_TRUE(espera([&] { return r.leituras.size() > antes && sessao.estado() == EstadoDispositivo::ComSinal; }, 5000));
    // Still exactly one warning after the drop and reconnection: only the first refusal reaches
    // the operator.
    EXPECT_EQ(avisos.lista.size(), 1u) << "the retries are quiet";
}

TEST_F(Sessoes, AReaderWhosePortVanishesReadsCodesAgainWhenItComesBack)
{
    // The pair is held by pointer so it can be destroyed and recreated with the same names. a and
    // b are copied first, because they are used after reset.
    auto par = std::make_unique<linhas::ParSocat>(dir.path(), QStringLiteral("com2"));
    ASSERT_TRUE(par->pronto());
    const QString a = par->a();
    const QString b = par->b();
    SessaoLeitor leitor;
    leitor.vigia().setIntervalos(100, 200);
    QStringList codigos;
    QObject::connect(&leitor, &SessaoLeitor::codigo, [&](const QString& c) { codigos << c; });
    TParametrizacaoPeriferico registro;
    registro.Parametrizado = true;
    registro.TipoLeitor = QStringLiteral("S");
    registro.PortaComunicacaoLeitor = a;
    registro.BitsSegundosLeitor = 9600;
    registro.BitsDadosLeitor = 8;
    registro.BitsParadaLeitor = 1;
    registro.StringFimLeitor = QStringLiteral("\r\n");
    ASSERT_TRUE(leitor.abre(registro));
    {
        Ponta ponta(b);
        ASSERT_TRUE(ponta.escreve("R0000000000123A1\r\n"));
        ASSERT_TRUE(espera([&] { return codigos.size() == 1; }));
    }
    EXPECT_EQ(codigos, QStringList{QStringLiteral("R0000000000123A1")});

    par.reset();
    ASSERT_TRUE(espera([&] { return leitor.estado() == EstadoDispositivo::Perdido; }, 3000));
    // Recreating the pair with the same directory and name is expected to give the same paths, so
    // the reader reopens a without being reconfigured.
    par = std::make_unique<linhas::ParSocat>(dir.path(), QStringLiteral("com2"));
    ASSERT_TRUE(par->pronto());
    ASSERT_TRUE(espera([&] { return leitor.estado() == EstadoDispositivo::ComSinal; }, 5000));
    Ponta ponta(b);
    ASSERT_TRUE(ponta.escreve("P000045\r\n"));
    EXPECT_TRUE(espera([&] { return codigos.size() == 2; }));
    // The second code must arrive intact after the reopen, with the "\r\n" end string stripped as
    // it was for the first.
    EXPECT_EQ(codigos.value(1), "P000045");
    EXPECT_TRUE(avisos.lista.empty()) << avisos.textos().join(u'|').toStdString();
}
