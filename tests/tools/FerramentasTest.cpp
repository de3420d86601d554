// The device simulators and the station tool: the strings the simulated scales send are read
// back by the parser and the fixed-model framing; the programs run against each other on
// pseudo-terminals and loopback TCP.
#include "support/LinhasDeTeste.h"
#include "QuadrosBalanca.h"
#include "SimuladorBalanca.h"

#include "devices/LeituraFixa.h"
#include "devices/RotinaBalanca.h"
#include "devices/TextoVisivel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>

using namespace devsim;
using devices::TParametrizacaoPeriferico;

namespace {

using linhas::espera;

// Builds a production parser with the same field layout the simulator was told to send, so a frame
// built from a setup is read back through that parser. UtilizaEstabilizacaoBalanca is set to 1, so
// stability comes from the mark character at PosicoesInicioEstab rather than from repeated equal
// weights (the capture test shows the other mode).
devices::TBalanca parserDe(const TParametrizacaoPeriferico& r)
{
    devices::TBalanca b;
    b.PosicaoCaracterEstabilizacao = r.PosicoesInicioEstab;
    b.CaracterPesoEstavel = r.CaracterEstab;
    b.PosicaoInicioPeso = r.PosicoesInicioPeso;
    b.TamanhoPeso = r.TamanhoString;
    b.CasasDecimaisPeso = r.NumeroDecimais;
    b.UtilizaEstabilizacaoBalanca = 1;
    return b;
}

// A program of the build, run to its end; standard output as text.
struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

// Starts the program and waits up to ms for it to end, killing it if it is still running. codigo
// stays -1 when the program does not start within 5 s, and becomes -1 when it ends by a crash or
// by the kill, so a hang never passes as exit 0.
Execucao executa(const QString& programa, const QStringList& args, int ms = 15000)
{
    QProcess p;
    p.start(programa, args);
    Execucao e;
    if (!p.waitForStarted(5000))
        return e;
    espera([&] { return p.state() == QProcess::NotRunning; }, ms);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(2000);
    }
    // exitCode only means something after a normal exit, hence the check of exitStatus first.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Output is read only after the process has stopped, so the comparisons see all of it.
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    e.erros = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// A simulator program running in the background until the object goes.
class Programa {
public:
    // Ready means the program started within 5 s and printed "pronto " on standard output before
    // the wait ran out. What was read while waiting is kept in saida_, so saida() still holds the
    // ready line; the TCP test takes its port from it.
    Programa(const QString& programa, const QStringList& args)
    {
        p_.setProgram(programa);
        p_.setArguments(args);
        p_.start();
        pronto_ = p_.waitForStarted(5000) && espera([this] {
                      saida_ += p_.readAllStandardOutput();
                      return saida_.contains("pronto ");
                  });
    }
    // Asks the simulator to end, kills it after 3 s, then waits once more, so the process does not
    // outlive the object that owns it.
    ~Programa()
    {
        p_.terminate();
        if (!p_.waitForFinished(3000))
            p_.kill();
        p_.waitForFinished(1000);
    }
    bool pronto() const { return pronto_; }
    QString saida() const { return QString::fromUtf8(saida_); }
    // Each call writes one line to the simulator's standard input; the reader test shows each such
    // line leaving the simulator as one code.
    void escreve(const QByteArray& linha) { p_.write(linha + "\n"); }

private:
    QProcess p_;
    QByteArray saida_;
    bool pronto_ = false;
};

// The three programs under test, by the paths the macros give.
const QString kBalanca = QStringLiteral(KORVA_SCALE_SIM);
const QString kLeitor = QStringLiteral(KORVA_READER_SIM);
const QString kEstacao = QStringLiteral(KORVA_STATION);

// The demo station's generic scale, as the station tool takes it on the command line.
const QStringList kAjustesDemo = {QStringLiteral("--CaracterFim=13"), QStringLiteral("--PosicoesInicioEstab=1"),
                                  QStringLiteral("--CaracterEstab=S"), QStringLiteral("--PosicoesInicioPeso=3"),
                                  QStringLiteral("--TamanhoString=7"), QStringLiteral("--NumeroDecimais=3"),
                                  QStringLiteral("--UtilizaEstabilizacaoBalanca=1")};

} // namespace

