/*
 * Checks the weighing arithmetic in PesoPecas: splitting a total weight among pieces and building
 * the box number of an automatic quartering. The expected values round each share to the gram with
 * ties going to the even gram, leave the remainder to the last piece, and treat fewer than one
 * piece as one.
 */
#include "recording/PesoPecas.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdio>

using namespace recording;

namespace {

QString texto(double v)
{
    char buf[64];
    // %.17g prints enough digits to tell any two doubles apart, so a failure shows the exact value
    // produced.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return QString::fromLatin1(buf);
}

} // namespace

TEST(PesoPecas, PiecesAddUpToTheTotalAndTiesGoToEven)
{
    struct Caso {
        double total;
        int pecas;
        std::vector<double> pesos;
    } casos[] = {
        {10, 3, {3.333, 3.333, 3.334}},
        {10, 1, {10}},
        {1.0125, 1, {1.0125}},       // one piece is the whole total, as typed
        {7.001, 2, {3.5, 3.501}},    // 3500.5 g: the even gram is 3500
        {7.003, 2, {3.502, 3.501}},  // 3501.5 g: the even gram is 3502
        {0.005, 2, {0.002, 0.003}},  // 2.5 g
        {12.34, 4, {3.085, 3.085, 3.085, 3.085}},
        {5, 0, {5}},                 // fewer than one piece counts as one
        {20.0005, 3, {6.667, 6.667, 6.6665}},
    };
    for (const Caso& c : casos) {
        const auto pesos = PesosDasPecas(c.total, c.pecas);
        ASSERT_EQ(pesos.size(), c.pesos.size()) << c.total;
        for (size_t i = 0; i < pesos.size(); ++i)
            EXPECT_EQ(pesos[i], c.pesos[i]) << c.total << "/" << c.pecas << " piece " << i + 1 << ": "
                                            << texto(pesos[i]).toStdString();
        // With one piece, that piece keeps the total as typed (1.0125), while PesoPorPeca rounds
        // it to 1.012, so the two are compared only when there are several pieces.
        if (c.pesos.size() > 1) {
            EXPECT_EQ(PesoPorPeca(c.total, c.pecas), c.pesos.front()) << c.total;
        }
    }
    EXPECT_EQ(PesoPorPeca(1.0125, 1), 1.012); // 1012.5 g
    EXPECT_EQ(PesoPorPeca(1.0135, 1), 1.014); // 1013.5 g
    // a double computed by arithmetic still means its decimal figure
    EXPECT_EQ(PesoPorPeca(0.1 + 0.2, 1), 0.3);
    // 3 * 1.1 is not exactly 3.3 as a double, yet each share must still come out as exactly 1.1.
    EXPECT_EQ(PesosDasPecas(3 * 1.1, 3), (std::vector<double>{1.1, 1.1, 1.1}));
}

TEST(PesoPecas, BoxNumberOfAnAutomaticQuartering)
{
    struct Caso {
        const char* formato;
        int imprimeEmpresa;
        double linha;
        const char* numero;
    } casos[] = {
        {"", 0, 7, "00060001"},
        {"", 1, 7, "00060001007"},
        {"000000", 0, 7, "060001"},
        {"000000", 1, 12, "060001012"},
        {"0000000000", 2, 7, "0000060001"},  // only 1 prints the line
        {"#", 0, 7, "60001"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NumeroCaixaQuarteio(60001, QString::fromLatin1(c.formato), c.imprimeEmpresa, c.linha),
                  QString::fromLatin1(c.numero))
            << c.formato << " " << c.imprimeEmpresa;
}
