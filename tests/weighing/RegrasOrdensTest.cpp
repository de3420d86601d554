// The order list's rules without widgets: row colours and quantity formats.
#include "weighing/RegrasOrdens.h"

#include "app/FormatSettings.h"

#include <gtest/gtest.h>

using weighing::CorCelula;
using weighing::CorDaOrdem;

namespace {

// Expected foreground colours for the focused row and the plain state rows.
const QColor preto(Qt::black);
const QColor branco(Qt::white);

} // namespace

// Checks the colour of an order list row from focus, the yield setting, the order's situation and
// the table's state.
TEST(RegrasOrdens, RowColoursFollowTheStateAndYieldControl)
{
    // One case: whether the row has focus, the yield setting, the situation letter, the table
    // state and the expected colours.
    struct Caso {
        bool focada;
        QVariant rendimento;
        const char* situacao;
        const char* tabela;
        CorCelula esperada;
    };
    // A value-initialised CorCelula: the expected result where no state rule sets a colour.
    const CorCelula estilo{};
    // Only the second colour is set. The first, given only for the focused row, stays empty.
    const CorCelula cinza{std::nullopt, weighing::kCinza};
    const CorCelula negro{std::nullopt, preto};
    const CorCelula verde{std::nullopt, weighing::kVerde};
    const CorCelula foco{weighing::kAzulFoco, branco};
    // Yield control is off for 0 or "0" and on for 1 or a null setting. 'A' is grey either way.
    // 'P' is green only for "Iniciada" with yield control.
    const Caso casos[] = {
        // the focused row wins over every state
        {true, 0, "A", "Iniciada", foco},
        {true, 1, "P", "Iniciada", foco},
        {true, QVariant(), "", "", foco},
        // without yield control
        {false, 0, "A", "Iniciada", cinza},
        {false, 0, "P", "Iniciada", negro},
        {false, 0, "P", "Programada", negro},
        {false, 0, "", "Iniciada", estilo},
        {false, QStringLiteral("0"), "P", "Iniciada", negro},
        // with yield control (1, or no configuration at all)
        {false, 1, "A", "Programada", cinza},
        {false, 1, "P", "Programada", negro},
        {false, 1, "P", "Iniciada", verde},
        {false, 1, "P", "Concluída", estilo},
        {false, 1, "", "Iniciada", estilo},
        {false, QVariant(), "P", "Iniciada", verde},
        {false, QVariant(), "A", "", cinza},
    };
    for (const Caso& c : casos) {
        // Converted from UTF-8 so that "Concluída" compares correctly.
        const CorCelula cor = CorDaOrdem(c.focada, c.rendimento, QString::fromUtf8(c.situacao), QString::fromUtf8(c.tabela));
        EXPECT_EQ(cor, c.esperada) << c.focada << " " << c.rendimento.toString().toStdString() << " " << c.situacao
                                   << " " << c.tabela;
    }
}

// Checks that quantities are rounded to whole numbers and grouped with the configured separator.
TEST(RegrasOrdens, QuantitiesAreWholeNumbersWithThousands)
{
    // Sets the separator to '.' for these checks. The reset at the end keeps it from leaking into
    // other tests.
    korva::app::FormatSettings::SetThousandSeparator(u'.');
    EXPECT_EQ(weighing::FormataQuantidade(1234567.4), "1.234.567");
    // 49.5 rounds up to 50. 1234567.4 rounds down before grouping.
    EXPECT_EQ(weighing::FormataQuantidade(49.5), "50");
    EXPECT_EQ(weighing::FormataQuantidade(999), "999");
    EXPECT_EQ(weighing::FormataQuantidade(-1500), "-1.500");
    EXPECT_EQ(weighing::FormataQuantidade(0), "0");
    // A null quantity shows as empty text, not as zero.
    EXPECT_EQ(weighing::FormataQuantidade(QVariant()), "");
    // The sum format rounds the same way but leaves out the thousands separator: 6640.4 gives
    // "6640".
    EXPECT_EQ(weighing::FormataSoma(6640.4), "6640");
    korva::app::FormatSettings::Reset();
}