// Each case builds a frame from a format's defaults plus one adjustment, checks the exact bytes,
// then reads the frame through the parser for its weight and its stability. A frame built as not
// stable must then clear the stability again.
TEST(QuadrosBalanca, GenericStringsReadBackThroughTheParser)
{
    struct Caso {
        const char* nome;
        FormatoBalanca formato;
        std::function<void(TParametrizacaoPeriferico&)> ajuste;
        bool ponto;
        const char* esperado; // at 12.345 kg, stable
    };
    const Caso casos[] = {
        {"demo", FormatoBalanca::Generico, [](TParametrizacaoPeriferico&) {}, true, "S 012.345kg\r"},
        {"implied decimals", FormatoBalanca::Generico, [](TParametrizacaoPeriferico&) {}, false, "S 0012345kg\r"},
        {"start and mark after it", FormatoBalanca::Generico,
         [](TParametrizacaoPeriferico& r) {
             // A start character 2 puts a leading byte in front, so the mark moves to position 2
             // and the weight to 4. Six characters at 2 decimals carry 12.345 as "001235", which
             // the parser reads back as 12.35, the value the check below expects for 2 decimals.
             r.CaracterInicio = 2;
             r.PosicoesInicioEstab = 2;
             r.PosicoesInicioPeso = 4;
             r.TamanhoString = 6;
             r.NumeroDecimais = 2;
             r.CaracterEstab = QStringLiteral("E");
         },
         false, "\x02" "E 001235kg\r"},
        {"no end character", FormatoBalanca::Generico, [](TParametrizacaoPeriferico& r) { r.CaracterFim = 0; }, true,
         "S 012.345kg\r\n"},
    };
    for (const Caso& c : casos) {
        TParametrizacaoPeriferico r = PadraoFormato(c.formato);
        c.ajuste(r);
        // The last two arguments are stability and whether the field carries a decimal point.
        // Without a point ("0012345") NumeroDecimais places it, so both generic forms read back as
        // 12.345.
        const QByteArray q = MontaQuadro(c.formato, r, 12.345, true, c.ponto);
        EXPECT_EQ(q, QByteArray(c.esperado)) << c.nome;
        devices::TBalanca b = parserDe(r);
        b.processarString(QString::fromLatin1(q));
        // 12.35 is expected only for the case with 2 decimals, whose frame carries "001235".
        EXPECT_NEAR(b.Peso(), r.NumeroDecimais == 2 ? 12.35 : 12.345, 1e-9) << c.nome;
        EXPECT_TRUE(b.PesoEstavel()) << c.nome;
        // The same weight, sent without the stable mark, must turn the flag off, so a stable
        // reading does not stick once such a frame arrives.
        b.processarString(QString::fromLatin1(MontaQuadro(c.formato, r, 12.345, false, c.ponto)));
        EXPECT_FALSE(b.PesoEstavel()) << c.nome;
    }
    // An overload (or a negative weight) is a field the parser does not read.
    EXPECT_EQ(CampoPeso(123456.0, 7, 3, true), QStringLiteral("-------"));
    // A field that cannot hold the weight is all dashes; 123456 at 3 decimals needs ten characters
    // where seven are given. A negative weight also gives dashes, and 0.5 at 2 decimals without a
    // point is 50, padded with zeros to six characters.
    EXPECT_EQ(CampoPeso(-1.0, 6, 2, false), QStringLiteral("------"));
    EXPECT_EQ(CampoPeso(0.5, 6, 2, false), QStringLiteral("000050"));
}

// Toledo, Lider and Digitron frames are built without a decimal point. The weight field reads as a
// whole number and is divided by ten to the format's NumeroDecimais before it is compared with
// 31.5.
TEST(QuadrosBalanca, FixedModelStringsReadBackThroughTheirFraming)
{
    for (FormatoBalanca f : {FormatoBalanca::Toledo, FormatoBalanca::Lider, FormatoBalanca::Digitron}) {
        const TParametrizacaoPeriferico r = PadraoFormato(f);
        for (const bool estavel : {true, false}) {
            const QByteArray q = MontaQuadro(f, r, 31.5, estavel, false);
            // two packets in one read, as a scale's stream delivers them
            const QString texto = QString::fromLatin1(q + q);
            // ExtraiLeituraFixa gets the doubled packet and must still find a frame (quadro),
            // framed by the start and end characters, with its mark and weight field at the
            // format's positions.
            const devices::LeituraModelo l = devices::ExtraiLeituraFixa(
                texto, NomeFormato(f), r.CaracterInicio, r.CaracterFim, r.PosicoesInicioEstab,
                r.PosicoesInicioPeso, r.TamanhoString);
            EXPECT_TRUE(l.quadro) << qPrintable(NomeFormato(f));
            // The mark equals the format's stability character exactly when the frame was built
            // stable.
            EXPECT_EQ(l.marca == r.CaracterEstab, estavel) << qPrintable(NomeFormato(f));
            bool ok = false;
            const double x = l.peso.toDouble(&ok);
            ASSERT_TRUE(ok) << qPrintable(NomeFormato(f)) << " " << qPrintable(devices::EscapaTexto(texto));
            // Only the stable weight is compared; an unstable frame only has to carry a field that
            // parses as a number.
            if (estavel) {
                EXPECT_DOUBLE_EQ(x / std::pow(10.0, r.NumeroDecimais), 31.5) << qPrintable(NomeFormato(f));
            }
        }
    }
}

