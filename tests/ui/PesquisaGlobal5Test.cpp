// The shared search dialog over the demo plant's products: filters, sorting, one row chosen at
// once, the typed text as a parameter, keys, list mode, errors.
#include "support/UiTestSupport.h"

#include "support/ScratchDatabase.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/QueryModel.h"
#include "ui/SqlOrder.h"

#include <QHeaderView>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Op = TF_PesquisaGlobal5::Operador;
using Caixa = TF_PesquisaGlobal5::Caixa;

// The caller's query for most tests. Column 1 is the product code and column 2 the description.
// Open's second argument 1 returns the code, 2 returns the description, and 3 throws because there
// is no third column.
const QString kProdutos =
    QStringLiteral("SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" FROM KORVA_VEN.PRODUTO P");

// The values of a grid column as shown.
QStringList coluna(const TF_PesquisaGlobal5& d, int c)
{
    // Reads the grid's current model row by row; with no model yet the loop does not run and the
    // list is empty.
    QStringList l;
    const ui::TQueryModel* m = d.model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        l << m->data(m->index(r, c)).toString();
    return l;
}

QStringList ordenada(QStringList l)
{
    // Sorts a copy, so the rows found can be compared with the ascending code lists of the cases
    // whatever order the grid shows them in.
    l.sort();
    return l;
}

// Typing into a field; letters outside ASCII go in as the keyboard's input method would.
void digita(QLineEdit* campo, const QString& texto)
{
    for (const QChar ch : texto) {
        // ASCII goes through a real key click so the edit's own key handling runs; QTest::keyClick
        // takes a char, so a letter such as the í of "moída" is inserted instead.
        if (ch.unicode() < 0x80)
            QTest::keyClick(campo, char(ch.unicode()));
        else
            campo->insert(QString(ch));
    }
}

// The operator's search: column and operator chosen, case option, text typed, "&Localizar".
void busca(TF_PesquisaGlobal5& d, int col, Op op, Caixa caixa, const QString& texto)
{
    d.ComboBox1->setCurrentIndex(col);
    // The operator combo's index is the Op value itself.
    d.ComboBox2->setCurrentIndex(int(op));
    (caixa == Caixa::Maiusculas ? d.rbMaiusculas : caixa == Caixa::Minusculas ? d.rbMinusculas : d.rbIdentico)
        ->setChecked(true);
    // Clearing first makes each search use only the new text, since the dialog keeps the text of
    // the last search.
    d.Word_Search->clear();
    digita(d.Word_Search, texto);
    // ASSERT_TRUE here only returns from busca; the calling test goes on.
    ASSERT_TRUE(d.B_Localizar->isEnabled());
    d.B_Localizar->click();
}

// The script hands over the shown dialog as a QDialog; every dialog answered in this file is the
// search dialog.
TF_PesquisaGlobal5& pesquisa(QDialog& d) { return static_cast<TF_PesquisaGlobal5&>(d); }

bool ativa(QDialog& d)
{
    QApplication::setActiveWindow(&d);
    // Focus checks and key clicks need the dialog to be the active window; this waits up to 3000
    // ms for that.
    return QTest::qWaitForWindowActive(&d, 3000);
}

} // namespace

class Pesquisa : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One scratch copy of the demo database serves every test in the suite; with the extra row
        // it holds 8 products, which the count at the end of the first test relies on.
        scratch = new testsupport::ScratchDatabase(QStringLiteral("korva_demo"));
        // A product whose name carries an apostrophe.
        scratch->adminExec(QStringLiteral("INSERT INTO korva_ven.produto (sequencial_produto, codigo_produto, descricao) "
                                          "VALUES (90, 9001, 'Fraldinha D''Oeste')"));
    }
    static void TearDownTestSuite()
    {
        delete scratch;
        scratch = nullptr;
    }
    // Each test's connection points at the scratch copy before it runs.
    void SetUp() override { database.setConnectionString(scratch->conninfo()); }
    // Every test must end with no override cursor set, failing searches included.
    void TearDown() override { EXPECT_EQ(QApplication::overrideCursor(), nullptr); }

    static inline testsupport::ScratchDatabase* scratch = nullptr;
    db::Database database{db::kDataBase};
    // One dialog object is reused for every Open within a test, which is how the last search text
    // carries over from one open to the next.
    TF_PesquisaGlobal5 dlg;
    // Answers each modal dialog in the order the responders were queued.
    ui::DialogScript script;
};

