// The packet cutter: packets split by start and stop strings across reads of any size, with
// their delimiters kept; bounded buffers; and a randomized run (fixed seed, bounded time) of the
// cutter against a byte-by-byte model and of the parser on arbitrary text.
#include "devices/CortadorPacotes.h"
#include "devices/RotinaBalanca.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QList>

#include <cmath>
#include <random>
#include <vector>

using devices::TBalanca;

namespace {

// Tests CortadorPacotes by feeding it reads through alimenta with a callback that collects each
// delivered packet in order, then checking the packets, the descartados count and the pendente
// bound. A table of cases covers each mix of start string, stop string and delimiter inclusion.
// Direct tests cover flushing with descarrega, the buffer limit set by setTamanhoMaximo, and
// changing delimiters mid-stream. Randomized runs check reads of random sizes against the
// byte-by-byte modelo or against a single whole read, and feed random text and settings to
// TBalanca::processarString.
struct Resultado {
    QList<QByteArray> pacotes;
    void operator()(const QByteArray& p) { pacotes << p; }
};

// Feeds every read, in order, to the same cutter, so a packet begun in one read can end in a later
// one; packets still open at the end are not flushed.
QList<QByteArray> corta(CortadorPacotes& c, const QList<QByteArray>& leituras)
{
    QList<QByteArray> r;
    for (const QByteArray& l : leituras)
        c.alimenta(l, [&r](const QByteArray& p) { r << p; });
    return r;
}

} // namespace

// descartados defaults to zero, so only a case that loses a partial packet needs to give it.
struct CasoCorte {
    const char* nome;
    QByteArray inicio, fim;
    bool inclui;
    QList<QByteArray> leituras;
    QList<QByteArray> pacotes;
    quint64 descartados = 0;
};

// Lets gtest print only the case name on failure instead of the raw delimiter bytes.
void PrintTo(const CasoCorte& c, std::ostream* os) { *os << c.nome; }

class Corte : public ::testing::TestWithParam<CasoCorte> {};

TEST_P(Corte, DeliversThePacketsInOrder)
{
    const CasoCorte& c = GetParam();
    CortadorPacotes cortador;
    cortador.setInicio(c.inicio);
    cortador.setFim(c.fim);
    cortador.setIncluiDelimitadores(c.inclui);
    EXPECT_EQ(corta(cortador, c.leituras), c.pacotes);
    EXPECT_EQ(cortador.descartados(), c.descartados);
}

// The name generator uses nome as the test name, so each nome must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Casos, Corte,
    ::testing::Values(
        // a scale packet (STX ... CR) split over reads keeps both delimiters
        CasoCorte{"StartStopAcrossReads", "\x02", "\r", true,
                  {"\x02P0012", "500kg\r\x02P00", "13000kg\r"},
                  {"\x02P0012500kg\r", "\x02P0013000kg\r"}},
        CasoCorte{"StartStopWithoutDelimiters", "\x02", "\r", false,
                  {"\x02P0012", "500kg\r\x02P00", "13000kg\r"},
                  {"P0012500kg", "P0013000kg"}},
        // bytes before the start are not part of any packet
        CasoCorte{"NoiseBeforeStart", "\x02", "\r", true, {"xx\r", "y\x02" "A\r", "zz"}, {"\x02" "A\r"}},
        // a two-character stop string split between two reads
        CasoCorte{"StopOnlyTwoBytesSplit", "", "\r\n", true, {"AB\r", "\nCD\r\n", "E"}, {"AB\r\n", "CD\r\n"}},
        CasoCorte{"StopOnlyOneReadManyPackets", "", "\n", false, {"A\nB\nC\n"}, {"A", "B", "C"}},
        // start only: a packet ends where the next begins
        CasoCorte{"StartOnly", "\x02", "", true, {"\x02" "A\x02" "B", "\x02" "C"}, {"\x02" "A", "\x02" "B"}},
        // neither: every read as it came
        CasoCorte{"NoDelimiters", "", "", true, {"ab", "c"}, {"ab", "c"}},
        // a new start before the stop: the unfinished packet is lost, the new one kept
        CasoCorte{"ResyncOnNewStart", "\x02", "\x03", true, {"\x02" "AB\x02" "CD\x03"}, {"\x02" "CD\x03"}, 1},
        // multi-character strings split anywhere
        CasoCorte{"MultiByteDelimiters", "<<", ">>", true, {"x<", "<abc>", ">yy<<d>", ">"}, {"<<abc>>", "<<d>>"}},
        // a stop string right after the start is an empty packet
        CasoCorte{"EmptyPacket", "<", ">", false, {"<><a>"}, {"", "a"}},
        // a stop string that begins like the start string, split between two reads, is a stop
        CasoCorte{"StopBeginningLikeTheStart", "\r", "\r\n", true, {"\rABC\r", "\n\rD", "E\r\n"},
                  {"\rABC\r\n", "\rDE\r\n"}},
        // reader codes between texts, delimiters removed
        CasoCorte{"ReaderCodes", "*", "\r\n", false, {"*R0000000000123A1\r", "\n*P000045\r\n"},
                  {"R0000000000123A1", "P000045"}}),
    [](const ::testing::TestParamInfo<CasoCorte>& i) { return std::string(i.param.nome); });

