// The schema check: every fixed statement of the module (db::Sql, linked in from every library
// that registers statements) must prepare against the schema, so no statement can name a table,
// column or routine the schema lacks.
#include "PreparaSql.h"
#include "db/Sql.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

namespace {

testsupport::ScratchDatabase& base()
{
    static testsupport::ScratchDatabase b(QStringLiteral("korva_schema"));
    return b;
}

} // namespace

TEST(SchemaCheck, EveryFixedStatementPrepares)
{
    std::vector<testdb::Instrucao> instrucoes;
    for (const db::Sql* s : db::Sql::all())
        instrucoes.push_back({QString::fromUtf8(s->id()), s->text()});
    testdb::Conexao c(base().conninfo());
    for (const testdb::Falha& f : testdb::preparaTodas(c.get(), instrucoes))
        ADD_FAILURE() << f.id.toStdString() << ": " << f.erro.toStdString();
    std::printf("%zu fixed statements checked\n", instrucoes.size());
}

TEST(SchemaCheck, NamesTheStatementsTheSchemaRefuses)
{
    testdb::Conexao c(base().conninfo());
    const auto falhas = testdb::preparaTodas(
        c.get(), {{"certa", "select numero_caixa from korva_pcp.lote_entrada where id_lote_entrada = :id"},
                  {"coluna.inexistente", "select nao_existe from korva_pcp.lote_entrada where id_lote_entrada = :id"},
                  {"tipo.indefinido", "select trunc(:data) from dual"}});
    ASSERT_EQ(falhas.size(), 2u);
    EXPECT_EQ(falhas[0].id, "coluna.inexistente");
    EXPECT_TRUE(falhas[0].erro.contains("nao_existe")) << falhas[0].erro.toStdString();
    EXPECT_EQ(falhas[1].id, "tipo.indefinido");
}
