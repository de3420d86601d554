// The base forms: Enter as Tab, Esc, the print form's guard, the preview, the language switch.
#include "support/UiTestSupport.h"

#include "ui/C_DetailGrid5.h"
#include "ui/C_Filter5.h"
#include "ui/C_Form5.h"
#include "ui/C_Print_Form5.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/NumEdit.h"
#include "ui/U_Preview.h"

#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog of the small-dialog base with two fields, a memo and a grid.
struct Campos {
    // The widgets are owned by the body they are parented to, but the model belongs to the struct,
    // so it must outlive the grid.
    QLineEdit* a;
    QLineEdit* b;
    QPlainTextEdit* memo;
    QTableView* grid;
    // Two rows and three columns are enough to show Enter moving across columns and wrapping
    // within a row.
    QStandardItemModel model{2, 3};
};

// Lays out a, b, memo and grid in that order, which is the order Enter follows; the layout is
// owned by corpo.
void monta(QWidget* corpo, Campos& c)
{
    auto* layout = new QVBoxLayout(corpo);
    c.a = new QLineEdit(corpo);
    c.b = new QLineEdit(corpo);
    c.memo = new QPlainTextEdit(corpo);
    c.grid = new QTableView(corpo);
    c.grid->setModel(&c.model);
    for (QWidget* w : {static_cast<QWidget*>(c.a), static_cast<QWidget*>(c.b), static_cast<QWidget*>(c.memo),
                       static_cast<QWidget*>(c.grid)})
        layout->addWidget(w);
}

void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

} // namespace

TEST(BaseForms, EnterMovesToTheNextFieldAndAlongTheGrid)
{
    // Campos is declared before the form, so the form and its grid are destroyed first and the
    // model second.
    Campos c;
    TF_Single_Form5 form;
    monta(form.Corpo, c);
    ASSERT_TRUE(uitest::showActive(form));
    c.a->setFocus();
    // Focus on a freshly shown window arrives asynchronously, so the test waits for it.
    ASSERT_TRUE(uitest::waitFor([&] { return c.a->hasFocus(); }));

    enter(c.a);
    EXPECT_TRUE(c.b->hasFocus());
    EXPECT_TRUE(form.isVisible()); // Enter does not close the dialog

    // a memo keeps Enter as a line break
    c.memo->setFocus();
    enter(c.memo);
    EXPECT_TRUE(c.memo->hasFocus());
    // In this form a memo takes Enter as text: it keeps focus and holds a single "\n".
    EXPECT_EQ(c.memo->toPlainText(), "\n");

    // in a grid Enter moves to the next column and wraps to the first
    c.grid->setFocus();
    // Starting at (1,1), Enter moves to (1,2) and then wraps to (1,0) on the same row; with column
    // 1 hidden, the next Enter skips from (1,0) straight to (1,2).
    c.grid->setCurrentIndex(c.model.index(1, 1));
    enter(c.grid);
    EXPECT_EQ(c.grid->currentIndex(), c.model.index(1, 2));
    enter(c.grid);
    EXPECT_EQ(c.grid->currentIndex(), c.model.index(1, 0));
    c.grid->setColumnHidden(1, true);
    enter(c.grid);
    EXPECT_EQ(c.grid->currentIndex(), c.model.index(1, 2));
    EXPECT_TRUE(c.grid->hasFocus());
}

TEST(BaseForms, SmallDialogsMoveOnFromMemosToo)
{
    Campos c;
    // In this small dialog Enter in the memo moves focus on and inserts no line break.
    TFilter5 dialog;
    monta(dialog.Corpo, c);
    ASSERT_TRUE(uitest::showActive(dialog));
    c.memo->setFocus();
    ASSERT_TRUE(uitest::waitFor([&] { return c.memo->hasFocus(); }));
    enter(c.memo);
    EXPECT_TRUE(c.memo->toPlainText().isEmpty());
    EXPECT_FALSE(c.memo->hasFocus());
    EXPECT_TRUE(dialog.isVisible());

    // "&OK" closes with OK after the field's exit handling
    int exits = 0;
    QObject::connect(c.a, &QLineEdit::editingFinished, c.a, [&] { ++exits; });
    c.a->setFocus();
    ASSERT_TRUE(uitest::waitFor([&] { return c.a->hasFocus(); }));
    QTest::keyClicks(c.a, QStringLiteral("12"));
    // The OK click finishes the edited field once (one editingFinished) before the dialog closes
    // with mrOk.
    dialog.SpeedButton2->click();
    EXPECT_EQ(dialog.result(), ui::mrOk);
    EXPECT_EQ(exits, 1);
}