// With acomodacao 2, a weight change gives two unstable frames near the new value (within 0.06)
// before the simulator sends it stable. "move" and "estavel" switch the stability without changing
// the weight.
TEST(SimuladorBalanca, HoldsMovesAndSettlesAWeight)
{
    LinhaSimulada linha;
    SimuladorBalanca::Config config;
    config.peso = 5;
    config.acomodacao = 2;
    SimuladorBalanca s(&linha, config);
    devices::TBalanca b = parserDe(config.registro);
    auto le = [&] {
        b.processarString(QString::fromLatin1(s.proximoQuadro()));
        return std::make_pair(b.Peso(), b.PesoEstavel());
    };
    EXPECT_EQ(le(), std::make_pair(5.0, true));
    // The command takes a comma as the decimal separator and answers with the value it took,
    // written with a point.
    EXPECT_EQ(s.comando(QStringLiteral("peso 7,25")), QStringLiteral("peso 7.25"));
    for (int i = 0; i < 2; ++i) {
        const auto [p, estavel] = le();
        EXPECT_FALSE(estavel);
        EXPECT_NEAR(p, 7.25, 0.06);
    }
    EXPECT_EQ(le(), std::make_pair(7.25, true));
    s.comando(QStringLiteral("move"));
    EXPECT_FALSE(le().second);
    EXPECT_FALSE(le().second);
    s.comando(QStringLiteral("estavel"));
    EXPECT_EQ(le(), std::make_pair(7.25, true));
    // After "zero" and "estavel", two frames are read and dropped (the same count as the settling
    // after 7.25) before the weight is checked as 0 and stable.
    s.comando(QStringLiteral("zero"));
    s.comando(QStringLiteral("estavel"));
    le();
    le();
    EXPECT_EQ(le(), std::make_pair(0.0, true));
    // An unknown command and a weight that is not a number are both refused with an answer that
    // starts with '?'.
    EXPECT_TRUE(s.comando(QStringLiteral("voa")).startsWith(u'?'));
    EXPECT_TRUE(s.comando(QStringLiteral("peso x")).startsWith(u'?'));
}

TEST(Ferramentas, StationToolReadsACaptureFile)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("captura.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // two readings, a garbled one, and one cut short without its end
    f.write("S 012.345kg\rM 012.300kg\r\nS -12.3A5kg\rS 012.3");
    f.close();
    // The tool splits the capture at end character 13, a carriage return. The "\n" left after the
    // second packet's "\r" starts the third text. Its field "-12.3A5" is no weight, so that line
    // repeats the last good weight, 12.300, while its "S" still marks it stable. The trailing "S
    // 012.3" has no end character and prints nothing.
    const Execucao e = executa(kEstacao, QStringList{QStringLiteral("balanca"), QStringLiteral("--arquivo"), f.fileName()}
                                             + kAjustesDemo);
    EXPECT_EQ(e.codigo, 0) << qPrintable(e.erros);
    EXPECT_EQ(e.saida, QStringLiteral("\"S 012.345kg\\r\"\t12.345\testável\n"
                                      "\"M 012.300kg\\r\"\t12.300\tinstável\n"
                                      "\"\\nS -12.3A5kg\\r\"\t12.300\testável\n"));

    // The worked example: no mark, stability by repetition, weight at 2 with 7 characters.
    QFile g(dir.filePath(QStringLiteral("exemplo.txt")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("P0012.500kg\r\nP0012.500kg\r\nP0012.500kg\r\n");
    g.close();
    // The weight starts at position 2 for 7 characters, so the field is "0012.50", and its digits
    // read with 3 decimals give 1.250. With no mark, stability comes from equal repeated weights,
    // and with QuantidadeVerificacaoPeso 2 only the third equal reading is printed stable.
    const Execucao x = executa(kEstacao, {QStringLiteral("balanca"), QStringLiteral("--arquivo"), g.fileName(),
                                          QStringLiteral("--PosicoesInicioPeso=2"), QStringLiteral("--TamanhoString=7"),
                                          QStringLiteral("--NumeroDecimais=3"),
                                          QStringLiteral("--UtilizaEstabilizacaoBalanca=0"),
                                          QStringLiteral("--QuantidadeVerificacaoPeso=2")});
    EXPECT_EQ(x.saida, QStringLiteral("\"P0012.500kg\\r\\n\"\t1.250\tinstável\n"
                                      "\"P0012.500kg\\r\\n\"\t1.250\tinstável\n"
                                      "\"P0012.500kg\\r\\n\"\t1.250\testável\n"));

    // A value that is not a number ends the tool with exit 2 and names the option on standard
    // error.
    const Execucao ruim = executa(kEstacao, {QStringLiteral("balanca"), QStringLiteral("--NumeroDecimais=três")});
    EXPECT_EQ(ruim.codigo, 2);
    EXPECT_TRUE(ruim.erros.contains(QStringLiteral("NumeroDecimais"))) << qPrintable(ruim.erros);
}

TEST(Ferramentas, StationToolReadsTheSimulatedScaleOnAPseudoTerminal)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("COM1"));
    Programa balanca(kBalanca, {QStringLiteral("--pty"), link, QStringLiteral("--peso"), QStringLiteral("4.5"),
                                QStringLiteral("--taxa"), QStringLiteral("50")});
    ASSERT_TRUE(balanca.pronto());
    // The simulator publishes its pseudo-terminal as a symbolic link at the given path, and the
    // tool opens that path as its serial port.
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    const Execucao e = executa(kEstacao, QStringList{QStringLiteral("balanca"), QStringLiteral("--porta"), link,
                                                     QStringLiteral("--pacotes"), QStringLiteral("3")}
                                             + kAjustesDemo);
    EXPECT_EQ(e.codigo, 0) << qPrintable(e.erros);
    // --pacotes 3 stops the tool after three packets, so exactly three identical lines come out
    // for the constant 4.5 kg.
    EXPECT_EQ(e.saida, QStringLiteral("\"S 004.500kg\\r\"\t4.500\testável\n").repeated(3));
}

