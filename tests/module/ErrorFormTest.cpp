// The error form: the server's translation, the technical information, the accounting
// inconsistencies.
#include "ModuleFixture.h"

#include "app/Exceptions.h"
#include "db/Query.h"
#include "module/U_Erro.h"
#include "module/U_ProcessarContabilizacaoInconsistencia.h"
#include "session/SessionRoutines.h"
#include "ui/Dialogs.h"
#include "ui/Report.h"

#include <QClipboard>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

class ErrorForm : public Module {
protected:
    // Number of rows in the inconsistency table, as text.
    QString count() { return exec(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao")); }
    // Sends a DbError through the application's exception handler, the path an error raised in a
    // slot takes.
    static void raise(const QString& text) { korva::app::HandleException(nullptr, std::make_exception_ptr(db::DbError(text))); }
};

TEST_F(ErrorForm, ShowsTheServersTranslationAndCopiesBothTexts)
{
    // Hands the test's connection to the library, so its queries and the error form use the
    // scratch database.
    dbSync(nullptr, conn, nullptr);
    ui::DialogScript script;
    QString clipboard;
    // While the error form is open, triggers its copy action and keeps what reached the clipboard.
    script.answer([&](QDialog&) {
        F_Erro->Copiarinformaestcnicas1->trigger();
        clipboard = QGuiApplication::clipboard()->text();
        return int(ui::mrOk);
    });
    // an error that no handler explains
    QPushButton button;
    // korva::app::Slot wraps the handler, so the exception from the failing query reaches the
    // error form when the button is clicked.
    QObject::connect(&button, &QPushButton::clicked, &button, korva::app::Slot(&button, [] {
                         db::Query q(db::kDataBase);
                         q.setSQL(QStringLiteral("SELECT 1/0 X"));
                         q.Open();
                     }));
    button.click();

    EXPECT_EQ(script.classNames(), QStringList{"TF_Erro"});
    EXPECT_EQ(script.captions(), QStringList{"Mensagem"});
    EXPECT_EQ(script.texts(), QStringList{"division by zero"}); // the server's text for the operator
    // the technical message names the statement that raised it
    EXPECT_EQ(F_Erro->sMensagemTecnica, "ERROR:  division by zero\nSTATEMENT:  SELECT 1/0 X");
    // The clipboard holds both texts, each under its own heading, separated by a blank line.
    EXPECT_EQ(clipboard, "****** Mensagem Exibida ******\ndivision by zero\n\n"
                         "****** Mensagem Técnica ******\nERROR:  division by zero\nSTATEMENT:  SELECT 1/0 X");
}

TEST_F(ErrorForm, WithoutTheServersTranslationTheRawTextIsShown)
{
    // With pkg_erro renamed, the server cannot translate the error. Restore's destructor renames
    // it back even when an ASSERT ends the test early.
    scratch->adminExec(QStringLiteral("ALTER SCHEMA pkg_erro RENAME TO pkg_erro_ausente"));
    struct Restore {
        ~Restore() { scratch->adminExec(QStringLiteral("ALTER SCHEMA pkg_erro_ausente RENAME TO pkg_erro")); }
    } restore;
    dbSync(nullptr, conn, nullptr);
    db::Database& database = db::Database::byName(db::kDataBase);
    // A transaction is opened and a row inserted before the error, to prove afterwards that the
    // failed translation did not roll it back.
    database.StartTransaction();
    session::InsereClausulaIn(5, 1);

    ui::DialogScript script;
    script.answer(ui::mrOk);
    raise(QStringLiteral("Lote 12 não encontrado."));
    EXPECT_EQ(script.texts(), QStringList{"Lote 12 não encontrado."});

    // the failed translation did not spoil the screen's transaction
    session::InsereClausulaIn(5, 2);
    database.Commit();
    // Both inserts for key 5, one made before and one after the error, are committed.
    EXPECT_EQ(exec(QStringLiteral("select count(*) from korva.clausula_in where chave = 5")), "2");
}

TEST_F(ErrorForm, AccountingErrorListsTheInconsistenciesAndEmptiesThem)
{
    // Two inconsistencies, one of them with a description of 300 characters.
    scratch->adminExec(QStringLiteral(
        "insert into korva_fis.empresa (codigo_empresa, razao_social, sif) values (1, 'Frigorífico Modelo Ltda', 1234);"
        "insert into korva_fis.inconsistencia_contabilizacao (data, chave, especie, documento, descricao_erro) values "
        "('2026-12-15 08:00', 'NF 10', 'NFE', '10', repeat('x', 300)),"
        "('2026-12-15 07:00', 'NF 9', 'NFE', '9', 'Conta contábil não encontrada')"));
    dbSync(nullptr, conn, nullptr);
    // Sets company 1 and the server's clock, which feed the report header.
    exec(QStringLiteral("select pkg_korva.set_empresa(1)"));
    exec(QStringLiteral("set korva.agora = '2026-12-15 10:00:00'"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("inconsistencias.pdf"));
    // Prints to a PDF file instead of a printer; the destination is reset once the list closes.
    ui::SetDestinoImpressao(pdf);
    ui::DialogScript script;
    int rows = 0;
    QString footer, first, description;
    QStringList header;
    script.answer([&](QDialog& d) {
        auto& list = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia&>(d);
        QAbstractItemModel* m = list.cxGrid1->model();
        rows = m->rowCount();
        first = m->data(m->index(0, 2)).toString();
        description = m->data(m->index(1, 5)).toString();
        footer = list.lblRodape->text();
        header = list.Relatorio()->cabecalho;
        list.B_Imprime->click();
        return int(ui::mrOk);
    });
    // A message carrying CTB_ONLINE opens the inconsistency list instead of the error form.
    raise(QStringLiteral("ERROR:  CTB_ONLINE: lançamento sem conta contábil"));
    ui::SetDestinoImpressao(QString());

    EXPECT_EQ(script.classNames(), QStringList{"TF_ProcessarContabilizacaoInconsistencia"}); // no error form
    EXPECT_EQ(script.captions(), QStringList{"Inconsistências Contábeis"});
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(footer, "2");
    // Sorted by time, NF 9 at 07:00 comes before NF 10 at 08:00.
    EXPECT_EQ(first, "NF 9"); // by date
    // NF 10's 300 characters are cut to 250 in the grid.
    EXPECT_EQ(description.size(), 250);
    EXPECT_EQ(header, (QStringList{"FRIGORÍFICO MODELO LTDA", "15/12/2026 a 15/12/2026"}));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Showing the list empties the table.
    EXPECT_EQ(count(), "0");

    // with nothing recorded nothing is shown
    ui::DialogScript none;
    raise(QStringLiteral("ERROR:  CTB_ONLINE"));
    // With the table empty, the same error shows no dialog at all.
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(count(), "0");
}
