// What a code says by itself: the path of each kind of label in each entry mode, the pieces of a
// traceability code, the box number cut out by the layout, and the validation a stock label goes to.
#include "reading/CodigoEtiqueta.h"

#include <gtest/gtest.h>

using namespace reading;

namespace {

const Despacho estoque{Caminho::EtiquetaEstoque, {}};
Despacho recusado(const QString& m) { return {Caminho::Recusado, m}; }

} // namespace

TEST(CodigoEtiqueta, PrefixoPorModo)
{
    struct Caso {
        const char* codigo;
        Despacho porModo[4]; // balança, manual, leitor, leitor e balança
    };
    const Despacho g{Caminho::LeituraGancheira, {}};
    const Despacho p{Caminho::Pallet, {}};
    const Despacho agr{Caminho::AgrupadoPorLote, {}};
    const Despacho rg = recusado(kMsgGancheiraSoLeitor);
    const Despacho ra = recusado(kMsgAgrupadoSoLeitorBalanca);
    const Caso casos[] = {
        {"G100000000000001", {rg, rg, g, rg}},
        {"  G1 ", {rg, rg, g, rg}},               // trimmed first
        {"P900001", {p, p, p, p}},
        {"OP000001040000002003", {ra, ra, ra, agr}},
        {"RP000007001000002003", {ra, ra, ra, agr}}, // "RP" is grouped, not traceability
        {"R1000000000001A1", {estoque, estoque, estoque, estoque}},
        {"00052001001", {estoque, estoque, estoque, estoque}},
        {"0107891234730000012345", {estoque, estoque, estoque, estoque}},
        {"g1", {estoque, estoque, estoque, estoque}}, // the letters are upper case
    };
    for (const Caso& c : casos)
        for (int modo = 0; modo < 4; ++modo)
            EXPECT_EQ(DespachaLeitura(QString::fromUtf8(c.codigo), modo), c.porModo[modo])
                << c.codigo << " mode " << modo;
}

TEST(CodigoEtiqueta, PreConsultaEPallet)
{
    EXPECT_EQ(PreConsultaDoCodigo(QStringLiteral("R1000000000001A1")), PreConsulta::Rastreabilidade);
    EXPECT_EQ(PreConsultaDoCodigo(QStringLiteral("RP000007001000002003")), PreConsulta::Nenhuma);
    EXPECT_EQ(PreConsultaDoCodigo(QStringLiteral("OP000001040000002003")), PreConsulta::Nenhuma);
    for (const char* c : {"G1", "P900001", "00052001001"})
        EXPECT_EQ(PreConsultaDoCodigo(QString::fromLatin1(c)), PreConsulta::Estoque) << c;

    // A pallet that is not a Tendal pallet: its list in reader mode, or with stock control 2.
    for (int modo = 0; modo < 4; ++modo) {
        EXPECT_EQ(DespachoPallet(modo, 2).caminho, Caminho::Pallet);
        const Despacho esperado = modo == meLeitor ? Despacho{Caminho::Pallet, {}} : recusado(kMsgPalletSoLeitor);
        EXPECT_EQ(DespachoPallet(modo, 1), esperado);
    }
}

TEST(CodigoEtiqueta, CodigoRastreabilidade)
{
    EXPECT_EQ(LeCodigoRastreabilidade(QStringLiteral("R1000000000003A1")),
              (CodigoRastreabilidade{1000000000003, 1, 1}));
    EXPECT_EQ(LeCodigoRastreabilidade(QStringLiteral(" R100000000000323 ")),
              (CodigoRastreabilidade{1000000000003, 2, 3}));
    // Non-numeric pieces, wrong sides and lengths are no traceability code (never an error).
    for (const char* c : {"R10000000000X3A1", "R1000000000003C1", "R1000000000003AX", "R1000000000003A",
                          "R1000000000003A12", "X1000000000003A1", ""})
        EXPECT_FALSE(LeCodigoRastreabilidade(QString::fromLatin1(c))) << c;
    EXPECT_EQ(RegistroAbateDoCodigo(QStringLiteral("R1000000000003")), 1000000000003.0);
    EXPECT_FALSE(RegistroAbateDoCodigo(QStringLiteral("R10000000O0003A1")));
}

TEST(CodigoEtiqueta, CorteDoNumeroDaCaixa)
{
    const ItemLayout caixa8{1, 8}, fabrica3{9, 3}, terceiro{11, 12};
    struct Caso {
        const char* codigo;
        ItemLayout caixa, fabrica;
        bool imprime;
        const char* numero;
        bool valido;
    };
    const Caso casos[] = {
        {"00052001001", caixa8, fabrica3, true, "00052001001", true},   // number and factory code
        {"00052001001", caixa8, fabrica3, false, "00052001", true},     // the company prints no factory code
        {"00052001", caixa8, fabrica3, true, "00052001", false},        // read without the factory code
        {"0107891234730000012345", terceiro, {}, true, "730000012345", true}, // another producer's label
        {"123", {}, {}, true, "", true},                               // no layout: no number (no stock)
        {"12345", {0, 3}, {}, false, "123", true},                      // a start of 0 counts from the first
    };
    for (const Caso& c : casos) {
        const CorteCaixa r = CortaNumeroCaixa(QString::fromLatin1(c.codigo), c.caixa, c.fabrica, c.imprime);
        EXPECT_EQ(r.numero_caixa, QString::fromLatin1(c.numero)) << c.codigo;
        EXPECT_EQ(r.valido(), c.valido) << c.codigo;
    }
}

TEST(CodigoEtiqueta, RoteamentoPorVersao)
{
    const auto C = Validacao::Caixa, R = Validacao::Rastreabilidade;
    struct Caso {
        int versao;
        const char* operacao;
        const char* codigo;
        Validacao porModo[4];
    };
    const Caso casos[] = {
        // Version 1: character 15 "1"/"2" of an "R" code; a letter there is a box (no error).
        {1, "C", "R100000000000311", {R, R, R, R}},
        {1, "C", "R1000000000003A1", {C, C, C, C}},
        {1, "C", "00052001001", {C, C, C, C}},
        // Version 2: reader mode and orders of operation "R" validate the box; reader and scale
        // sends "R" codes with a side to the traceability validation; scale and manual everything.
        {2, "C", "R1000000000003A1", {R, R, C, R}},
        {2, "C", "R100000000000301", {R, R, C, C}},
        {2, "C", "00052001001", {R, R, C, C}},
        {2, "R", "R1000000000003A1", {C, C, C, C}},
    };
    for (const Caso& c : casos)
        for (int modo = 0; modo < 4; ++modo)
            EXPECT_EQ(RoteiaEtiquetaEstoque(c.versao, modo, QString::fromLatin1(c.operacao), QString::fromLatin1(c.codigo)),
                      c.porModo[modo])
                << "version " << c.versao << " " << c.codigo << " mode " << modo;
}