TEST(BaseForms, EscClosesASingleForm)
{
    ui::DialogScript script;
    // The callable activates the dialog and presses Esc; the 42 it returns would be recorded only
    // if Esc had not already closed the form.
    script.answer([](QDialog& d) {
        d.activateWindow();
        uitest::waitFor([&] { return d.isActiveWindow(); });
        QTest::keyClick(&d, Qt::Key_Escape);
        return 42;
    });
    TF_Single_Form5 form;
    EXPECT_NE(ui::ExecModal(form), 42);
    EXPECT_FALSE(form.isVisible());
    // These are the default Portuguese title and exit-button tooltip.
    EXPECT_EQ(form.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(form.B_Sair->toolTip(), "Fechar a tela");
}

TEST(BaseForms, DetailGridFocusesItsFirstFieldAndClosesOnEsc)
{
    Campos c;
    TF_DetailGrid5 form;
    monta(form.Corpo, c);
    // FirstTabField makes b, not a, take focus when the form is shown.
    form.FirstTabField = c.b;
    ui::DialogScript script;
    bool focused = false;
    script.answer([&](QDialog& d) {
        d.activateWindow();
        focused = uitest::waitFor([&] { return c.b->hasFocus(); });
        enter(c.b);
        EXPECT_TRUE(c.memo->hasFocus());
        // Esc pressed inside the memo still closes the detail grid form.
        QTest::keyClick(c.memo, Qt::Key_Escape);
        return 42;
    });
    EXPECT_NE(ui::ExecModal(form), 42);
    EXPECT_TRUE(focused);
}

TEST(BaseForms, PrintFormRunsTheReportOnceOnADoubleClick)
{
    TF_Print_Form5 form;
    int runs = 0;
    // While the report runs, BotaoClicado is set, and the click made from inside the handler is
    // ignored, so there is one run; the flag is cleared afterwards.
    form.EventoVisualizaFilho = [&] {
        ++runs;
        EXPECT_TRUE(form.BotaoClicado);
        form.B_Visualiza->click(); // the second click arrives while the report runs
    };
    form.B_Visualiza->click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(form.BotaoClicado);
    // The export and send buttons start hidden.
    EXPECT_TRUE(form.B_Exportar->isHidden());
    EXPECT_TRUE(form.B_Envia->isHidden());

    // an error still clears the flag
    uitest::ErrorRecorder errors;
    // The print handler's error reaches the error recorder and still clears BotaoClicado, so the
    // next preview click runs the report (runs becomes 2).
    form.EventoImprimeFilho = [] { throw std::runtime_error("Impressora indisponível"); };
    form.B_Imprime->click();
    EXPECT_EQ(errors.messages, QStringList{"Impressora indisponível"});
    EXPECT_FALSE(form.BotaoClicado);
    form.B_Visualiza->click();
    EXPECT_EQ(runs, 2);
}

namespace {

// Builds a two-column report of 150 rows that the preview lays out as three pages.
std::unique_ptr<ui::TRelatorioTabela> relatorioDeTresPaginas()
{
    auto r = std::make_unique<ui::TRelatorioTabela>();
    r->titulo = QStringLiteral("Pesagens");
    r->cabecalho << QStringLiteral("FRIGORÍFICO MODELO");
    r->colunas = {{QStringLiteral("Caixa"), 1, Qt::AlignLeft}, {QStringLiteral("Peso"), 1, Qt::AlignRight}};
    for (int i = 0; i < 150; ++i)
        r->linhas << QStringList{QString::number(i + 1), QStringLiteral("%1,000").arg(i)};
    return r;
}

} // namespace

TEST(Preview, ZoomListPageFieldAndKeys)
{
    auto relatorio = relatorioDeTresPaginas();
    TF_Preview preview;
    ui::DialogScript script;
    int paginas = 0;
    QStringList paginasVistas;
    bool geradoUmaVez = false;
    // Runs while the preview is modal; it waits until Executed shows the report has been generated
    // before it reads pages or zoom.
    script.answer([&](QDialog&) {
        preview.activateWindow();
        uitest::waitFor([&] { return preview.Executed; });
        geradoUmaVez = preview.Executed;
        paginas = preview.TotalPaginas();
        EXPECT_EQ(preview.cmbZoom->currentIndex(), 0);
        EXPECT_EQ(preview.cmbZoom->currentText(), "Largura da Página");
        EXPECT_EQ(preview.ppViewer1->zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_EQ(preview.NumEdit1->Value(), 1);

        auto key = [&](int k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(preview.NumEdit1, Qt::Key(k), m);
            paginasVistas << QString::number(preview.PaginaAtual());
        };
        // Ctrl+End goes to the last page (3) and Ctrl+Home back to the first (1), and each page is
        // recorded.
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Home, Qt::ControlModifier);
        // Page Down scrolls inside the page, then goes on to the next one
        QScrollBar* vs = preview.Visor()->verticalScrollBar();
        const int inicio = vs->value();
        QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
        EXPECT_GT(vs->value(), inicio);
        // The 200-press limit keeps the test finite if Page Down never reaches page 2.
        for (int i = 0; i < 200 && preview.PaginaAtual() == 1; ++i)
            QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
        paginasVistas << QString::number(preview.PaginaAtual());
        // the page typed
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, QStringLiteral("3"));
        // Typing 3 and pressing Return jumps to page 3, and the status then reads "Página 3 de 3".
        QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
        paginasVistas << QString::number(preview.PaginaAtual());
        EXPECT_EQ(preview.L_Status->text(), "Página 3 de 3");
        // "Tamanho Normal" is 100 %
        preview.cmbZoom->setCurrentIndex(2);
        // Index 2 is "Tamanho Normal", and applying it gives a zoom factor of 1.0.
        preview.cmbZoomChange(2);
        EXPECT_DOUBLE_EQ(preview.ppViewer1->zoomFactor(), 1.0);
        return int(ui::mrOk);
    });
    preview.Execute(*relatorio);
    EXPECT_TRUE(geradoUmaVez);
    EXPECT_EQ(paginas, 3);
    EXPECT_EQ(paginasVistas, (QStringList{"3", "1", "2", "3"}));
    EXPECT_EQ(script.captions(), QStringList{"Visualização"});
}

