// The station's ports against real peers: socat pseudo-terminal pairs, the simulator programs and
// loopback TCP.
#include "support/LinhasDeTeste.h"

#include "devices/ComDataPacket.h"
#include "devices/Portas.h"
#include "devices/RotinaBalanca.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTcpServer>

#include <fcntl.h>
#include <unistd.h>

using namespace devices;
using linhas::espera;
using linhas::Ponta;

namespace {

// Builds a parametrised serial-scale record on the given port: packets start with character 2 and
// end with 13, and positions count from 1; in "\x02S0013000 kg\r", position 2 is the stability 'S'
// and positions 3 to 9 hold "0013000", which with 3 decimals gives 13.000.
TParametrizacaoPeriferico balancaSerial(const QString& porta)
{
    TParametrizacaoPeriferico r;
    r.Parametrizado = true;
    r.balancaComunicacao = QStringLiteral("S");
    r.PortaComunicacao = porta;
    r.BitsSegundos = 9600;
    r.BitsDados = 8;
    r.BitsParada = 1;
    r.CaracterInicio = 2;
    r.CaracterFim = 13;
    r.PosicoesInicioEstab = 2;
    r.CaracterEstab = QStringLiteral("S");
    r.PosicoesInicioPeso = 3;
    r.TamanhoString = 7;
    r.NumeroDecimais = 3;
    return r;
}

// The simulator's path comes from the build as KORVA_SCALE_SIM.
QString simuladorBalanca() { return QStringLiteral(KORVA_SCALE_SIM); }

// Each test points TMPDIR at its own temporary folder, so PastaTemporaria and PORT.INI land there,
// and restores the earlier value at teardown.
class Portas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT inside SetUp stops the test before TMPDIR is touched if the folder could not be
        // made.
        ASSERT_TRUE(dir.isValid());
        tmpdirAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("TMPDIR", tmpdirAnterior); }

    // The same path PastaTemporaria gives, with PORT.INI inside it.
    QString portIni() const { return dir.path() + QStringLiteral("/CALVETRO/PORT.INI"); }

    QTemporaryDir dir;
    QByteArray tmpdirAnterior;
    // Each test gets an empty warning list and checks what it holds.
    linhas::AvisosRegistrados avisos;
};

} // namespace