TEST(Ferramentas, StationToolReadsFixedModelsAndNetworkScales)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("COM3"));
    Programa toledo(kBalanca, {QStringLiteral("--pty"), link, QStringLiteral("--formato"), QStringLiteral("toledo"),
                               QStringLiteral("--peso"), QStringLiteral("21.4"), QStringLiteral("--taxa"),
                               QStringLiteral("50")});
    ASSERT_TRUE(toledo.pronto());
    // Routine type F with model TOLEDO makes the tool frame packets by start character 2 and end
    // character 13 instead of the generic positions. The mark it found is printed as a fourth
    // column, and 2 decimals turn the field into 21.400.
    const Execucao t = executa(kEstacao, {QStringLiteral("balanca"), QStringLiteral("--porta"), link,
                                          QStringLiteral("--pacotes"), QStringLiteral("1"),
                                          QStringLiteral("--TipoRotinaBalanca=F"), QStringLiteral("--Balanca=TOLEDO"),
                                          QStringLiteral("--CaracterInicio=2"), QStringLiteral("--CaracterFim=13"),
                                          QStringLiteral("--NumeroDecimais=2"), QStringLiteral("--CaracterEstab=S")});
    EXPECT_EQ(t.saida, QStringLiteral("\"\\x020S0002140000000\\r\"\t21.400\testável\tmarca \"S\"\n")) << qPrintable(t.erros);

    // Port 0 lets the simulator take a free loopback port, which it reports in its ready line.
    Programa rede(kBalanca, {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--peso"),
                             QStringLiteral("2.5"), QStringLiteral("--taxa"), QStringLiteral("50")});
    ASSERT_TRUE(rede.pronto());
    // "pronto tcp 127.0.0.1:PORT"
    const QString porta = rede.saida().section(u':', -1).trimmed();
    const Execucao r = executa(kEstacao, QStringList{QStringLiteral("balanca"), QStringLiteral("--balancaComunicacao=I"),
                                                     QStringLiteral("--balancaIP=127.0.0.1"),
                                                     QStringLiteral("--balancaIpPorta=") + porta,
                                                     QStringLiteral("--pacotes"), QStringLiteral("2")}
                                             + kAjustesDemo);
    EXPECT_EQ(r.codigo, 0) << qPrintable(r.erros);
    // Each read of the socket is one text, as the weighing screen takes it: while the connection
    // was awaited several packets may have come in one read; the first one is read.
    const QStringList linhas = r.saida.split(u'\n', Qt::SkipEmptyParts);
    // Two lines because --pacotes 2 counts reads of the socket; a line may still hold more than
    // one packet, hence the prefix and suffix checks.
    ASSERT_EQ(linhas.size(), 2) << qPrintable(r.saida);
    for (const QString& l : linhas) {
        EXPECT_TRUE(l.startsWith(QStringLiteral("\"S 002.500kg\\r"))) << qPrintable(l);
        EXPECT_TRUE(l.endsWith(QStringLiteral("\t2.500\testável"))) << qPrintable(l);
    }
}