// One search and its outcome; codigos lists the codes found in ascending order.
struct Caso {
    const char* nome;
    int coluna; // 0 "Código", 1 "Descrição"
    Op op;
    Caixa caixa;
    QString texto;
    QStringList codigos; // the rows found; exactly one is chosen at once
};

TEST_F(Pesquisa, FiltersByEveryOperatorAndCaseOptionWithTheTextAsAParameter)
{
    // With Identico, "bovina" finds nothing because the names carry "Bovina". MaiorIgual with "2"
    // compares text, so "1001" sorts before "2" and 2001 up to 9001 match. Diferente leaves the 7
    // demo products once the apostrophe row is excluded.
    const QList<Caso> casos = {
        {"part of a name in lower case", 1, Op::Contendo, Caixa::Maiusculas, "bovina", {"1003", "2003", "3001"}},
        {"accented text", 1, Op::Contendo, Caixa::Maiusculas, "moída", {"3001"}},
        {"beginning", 1, Op::Iniciado, Caixa::Maiusculas, "dianteiro", {"1002"}},
        {"ending, lower case option", 1, Op::Finalizado, Caixa::Minusculas, "INDUSTRIAL", {"2003"}},
        {"identical keeps the case", 1, Op::Contendo, Caixa::Identico, "bovina", {}},
        {"identical", 1, Op::Contendo, Caixa::Identico, "Bovina", {"1003", "2003", "3001"}},
        {"numeric code, trimmed", 0, Op::Igual, Caixa::Maiusculas, " 1001 ", {"1001"}},
        {"numeric code contains", 0, Op::Contendo, Caixa::Maiusculas, "00",
         {"1001", "1002", "1003", "2001", "2002", "2003", "3001", "9001"}},
        {"compared as text", 0, Op::MaiorIgual, Caixa::Maiusculas, "2", {"2001", "2002", "2003", "3001", "9001"}},
        {"less than as text", 0, Op::Menor, Caixa::Maiusculas, "1002", {"1001"}},
        {"different", 1, Op::Diferente, Caixa::Identico, "Fraldinha D'Oeste",
         {"1001", "1002", "1003", "2001", "2002", "2003", "3001"}},
        {"an apostrophe is searched for literally", 1, Op::Contendo, Caixa::Maiusculas, "d'o", {"9001"}},
        {"a quote trick finds nothing", 1, Op::Contendo, Caixa::Maiusculas, "x' OR '1'='1", {}},
        {"a statement fragment finds nothing", 1, Op::Iniciado, Caixa::Maiusculas,
         "'; DELETE FROM korva_ven.produto; --", {}},
        {"a backslash is a character", 1, Op::Finalizado, Caixa::Maiusculas, "bovina\\", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList achados;
        bool aberta = false;
        // Runs while the dialog is shown. When the search finds a single row the dialog closes on
        // it, so aberta is false and the returned mrCancel goes unused.
        script.answer([&](QDialog& d) {
            busca(pesquisa(d), c.coluna, c.op, c.caixa, c.texto);
            aberta = d.isVisible();
            achados = coluna(pesquisa(d), 0);
            return int(ui::mrCancel);
        });
        QVariant valor;
        // Returns true only when a row was chosen; valor then holds that row's column 1, the code.
        const bool escolheu = dlg.Open(kProdutos, 1, valor, QString(), pgWordSearch, 3, 2);
        if (c.codigos.size() == 1) {
            // exactly one row: chosen at once
            EXPECT_FALSE(aberta);
            EXPECT_TRUE(escolheu);
            EXPECT_EQ(valor.toString(), c.codigos.first());
        } else {
            EXPECT_TRUE(aberta);
            EXPECT_FALSE(escolheu);
            // A cancelled search leaves valor null.
            EXPECT_TRUE(valor.isNull());
            EXPECT_EQ(ordenada(achados), c.codigos);
        }
    }
    // Every queued responder was used, one per case.
    EXPECT_EQ(script.unanswered(), 0);
    // The title keeps its trailing blank.
    EXPECT_EQ(script.captions().first(), "Pesquisa ");
    // nothing typed changed the table
    db::Query q(database);
    q.setSQL(QStringLiteral("SELECT count(*) n FROM korva_ven.produto"));
    q.Open();
    // 7 demo products plus 9001. The quote and statement texts went in as a parameter, not as SQL,
    // so no row was removed.
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 8);
}