// Opens a scale port with every setting changed from its default, cuts packets that span reads,
// parses one, and checks that closing stores the settings for a later station without parameters.
TEST_F(Portas, ScalePortOpensWithTheRecordSettingsAndSplitsPacketsAcrossReads)
{
    linhas::ParSocat par(dir.path(), QStringLiteral("balanca"));
    ASSERT_TRUE(par.pronto());
    TParametrizacaoPeriferico r = balancaSerial(par.a());
    r.BitsSegundos = 1200;
    r.BitsDados = 7;
    r.BitsParada = 0; // a null stop-bits column: two stop bits
    r.Paridade = ppPar;
    r.ControleFluxo = cfSoftware;

    QSerialPort porta;
    // The object name is the PORT.INI section the settings are stored under and read back from.
    porta.setObjectName(QStringLiteral("ComPortBalanca"));
    ComDataPacket splitter;
    // DelimitadorBalanca turns the character codes 2 and 13 into the splitter's start and stop
    // strings.
    splitter.setStartString(DelimitadorBalanca(r.CaracterInicio));
    splitter.setStopString(DelimitadorBalanca(r.CaracterFim));
    splitter.setComPort(&porta);
    QStringList pacotes;
    QObject::connect(&splitter, &ComDataPacket::packet, [&](const QString& p) { pacotes << p; });

    ASSERT_TRUE(AbrePorta(&porta, r));
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(porta.baudRate(), 1200);
    EXPECT_EQ(porta.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(porta.stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(porta.parity(), QSerialPort::EvenParity);
    EXPECT_EQ(porta.flowControl(), QSerialPort::SoftwareControl);
    EXPECT_EQ(NomePorta(&porta), par.a());

    Ponta balanca(par.b());
    ASSERT_TRUE(balanca.aberta());
    // One packet in three reads, the second packet starting in the middle of a read.
    ASSERT_TRUE(balanca.escreve("lixo\x02S00"));
    ASSERT_TRUE(espera([&] { return splitter.cortador().pendente() > 0; }));
    // This write completes the first packet and starts the second in the middle of the same read.
    ASSERT_TRUE(balanca.escreve("12500 kg\r\x02S0013"));
    ASSERT_TRUE(espera([&] { return pacotes.size() == 1; }));
    ASSERT_TRUE(balanca.escreve("000 kg\r"));
    ASSERT_TRUE(espera([&] { return pacotes.size() == 2; }));
    // Packets keep their start and stop characters.
    EXPECT_EQ(pacotes, (QStringList{QStringLiteral("\x02S0012500 kg\r"), QStringLiteral("\x02S0013000 kg\r")}));

    // The parser takes its positions, stability character, length and decimals from the record.
    TBalanca parser;
    parser.PosicaoCaracterEstabilizacao = r.PosicoesInicioEstab;
    parser.CaracterPesoEstavel = r.CaracterEstab;
    parser.PosicaoInicioPeso = r.PosicoesInicioPeso;
    parser.TamanhoPeso = r.TamanhoString;
    parser.CasasDecimaisPeso = r.NumeroDecimais;
    parser.UtilizaEstabilizacaoBalanca = 1;
    // The second packet is "\x02S0013000 kg\r": 'S' at position 2 marks it stable and "0013000"
    // with 3 decimals gives 13.0.
    parser.processarString(pacotes.at(1));
    EXPECT_DOUBLE_EQ(parser.Peso(), 13.0);
    EXPECT_TRUE(parser.PesoEstavel());

    // Closing stores the settings in PORT.INI of the temporary folder.
    FechaPorta(&porta);
    EXPECT_FALSE(porta.isOpen());
    // Stop bits are stored as the text "2" and parity as "Even", not as enum numbers.
    QSettings ini(portIni(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/Port")).toString(), par.a());
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/BaudRate")).toInt(), 1200);
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/StopBits")).toString(), QStringLiteral("2"));
    EXPECT_EQ(ini.value(QStringLiteral("ComPortBalanca/Parity")).toString(), QStringLiteral("Even"));
    EXPECT_TRUE(avisos.lista.empty());

    // A station without a parameter row gets those settings back, and its port stays closed
    // because the record names no port.
    QSerialPort outra;
    outra.setObjectName(QStringLiteral("ComPortBalanca"));
    // A default record (not parametrised) makes AbrePorta return false, but the port still gets
    // the settings saved under its object name.
    EXPECT_FALSE(AbrePorta(&outra, TParametrizacaoPeriferico()));
    EXPECT_FALSE(outra.isOpen());
    EXPECT_EQ(NomePorta(&outra), par.a());
    EXPECT_EQ(outra.baudRate(), 1200);
    EXPECT_EQ(outra.dataBits(), QSerialPort::Data7);
    EXPECT_EQ(outra.parity(), QSerialPort::EvenParity);
    EXPECT_TRUE(avisos.lista.empty());
}

// The given rate is kept only when it is in the list passed in; 1200 is a scale rate but not a
// reader rate, 14400 is a reader rate, and 115200 and 12345 are in neither, so each of those falls
// back to 9600.
TEST_F(Portas, SettingsMappingOfScaleAndReaderPorts)
{
    struct Caso {
        int baud;
        const QList<int>* lista;
        int esperado;
    };
    for (const Caso& c : {Caso{1200, &BaudsBalanca(), 1200}, Caso{1200, &BaudsLeitor(), 9600},
                          Caso{14400, &BaudsLeitor(), 14400}, Caso{115200, &BaudsLeitor(), 9600},
                          Caso{12345, &BaudsBalanca(), 9600}}) {
        // A new port for each case so no earlier setting carries over.
        QSerialPort p;
        AplicaConfiguracaoSerial(&p, c.baud, 8, 1, ppNenhum, cfNenhum, *c.lista);
        EXPECT_EQ(p.baudRate(), c.esperado) << c.baud;
    }
    QSerialPort p;
    // These calls check only data bits, stop bits, parity and flow control; the rate of 0 is not
    // checked.
    AplicaConfiguracaoSerial(&p, 0, 9, 1.5, ppMarca, cfHardware, BaudsBalanca());
    EXPECT_EQ(p.dataBits(), QSerialPort::Data8) << "9 data bits leave the current setting";
    // 1.5 stop bits map to OneAndHalfStop and ppMarca to MarkParity.
    EXPECT_EQ(p.stopBits(), QSerialPort::OneAndHalfStop);
    EXPECT_EQ(p.parity(), QSerialPort::MarkParity);
    EXPECT_EQ(p.flowControl(), QSerialPort::HardwareControl);
    // 5 data bits are accepted, 2 maps to TwoStop, and ppEspaco to SpaceParity.
    AplicaConfiguracaoSerial(&p, 0, 5, 2, ppEspaco, cfNenhum, BaudsBalanca());
    EXPECT_EQ(p.dataBits(), QSerialPort::Data5);
    EXPECT_EQ(p.stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(p.parity(), QSerialPort::SpaceParity);
    // 1 stop bit maps to OneStop and ppImpar to OddParity.
    AplicaConfiguracaoSerial(&p, 0, 8, 1, ppImpar, cfNenhum, BaudsBalanca());
    EXPECT_EQ(p.stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(p.parity(), QSerialPort::OddParity);
}

// A port that is missing, or already open in this program, gives one warning per failed open; a
// record with no port name gives none, and an object of the wrong kind gives the unknown-device
// text.
TEST_F(Portas, MissingOrBusyPortsWarnAndStayClosed)
{
    linhas::ParSocat par(dir.path(), QStringLiteral("ocupada"));
    ASSERT_TRUE(par.pronto());
    // Only COM4 is mapped, to one end of the pair.
    linhas::MapaDeTeste mapa(dir.path(), {{QStringLiteral("COM4"), par.a()}});

    EXPECT_TRUE(PortaExiste(QStringLiteral("COM4")));
    EXPECT_FALSE(PortaExiste(QStringLiteral("COM9")));
    EXPECT_FALSE(PortaExiste(QString()));

    // Held open by this program: it counts as not existing.
    QSerialPort dona;
    // DefineNomePorta resolves COM4 through the map, and opening it here makes it busy for the
    // checks that follow.
    DefineNomePorta(&dona, QStringLiteral("COM4"));
    ASSERT_TRUE(dona.open(QIODevice::ReadWrite));
    EXPECT_FALSE(PortaExiste(QStringLiteral("COM4")));

    QSerialPort porta;
    EXPECT_FALSE(AbrePorta(&porta, balancaSerial(QStringLiteral("COM4"))));
    EXPECT_FALSE(AbrePorta(&porta, balancaSerial(QStringLiteral("COM9"))));
    EXPECT_FALSE(porta.isOpen());
    // Exactly one warning per failed open, the busy COM4 and the missing COM9 alike.
    ASSERT_EQ(avisos.lista.size(), 2u);
    EXPECT_EQ(avisos.lista[0].titulo, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(avisos.lista[0].icone, IconeAviso::Advertencia);
    EXPECT_EQ(avisos.lista[0].texto,
              QStringLiteral("Porta de Comunicação parametrizada \"COM4\" não existe ou está indisponível."));
    EXPECT_EQ(avisos.lista[1].texto,
              QStringLiteral("Porta de Comunicação parametrizada \"COM9\" não existe ou está indisponível."));

    // A parametrised record without a port name opens nothing and says nothing.
    avisos.lista.clear();
    // With no port name the open simply fails, with no warning.
    EXPECT_FALSE(AbrePorta(&porta, balancaSerial(QString())));
    EXPECT_TRUE(avisos.lista.empty());

    // Neither a serial port nor a socket.
    QObject outro;
    // A plain QObject is neither a serial port nor a socket, so it raises the unknown-device
    // warning.
    EXPECT_FALSE(AbrePorta(&outro, balancaSerial(QStringLiteral("COM4"))));
    QTcpSocket socket;
    // AbrePortaLeitor rejects a socket with the same warning.
    EXPECT_FALSE(AbrePortaLeitor(&socket, nullptr, balancaSerial(QStringLiteral("COM4"))));
    // Two identical texts, one from each call.
    EXPECT_EQ(avisos.textos(),
              QStringList(2, QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!")));
}

// Opens a serial reader port that delivers codes through the splitter, shows that bytes arriving
// while suspended are lost, and reopens from the stored settings when the record has no
// parameters.
TEST_F(Portas, ReaderPortDeliversCodesAndDropsWhatArrivesWhileSuspended)
{
    linhas::ParSocat par(dir.path(), QStringLiteral("leitor"));
    ASSERT_TRUE(par.pronto());
    TParametrizacaoPeriferico r;
    r.Parametrizado = true;
    r.TipoLeitor = QStringLiteral("S");
    r.PortaComunicacaoLeitor = par.a();
    r.BitsSegundosLeitor = 1200; // not a reader rate: the port keeps its own
    r.BitsDadosLeitor = 8;
    r.BitsParadaLeitor = 1;
    // The reader's packets are framed by "*" and "\r\n".
    r.StringInicioLeitor = QStringLiteral("*");
    r.StringFimLeitor = QStringLiteral("\r\n");

    QSerialPort porta;
    porta.setObjectName(QStringLiteral("ComPortLeitor"));
    ComDataPacket splitter;
    QStringList codigos;
    int leituras = 0;
    QObject::connect(&splitter, &ComDataPacket::packet, [&](const QString& c) { codigos << c; });
    // readyRead is counted so the test can tell that bytes reached the port even when no code is
    // delivered.
    QObject::connect(&porta, &QSerialPort::readyRead, [&] { ++leituras; });
    // AbrePortaLeitor also attaches the splitter to the port.
    ASSERT_TRUE(AbrePortaLeitor(&porta, &splitter, r));
    // 1200 is not a reader rate, so the port keeps 9600.
    EXPECT_EQ(porta.baudRate(), 9600);
    EXPECT_EQ(porta.stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(splitter.comPort(), &porta);

    Ponta leitor(par.b());
    // The end string is split over two writes, so the code comes only after "\n"; the code is
    // delivered without its "*" and "\r\n", unlike scale packets, which keep their delimiters.
    ASSERT_TRUE(leitor.escreve("*R0000000000123A1\r"));
    ASSERT_TRUE(leitor.escreve("\n"));
    ASSERT_TRUE(espera([&] { return codigos.size() == 1; }));
    EXPECT_EQ(codigos.first(), QStringLiteral("R0000000000123A1"));

    // While a code is processed the reader is suspended: what arrives meanwhile is lost.
    SuspendeLeituraPorta(&splitter);
    // The readyRead count before the write; waiting for it to grow proves the bytes arrived while
    // suspended.
    const int antes = leituras;
    ASSERT_TRUE(leitor.escreve("*P000045\r\n"));
    ASSERT_TRUE(espera([&] { return leituras > antes; }));
    // After release, the code written while suspended never appears: the second code is the one
    // sent afterwards.
    LiberaLeituraPorta(&porta, &splitter);
    ASSERT_TRUE(leitor.escreve("*G000000000000777\r\n"));
    ASSERT_TRUE(espera([&] { return codigos.size() == 2; }));
    EXPECT_EQ(codigos.last(), QStringLiteral("G000000000000777"));

    // Without parameters the reader takes the port stored at the last close, and opens it.
    FechaPorta(&porta);
    QSerialPort outra;
    outra.setObjectName(QStringLiteral("ComPortLeitor"));
    ComDataPacket outroSplitter;
    // Unlike the scale port, a reader with a default record opens the port stored in PORT.INI and
    // returns true.
    EXPECT_TRUE(AbrePortaLeitor(&outra, &outroSplitter, TParametrizacaoPeriferico()));
    EXPECT_EQ(NomePorta(&outra), par.a());
    EXPECT_TRUE(avisos.lista.empty());

    // A reader port that is not there.
    TParametrizacaoPeriferico semPorta = r;
    // A path inside the temporary folder that does not exist; the warning quotes it as given.
    semPorta.PortaComunicacaoLeitor = dir.path() + QStringLiteral("/nenhuma");
    QSerialPort terceira;
    EXPECT_FALSE(AbrePortaLeitor(&terceira, &outroSplitter, semPorta));
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Porta de Comunicação parametrizada \"")
                                           + semPorta.PortaComunicacaoLeitor
                                           + QStringLiteral("\" não existe ou está indisponível.")});
}

// A network scale connects over loopback TCP, the connection wait is recorded, and the warnings
// are checked when nobody listens and when there is no address.
TEST_F(Portas, NetworkScaleConnectsAndAClosedPortNamesHostAndPort)
{
    QTcpServer servidor;
    // Port 0 lets the system choose a free port, which is read back into the record.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    TParametrizacaoPeriferico r;
    r.Parametrizado = true;
    r.balancaComunicacao = QStringLiteral("I");
    r.balancaIP = QStringLiteral("127.0.0.1");
    r.balancaIpPorta = servidor.serverPort();

    QTcpSocket socket;
    // Records each wait the code under test asks for, and ends a wait once condicao holds.
    linhas::EsperaRegistrada esperaDeTeste;
    EXPECT_FALSE(AbrePorta(&socket, r)) << "the socket connects later";
    esperaDeTeste.condicao = [&] { return socket.state() == QAbstractSocket::ConnectedState; };
    EXPECT_TRUE(AguardaConexao(&socket));
    // The wait sequence is pinned, 250 ms and then two of 300 ms, so any change to
    // AguardaConexao's timing shows up here.
    EXPECT_EQ(esperaDeTeste.pedidas, (std::vector<int>{250, 300, 300}));
    EXPECT_EQ(esperaDeTeste.eventos, 2);
    ASSERT_TRUE(espera([&] { return servidor.hasPendingConnections(); }));
    // The server's side of the connection, used to send a scale packet to the socket.
    QTcpSocket* lado = servidor.nextPendingConnection();
    lado->write("\x02S0012500 kg\r");
    ASSERT_TRUE(espera([&] { return socket.bytesAvailable() > 0; }));
    // The socket gets the raw bytes; no splitter is attached here.
    EXPECT_EQ(socket.readAll(), QByteArray("\x02S0012500 kg\r"));
    FechaPorta(&socket);
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(avisos.lista.empty());

    // Nobody listens on the port.
    const quint16 fechada = servidor.serverPort();
    servidor.close();
    // The condition is cleared before AbrePorta, so it does not satisfy any wait with the old
    // socket's state.
    esperaDeTeste.condicao = nullptr;
    EXPECT_FALSE(AbrePorta(&socket, r));
    esperaDeTeste.condicao = [&] { return socket.error() != QAbstractSocket::UnknownSocketError; };
    EXPECT_FALSE(AguardaConexao(&socket));
    ASSERT_EQ(avisos.lista.size(), 1u);
    EXPECT_EQ(avisos.lista[0].texto, QStringLiteral("Porta de Comunicação parametrizada \"127.0.0.1:%1\" não existe ou "
                                                     "está indisponível.")
                                         .arg(fechada));

    // No address: the connection cannot even start.
    avisos.lista.clear();
    // With no address the attempt fails at once and warns with a different text, beginning with
    // ":port" followed by a carriage return and more text.
    r.balancaIP.clear();
    EXPECT_FALSE(AbrePorta(&socket, r));
    ASSERT_EQ(avisos.lista.size(), 1u);
    EXPECT_TRUE(avisos.lista[0].texto.startsWith(
        QStringLiteral("Não foi possível abrir a porta de comunicação \":%1\r").arg(fechada)));
}

// When the current port answers, detection keeps it; TestaPortaBalanca switches the port object to
// the port named and returns what it read there.
TEST_F(Portas, DetectionKeepsTheCurrentPortWhenItAnswers)
{
    linhas::ParSocat com3(dir.path(), QStringLiteral("com3"));
    linhas::ParSocat com7(dir.path(), QStringLiteral("com7"));
    linhas::ParSocat com12(dir.path(), QStringLiteral("com12"));
    ASSERT_TRUE(com3.pronto() && com7.pronto() && com12.pronto());
    linhas::MapaDeTeste mapa(dir.path(), {{QStringLiteral("COM3"), com3.a()},
                                          {QStringLiteral("COM7"), com7.a()},
                                          {QStringLiteral("COM12"), com12.a()}});
    linhas::Simulador balanca(simuladorBalanca(), {QStringLiteral("--dispositivo"), com7.b(),
                                                   QStringLiteral("--taxa"), QStringLiteral("50")});
    ASSERT_TRUE(balanca.pronto());

    QSerialPort porta;
    TParametrizacaoPeriferico r = balancaSerial(QStringLiteral("COM7"));
    // The item id is set, but no database is registered in this test, so detection must not need
    // to store anything.
    r.detectar_porta_serial = 1;
    r.id_parametro_balanca_item = 31;
    ASSERT_TRUE(AbrePorta(&porta, r));
    // The current port answers: nothing is stored (no database is even registered here).
    DetectaPortaBalanca(r, &porta);
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(NomePorta(&porta), QStringLiteral("COM7"));
    EXPECT_TRUE(avisos.lista.empty());

    // Testing COM7 returns the simulator's text, which ends each packet with "kg\r".
    EXPECT_TRUE(TestaPortaBalanca(&porta, QStringLiteral("COM7")).contains(QStringLiteral("kg\r")));
    // COM3 exists but is silent, so the result is empty.
    EXPECT_EQ(TestaPortaBalanca(&porta, QStringLiteral("COM3")), QString());
    EXPECT_EQ(TestaPortaBalanca(&porta, QStringLiteral("COM5")), QString()) << "COM5 does not exist";
    // After testing a port that does not exist, the port object is left closed.
    EXPECT_FALSE(porta.isOpen());

    // Without detection nothing is tried.
    r.detectar_porta_serial = 0;
    DetectaPortaBalanca(r, &porta);
    // With detection off the port object stays on COM5, the last name tested.
    EXPECT_EQ(NomePorta(&porta), QStringLiteral("COM5"));
}

// No port answers: detection warns once, ends on the last port tried, and leaves it closed and
// free.
TEST_F(Portas, DetectionWithoutAnswerWarnsAndStaysOnTheLastName)
{
    linhas::ParSocat com3(dir.path(), QStringLiteral("com3"));
    linhas::ParSocat com20(dir.path(), QStringLiteral("com20"));
    ASSERT_TRUE(com3.pronto() && com20.pronto());
    linhas::MapaDeTeste mapa(dir.path(), {{QStringLiteral("COM3"), com3.a()}, {QStringLiteral("COM20"), com20.a()}});
    // With no condition set, every wait is recorded and runs to its end, which lets the test count
    // the polls.
    linhas::EsperaRegistrada esperaDeTeste;
    QSerialPort porta;
    TParametrizacaoPeriferico r = balancaSerial(QStringLiteral("COM3"));
    r.detectar_porta_serial = 1;
    ASSERT_TRUE(AbrePorta(&porta, r));
    // Three ports exist (COM3 as the current port, COM3 again and COM20), and 31 polls of 4 ms
    // each give the 93 recorded waits.
    DetectaPortaBalanca(r, &porta);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança "
                                                          "está ligada e conectada na Estação de Trabalho!!")});
    // The port object ends on COM20, the last numbered port that exists, and is not held open.
    EXPECT_EQ(NomePorta(&porta), QStringLiteral("COM20"));
    EXPECT_FALSE(porta.isOpen()) << "the silent COM20 is not held";
    EXPECT_TRUE(PortaExiste(QStringLiteral("COM20")));
    // The current port, COM3 again and COM20 were polled 31 times each; the others do not exist.
    EXPECT_EQ(esperaDeTeste.pedidas, std::vector<int>(93, 4));
    // Only the port that was closed for good is in PORT.INI, not the ones tried.
    EXPECT_FALSE(QFile::exists(portIni()));
}

// This scale answers only when asked: each EnviaComandoPrix on an open port brings one packet.
TEST_F(Portas, OnePacketScaleAnswersTheWeightRequest)
{
    linhas::ParSocat par(dir.path(), QStringLiteral("prix"));
    ASSERT_TRUE(par.pronto());
    linhas::Simulador balanca(simuladorBalanca(),
                              {QStringLiteral("--dispositivo"), par.b(), QStringLiteral("--peso"), QStringLiteral("8.75"),
                               QStringLiteral("--protocoloBalancaPrix=1"), QStringLiteral("--ComandoLeituraPrix=5"),
                               QStringLiteral("--CaracterInicio=2"), QStringLiteral("--PosicoesInicioEstab=2"),
                               QStringLiteral("--ponto=0")});
    ASSERT_TRUE(balanca.pronto());
    TParametrizacaoPeriferico r = balancaSerial(par.a());
    // The record's protocol and read command match what the simulator expects.
    r.protocoloBalancaPrix = 1;
    r.ComandoLeituraPrix = 5;

    QSerialPort porta;
    ComDataPacket splitter;
    splitter.setStartString(DelimitadorBalanca(r.CaracterInicio));
    splitter.setStopString(DelimitadorBalanca(r.CaracterFim));
    splitter.setComPort(&porta);
    QStringList pacotes;
    QObject::connect(&splitter, &ComDataPacket::packet, [&](const QString& p) { pacotes << p; });
    // Sending fails while the port is still closed.
    EXPECT_FALSE(EnviaComandoPrix(&porta, r)) << "the port is not open yet";
    ASSERT_TRUE(AbrePorta(&porta, r));
    // A 300 ms wait with no packet shows the scale sends nothing on its own.
    EXPECT_FALSE(espera([&] { return !pacotes.isEmpty(); }, 300)) << "nothing comes unasked";
    ASSERT_TRUE(EnviaComandoPrix(&porta, r));
    ASSERT_TRUE(espera([&] { return pacotes.size() == 1; }));
    EXPECT_EQ(pacotes.first(), QStringLiteral("\x02S0008750kg\r"));
    // A second request gives a second packet, so requests can be repeated.
    ASSERT_TRUE(EnviaComandoPrix(&porta, r));
    ASSERT_TRUE(espera([&] { return pacotes.size() == 2; }));
}

// The splitter is fed directly with alimenta, without a port, to cover start-only framing and
// slots that suspend, delete or feed it again.
TEST_F(Portas, SplitterHandsOverStartOnlyPacketsAndSurvivesItsSlots)
{
    // Start only: the last packet comes when the line goes quiet.
    ComDataPacket inicio;
    inicio.setStartString(DelimitadorBalanca(2));
    // With no stop string, the last packet is handed over after 20 ms without data.
    inicio.setIntervaloSilencio(20);
    QStringList pacotes;
    QObject::connect(&inicio, &ComDataPacket::packet, [&](const QString& p) { pacotes << p; });
    // The second start character cuts "\x02A" at once, and "\x02B" waits for the silence.
    inicio.alimenta("\x02" "A\x02" "B");
    EXPECT_EQ(pacotes, QStringList{QStringLiteral("\x02" "A")});
    ASSERT_TRUE(espera([&] { return pacotes.size() == 2; }));
    EXPECT_EQ(pacotes.last(), QStringLiteral("\x02" "B"));

    // A slot that suspends the splitter: the packets already cut in the same read are dropped.
    ComDataPacket leitor;
    // Only a stop string, so each packet ends at "\r" and keeps it.
    leitor.setStopString(QStringLiteral("\r"));
    QStringList codigos;
    QObject::connect(&leitor, &ComDataPacket::packet, [&](const QString& c) {
        codigos << c;
        SuspendeLeituraPorta(&leitor);
    });
    // "A\r" and "B\r" are cut in the same read; the slot suspends after A, so B is dropped, and
    // the "C" completed by the next feed is dropped as well.
    leitor.alimenta("A\rB\rC");
    leitor.alimenta("\r");
    EXPECT_EQ(codigos, QStringList{QStringLiteral("A\r")});
    // Releasing works with no port, only the splitter.
    LiberaLeituraPorta(nullptr, &leitor);
    leitor.alimenta("D\r");
    EXPECT_EQ(codigos.last(), QStringLiteral("D\r"));

    // A slot that deletes the splitter in the middle of a read.
    auto* efemero = new ComDataPacket;
    efemero->setStopString(QStringLiteral("\r"));
    int vistos = 0;
    QObject::connect(efemero, &ComDataPacket::packet, [&](const QString&) {
        ++vistos;
        delete efemero;
    });
    // After the slot deletes the splitter, the remaining "2\r" and "3\r" are not delivered and the
    // splitter is not touched again.
    efemero->alimenta("1\r2\r3\r");
    EXPECT_EQ(vistos, 1);

    // A slot that feeds it again (events let run inside a handler): order is kept.
    ComDataPacket reentrante;
    reentrante.setStopString(QStringLiteral("\r"));
    QStringList ordem;
    QObject::connect(&reentrante, &ComDataPacket::packet, [&](const QString& p) {
        ordem << p;
        if (p == QStringLiteral("1\r"))
            reentrante.alimenta("3\r");
    });
    // "3\r" is fed inside the slot that handles "1\r", yet "2\r", already cut, is delivered first.
    reentrante.alimenta("1\r2\r");
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("1\r"), QStringLiteral("2\r"), QStringLiteral("3\r")}));
}

// Port names resolve through a port map file when there is one, and otherwise by fixed rules;
// names that are already paths pass through.
TEST_F(Portas, PortNamesMapToDevices)
{
    // KORVA_PORTAS is removed so only the default map lookup applies.
    qunsetenv("KORVA_PORTAS");
    const QString semMapa = ArquivoMapaPortas();
    // Only without a map file: COMn maps to /dev/ttyS(n-1) and LPTn to /dev/lp(n-1), so com12
    // gives /dev/ttyS11, and PRN is /dev/lp0.
    if (semMapa.isEmpty()) {
        EXPECT_EQ(CaminhoPorta(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
        EXPECT_EQ(CaminhoPorta(QStringLiteral("com12")), QStringLiteral("/dev/ttyS11"));
        EXPECT_EQ(CaminhoPorta(QStringLiteral("LPT2")), QStringLiteral("/dev/lp1"));
        EXPECT_EQ(CaminhoPorta(QStringLiteral("PRN")), QStringLiteral("/dev/lp0"));
    }
    // Names not of the COM or LPT form, paths or not, come back unchanged.
    EXPECT_EQ(CaminhoPorta(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(CaminhoPorta(QStringLiteral("ttyACM0")), QStringLiteral("ttyACM0"));
    {
        // Within this block the map file dir/portas.ini sends COM12 to /dev/ttyUSB3.
        linhas::MapaDeTeste mapa(dir.path(), {{QStringLiteral("COM12"), QStringLiteral("/dev/ttyUSB3")}});
        QFile f(dir.path() + QStringLiteral("/portas.ini"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // These lines are appended after the map's own entries: a lower-case key with spaces
        // around "=", then a line in another section.
        f.write("lpt1 = /dev/usb/lp0\n[Outra]\nCOM13=/dev/nada\n");
        f.close();
        EXPECT_EQ(ArquivoMapaPortas(), dir.path() + QStringLiteral("/portas.ini"));
        EXPECT_EQ(CaminhoPorta(QStringLiteral("COM12")), QStringLiteral("/dev/ttyUSB3"));
        // The "\\.\" device prefix is stripped before the lookup.
        EXPECT_EQ(CaminhoPorta(QStringLiteral("\\\\.\\COM12")), QStringLiteral("/dev/ttyUSB3"));
        // PRN resolves through the lpt1 entry, so PRN stands for LPT1 and keys match regardless of
        // case.
        EXPECT_EQ(CaminhoPorta(QStringLiteral("PRN")), QStringLiteral("/dev/usb/lp0"));
        // An unmapped COM21 still follows the rule, giving /dev/ttyS20.
        EXPECT_EQ(CaminhoPorta(QStringLiteral("COM21")), QStringLiteral("/dev/ttyS20"));
    }
    // The numbered names run from COM1 to COM20, after the map has gone out of scope.
    EXPECT_EQ(NomesPortasNumeradas().size(), 20);
    EXPECT_EQ(NomesPortasNumeradas().last(), QStringLiteral("COM20"));
}

TEST_F(Portas, TemporaryFolderAndSmallRoutines)
{
    // The folder is CALVETRO under TMPDIR, with a trailing slash, and it exists once asked for.
    const QString pasta = PastaTemporaria();
    EXPECT_EQ(pasta, dir.path() + QStringLiteral("/CALVETRO/"));
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    // Every comma is replaced, not only the first.
    EXPECT_EQ(TrocaCaractere(QStringLiteral("1,250,5"), u',', u'.'), QStringLiteral("1.250.5"));
    EXPECT_EQ(ValorOuPadrao(QVariant(), 7).toInt(), 7);
    // A null variant gives the default, but an empty string is a value and is kept.
    EXPECT_EQ(ValorOuPadrao(QVariant(QString()), 7).toString(), QString());
    EXPECT_EQ(ValorOuPadrao(3.5, 7).toDouble(), 3.5);
}
