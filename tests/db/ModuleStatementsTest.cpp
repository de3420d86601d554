// The statements of the module as the subsystems write them for this server
// (tests/db/statements), prepared against the schema: the schema has every table, column and
// routine they name, with types that let every parameter's type be inferred.
#include "PreparaSql.h"
#include "support/ScratchDatabase.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(ModuleStatements, EveryStatementPrepares)
{
    const auto instrucoes =
        testdb::leInstrucoesDeArquivos(qEnvironmentVariable("KORVA_SOURCE_DIR") + "/tests/db/statements");
    ASSERT_FALSE(instrucoes.empty());
    QSet<QString> nomes;
    for (const auto& i : instrucoes) {
        EXPECT_FALSE(nomes.contains(i.id)) << "repeated name " << i.id.toStdString();
        nomes.insert(i.id);
    }
    testsupport::ScratchDatabase base(QStringLiteral("korva_schema"));
    testdb::Conexao c(base.conninfo());
    for (const testdb::Falha& f : testdb::preparaTodas(c.get(), instrucoes))
        ADD_FAILURE() << f.id.toStdString() << ": " << f.erro.toStdString();
}
