/*
 * Checks that db::parseNamedParameters turns colon-prefixed names into PostgreSQL positional
 * markers. Each case gives a statement, the text expected back and the distinct names in order of
 * first appearance. A name spelled again in any letter case reuses the number of its first
 * spelling. Colons in casts, assignments, single- and double-quoted text, line and nested block
 * comments, dollar-quoted bodies and escape strings are left as they are.
 */
#include "db/SqlText.h"

#include <gtest/gtest.h>

using db::parseNamedParameters;

// names keeps the first spelling of each parameter; the position of a name in this list, plus one,
// is its $ number.
struct ParseCase {
    const char* sql;
    const char* expected;
    QStringList names;
};

class NamedParameters : public ::testing::TestWithParam<ParseCase> {};

// Comparing both the text and the names shows that each marker number matches the name list that
// binds the values.
TEST_P(NamedParameters, TranslatesToPositional)
{
    const ParseCase& c = GetParam();
    const auto p = parseNamedParameters(QString::fromUtf8(c.sql));
    EXPECT_EQ(p.text, QString::fromUtf8(c.expected));
    EXPECT_EQ(p.names, c.names);
}

// Worked case: in "select :a, :b, :A", a takes $1 and b takes $2; :A matches a regardless of case,
// so it gives $1 again and names stays {"a","b"}.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParameters,
    ::testing::Values(
        // one value per name, whatever the case of its spelling
        ParseCase{"DELETE FROM T WHERE CHAVE = :Chave OR CHAVE2 = :CHAVE", "DELETE FROM T WHERE CHAVE = $1 OR CHAVE2 = $1",
                  {"Chave"}},
        ParseCase{"select :a, :b, :A", "select $1, $2, $1", {"a", "b"}},
        ParseCase{"select x from t where y = :1", "select x from t where y = $1", {"1"}},
        // not parameters
        ParseCase{"select a::int, b := :v", "select a::int, b := $1", {"v"}},
        ParseCase{"select to_char(d, 'HH24:MI') from t where k = :k", "select to_char(d, 'HH24:MI') from t where k = $1",
                  {"k"}},
        ParseCase{"select 'it''s :no' from t", "select 'it''s :no' from t", {}},
        ParseCase{"select \"a:b\" from t", "select \"a:b\" from t", {}},
        ParseCase{"select 1 -- :comment\n, :x", "select 1 -- :comment\n, $1", {"x"}},
        ParseCase{"select /* :c /* nested :d */ still :e */ :f", "select /* :c /* nested :d */ still :e */ $1", {"f"}},
        ParseCase{"do $$ begin x := :y; end $$", "do $$ begin x := :y; end $$", {}},
        ParseCase{"select $tag$ :z $tag$, :w", "select $tag$ :z $tag$, $1", {"w"}},
        ParseCase{"select E'a\\':b', :c", "select E'a\\':b', $1", {"c"}},
        ParseCase{"/*PRG #5107*/ select :OLD_ID, :id_lote_entrada_composicao, :ID_LOTE_ENTRADA_COMPOSICAO",
                  "/*PRG #5107*/ select $1, $2, $2", {"OLD_ID", "id_lote_entrada_composicao"}},
        ParseCase{"select 'x' || :nome || ':'", "select 'x' || $1 || ':'", {"nome"}}));
