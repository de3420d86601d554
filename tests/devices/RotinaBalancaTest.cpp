// The generic scale-string parser, the station record's name mappings and the fixed-model framing.
#include "devices/LeituraFixa.h"
#include "devices/ParametrizacaoPeriferico.h"
#include "devices/RotinaBalanca.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace devices;

namespace {

// The settings of the worked examples: weight at 2, 7 characters, 3 implied decimals, stability
// by 2 repetitions.
TBalanca repeticao()
{
    TBalanca b;
    b.PosicaoInicioPeso = 2;
    b.TamanhoPeso = 7;
    b.CasasDecimaisPeso = 3;
    b.UtilizaEstabilizacaoBalanca = 0;
    b.QuantidadeVerificacoesPeso = 2;
    return b;
}

} // namespace

// One text after a different previous weight: the weight read, or "keeps" the previous one.
struct CasoPeso {
    const char* texto;
    double peso; // NAN: the previous weight stays
};

class PesoDoCampo : public ::testing::TestWithParam<CasoPeso> {};

TEST_P(PesoDoCampo, ReadsOrKeepsThePreviousWeight)
{
    const CasoPeso c = GetParam();
    TBalanca b = repeticao();
    b.processarString(QStringLiteral("P0099000")); // previous weight 99
    ASSERT_DOUBLE_EQ(b.Peso(), 99.0);
    b.processarString(QString::fromUtf8(c.texto));
    EXPECT_TRUE(b.StringProcessada());
    if (std::isnan(c.peso)) {
        EXPECT_DOUBLE_EQ(b.Peso(), 99.0);
        EXPECT_EQ(b.QuantidadeVezesPesoVerificado(), 1) << "an unreadable text counts as a repetition";
    } else {
        EXPECT_DOUBLE_EQ(b.Peso(), c.peso);
        EXPECT_EQ(b.QuantidadeVezesPesoVerificado(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Campos, PesoDoCampo,
    ::testing::Values(
        // field 0012.50 -> 001250 -> 1.25 (the printed point is dropped, decimals are implied)
        CasoPeso{"P0012.500kg\r\n", 1.25},
        // CR/LF anywhere are removed before positions count
        CasoPeso{"\r\nP00\r12.500kg", 1.25},
        CasoPeso{"P0012500kg", 12.5},
        // the first comma, then the first point go: 1,234.5 -> 12345
        CasoPeso{"P1,234.5kg", 12.345},
        // one point still present after that acts as the decimal point: 1.2.3 -> 12.3 / 1000
        CasoPeso{"P1.2.3  kg", 0.0123},
        // two points still present (three in the text): invalid
        CasoPeso{"P1.2.3.4", NAN},
        // blanks around the number are allowed, a blank between digits is not
        CasoPeso{"P   1250kg", 1.25},
        CasoPeso{"P12 3456kg", NAN},
        // a sign, a letter or a unit in the field makes it invalid
        CasoPeso{"P-012500kg", NAN},
        CasoPeso{"P0012A00kg", NAN},
        CasoPeso{"P001250kg", NAN},
        // nothing to read
        CasoPeso{"", NAN},
        CasoPeso{"P", NAN},
        CasoPeso{"P.", NAN},
        // a short text gives a short field
        CasoPeso{"P12", 0.012},
        // non-ASCII digits are not digits
        CasoPeso{"P00\u0661\u0662500", NAN}));

TEST(TBalanca, RepetitionMakesAWeightStableOnTheThirdEqualReading)
{
    TBalanca b = repeticao();
    const QString t = QStringLiteral("P0012.500kg\r\n");
    b.processarString(t);
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_EQ(b.QuantidadeVezesPesoVerificado(), 0);
    b.processarString(t);
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_EQ(b.QuantidadeVezesPesoVerificado(), 1);
    b.processarString(t);
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_DOUBLE_EQ(b.Peso(), 1.25);

    // A different weight starts over.
    b.processarString(QStringLiteral("P0012.600kg\r\n"));
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_EQ(b.QuantidadeVezesPesoVerificado(), 0);
}

TEST(TBalanca, GarbledTextsBetweenEqualReadingsKeepTheRepetition)
{
    TBalanca b = repeticao();
    b.processarString(QStringLiteral("P0012500kg"));       // count 0
    b.processarString(QStringLiteral("P-0#2?00kg"));       // garbled: previous weight, count 1
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    EXPECT_FALSE(b.PesoEstavel());
    b.processarString(QStringLiteral("P0012500kg"));       // count 2: stable
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    b.processarString(QString());                          // empty: still the same weight
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
}

TEST(TBalanca, ANewInstanceCountsAFirstZeroAsARepetition)
{
    TBalanca b = repeticao();
    b.QuantidadeVerificacoesPeso = 1;
    b.processarString(QStringLiteral("P0000000"));
    EXPECT_EQ(b.QuantidadeVezesPesoVerificado(), 1);
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_DOUBLE_EQ(b.Peso(), 0.0);
}

TEST(TBalanca, TheMarkAtItsPositionMeansStable)
{
    TBalanca b = repeticao();
    b.UtilizaEstabilizacaoBalanca = 1;
    b.PosicaoCaracterEstabilizacao = 1;
    b.CaracterPesoEstavel = QStringLiteral("S");
    b.processarString(QStringLiteral("S0012500\r\n"));
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_DOUBLE_EQ(b.Peso(), 12.5);
    b.processarString(QStringLiteral("M0012500\r\n"));
    EXPECT_FALSE(b.PesoEstavel()) << "repetition does not count when the mark is used";
    // a carriage return in front does not shift the positions
    b.processarString(QStringLiteral("\rS0013000"));
    EXPECT_TRUE(b.PesoEstavel());
    EXPECT_DOUBLE_EQ(b.Peso(), 13.0);
}

// Stability for every combination of the settings (the previous reading of each case is the
// same weight, repeated `repeticoes` times before the reading judged).
struct CasoEstabilidade {
    bool prt1;
    int utiliza;
    int quantidade;
    bool marcaConfere;
    int repeticoes; // QuantidadeVezesPesoVerificado after the judged reading
    bool estavel;
};

class Estabilidade : public ::testing::TestWithParam<CasoEstabilidade> {};

TEST_P(Estabilidade, FollowsTheTable)
{
    const CasoEstabilidade c = GetParam();
    TBalanca b = repeticao();
    b.UtilizaProtocoloPrt1 = c.prt1;
    b.UtilizaEstabilizacaoBalanca = c.utiliza;
    b.QuantidadeVerificacoesPeso = c.quantidade;
    b.PosicaoCaracterEstabilizacao = 1;
    b.CaracterPesoEstavel = QStringLiteral("S");
    const QString texto = QString(c.marcaConfere ? u'S' : u'M') + QStringLiteral("0012500");
    b.processarString(QStringLiteral("X0001000")); // a different weight first: count 0 next
    for (int i = 0; i <= c.repeticoes; ++i)
        b.processarString(texto);
    ASSERT_EQ(b.QuantidadeVezesPesoVerificado(), c.repeticoes);
    EXPECT_EQ(b.PesoEstavel(), c.estavel);
    EXPECT_TRUE(b.StringProcessada());
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Estabilidade,
    ::testing::Values(
        // one packet per weighing: always stable
        CasoEstabilidade{true, 0, 0, false, 0, true},
        CasoEstabilidade{true, 1, 3, false, 0, true},
        CasoEstabilidade{true, 7, 0, false, 0, true},
        // the mark
        CasoEstabilidade{false, 1, 0, true, 0, true},
        CasoEstabilidade{false, 1, 2, true, 0, true},
        CasoEstabilidade{false, 1, 2, false, 5, false},
        // repetition: N + 1 equal readings in a row
        CasoEstabilidade{false, 0, 2, false, 1, false},
        CasoEstabilidade{false, 0, 2, false, 2, true},
        CasoEstabilidade{false, 0, 2, true, 3, true},
        // neither a mark nor a count: never
        CasoEstabilidade{false, 0, 0, true, 0, false},
        CasoEstabilidade{false, 0, 0, true, 9, false},
        // any other use of stability: never
        CasoEstabilidade{false, 2, 0, true, 9, false},
        CasoEstabilidade{false, -1, 1, true, 9, false}));

TEST(TBalanca, AMarkPositionOutsideTheTextIsNoMark)
{
    // The weight is read; without a mark it is not stable, except on a one-packet scale, whose
    // every reading is taken (a short packet must not leave the previous weight to be recorded).
    struct Caso {
        int posicao;
        bool prt1;
        const char* texto;
        double peso;
        bool estavel;
    };
    for (const Caso& c : {Caso{9, false, "P0020000", 20.0, false}, Caso{9, true, "P0020000", 20.0, true},
                          Caso{0, false, "S0020000", 20.0, false}, Caso{9, false, "P0020000S", 20.0, true}}) {
        TBalanca b = repeticao();
        b.UtilizaEstabilizacaoBalanca = 1;
        b.PosicaoCaracterEstabilizacao = 9;
        b.CaracterPesoEstavel = QStringLiteral("S");
        b.processarString(QStringLiteral("P0012500S"));
        ASSERT_TRUE(b.PesoEstavel());
        b.PosicaoCaracterEstabilizacao = c.posicao;
        b.UtilizaProtocoloPrt1 = c.prt1;
        b.processarString(QString::fromLatin1(c.texto));
        EXPECT_TRUE(b.StringProcessada()) << c.texto;
        EXPECT_DOUBLE_EQ(b.Peso(), c.peso) << c.texto;
        EXPECT_EQ(b.PesoEstavel(), c.estavel) << c.texto << " position " << c.posicao;
    }
}

TEST(TBalanca, ChangingTheSettingsKeepsTheReadingState)
{
    TBalanca b = repeticao();
    b.processarString(QStringLiteral("P0012500"));
    b.processarString(QStringLiteral("P0012500"));
    b.CasasDecimaisPeso = 2; // same digits, another weight
    b.processarString(QStringLiteral("P0012500"));
    EXPECT_DOUBLE_EQ(b.Peso(), 125.0);
    EXPECT_DOUBLE_EQ(b.PesoAnterior(), 125.0);
    EXPECT_EQ(b.QuantidadeVezesPesoVerificado(), 0);
    b.processarString(QVariant(QStringLiteral("P0012500")));
    EXPECT_EQ(b.QuantidadeVezesPesoVerificado(), 1);
}

TEST(TBalanca, ConfiguredFromTheStationRecord)
{
    TParametrizacaoPeriferico r;
    r.PosicoesInicioEstab = 1;
    r.CaracterEstab = QStringLiteral("S");
    r.PosicoesInicioPeso = 3;
    r.TamanhoString = 7;
    r.NumeroDecimais = 3;
    r.UtilizaEstabilizacaoBalanca = 1;
    r.QuantidadeVerificacaoPeso = 4;
    r.protocoloBalancaPrix = 1;
    TBalanca b;
    ConfiguraBalancaGenerica(b, r);
    EXPECT_EQ(b.PosicaoCaracterEstabilizacao, 1);
    EXPECT_EQ(b.CaracterPesoEstavel, QStringLiteral("S"));
    EXPECT_EQ(b.PosicaoInicioPeso, 3);
    EXPECT_EQ(b.TamanhoPeso, 7);
    EXPECT_EQ(b.CasasDecimaisPeso, 3);
    EXPECT_EQ(b.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(b.QuantidadeVerificacoesPeso, 4);
    EXPECT_TRUE(b.UtilizaProtocoloPrt1);
    b.processarString(QStringLiteral("M 012.345kg\r"));
    EXPECT_DOUBLE_EQ(b.Peso(), 12.345);
    EXPECT_TRUE(b.PesoEstavel()) << "one packet per weighing";
    r.protocoloBalancaPrix = 2;
    ConfiguraBalancaGenerica(b, r);
    EXPECT_FALSE(b.UtilizaProtocoloPrt1);
}

TEST(SomenteDigitos, KeepsOnlyTheDigits)
{
    EXPECT_EQ(SomenteDigitos(QStringLiteral("- 12.345")), QStringLiteral("12345"));
    EXPECT_EQ(SomenteDigitos(QStringLiteral("ST,GS  +0001,250kg\r\n")), QStringLiteral("0001250"));
    EXPECT_EQ(SomenteDigitos(QString()), QString());
    EXPECT_EQ(SomenteDigitos(QStringLiteral("\u0661\u00B2x")), QString());
}

TEST(ParametrizacaoPeriferico, ParityAndFlowControlByName)
{
    EXPECT_EQ(ParidadePorNome(QStringLiteral("NENHUM")), ppNenhum);
    EXPECT_EQ(ParidadePorNome(QStringLiteral("par")), ppPar);
    EXPECT_EQ(ParidadePorNome(QStringLiteral("ÍMPAR")), ppImpar);
    EXPECT_EQ(ParidadePorNome(QStringLiteral("ímpar")), ppImpar);
    EXPECT_EQ(ParidadePorNome(QStringLiteral("I\u0301mpar")), ppImpar); // decomposed accent
    EXPECT_EQ(ParidadePorNome(QStringLiteral("IMPAR")), ppEspaco);      // without the accent
    EXPECT_EQ(ParidadePorNome(QStringLiteral("Marca")), ppMarca);
    EXPECT_EQ(ParidadePorNome(QString()), ppEspaco);
    EXPECT_EQ(ParidadePorNome(QStringLiteral("ESPAÇO")), ppEspaco);

    EXPECT_EQ(ControleFluxoPorNome(QStringLiteral("hardware")), cfHardware);
    EXPECT_EQ(ControleFluxoPorNome(QStringLiteral("SOFTWARE")), cfSoftware);
    EXPECT_EQ(ControleFluxoPorNome(QStringLiteral("NENHUM")), cfNenhum);
    EXPECT_EQ(ControleFluxoPorNome(QString()), cfNenhum);
    EXPECT_EQ(ControleFluxoPorNome(QStringLiteral("XON/XOFF")), cfNenhum);
}

TEST(ParametrizacaoPeriferico, DefaultsAndFieldsByName)
{
    const TParametrizacaoPeriferico padrao;
    EXPECT_FALSE(padrao.Parametrizado);
    EXPECT_EQ(padrao.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(padrao.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_EQ(padrao.Paridade, ppNenhum);
    EXPECT_EQ(padrao.id_parametro_balanca_item.toInt(), 0);

    TParametrizacaoPeriferico p;
    ASSERT_NE(CampoPorNome(QStringLiteral("posicoesiniciopeso")), nullptr);
    EXPECT_TRUE(CampoPorNome(QStringLiteral("PosicoesInicioPeso"))->define(p, QStringLiteral("2")));
    EXPECT_TRUE(CampoPorNome(QStringLiteral("CaracterEstab"))->define(p, QStringLiteral("S")));
    EXPECT_TRUE(CampoPorNome(QStringLiteral("BitsParada"))->define(p, QStringLiteral("1,5")));
    EXPECT_TRUE(CampoPorNome(QStringLiteral("Paridade"))->define(p, QStringLiteral("ímpar")));
    EXPECT_TRUE(CampoPorNome(QStringLiteral("ControleFluxo"))->define(p, QStringLiteral("2")));
    EXPECT_FALSE(CampoPorNome(QStringLiteral("NumeroDecimais"))->define(p, QStringLiteral("três")));
    EXPECT_FALSE(CampoPorNome(QStringLiteral("Paridade"))->define(p, QStringLiteral("9")));
    EXPECT_EQ(CampoPorNome(QStringLiteral("SemEsseCampo")), nullptr);
    EXPECT_EQ(p.PosicoesInicioPeso, 2);
    EXPECT_EQ(p.CaracterEstab, QStringLiteral("S"));
    EXPECT_DOUBLE_EQ(p.BitsParada, 1.5);
    EXPECT_EQ(p.Paridade, ppImpar);
    EXPECT_EQ(p.ControleFluxo, cfSoftware);
    EXPECT_EQ(CampoPorNome(QStringLiteral("Paridade"))->valor(p), QStringLiteral("ÍMPAR"));

    // every field of the record is named once
    QStringList nomes;
    for (const CampoParametrizacao& c : CamposParametrizacao()) {
        EXPECT_FALSE(nomes.contains(QLatin1String(c.nome), Qt::CaseInsensitive)) << c.nome;
        nomes << QLatin1String(c.nome);
    }
    EXPECT_EQ(nomes.size(), 96);
}

struct CasoModelo {
    const char* modelo;
    const char* texto;
    int inicio, fim, posEstab, posPeso, tamanho;
    bool quadro;
    const char* marca;
    const char* peso;
};

class Modelos : public ::testing::TestWithParam<CasoModelo> {};

TEST_P(Modelos, CutTheMarkAndTheWeight)
{
    const CasoModelo c = GetParam();
    const LeituraModelo l = ExtraiLeituraFixa(QString::fromLatin1(c.texto), QString::fromLatin1(c.modelo),
                                              c.inicio, c.fim, c.posEstab, c.posPeso, c.tamanho);
    EXPECT_EQ(l.quadro, c.quadro);
    EXPECT_EQ(l.marca, QString::fromLatin1(c.marca));
    EXPECT_EQ(l.peso, QString::fromLatin1(c.peso));
}

INSTANTIATE_TEST_SUITE_P(
    Fixos, Modelos,
    ::testing::Values(
        // TOLEDO: STX, status, mark at start + 2, status, six weight digits, tare, CR
        CasoModelo{"TOLEDO", "\x02" "0 " "0012500000000\r", 2, 13, 0, 0, 0, true, " ", "012500"},
        CasoModelo{"toledo", "xx\x02" "0S0012500000000\r", 2, 13, 0, 0, 0, true, "S", "012500"},
        // no start character: no frame
        CasoModelo{"TOLEDO", "0S0012500000000\r", 2, 13, 0, 0, 0, false, "", ""},
        // end before start: no frame
        CasoModelo{"TOLEDO", "\r\x02" "0S001250", 2, 13, 0, 0, 0, false, "", ""},
        // LIDER: the last complete frame; mark = its last character, weight before it
        CasoModelo{"LIDER", "\x02  12,50E\x03\x02  12,60E\x03\x02  12,7", 2, 3, 0, 0, 0, true, "E", "12.60"},
        CasoModelo{"LIDER", "\x02 1250I\x03", 2, 3, 0, 0, 0, true, "I", "1250"},
        // the first end character stands before the first start: no frame
        CasoModelo{"LIDER", "0E\x03\x02 1250I\x03", 2, 3, 0, 0, 0, false, "", ""},
        CasoModelo{"LIDER", "\x02\x03", 2, 3, 0, 0, 0, true, "", ""},
        // DIGITRON: only the end character is needed; digits of the weight field
        CasoModelo{"DIGITRON", "E 001250\r", 0, 13, 1, 3, 6, true, "E", "001250"},
        CasoModelo{"DIGITRON", "I  -1,25\r", 0, 13, 1, 3, 6, true, "I", "125"},
        CasoModelo{"DIGITRON", "E 001250", 0, 13, 1, 3, 6, false, "", ""},
        // an unknown model cuts nothing
        CasoModelo{"OUTRA", "\x02" "0S0012500000000\r", 2, 13, 0, 0, 0, true, "", ""}));
