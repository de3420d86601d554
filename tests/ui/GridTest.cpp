// Sorting a grid by its column titles, on a real query.
#include "support/UiTestSupport.h"

#include "support/ScratchDatabase.h"

#include "db/Database.h"
#include "db/Query.h"
#include "ui/QueryModel.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

TEST(GridSort, ClickingAColumnTitleReopensTheQueryInThatOrder)
{
    testsupport::ScratchDatabase scratch;
    // By razao_social the order is 2, 3, 1, and since SIF is selected as -sif, sorting by it gives
    // 3, 2, 1.
    scratch.adminExec(QStringLiteral(
        "insert into korva_fis.empresa (codigo_empresa, razao_social, sif) values "
        "(1, 'Charqueada Sul', 1), (2, 'Abatedouro Norte', 2), (3, 'Beneficiadora Leste', 3)"));
    db::Database database(db::kDataBase);
    database.setConnectionString(scratch.conninfo());

    db::Query q(database);
    q.addSQL(QStringLiteral("SELECT codigo_empresa, razao_social AS \"Razao\", -sif AS \"SIF\""));
    q.addSQL(QStringLiteral("  FROM korva_fis.empresa"));
    q.Open();
    // The model maps result field names to column titles; CODIGO_EMPRESA is written in upper case
    // although the server reports the column in lower case.
    ui::TQueryModel model(q, {{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa")},
                              {QStringLiteral("Razao"), QStringLiteral("Razão Social")},
                              {QStringLiteral("SIF"), QStringLiteral("SIF")}});
    model.Atualiza();
    QTableView grid;
    grid.setModel(&model);
    // Connects header clicks to a re-sort of the model through its query.
    ui::ConectaOrdenacao(&grid, &model);

    auto coluna = [&](int c) {
        QStringList l;
        for (int r = 0; r < model.rowCount(); ++r)
            l << model.data(model.index(r, c)).toString();
        return l;
    };
    // Clicking column 1 ("Razão Social") reopens the query with ORDER BY "Razao"; the SQL keeps
    // placeholder lines for WHERE and ORDER BY before the added clause.
    emit grid.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(coluna(0), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(q.SQL().mid(2), (QStringList{"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"Razao\""}));
    emit grid.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(coluna(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(q.SQL().last(), "ORDER BY \"codigo_empresa\""); // the name as the server knows it
    emit grid.horizontalHeader()->sectionClicked(2); // a quoted upper-case alias keeps its case
    EXPECT_EQ(q.SQL().last(), "ORDER BY \"SIF\"");
    EXPECT_EQ(coluna(0), (QStringList{"3", "2", "1"}));

    // a failure reaches the error handler and the hourglass goes
    uitest::ErrorRecorder errors;
    // A model whose only column is unknown to the query, so sorting it fails.
    ui::TQueryModel broken(q, {{QStringLiteral("NAO_EXISTE"), QStringLiteral("?")}});
    ui::ConectaOrdenacao(&grid, &broken);
    // The failure is reported once, and the override cursor is removed even though sorting failed.
    emit grid.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