// With only a start string, a packet is closed only by the next start, so the last one stays
// pending until descarrega hands it over; a second descarrega must add nothing.
TEST(CortadorPacotes, StartOnlyHandsOverTheLastPacketWhenAsked)
{
    CortadorPacotes c;
    c.setInicio("\x02");
    Resultado r;
    // std::ref makes each call append to r itself rather than to a copy of it.
    c.alimenta("\x02" "A\x02" "B", std::ref(r));
    c.descarrega(std::ref(r));
    c.descarrega(std::ref(r)); // nothing more
    EXPECT_EQ(r.pacotes, (QList<QByteArray>{"\x02" "A", "\x02" "B"}));
    EXPECT_EQ(c.pendente(), 0);
}

TEST(CortadorPacotes, AStreamWithoutDelimitersCannotGrowTheBuffer)
{
    // Three setups: stop only, start and stop, and start only; each gets a stream in which the
    // stop never appears.
    for (const auto& [inicio, fim] : {std::pair<QByteArray, QByteArray>{"", "\r"}, {"\x02", "\r"}, {"\x02", ""}}) {
        CortadorPacotes c;
        c.setInicio(inicio);
        c.setFim(fim);
        c.setTamanhoMaximo(1024);
        Resultado r;
        const QByteArray bloco(300, 'x');
        const QByteArray comInicio = inicio + bloco;
        // 4000 reads of 300 bytes is 1.2 MB, far beyond the 1024-byte limit; every seventh read
        // also carries the start string, so the start-only cutter keeps opening new packets.
        // pendente must stay within the limit after every read.
        for (int i = 0; i < 4000; ++i) {
            c.alimenta(i % 7 == 0 ? comInicio : bloco, std::ref(r));
            ASSERT_LE(c.pendente(), 1024);
        }
        EXPECT_GT(c.descartados(), 0u);
        // a proper packet afterwards still comes through
        r.pacotes.clear();
        // After limpa the trailing start string closes the packet in the start-only setup;
        // descarrega then flushes whatever remains, so only the first packet is compared.
        c.limpa();
        c.alimenta(inicio + "12.5" + fim + inicio, std::ref(r));
        c.descarrega(std::ref(r));
        ASSERT_FALSE(r.pacotes.isEmpty());
        EXPECT_EQ(r.pacotes.first(), inicio + "12.5" + fim);
    }
}

TEST(CortadorPacotes, ChangingTheDelimitersForgetsThePartialPacket)
{
    CortadorPacotes c;
    c.setInicio("\x02");
    c.setFim("\r");
    Resultado r;
    c.alimenta("\x02" "AB", std::ref(r));
    c.setFim("\n");
    // The partial "\x02AB" is gone, and "C\n" arrives with no start before it, so it is noise;
    // only the following packet is delivered.
    c.alimenta("C\n\x02" "D\n", std::ref(r));
    EXPECT_EQ(r.pacotes, (QList<QByteArray>{"\x02" "D\n"}));
}