TEST_F(Pesquisa, ASecondFilterReplacesTheFirstAndTheSortSurvives)
{
    QStringList primeira, segunda, linhas;
    QString valorParametro;
    script.answer([&](QDialog& d) {
        auto& p = pesquisa(d);
        EXPECT_EQ(p.ComboBox1->count(), 2);
        EXPECT_EQ(p.ComboBox1->currentText(), "Descrição");
        EXPECT_EQ(p.ComboBox2->currentText(), "Contendo");
        // Emitting the header's signal stands in for a click on the "Descrição" title.
        emit p.DBGrid1->horizontalHeader()->sectionClicked(1); // sort by "Descrição"
        busca(p, 1, Op::Contendo, Caixa::Maiusculas, "bovina");
        primeira = coluna(p, 0);
        busca(p, 1, Op::Contendo, Caixa::Maiusculas, "bovino");
        segunda = coluna(p, 0);
        // Taken after the second search, so it shows the WHERE replaced and the ORDER BY from the
        // header click kept.
        linhas = p.query()->SQL();
        // query() is const, and ParamByName needs a non-const query.
        valorParametro = const_cast<db::Query*>(p.query())->ParamByName(TF_PesquisaGlobal5::kParametro).value().toString();
        // the operator picks the second row
        p.DBGrid1->setCurrentIndex(p.model()->index(1, 0));
        p.B_OK->click();
        return int(ui::mrCancel);
    });
    QVariant valor;
    ASSERT_TRUE(dlg.Open(kProdutos, 1, valor, QString(), pgWordSearch, 3, 2));
    EXPECT_EQ(primeira, (QStringList{"3001", "2003", "1003"}));         // Carne, Gordura, Ponta
    EXPECT_EQ(segunda, (QStringList{"2002", "1002", "2001", "1001"}));  // Acém, Dianteiro, Retalho, Traseiro
    EXPECT_EQ(valor.toString(), "1002");
    // Contendo wraps the typed text in % on both sides.
    EXPECT_EQ(valorParametro, "%bovino%");
    // upper on both sides is the Maiusculas option. ESCAPE '' makes a backslash a plain character,
    // as the backslash case of the first test needs.
    EXPECT_EQ(linhas, (QStringList{"SELECT * FROM (", kProdutos, ") PESQUISA", ui::kMarcaWhere,
                                   "WHERE upper((\"Descrição\")::text) LIKE upper(:PESQUISA_TEXTO) ESCAPE ''",
                                   ui::kMarcaOrderBy, "ORDER BY \"Descrição\""}));
}

TEST_F(Pesquisa, KeysSearchChooseAndCancel)
{
    // Enter in the text searches and moves to the grid; Enter in the grid chooses the row.
    bool gradeComFoco = false;
    script.answer([&](QDialog& d) {
        auto& p = pesquisa(d);
        // The text field has the focus when the dialog opens.
        EXPECT_TRUE(ativa(d));
        EXPECT_TRUE(p.Word_Search->hasFocus());
        digita(p.Word_Search, QStringLiteral("bovina"));
        // Return runs the search and moves the focus to the grid.
        QTest::keyClick(p.Word_Search, Qt::Key_Return);
        EXPECT_EQ(coluna(p, 0), (QStringList{"1003", "2003", "3001"})); // the caller's sort
        gradeComFoco = p.DBGrid1->hasFocus();
        // Down moves from 1003 to 2003, which Return then chooses.
        QTest::keyClick(p.DBGrid1, Qt::Key_Down);
        QTest::keyClick(p.DBGrid1, Qt::Key_Return);
        return int(ui::mrCancel);
    });
    QVariant valor;
    // " Código " is passed with its blanks as the fourth argument, and the rows after the search
    // come back in code order.
    EXPECT_TRUE(dlg.Open(kProdutos, 1, valor, QStringLiteral(" Código "), pgWordSearch, 3, 2));
    EXPECT_EQ(valor.toString(), "2003");
    EXPECT_TRUE(gradeComFoco);

    // F3 in the grid searches with the text as it stands; the text of the last search is kept.
    QString textoMantido;
    script.answer([&](QDialog& d) {
        auto& p = pesquisa(d);
        EXPECT_TRUE(ativa(d));
        // The last search text, "bovina", is shown selected on the next open.
        textoMantido = p.Word_Search->selectedText();
        // setText does not search; F3 does, and "ponta" matches one row, so that row is chosen at
        // once.
        p.Word_Search->setText(QStringLiteral("ponta"));
        p.DBGrid1->setFocus();
        QTest::keyClick(p.DBGrid1, Qt::Key_F3);
        return int(ui::mrCancel);
    });
    // Column 2 asks for the description.
    EXPECT_TRUE(dlg.Open(kProdutos, 2, valor, QString(), pgWordSearch, 1, 2));
    EXPECT_EQ(valor.toString(), "Ponta de Agulha Bovina");
    EXPECT_EQ(textoMantido, "bovina");

    // Esc in the grid and "&Cancela" give null.
    script.answer([&](QDialog& d) {
        EXPECT_TRUE(ativa(d));
        pesquisa(d).DBGrid1->setFocus();
        QTest::keyClick(pesquisa(d).DBGrid1, Qt::Key_Escape);
        return int(ui::mrOk); // not used: the dialog is closed
    });
    script.answer([&](QDialog& d) {
        pesquisa(d).B_Cancela->click();
        return int(ui::mrOk);
    });
    // Each Open consumes the next responder: first Esc, then "&Cancela". valor starts non-null to
    // show that both set it to null.
    for (int i = 0; i < 2; ++i) {
        valor = QStringLiteral("anterior");
        EXPECT_FALSE(dlg.Open(kProdutos, 1, valor));
        EXPECT_TRUE(valor.isNull());
    }
    EXPECT_EQ(script.unanswered(), 0);
}

