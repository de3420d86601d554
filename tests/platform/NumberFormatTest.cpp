/*
 * Checks FormatFloat against a table of masks and values, then checks where the decimal and
 * thousand separators come from. The parameterized suite pins the global separators to "." and ","
 * in SetUp and puts them back with Reset in TearDown, so each row's expected text does not depend
 * on the machine. The last two tests set the globals themselves: the first shows FormatFloat
 * following them, the second shows an explicit separator set overriding them.
 */
#include "app/FormatSettings.h"
#include "app/NumberFormat.h"

#include <gtest/gtest.h>

using korva::app::FormatFloat;
using korva::app::FormatSettings;

// One row of the table: the mask, the number, and the exact text FormatFloat must return.
struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

class NumberMasks : public ::testing::TestWithParam<MaskCase> {
protected:
    void SetUp() override
    {
        FormatSettings::SetDecimalSeparator(u'.');
        FormatSettings::SetThousandSeparator(u',');
    }
    void TearDown() override { FormatSettings::Reset(); }
};

TEST_P(NumberMasks, WritesTheValueAsTheMaskSays)
{
    const MaskCase& c = GetParam();
    // The mask and value are streamed into the failure message so a failing row can be told apart
    // from the others.
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
        << c.mask << " " << c.value;
}

// The rows show that zeros are a minimum width and never truncate ("0000" with 12345 gives
// "12345"). A value that rounds to zero loses its sign (-0.001 gives "0.00"). A part after ";"
// formats negatives. Quoted text is copied as written. An empty mask gives the shortest form.
INSTANTIATE_TEST_SUITE_P(
    Masks, NumberMasks,
    ::testing::Values(MaskCase{"0000", 7, "0007"}, MaskCase{"0000", 12345, "12345"},
                      MaskCase{"00000000", 1234, "00001234"}, MaskCase{"000", 7, "007"},
                      MaskCase{"0.000", 1.5, "1.500"}, MaskCase{"#0.000", 0.25, "0.250"},
                      MaskCase{"###0.000", 3.3335, "3.334"}, MaskCase{"0.00", 2.345, "2.35"},
                      MaskCase{"0.00", -2.345, "-2.35"}, MaskCase{"0.00", -0.001, "0.00"},
                      MaskCase{"##,###,##0.000", 1234567.5, "1,234,567.500"},
                      MaskCase{"##,###,##0.00", 999.999, "1,000.00"}, MaskCase{"##,##0.00", 0, "0.00"},
                      MaskCase{"##,###,##0", 1234.4, "1,234"}, MaskCase{"#,##0.000", 12.0, "12.000"},
                      MaskCase{"#,0;-#,0", -1234, "-1,234"}, MaskCase{"#,0;-#,0", 1234, "1,234"},
                      MaskCase{"#,0.000;-#,0.000", -0.5, "-0.500"}, MaskCase{"#.##", 0.5, ".5"},
                      MaskCase{"0.0#", 1.0, "1.0"}, MaskCase{"0.0#", 1.234, "1.23"},
                      MaskCase{"'Peso: '0.0' kg'", 3.25, "Peso: 3.3 kg"}, MaskCase{"", 12.5, "12.5"},
                      MaskCase{"", 3, "3"}));

TEST(NumberMasksSeparators, FollowTheWorkstationSettings)
{
    FormatSettings::SetDecimalSeparator(u',');
    FormatSettings::SetThousandSeparator(u'.');
    EXPECT_EQ(FormatFloat("##,###,##0.00", 1234.5), "1.234,50");
    EXPECT_EQ(FormatFloat("", 0.5), "0,5");
    // EXPECT failures do not stop the test, so this Reset still runs and later tests do not
    // inherit the swapped separators.
    FormatSettings::Reset();
}

TEST(NumberMasksSeparators, GivenSeparatorsIgnoreTheWorkstationSettings)
{
    // a weighing screen set "." and "," for reading scale strings; a printed report keeps its own
    FormatSettings::SetDecimalSeparator(u'.');
    FormatSettings::SetThousandSeparator(u',');
    const auto pt = korva::app::kPortugueseSeparators;
    EXPECT_EQ(FormatFloat("#,##0.000", 1234567.5, pt), "1.234.567,500");
    EXPECT_EQ(FormatFloat("#,0;-#,0", -1234, pt), "-1.234");
    EXPECT_EQ(FormatFloat("", 0.5, pt), "0,5");
    EXPECT_EQ(FormatFloat("#,##0.000", 1234.5), "1,234.500");
    FormatSettings::Reset();
}