namespace {

// The cutting rules one byte at a time, written as plainly as possible. Start and stop strings are
// drawn from different characters, so the order of their matches is never ambiguous.
QList<QByteArray> modelo(const QByteArray& fluxo, const QByteArray& ini, const QByteArray& fim, bool inclui)
{
    QList<QByteArray> r;
    auto entrega = [&](QByteArray p) {
        if (!inclui) {
            if (!ini.isEmpty() && p.startsWith(ini))
                p = p.mid(ini.size());
            if (!fim.isEmpty() && p.endsWith(fim))
                p.chop(fim.size());
        }
        r << p;
    };
    QByteArray buf;
    // With no start string, every byte belongs to a packet from the outset.
    bool dentro = ini.isEmpty();
    for (const char b : fluxo) {
        buf.append(b);
        if (!dentro) {
            // While searching for a start, bytes before it are dropped by resetting the buffer to
            // exactly the start string.
            if (buf.endsWith(ini)) {
                buf = ini;
                dentro = true;
            }
            continue;
        }
        // The size guard makes the stop follow the whole start. For example, with start "ab" and
        // stop "cd", the buffer "abcd" has size 4, which meets 2 + 2, so it is delivered as
        // "abcd", or as "" without delimiters.
        if (!fim.isEmpty() && buf.size() >= ini.size() + fim.size() && buf.endsWith(fim)) {
            entrega(buf);
            buf.clear();
            // After a stop the model goes back to searching, unless there is no start string to
            // search for.
            dentro = ini.isEmpty();
            continue;
        }
        // A second start inside a packet: with a stop string the partial packet is dropped and the
        // buffer restarts at the start; without one, the bytes before it form a packet. The 2 *
        // size guard keeps the opening start from matching itself. For example, start "a" and
        // stream "axa" deliver "ax" and keep "a".
        if (!ini.isEmpty() && buf.size() >= 2 * ini.size() && buf.endsWith(ini)) {
            if (fim.isEmpty())
                entrega(buf.left(buf.size() - ini.size()));
            buf = ini;
        }
    }
    return r;
}

QByteArray aleatorio(std::mt19937& g, const char* alfabeto, int maximo)
{
    // The length is uniform over 0..maximo inclusive, so empty delimiters and empty streams do
    // occur.
    const int n = std::uniform_int_distribution<int>(0, maximo)(g);
    const int k = int(strlen(alfabeto));
    QByteArray r;
    for (int i = 0; i < n; ++i)
        r.append(alfabeto[std::uniform_int_distribution<int>(0, k - 1)(g)]);
    return r;
}

} // namespace

TEST(CortadorPacotesAleatorio, MatchesTheByteByByteModelWhateverTheReads)
{
    // A fixed seed makes failures repeatable; the loop stops at 20000 rounds or two seconds,
    // whichever comes first.
    std::mt19937 g(20261215);
    QElapsedTimer relogio;
    relogio.start();
    int rodadas = 0;
    while (rodadas < 20000 && relogio.elapsed() < 2000) {
        ++rodadas;
        // Start and stop draw from disjoint letters, as modelo requires; 'x' in the stream is
        // filler.
        const QByteArray ini = aleatorio(g, "ab", 3);
        const QByteArray fim = aleatorio(g, "cd", 3);
        const bool inclui = g() % 2;
        const QByteArray fluxo = aleatorio(g, "abcdx", 400);

        CortadorPacotes c;
        c.setInicio(ini);
        c.setFim(fim);
        c.setIncluiDelimitadores(inclui);
        QList<QByteArray> obtidos;
        auto guarda = [&obtidos](const QByteArray& p) { obtidos << p; };
        for (qsizetype i = 0; i < fluxo.size();) {
            // Reads of 1 to 9 bytes; the last is clipped to the bytes left, and i may then pass
            // the end, which ends the loop.
            const qsizetype n = std::uniform_int_distribution<qsizetype>(1, 9)(g);
            c.alimenta(QByteArrayView(fluxo).sliced(i, std::min(n, fluxo.size() - i)), guarda);
            i += n;
            ASSERT_LE(c.pendente(), c.tamanhoMaximo());
        }
        // With neither delimiter each read is passed through as a packet, so only their
        // concatenation is comparable.
        if (ini.isEmpty() && fim.isEmpty()) {
            EXPECT_EQ(obtidos.join(), fluxo);
            continue;
        }
        ASSERT_EQ(obtidos, modelo(fluxo, ini, fim, inclui))
            << "start '" << ini.toStdString() << "' stop '" << fim.toStdString() << "' stream '"
            << fluxo.toStdString() << "' inclui " << inclui;
    }
    // Requires enough rounds that the time limit cannot leave the test almost empty.
    EXPECT_GT(rodadas, 100);
}