TEST_F(Pesquisa, ListModeAndRowidColumns)
{
    // ROWID is column 1 and is hidden. The unquoted alias codigo reaches the server in lower case,
    // the name ORDER BY uses, while the header reads CODIGO. The last alias doubles its quotes to
    // name the column OP/RP "seq". The WHERE keeps 1001, 1002 and 1003.
    const QString comRowid = QStringLiteral(
        "SELECT P.SEQUENCIAL_PRODUTO \"ROWID\", P.DESCRICAO \"Descrição\", P.CODIGO_PRODUTO codigo, "
        "       P.SEQUENCIAL_PRODUTO \"OP/RP \"\"seq\"\"\" "
        "FROM KORVA_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO < 2000");
    script.answer([&](QDialog& d) {
        auto& p = pesquisa(d);
        EXPECT_TRUE(ativa(d));
        // pgSingle hides the search panel and button, disables the search action and puts the
        // focus on the grid.
        EXPECT_FALSE(p.pnlPesquisa->isVisible());
        EXPECT_FALSE(p.B_Localizar->isVisible());
        EXPECT_FALSE(p.Localizar1->isEnabled());
        EXPECT_TRUE(p.DBGrid1->hasFocus());
        EXPECT_TRUE(p.DBGrid1->isColumnHidden(0));
        EXPECT_EQ(p.model()->headerData(2, Qt::Horizontal).toString(), "CODIGO");
        // a click on a title sorts by the server's name of the column
        emit p.DBGrid1->horizontalHeader()->sectionClicked(2);
        EXPECT_EQ(p.query()->SQL().last(), "ORDER BY \"codigo\"");
        EXPECT_EQ(coluna(p, 2), (QStringList{"1001", "1002", "1003"}));
        emit p.DBGrid1->horizontalHeader()->sectionClicked(3);
        // The sort name has its inner quotes doubled again.
        EXPECT_EQ(p.query()->SQL().last(), "ORDER BY \"OP/RP \"\"seq\"\"\"");
        // Sorting back by code makes row 2 product 1003.
        emit p.DBGrid1->horizontalHeader()->sectionClicked(2);
        // F3 does nothing in list mode; a double click chooses
        QTest::keyClick(p.DBGrid1, Qt::Key_F3);
        EXPECT_TRUE(d.isVisible());
        const QModelIndex terceira = p.model()->index(2, 1);
        p.DBGrid1->setCurrentIndex(terceira);
        // A double click chooses the current row; Open's column 3 is codigo, so valor is 1003.
        emit p.DBGrid1->doubleClicked(terceira);
        return int(ui::mrCancel);
    });
    QVariant valor;
    EXPECT_TRUE(dlg.Open(comRowid, 3, valor, QString(), pgSingle));
    EXPECT_EQ(valor.toString(), "1003");

    // word search: ROWID leaves the column list, the initial column stays the one asked for
    QStringList colunas;
    QString atual;
    script.answer([&](QDialog& d) {
        auto& p = pesquisa(d);
        EXPECT_TRUE(p.pnlPesquisa->isVisible());
        for (int i = 0; i < p.ComboBox1->count(); ++i)
            colunas << p.ComboBox1->itemText(i);
        atual = p.ComboBox1->currentText();
        // Combo index 2 is the sequence column once ROWID is gone. Sequence 2 matches one row,
        // which is chosen at once, and column 2 of that row is its description.
        busca(p, 2, Op::Igual, Caixa::Maiusculas, "2");
        return int(ui::mrCancel);
    });
    // The last argument 3 names codigo by its place in the query, ROWID counted, though it sits at
    // index 1 of the combo.
    EXPECT_TRUE(dlg.Open(comRowid, 2, valor, QString(), pgWordSearch, 1, 3));
    EXPECT_EQ(colunas, (QStringList{"Descrição", "CODIGO", "OP/RP \"seq\""}));
    EXPECT_EQ(atual, "CODIGO");
    EXPECT_EQ(valor.toString(), "Dianteiro Bovino com 5 Costelas");
}

