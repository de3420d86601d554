/*
 * Tests the pure logic behind the numeric edit and the grid sort, with no widgets. Parse reads a
 * typed number using a given decimal separator, and FixedText and NumberText format a number back
 * to text. FilterKey decides, for one key on a text-and-selection state, whether the key is
 * applied, refused with a beep, or left to the edit. OrdenaSQL rewrites the ORDER BY part of a
 * statement held as a list of lines, placed after a marker comment.
 */
#include "ui/NumEditLogic.h"
#include "ui/SqlOrder.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QString values in quotes in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace ui::numedit;

TEST(NumEditParse, ReadsDigitsAndTheFirstSeparator)
{
    struct Case { const char* text; QChar sep; double value; };
    // With ',' as separator, points are skipped as grouping and only the first comma counts, so
    // "12,3,4" reads 12.34. Leading blanks are passed over and trailing text is ignored, as with "
    // 7 kg". A lone sign or no digits gives 0.
    const Case cases[] = {
        {"-1.234,5", u',', -1234.5},
        {"", u',', 0},
        {"12,3,4", u',', 12.34},
        {"1,234.5", u'.', 1234.5},
        {"-", u',', 0},
        {"-0,50", u',', -0.5},
        {"  7 kg", u',', 7},
        {"abc", u',', 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Parse(QString::fromUtf8(c.text), c.sep), c.value) << c.text;
}

TEST(NumEditText, FixedAndNumberForms)
{
    // FixedText never groups; NumberText groups thousands with its last argument.
    EXPECT_EQ(FixedText(1234567.891, 2, u','), "1234567,89");
    EXPECT_EQ(NumberText(1234567.891, 2, u',', u'.'), "1.234.567,89");
    EXPECT_EQ(NumberText(-1234.5, 3, u'.', u','), "-1,234.500");
    EXPECT_EQ(NumberText(999, 0, u',', u'.'), "999");
    EXPECT_EQ(FixedText(-0.001, 2, u','), "0,00"); // no negative zero
    // 12.5 with no decimals rounds up to 13.
    EXPECT_EQ(FixedText(12.5, 0, u','), "13");
}

// One typed key on a state; the expected state, or a refusal.
struct KeyCase {
    const char* name;
    const char* text;
    // selStart and selLength give the caret and selection before the key; newCaret is the caret
    // after it.
    int selStart;
    int selLength;
    char16_t key;
    int decimals;
    KeyAction action;
    const char* newText; // when applied
    int newCaret;
};

class NumEditKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumEditKeys, FollowTheFilter)
{
    const KeyCase& c = GetParam();
    // The separator is always the comma here; a typed point is mapped to it.
    const KeyResult r = FilterKey({QString::fromUtf8(c.text), c.selStart, c.selLength}, QChar(c.key), c.decimals, u',');
    EXPECT_EQ(r.action, c.action);
    // The beep comes exactly with a refusal.
    EXPECT_EQ(r.beep, c.action == KeyAction::Refused);
    if (c.action == KeyAction::Applied) {
        EXPECT_EQ(r.state.text, QString::fromUtf8(c.newText));
        EXPECT_EQ(r.state.selStart, c.newCaret);
        // An applied key leaves no selection.
        EXPECT_EQ(r.state.selLength, 0);
    } else {
        EXPECT_EQ(r.state.text, QString::fromUtf8(c.text)); // untouched
    }
}

