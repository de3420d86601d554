// The weighing screen's rules without widgets: tares, the generic and fixed-model readers, the
// entry mode the screen starts in, the totals panels, pieces and racks. The fixed-model packets
// are the simulator's own strings, cut out as the screen cuts them.
#include "recording/PesoPecas.h"
#include "weighing/RegrasPesagem.h"

#include "QuadrosBalanca.h"

#include "devices/LeituraFixa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace weighing;

namespace {

const char* nomeCor(CorPeso c)
{
    switch (c) {
    case CorPeso::Verde: return "verde";
    case CorPeso::Amarelo: return "amarelo";
    case CorPeso::Neutra: return "neutra";
    case CorPeso::Vermelho: break;
    }
    return "vermelho";
}

const char* nomeProntidao(Prontidao p)
{
    switch (p) {
    case Prontidao::Pronto: return "pronto";
    case Prontidao::NaoPronto: return "nao pronto";
    case Prontidao::Nenhuma: break;
    }
    return "nenhuma";
}

} // namespace

// ---- Tares ----------------------------------------------------------------------------------

TEST(Taras, TheNetIsTheGrossLessEveryTareAndEachPieceTakesItsShare)
{
    struct Caso {
        const char* nome;
        Taras taras;
        double bruto;
        int pecas;
        double liquido;
        double porPeca;
    };
    const TaraRecipiente carrinho{38.5, 3, 0.9}; // a 38.5 kg trolley with 3 rods of 0.9 kg
    const std::vector<Caso> casos = {
        {"carretilha", {3.3, 0, 0, 0}, 53.3, 1, 50.0, 50.0},
        {"gancheira com 3 pecas", {1.5, 2.8, 0, 0}, 34.3, 3, 30.0, 10.0},
        {"gancheira com pecas desiguais", {0, 2.5, 0, 0}, 12.5, 3, 10.0, 3.333},
        {"balancim", {0, 0, 0, 0.8}, 20.8, 1, 20.0, 20.0},
        {"carretilha, gancheira e balancim", {1.2, 2.5, 0, 0.8}, 104.5, 2, 100.0, 50.0},
        {"recipiente com varas", {0, 0, carrinho.total(), 0}, 100.0, 1, 58.8, 58.8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // the unstable reading subtracts T; the stable one subtracts the tare shown, which is T
        EntradaLeituraGenerica e;
        e.pesando = true;
        e.bruto = c.bruto;
        e.taras = c.taras;
        e.taraMostrada = NumeroDoTexto(FormataTara(c.taras.total()));
        e.estavel = false;
        EXPECT_NEAR(LeituraGenerica(e).liquido, c.liquido, 1e-9);
        e.estavel = true;
        e.novaPesagem = true;
        const ResultadoLeitura r = LeituraGenerica(e);
        EXPECT_NEAR(r.liquido, c.liquido, 1e-9);
        ASSERT_TRUE(r.pesoGravar.has_value());
        EXPECT_DOUBLE_EQ(recording::PesoPorPeca(*r.pesoGravar, c.pecas), c.porPeca);
    }
    EXPECT_DOUBLE_EQ(carrinho.totalVaras(), 2.7);
    EXPECT_DOUBLE_EQ(carrinho.total(), 41.2);
    EXPECT_EQ(FormataTara(carrinho.total()), "-41.200");
    // the reading taken with no weighing open leaves the recipient out
    EXPECT_DOUBLE_EQ((Taras{1.5, 2.8, 41.2, 0.8}).semRecipiente(), 5.1);
}

// ---- Generic reader -------------------------------------------------------------------------

TEST(LeituraGenerica, StableReadingShowsTheNetInGreenAndKeepsItToRecord)
{
    EntradaLeituraGenerica e;
    e.pesando = true;
    e.estavel = true;
    e.bruto = 10.0;
    e.taraMostrada = NumeroDoTexto(QStringLiteral("-1.500"));
    e.taras = {1.5, 0, 0, 0};
    ResultadoLeitura r = LeituraGenerica(e);
    EXPECT_TRUE(r.mostra);
    EXPECT_EQ(FormataPeso(r.bruto), "10.000");
    EXPECT_EQ(FormataPeso(r.liquido), "8.500");
    EXPECT_EQ(r.cor, CorPeso::Verde);
    EXPECT_EQ(r.pesoGravar, 8.5);
    EXPECT_EQ(r.prontidao, Prontidao::NaoPronto) << "Nova_Pesagem clear: not ready";

    e.novaPesagem = true;
    r = LeituraGenerica(e);
    EXPECT_EQ(r.prontidao, Prontidao::Pronto);

    e.bruto = 1.0; // the net below zero: red, never ready
    r = LeituraGenerica(e);
    EXPECT_EQ(r.cor, CorPeso::Vermelho);
    EXPECT_EQ(r.prontidao, Prontidao::NaoPronto);

    e.bruto = 0; // an empty scale: shown, nothing kept
    r = LeituraGenerica(e);
    EXPECT_TRUE(r.mostra);
    EXPECT_FALSE(r.pesoGravar.has_value());
    EXPECT_EQ(r.prontidao, Prontidao::Nenhuma);
}

TEST(LeituraGenerica, AfterALabelReadOnlyAWeightDifferentToTheCentIsANewWeighing)
{
    struct Caso {
        double liquido;
        double ultimo;
        bool nova;
    };
    for (const Caso& c : {Caso{8.504, 8.50, false}, Caso{8.516, 8.50, true}, Caso{8.495, 8.50, false},
                          Caso{8.505, 8.50, false} /* 850.5 halves to even: 8.50 */, Caso{12.0, 0, true}}) {
        SCOPED_TRACE(c.liquido);
        EntradaLeituraGenerica e;
        e.pesando = true;
        e.estavel = true;
        e.bruto = c.liquido;
        e.novaPesagem = !c.nova; // the comparison decides, whatever it was
        e.validarNovaPesagem = true;
        e.ultimoPesoRegistrado = c.ultimo;
        const ResultadoLeitura r = LeituraGenerica(e);
        EXPECT_EQ(r.novaPesagem, c.nova);
        EXPECT_FALSE(r.validarNovaPesagem);
        EXPECT_EQ(r.prontidao, c.nova ? Prontidao::Pronto : Prontidao::NaoPronto);
    }
    EXPECT_DOUBLE_EQ(ArredondaCentesimos(0.125), 0.12);
    EXPECT_DOUBLE_EQ(ArredondaCentesimos(0.375), 0.38);
}

TEST(LeituraGenerica, AnUnstableOrLightReadingArmsTheNextWeighing)
{
    struct Caso {
        const char* nome;
        bool pesando;
        double bruto;
        double minimo;
        bool nova;
        bool mostra;
        CorPeso cor;
    };
    const Taras taras{1.5, 0, 0, 0};
    const std::vector<Caso> casos = {
        {"liquido 0.8 com minimo 0", true, 2.3, 0, true, true, CorPeso::Amarelo},
        {"liquido 1.0", true, 2.5, 0, true, true, CorPeso::Amarelo},
        {"liquido 5 acima do minimo", true, 6.5, 2, false, true, CorPeso::Amarelo},
        {"liquido 5 abaixo do minimo", true, 6.5, 6, true, true, CorPeso::Amarelo},
        {"bruto abaixo do minimo", true, 6.5, 7, true, true, CorPeso::Vermelho},
        // a closed weighing shows the live reading in the neutral colour, never ready
        {"pesagem fechada, balanca vazia", false, 1.0, 0, true, true, CorPeso::Neutra},
        {"pesagem fechada, peca na balanca", false, 20.0, 2, false, true, CorPeso::Neutra},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EntradaLeituraGenerica e;
        e.pesando = c.pesando;
        e.estavel = false;
        e.bruto = c.bruto;
        e.taras = taras;
        e.taraMostrada = 1.5;
        e.pesoMinimoBalanca = c.minimo;
        const ResultadoLeitura r = LeituraGenerica(e);
        EXPECT_EQ(r.novaPesagem, c.nova);
        EXPECT_EQ(r.mostra, c.mostra);
        EXPECT_EQ(nomeCor(r.cor), std::string(nomeCor(c.cor)));
        EXPECT_EQ(r.prontidao, c.pesando ? Prontidao::NaoPronto : Prontidao::Nenhuma);
        EXPECT_FALSE(r.pesoGravar.has_value());
    }
    // a stable reading with the weighing closed arms it too: the recipient tare is left out
    EntradaLeituraGenerica e;
    e.estavel = true;
    e.bruto = 40.0;
    e.taras = {0, 0, 41.2, 0};
    e.pesoMinimoBalanca = 5;
    EXPECT_FALSE(LeituraGenerica(e).novaPesagem);
}

// ---- Fixed-model reader ---------------------------------------------------------------------

namespace {

struct Pacote {
    QString texto;
    bool mostra;       // the figures change
    double bruto;      // Label8 when shown
    CorPeso cor;
    Prontidao prontidao;
};

struct Modelo {
    const char* nome;
    int inicio, fim, posEstab, posPeso, tamanho;
};

// Runs the packets through the reader as the screen does, from a closed comparison and a weighing
// that was just opened with Nova_Pesagem clear; T = 1.0 kg (also shown), minimum 2 kg.
void confere(const Modelo& m, int decimais, const std::vector<Pacote>& pacotes)
{
    ComparacaoFixa comparacao;
    bool nova = false;
    int i = 0;
    for (const Pacote& p : pacotes) {
        SCOPED_TRACE(QStringLiteral("%1 pacote %2: %3").arg(QLatin1String(m.nome)).arg(++i).arg(p.texto).toStdString());
        EntradaLeituraFixa e;
        e.pesando = true;
        e.leitura = devices::ExtraiLeituraFixa(p.texto, QLatin1String(m.nome), m.inicio, m.fim, m.posEstab,
                                               m.posPeso, m.tamanho);
        e.caracterEstab = QStringLiteral("S");
        e.decimais = decimais;
        e.taraTotal = 1.0;
        e.taraMostrada = 1.0;
        e.pesoMinimoBalanca = 2.0;
        e.novaPesagem = nova;
        const ResultadoLeitura r = LeituraFixa(e, comparacao);
        nova = r.novaPesagem;
        EXPECT_EQ(r.mostra, p.mostra);
        if (p.mostra) {
            EXPECT_DOUBLE_EQ(r.bruto, p.bruto);
            EXPECT_DOUBLE_EQ(r.liquido, p.bruto - 1.0);
            EXPECT_EQ(nomeCor(r.cor), std::string(nomeCor(p.cor)));
        }
        EXPECT_EQ(nomeProntidao(r.prontidao), std::string(nomeProntidao(p.prontidao)));
        if (r.prontidao == Prontidao::Pronto) {
            ASSERT_TRUE(r.pesoGravar.has_value());
            EXPECT_DOUBLE_EQ(*r.pesoGravar, p.bruto - 1.0);
        }
    }
}

QString quadro(devsim::FormatoBalanca f, double peso, bool estavel)
{
    return QString::fromLatin1(devsim::MontaQuadro(f, devsim::PadraoFormato(f), peso, estavel));
}

} // namespace

TEST(LeituraFixa, ToledoIsReadyOnTheSecondEqualStableReadingNotTheFirst)
{
    using devsim::FormatoBalanca;
    const auto T = FormatoBalanca::Toledo;
    const Modelo toledo{"TOLEDO", 2, 13, 3, 5, 6};
    confere(toledo, 2, {
        {quadro(T, 12.50, true), true, 12.50, CorPeso::Verde, Prontidao::NaoPronto},   // Nova_Pesagem clear
        {quadro(T, 12.60, false), true, 12.60, CorPeso::Amarelo, Prontidao::NaoPronto}, // moving: arms it
        {quadro(T, 12.50, true), true, 12.50, CorPeso::Verde, Prontidao::NaoPronto},   // first stable
        {quadro(T, 12.50, true), true, 12.50, CorPeso::Verde, Prontidao::Pronto},      // second, equal
        {quadro(T, 12.50, true), true, 12.50, CorPeso::Verde, Prontidao::Pronto},      // still equal
        {quadro(T, 12.70, true), true, 12.70, CorPeso::Verde, Prontidao::NaoPronto},   // another weight
        {quadro(T, 12.70, true), true, 12.70, CorPeso::Verde, Prontidao::Pronto},
        {quadro(T, 1.50, false), true, 1.50, CorPeso::Vermelho, Prontidao::NaoPronto}, // below the minimum
        {quadro(T, 0.50, true), true, 0.50, CorPeso::Vermelho, Prontidao::NaoPronto},  // stable below 1 kg
        {quadro(T, 0.50, true), true, 0.50, CorPeso::Vermelho, Prontidao::NaoPronto},
        {QStringLiteral("0S0001250000000\r"), false, 0, CorPeso::Vermelho, Prontidao::NaoPronto}, // no start
        {QStringLiteral("\x02" "0S0ABCDEF000000\r"), false, 0, CorPeso::Vermelho, Prontidao::Nenhuma}, // no number
    });
}

TEST(LeituraFixa, LiderReadsTheLastCompleteFrameOfThePacket)
{
    using devsim::FormatoBalanca;
    const auto L = FormatoBalanca::Lider;
    const Modelo lider{"LIDER", 2, 3, 0, 0, 0};
    confere(lider, 2, {
        {quadro(L, 8.00, false), true, 8.00, CorPeso::Amarelo, Prontidao::NaoPronto},
        {quadro(L, 8.25, true), true, 8.25, CorPeso::Verde, Prontidao::NaoPronto},
        // two frames in one read: the last one counts (the first is a moving 9.00)
        {quadro(L, 9.00, false) + quadro(L, 8.25, true), true, 8.25, CorPeso::Verde, Prontidao::Pronto},
        // a frame with a decimal comma
        {QStringLiteral("\x02" "8,25S\x03"), true, 0.0825, CorPeso::Vermelho, Prontidao::NaoPronto},
        // an end character before any start goes with what precedes it
        {QStringLiteral("\x02" "1\x03" "zz\x03\x02" "000900M\x03"), true, 9.00, CorPeso::Amarelo, Prontidao::NaoPronto},
    });
}

TEST(LeituraFixa, DigitronNeedsOnlyTheEndCharacter)
{
    using devsim::FormatoBalanca;
    const auto D = FormatoBalanca::Digitron;
    const Modelo digitron{"DIGITRON", 0, 13, 1, 3, 6};
    confere(digitron, 2, {
        {quadro(D, 20.00, false), true, 20.00, CorPeso::Amarelo, Prontidao::NaoPronto},
        {quadro(D, 20.00, true), true, 20.00, CorPeso::Verde, Prontidao::NaoPronto},
        {quadro(D, 20.00, true), true, 20.00, CorPeso::Verde, Prontidao::Pronto},
        {QStringLiteral("S 002000kg"), false, 0, CorPeso::Vermelho, Prontidao::NaoPronto}, // no end
        // digits only; a first reading of exactly 2 kg after a restart is not two equal readings
        {QStringLiteral("S -02.00kg\r"), true, 2.00, CorPeso::Verde, Prontidao::NaoPronto},
        {QStringLiteral("S 000200kg\r"), true, 2.00, CorPeso::Verde, Prontidao::Pronto},
    });
}

TEST(LeituraFixa, AnUnknownModelNeverMakesTheScreenReadyAndAClosedWeighingIsOnlyShown)
{
    const Modelo outro{"OUTRA", 2, 13, 3, 5, 6};
    confere(outro, 2, {
        {quadro(devsim::FormatoBalanca::Toledo, 12.50, true), false, 0, CorPeso::Vermelho, Prontidao::NaoPronto},
        {quadro(devsim::FormatoBalanca::Toledo, 12.50, true), false, 0, CorPeso::Vermelho, Prontidao::NaoPronto},
    });

    ComparacaoFixa comparacao;
    comparacao.contador = 1;
    comparacao.nPeso1 = 12.5;
    EntradaLeituraFixa e;
    e.pesando = false;
    e.leitura = {true, QStringLiteral("M"), QStringLiteral("001250")};
    e.caracterEstab = QStringLiteral("S");
    const ResultadoLeitura r = LeituraFixa(e, comparacao);
    // the live reading on show in the neutral colour; nothing else changes
    EXPECT_TRUE(r.mostra);
    EXPECT_DOUBLE_EQ(r.bruto, 12.5);
    EXPECT_EQ(r.cor, CorPeso::Neutra);
    EXPECT_FALSE(r.novaPesagem);
    EXPECT_EQ(r.prontidao, Prontidao::Nenhuma);
    EXPECT_EQ(comparacao.contador, 1);

    // a station without a stable mark: a packet of an unknown model or without a frame is still
    // unstable (it restarts the comparison and arms the next piece)
    for (const devices::LeituraModelo& leitura : {devices::LeituraModelo{true, {}, {}}, devices::LeituraModelo{}}) {
        SCOPED_TRACE(leitura.quadro ? "modelo desconhecido" : "sem quadro");
        comparacao = ComparacaoFixa{1, 12.5, 12.5, 3, 2};
        EntradaLeituraFixa s;
        s.pesando = true;
        s.leitura = leitura;
        s.caracterEstab = QString();
        const ResultadoLeitura l = LeituraFixa(s, comparacao);
        EXPECT_TRUE(l.novaPesagem);
        EXPECT_EQ(l.prontidao, Prontidao::NaoPronto);
        EXPECT_EQ(comparacao, ComparacaoFixa{});
    }
}

// ---- Set-up rules ---------------------------------------------------------------------------

TEST(FormaEntrada, TheLineDefaultTheSlaughterDateAndTheManualPermissionDecideTheFirstMode)
{
    struct Caso {
        QVariant padrao;
        bool dataAbate;
        int atual;
        QVariant permite, manual;
        int item;
        bool manualHabilitado;
    };
    const QVariant nulo;
    const QVariant um(1), zero(0);
    const std::vector<Caso> casos = {
        {nulo, false, -1, um, um, feBalanca, true},
        {QStringLiteral("B"), false, 3, um, um, feBalanca, true},
        {QStringLiteral("M"), false, -1, um, um, feManual, true},
        {QStringLiteral("L"), false, -1, um, um, feLeitor, true},
        {QStringLiteral("A"), false, -1, um, um, feLeitorBalanca, true},
        {QStringLiteral("X"), false, 3, um, um, feLeitorBalanca, true}, // unknown: unchanged
        {QStringLiteral("X"), false, -1, um, um, feNenhum, true},
        // with a slaughter date, scale and manual become reader
        {nulo, true, -1, um, um, feLeitor, true},
        {QStringLiteral("B"), true, -1, um, um, feLeitor, true},
        {QStringLiteral("M"), true, -1, um, um, feLeitor, true},
        {QStringLiteral("A"), true, -1, um, um, feLeitorBalanca, true},
        {QStringLiteral("X"), true, 1, um, um, feLeitor, true},
        {QStringLiteral("X"), true, 3, um, um, feLeitorBalanca, true},
        // without manual permission a manual line starts on the scale
        {QStringLiteral("M"), false, -1, zero, um, feBalanca, false},
        {QStringLiteral("M"), false, -1, um, zero, feBalanca, false},
        {QStringLiteral("M"), false, -1, um, nulo, feBalanca, false},
        {QStringLiteral("L"), false, -1, zero, zero, feLeitor, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 data abate %2 atual %3 permissao %4/%5")
                         .arg(c.padrao.toString())
                         .arg(c.dataAbate)
                         .arg(c.atual)
                         .arg(c.permite.toString(), c.manual.toString())
                         .toStdString());
        const int item = FormaEntradaInicial(c.padrao, c.dataAbate, c.atual);
        EXPECT_EQ(AplicaPermissaoManual(item, c.permite, c.manual), (ModoComPermissao{c.item, c.manualHabilitado}));
    }
}

TEST(PaineisTotais, IndustrialOrdersShowOnlyTheProductInItsOwnUnit)
{
    EXPECT_EQ(RegraPaineisTotais(QStringLiteral("P"), QStringLiteral("UN")), (PaineisTotais{true, true, true, QStringLiteral("KG")}));
    EXPECT_EQ(RegraPaineisTotais(QStringLiteral("T"), QStringLiteral("UN")), (PaineisTotais{true, false, true, QStringLiteral("KG")}));
    EXPECT_EQ(RegraPaineisTotais(QString(), QStringLiteral("UN")), (PaineisTotais{true, false, true, QStringLiteral("KG")}));
    EXPECT_EQ(RegraPaineisTotais(QStringLiteral("I"), QStringLiteral("UN")), (PaineisTotais{false, false, false, QStringLiteral("UN")}));
}

TEST(Pecas, TheRackTheManualQuantityOrOnePiece)
{
    EXPECT_EQ(QuantidadePecas(true, 3, feBalanca, false, 0), 3);
    EXPECT_EQ(QuantidadePecas(true, 4, feManual, true, 2), 4);
    EXPECT_EQ(QuantidadePecas(false, 3, feManual, true, 2.7), 2);
    EXPECT_EQ(QuantidadePecas(false, 3, feManual, true, 0), 1);
    EXPECT_EQ(QuantidadePecas(false, 3, feManual, true, -2), 1);
    EXPECT_EQ(QuantidadePecas(false, 3, feManual, false, 5), 1);
    EXPECT_EQ(QuantidadePecas(false, 3, feLeitorBalanca, true, 5), 1);
    EXPECT_TRUE(ContagemGancheiraAceita(3, 3));
    EXPECT_FALSE(ContagemGancheiraAceita(2, 3));
    EXPECT_DOUBLE_EQ(recording::PesoPorPeca(10.0, 3), 3.333);
    // a decimal half gram goes to the even gram, whatever the double holds
    EXPECT_DOUBLE_EQ(recording::PesoPorPeca(0.025, 2), 0.012);
    EXPECT_DOUBLE_EQ(recording::PesoPorPeca(0.027, 2), 0.014);
}

// ---- The scale's signal, the weight window, the bounds of what is typed ----------------------

TEST(LinhaPesagem, F5NeedsTheScalesSignalOnlyForAWeightFromTheScale)
{
    using E = devices::EstadoDispositivo;
    struct Caso {
        int modo;
        bool manual;
        bool prix;
        E estado;
        bool recusa;
    };
    for (const Caso& c : {Caso{feBalanca, false, false, E::ComSinal, false}, Caso{feBalanca, false, false, E::SemSinal, true},
                          Caso{feLeitorBalanca, false, false, E::Perdido, true}, Caso{feBalanca, false, false, E::Aguardando, true},
                          // no scale port in use (a station without serial ports): the screen's own rules
                          Caso{feBalanca, false, false, E::Fechado, false},
                          // typed weights need no scale
                          Caso{feManual, false, false, E::SemSinal, false}, Caso{feLeitor, false, false, E::Perdido, false},
                          Caso{feLeitorBalanca, true, false, E::Perdido, false},
                          // a one-packet scale can be asked while its port is open
                          Caso{feBalanca, false, true, E::SemSinal, false}, Caso{feBalanca, false, true, E::Perdido, true}}) {
        SCOPED_TRACE(testing::Message() << c.modo << " manual " << c.manual << " prix " << c.prix << " estado " << int(c.estado));
        EXPECT_EQ(BalancaSemSinal(c.modo, c.manual, c.prix, c.estado), c.recusa);
    }
}

TEST(LinhaPesagem, TheWeightWindowAndTheStationsBoundsOfWhatIsTyped)
{
    const JanelaPeso j = JanelaDoProduto(52, 40, 60);
    EXPECT_TRUE(j.existe);
    EXPECT_DOUBLE_EQ(j.minimo, 20.8);
    EXPECT_DOUBLE_EQ(j.maximo, 83.2);
    EXPECT_EQ(FormataJanela(j), "20.80 - 83.20 kg");
    EXPECT_FALSE(JanelaDoProduto(0, 40, 60).existe);
    EXPECT_TRUE(FormataJanela(JanelaDoProduto(0, 40, 60)).isEmpty());

    struct Caso {
        bool digitado;
        double peso;
        Taras taras;
        const char* comeco; // "" within bounds
    };
    for (const Caso& c : {Caso{true, 10, {1.2, 0, 0, 0}, ""}, Caso{true, 1000, {}, ""},
                          Caso{true, 1000.001, {}, "Peso inválido! O peso informado (1,000.001 kg)"},
                          Caso{true, 0, {}, "Peso inválido! Informe um peso maior que zero."},
                          Caso{true, -0.5, {}, "Peso inválido! Informe um peso maior que zero."},
                          // a weight from the scale is not bounded here
                          Caso{false, 0, {}, ""}, Caso{false, 5000, {}, ""},
                          Caso{false, 10, {1000, 0, 0, 0}, "Valor da tara carretilha (1,000.000 kg)"},
                          Caso{false, 10, {0, 0, 0, 1e20}, "Valor da tara balancim ("},
                          Caso{false, 10, {600, 400, 0, 0}, "Valor da tara total (1,000.000 kg)"},
                          // a negative tare is the tare fields' and the recording's to refuse
                          Caso{true, 10, {-1, 0, 0, 0}, ""}}) {
        SCOPED_TRACE(testing::Message() << c.peso << " " << c.taras.total());
        const QString m = RecusaLimitesManuais(c.digitado, c.peso, c.taras, 1000);
        if (*c.comeco)
            EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.comeco))) << m.toStdString();
        else
            EXPECT_TRUE(m.isEmpty()) << m.toStdString();
    }
}