TEST_F(Pesquisa, ErrorsAreShownAndTheDialogStaysOpen)
{
    // Collects the messages sent to the error handling during this test.
    uitest::ErrorRecorder erros;

    // the caller's query fails before anything is shown
    QVariant valor = 1;
    // Open runs the caller's query before showing anything. The error propagates, valor is nulled,
    // and no dialog or cursor is left behind.
    EXPECT_THROW(dlg.Open(QStringLiteral("SELECT NAO_EXISTE FROM KORVA_VEN.PRODUTO"), 1, valor), db::DbError);
    EXPECT_TRUE(valor.isNull());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Return column 3 of a two-column query throws before the dialog shows.
    EXPECT_THROW(dlg.Open(kProdutos, 3, valor), std::runtime_error); // no third column
    EXPECT_TRUE(script.shown().isEmpty());

    // a filter whose statement fails: the error goes to the error handling, the grid empties, the
    // dialog stays; the next search works again
    struct Restaura {
        testsupport::ScratchDatabase* s;
        bool ativo = false;
        ~Restaura()
        {
            if (ativo)
                s->adminExec(QStringLiteral("ALTER TABLE korva_ven.produto_fora RENAME TO produto"));
        }
    } restaura{scratch};
    bool aberta = false;
    int linhas = -1;
    script.answer([&](QDialog& d) {
        auto& p = pesquisa(d);
        // Renamed after the dialog is open, so only the filter's statement fails.
        scratch->adminExec(QStringLiteral("ALTER TABLE korva_ven.produto RENAME TO produto_fora"));
        restaura.ativo = true;
        busca(p, 1, Op::Contendo, Caixa::Maiusculas, "bovina");
        aberta = d.isVisible();
        linhas = p.model()->rowCount();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        scratch->adminExec(QStringLiteral("ALTER TABLE korva_ven.produto_fora RENAME TO produto"));
        restaura.ativo = false;
        // With the table back, "dianteiro" finds only 1002, which closes the dialog with that
        // code.
        busca(p, 1, Op::Contendo, Caixa::Maiusculas, "dianteiro");
        return int(ui::mrCancel);
    });
    EXPECT_TRUE(dlg.Open(kProdutos, 1, valor, QString(), pgWordSearch, 3, 2));
    EXPECT_EQ(valor.toString(), "1002");
    EXPECT_TRUE(aberta);
    EXPECT_EQ(linhas, 0);
    // Only the failing filter reported an error.
    ASSERT_EQ(erros.messages.size(), 1);
    EXPECT_TRUE(erros.messages.first().contains("produto")) << erros.messages.first().toStdString();
}

TEST_F(Pesquisa, TextsFollowTheLanguage)
{
    // Switching the language updates the texts of an existing dialog. Portuguese is restored
    // before the checks so later tests see it.
    ui::AplicaIdioma(ui::Ingles);
    const QString titulo = dlg.windowTitle();
    const QString contendo = dlg.ComboBox2->itemText(2);
    ui::AplicaIdioma(ui::Portugues);
    EXPECT_EQ(titulo, "Search ");
    EXPECT_EQ(contendo, "Containing");
    EXPECT_EQ(dlg.windowTitle(), "Pesquisa ");
    EXPECT_EQ(dlg.ComboBox2->itemText(2), "Contendo");
    EXPECT_EQ(dlg.B_Localizar->text(), "&Localizar");
}