// Overlapping delimiters have no model here, so reads of 1 to 4 bytes are checked against a single
// read of the whole stream.
TEST(CortadorPacotesAleatorio, DelimitersSharingCharactersCutTheSameWhateverTheReads)
{
    std::mt19937 g(5108);
    for (int rodada = 0; rodada < 20000; ++rodada) {
        const QByteArray ini = aleatorio(g, "ab", 3);
        const QByteArray fim = aleatorio(g, "ab", 3);
        const QByteArray fluxo = aleatorio(g, "abx", 60);
        if (ini.isEmpty() && fim.isEmpty())
            continue; // every read is a packet
        QList<QByteArray> deUmaVez, emPedacos;
        CortadorPacotes um;
        um.setInicio(ini);
        um.setFim(fim);
        um.alimenta(fluxo, [&](const QByteArray& p) { deUmaVez << p; });
        CortadorPacotes outro;
        outro.setInicio(ini);
        outro.setFim(fim);
        for (qsizetype i = 0; i < fluxo.size();) {
            const qsizetype n = std::uniform_int_distribution<qsizetype>(1, 4)(g);
            outro.alimenta(QByteArrayView(fluxo).sliced(i, std::min(n, fluxo.size() - i)),
                           [&](const QByteArray& p) { emPedacos << p; });
            i += n;
        }
        ASSERT_EQ(emPedacos, deUmaVez) << "start '" << ini.toStdString() << "' stop '" << fim.toStdString()
                                       << "' stream '" << fluxo.toStdString() << "'";
    }
}

TEST(TBalancaAleatorio, AnyTextGivesAFiniteWeightOrThePreviousOne)
{
    std::mt19937 g(5107);
    QElapsedTimer relogio;
    relogio.start();
    int rodadas = 0;
    TBalanca b;
    while (rodadas < 200000 && relogio.elapsed() < 2000) {
        ++rodadas;
        if (rodadas % 64 == 1) {
            // Every 64 rounds the settings are redrawn, including negative and out-of-range
            // values.
            b.PosicaoInicioPeso = std::uniform_int_distribution<int>(-2, 30)(g);
            b.TamanhoPeso = std::uniform_int_distribution<int>(-2, 30)(g);
            b.CasasDecimaisPeso = std::uniform_int_distribution<int>(-3, 12)(g);
            b.PosicaoCaracterEstabilizacao = std::uniform_int_distribution<int>(-1, 30)(g);
            // Any character code from 0 to 300 may become the stability character.
            b.CaracterPesoEstavel = QString(QChar(char16_t(std::uniform_int_distribution<int>(0, 300)(g))));
            b.UtilizaEstabilizacaoBalanca = std::uniform_int_distribution<int>(-1, 2)(g);
            b.QuantidadeVerificacoesPeso = std::uniform_int_distribution<int>(-1, 4)(g);
            b.UtilizaProtocoloPrt1 = g() % 4 == 0;
        }
        QString texto;
        const int n = std::uniform_int_distribution<int>(0, 40)(g);
        for (int i = 0; i < n; ++i) {
            static const char16_t comuns[] = u"0123456789 .,-+SMkg\r\n\x02\x03";
            // Seven in eight characters come from the common scale set; std::size(comuns) - 1
            // leaves out the terminating null. The rest are any code unit up to 0xD7FF, below the
            // surrogate range.
            texto.append(g() % 8 ? QChar(comuns[g() % (std::size(comuns) - 1)])
                                 : QChar(char16_t(std::uniform_int_distribution<int>(0, 0xD7FF)(g))));
        }
        const double anterior = b.Peso();
        const bool estavelAnterior = b.PesoEstavel();
        b.processarString(texto);
        ASSERT_TRUE(std::isfinite(b.Peso()));
        // Text that is not processed must leave both weight and stability as they were; processed
        // text in the Prt1 protocol must always report a stable weight.
        if (!b.StringProcessada()) {
            ASSERT_EQ(b.Peso(), anterior);
            ASSERT_EQ(b.PesoEstavel(), estavelAnterior);
        } else if (b.UtilizaProtocoloPrt1) {
            ASSERT_TRUE(b.PesoEstavel());
        }
    }
    EXPECT_GT(rodadas, 1000);
}