TEST(Ferramentas, StationToolAsksAOnePacketScaleAndReadsABarcodeReader)
{
    QTemporaryDir dir;
    const QString com1 = dir.filePath(QStringLiteral("COM1"));
    // With the one-packet protocol the simulator sends a weight only when asked with command 80,
    // so the tool is given the same two options in order to ask.
    Programa prix(kBalanca, {QStringLiteral("--pty"), com1, QStringLiteral("--peso"), QStringLiteral("9.75"),
                             QStringLiteral("--protocoloBalancaPrix=1"), QStringLiteral("--ComandoLeituraPrix=80")});
    ASSERT_TRUE(prix.pronto());
    const Execucao p = executa(kEstacao, QStringList{QStringLiteral("balanca"), QStringLiteral("--porta"), com1,
                                                     QStringLiteral("--pacotes"), QStringLiteral("2"),
                                                     QStringLiteral("--intervalo"), QStringLiteral("10"),
                                                     QStringLiteral("--protocoloBalancaPrix=1"),
                                                     QStringLiteral("--ComandoLeituraPrix=80")}
                                             + kAjustesDemo);
    EXPECT_EQ(p.codigo, 0) << qPrintable(p.erros);
    EXPECT_EQ(p.saida, QStringLiteral("\"S 009.750kg\\r\"\t9.750\testável\n").repeated(2));

    const QString com2 = dir.filePath(QStringLiteral("COM2"));
    // The reader simulator wraps its code in the start and end strings given as escapes. The tool
    // must be given the same strings, and neither appears in the printed code.
    Programa leitor(kLeitor, {QStringLiteral("--pty"), com2, QStringLiteral("--StringInicioLeitor=\\x02"),
                              QStringLiteral("--StringFimLeitor=\\r\\n"), QStringLiteral("--codigo"),
                              QStringLiteral("R0000000000123A1"), QStringLiteral("--intervalo"), QStringLiteral("20")});
    ASSERT_TRUE(leitor.pronto());
    const Execucao l = executa(kEstacao, {QStringLiteral("leitor"), QStringLiteral("--porta"), com2,
                                          QStringLiteral("--StringInicioLeitor=\\x02"),
                                          QStringLiteral("--StringFimLeitor=\\r\\n"), QStringLiteral("--pacotes"),
                                          QStringLiteral("2")});
    EXPECT_EQ(l.codigo, 0) << qPrintable(l.erros);
    EXPECT_EQ(l.saida, QStringLiteral("\"R0000000000123A1\"\tR0000000000123A1\n").repeated(2));

    // A port that is not there: the warning names it and the tool fails.
    const Execucao n = executa(kEstacao, {QStringLiteral("leitor"), QStringLiteral("--porta"),
                                          dir.filePath(QStringLiteral("COM9"))});
    // A port that cannot be opened gives exit 1, apart from the exit 2 for a bad option.
    EXPECT_EQ(n.codigo, 1);
    EXPECT_TRUE(n.erros.contains(QStringLiteral("não existe ou está indisponível"))) << qPrintable(n.erros);
}

TEST(Ferramentas, ReaderSimulatorSendsTheCodesOfItsInput)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("COM2"));
    Programa leitor(kLeitor, {QStringLiteral("--pty"), link});
    ASSERT_TRUE(leitor.pronto());
    QProcess estacao;
    estacao.start(kEstacao, {QStringLiteral("leitor"), QStringLiteral("--porta"), link,
                             QStringLiteral("--StringFimLeitor=\\r"), QStringLiteral("--pacotes"), QStringLiteral("2")});
    ASSERT_TRUE(estacao.waitForStarted(5000));
    QByteArray erros;
    // The codes are written only after the tool reports on standard error that it is reading, so
    // none is sent before the tool has the terminal open.
    ASSERT_TRUE(espera([&] {
        erros += estacao.readAllStandardError();
        return erros.contains("lendo");
    }));
    // Two codes match --pacotes 2, so the tool ends after the second one, and both appear in
    // order.
    leitor.escreve("P000045");
    leitor.escreve("G000000000000777");
    ASSERT_TRUE(espera([&] { return estacao.state() == QProcess::NotRunning; }));
    EXPECT_EQ(QString::fromUtf8(estacao.readAllStandardOutput()),
              QStringLiteral("\"P000045\"\tP000045\n\"G000000000000777\"\tG000000000000777\n"));
}