TEST(Language, FormTextsSwitchAndComeBack)
{
    // An empty or non-numeric parameter falls back to 1, and surrounding spaces are trimmed before
    // the number is read.
    EXPECT_EQ(ui::IdiomaDoParametro(QString()), 1);
    EXPECT_EQ(ui::IdiomaDoParametro(QStringLiteral("x")), 1);
    EXPECT_EQ(ui::IdiomaDoParametro(QStringLiteral(" 2 ")), 2);
    EXPECT_EQ(ui::IdiomaDoParametro(QStringLiteral("3")), 3);

    TF_Single_Form5 open;
    // Switching the language retranslates forms that are already open and sets the text of forms
    // created later.
    ui::AplicaIdioma(ui::Ingles);
    EXPECT_EQ(ui::IdiomaAtivo(), 3);
    EXPECT_EQ(open.B_Sair->text(), "E&xit");
    EXPECT_EQ(open.windowTitle(), "<Insert a Title>");
    TF_Print_Form5 later;
    EXPECT_EQ(later.windowTitle(), "Report");
    ui::AplicaIdioma(ui::Espanhol);
    EXPECT_EQ(open.B_Sair->text(), "&Salir");
    // A number that is no language falls back to Portuguese (1) and restores the Portuguese texts
    // on both forms.
    ui::AplicaIdioma(7); // not a language: Portuguese
    EXPECT_EQ(ui::IdiomaAtivo(), 1);
    EXPECT_EQ(open.B_Sair->text(), "&Sair");
    EXPECT_EQ(later.windowTitle(), "Relatorio");
}