// In "12345" with the caret at 2, a comma gives "12,34", cutting the 5 beyond two decimals. Minus
// toggles the sign and the caret moves with it, from 3 to 2 when the sign is removed.
INSTANTIATE_TEST_SUITE_P(
    Table, NumEditKeys,
    ::testing::Values(
        // typing 1, 2, point, 5 over the selected "0,00"
        KeyCase{"first digit replaces all", "0,00", 0, 4, u'1', 2, KeyAction::Applied, "1", 1},
        KeyCase{"second digit", "1", 1, 0, u'2', 2, KeyAction::Applied, "12", 2},
        KeyCase{"point becomes the comma", "12", 2, 0, u'.', 2, KeyAction::Applied, "12,", 3},
        KeyCase{"a decimal", "12,", 3, 0, u'5', 2, KeyAction::Applied, "12,5", 4},
        // decimals full
        KeyCase{"third decimal at the end beeps", "12,50", 5, 0, u'3', 2, KeyAction::Refused, "", 0},
        KeyCase{"digit after the comma replaces", "12,50", 3, 0, u'7', 2, KeyAction::Applied, "12,75", 4},
        KeyCase{"digit before the comma is free", "12,50", 1, 0, u'9', 2, KeyAction::Applied, "192,50", 2},
        // sign
        KeyCase{"minus makes negative", "15,00", 2, 0, u'-', 2, KeyAction::Applied, "-15,00", 3},
        KeyCase{"minus again makes positive", "-15,00", 3, 0, u'-', 2, KeyAction::Applied, "15,00", 2},
        KeyCase{"minus on zero does nothing", "0,00", 1, 0, u'-', 2, KeyAction::Applied, "0,00", 1},
        KeyCase{"minus over all text is typed", "15,00", 0, 5, u'-', 2, KeyAction::Applied, "-", 1},
        KeyCase{"no digit in front of the sign", "-15,00", 0, 0, u'3', 2, KeyAction::Refused, "", 0},
        KeyCase{"no backspace in front of the sign", "-15,00", 0, 0, kBackspace, 2, KeyAction::Refused, "", 0},
        // separator
        KeyCase{"second separator jumps past the first", "12,50", 0, 0, u',', 2, KeyAction::Applied, "12,50", 3},
        KeyCase{"separator cuts the digits beyond the decimals", "12345", 2, 0, u',', 2, KeyAction::Applied, "12,34", 3},
        KeyCase{"separator refused without decimals", "12", 2, 0, u',', 0, KeyAction::Refused, "", 0},
        KeyCase{"separator over all text", "12,50", 0, 5, u'.', 2, KeyAction::Applied, ",", 1},
        // other keys
        KeyCase{"letters beep", "12", 2, 0, u'a', 2, KeyAction::Refused, "", 0},
        KeyCase{"blank beeps", "12", 2, 0, u' ', 2, KeyAction::Refused, "", 0},
        KeyCase{"backspace deletes", "12,5", 4, 0, kBackspace, 2, KeyAction::Applied, "12,", 3},
        KeyCase{"backspace with decimals full", "12,50", 5, 0, kBackspace, 2, KeyAction::Applied, "12,5", 4},
        KeyCase{"paste is the edit's own", "12", 2, 0, kPaste, 2, KeyAction::PassThrough, "", 0},
        KeyCase{"copy is the edit's own", "12", 0, 2, kCopy, 2, KeyAction::PassThrough, "", 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        // gtest names allow only letters, digits and underscores, so every other character of the
        // case name becomes '_'.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(SortByColumn, RewritesTheOrderByMarker)
{
    struct Case {
        QStringList sql;
        QString field;
        QStringList expected;
    };
    // With no marker, both markers are appended before the clause. With markers, the last ORDER BY
    // marker and all lines after it are replaced, so a two-line clause becomes one.
    const Case cases[] = {
        // no marker: WHERE marker and the clause are appended
        {{"SELECT A, B", "  FROM T"}, "A",
         {"SELECT A, B", "  FROM T", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\""}},
        // the marker and every line after it are replaced
        {{"SELECT A", "  FROM T", "/* Clausula WHERE */", "WHERE A > 0", "/* Clausula ORDER BY */", "ORDER BY 1", "  , 2"},
         "codigo",
         {"SELECT A", "  FROM T", "/* Clausula WHERE */", "WHERE A > 0", "/* Clausula ORDER BY */", "ORDER BY \"codigo\""}},
        // the last marker counts
        {{"/* Clausula ORDER BY */ x", "SELECT 1", "/* Clausula ORDER BY */", "ORDER BY 2"}, "n",
         {"/* Clausula ORDER BY */ x", "SELECT 1", "/* Clausula ORDER BY */", "ORDER BY \"n\""}},
    };
    for (const Case& c : cases) {
        QStringList sql = c.sql;
        ui::OrdenaSQL(sql, c.field);
        EXPECT_EQ(sql, c.expected) << c.sql.join(" | ").toStdString();
    }
    QStringList quoted{"SELECT 1"};
    // A double quote in the field name is doubled inside the quoted name.
    ui::OrdenaSQL(quoted, "a\"b");
    EXPECT_EQ(quoted.last(), "ORDER BY \"a\"\"b\"");
}
