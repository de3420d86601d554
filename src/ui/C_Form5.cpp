/*
 * TForm is the root of every form. It installs itself as an application-wide event filter to catch
 * Enter presses in its own window and turn them into Tab or next-column moves, depending on
 * modoEnter_. It wraps event() so that any exception from a handler override goes to
 * HandleException, or is dropped silently for SilentAbort. It retranslates on LanguageChange and
 * centres a top-level form on its first show. Its static helpers build the white toolbar and
 * buttons that TF_Global_Form5 and its descendants extend; each subclass adds its buttons in its
 * constructor and ends with its own retranslateUi.
 */
#include "C_Form5.h"
#include "U_Mensagem.h"

#include "app/Exceptions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace ui {

TForm::TForm(QWidget* owner) : QDialog(owner)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // An application-wide filter sees key presses before the focused control does; eventFilter
    // ignores those of other windows. The destructor removes it again, checking qApp in case the
    // application object is already gone.
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QToolButton* TForm::CriaBotao(QWidget* parent, const char* nome, const QIcon& icone)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    // Without an icon the button shows text only.
    b->setToolButtonStyle(icone.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    b->setIcon(icone);
    b->setIconSize(QSize(24, 24));
    b->setMinimumWidth(64);
    return b;
}

void TForm::MontaToolBar(QWidget* form, QBoxLayout* layout, QFrame*& panel, QWidget*& toolBar,
                         QHBoxLayout*& toolBarLayout)
{
    panel = new QFrame(form);
    panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    panel->setAutoFillBackground(true);
    QPalette branco = panel->palette();
    branco.setColor(QPalette::Window, Qt::white);
    panel->setPalette(branco);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* barra = new QHBoxLayout(panel);
    barra->setContentsMargins(2, 2, 2, 2);
    toolBar = new QWidget(panel);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBarLayout = new QHBoxLayout(toolBar);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    toolBarLayout->setSpacing(1);
    // The stretch stays last, keeping the buttons left-aligned; InsereBotao relies on this.
    toolBarLayout->addStretch(1);
    barra->addWidget(toolBar);
    layout->addWidget(panel);
}

QToolButton* TForm::InsereBotao(QWidget* toolBar, QHBoxLayout* toolBarLayout, const char* nome,
                                const QIcon& icone, QWidget* antes)
{
    QToolButton* b = CriaBotao(toolBar, nome, icone);
    // indexOf returns -1 when antes is not in this layout, and the button then goes before the
    // stretch. With only B_Sair present, count is 2 (B_Sair and the stretch), so pos is 1.
    int pos = antes ? toolBarLayout->indexOf(antes) : -1;
    if (pos < 0)
        pos = toolBarLayout->count() - 1; // before the stretch
    toolBarLayout->insertWidget(pos, b);
    return b;
}

void TForm::LimpaControleAtivo()
{
    if (QWidget* w = focusWidget())
        w->clearFocus();
}

bool TForm::event(QEvent* event)
{
    try {
        // Exceptions thrown by the handler overrides called from QDialog::event reach this catch;
        // both catches report the event as handled.
        return QDialog::event(event);
    } catch (const korva::app::SilentAbort&) {
        return true;
    } catch (...) {
        korva::app::HandleException(this, std::current_exception());
        return true;
    }
}

void TForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a form without a parent is centred, and only once, so a form the operator moved is not
    // re-centred when shown again.
    if (!centrado_ && !parentWidget()) {
        centrado_ = true;
        CentraNaTela(this);
    }
}

namespace {

QAbstractItemView* gridDe(QWidget* w)
{
    // Starting from the focused control, this walks up the parents, so a cell editor inside a
    // table or tree view finds its view; the walk stops at the window boundary.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QTableView*>(p) || qobject_cast<QTreeView*>(p))
            return static_cast<QAbstractItemView*>(p);
        if (p->isWindow())
            break;
    }
    return nullptr;
}

bool ehMemo(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w); }

} // namespace

// Example: with 4 columns, column 2 hidden and the current cell in column 1, the loop tries 2
// (hidden) and stops at 3; from 3 it wraps to 0. The row stays the same. With no current index,
// the move starts at row 0, column 0. If every column is hidden, the loop stops after one full
// turn.
void ProximaColuna(QAbstractItemView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model || model->columnCount() == 0)
        return;
    auto oculta = [grid](int c) {
        if (auto* t = qobject_cast<QTableView*>(grid))
            return t->isColumnHidden(c);
        if (auto* t = qobject_cast<QTreeView*>(grid))
            return t->isColumnHidden(c);
        return false;
    };
    QModelIndex atual = grid->currentIndex();
    // The column count is read under the current index's parent, so tree views move within the
    // current level.
    const int colunas = model->columnCount(atual.parent());
    int linha = atual.isValid() ? atual.row() : 0;
    if (model->rowCount(atual.parent()) == 0)
        return;
    int c = atual.isValid() ? atual.column() : -1;
    for (int i = 0; i < colunas; ++i) {
        c = (c + 1) % colunas;
        if (!oculta(c))
            break;
    }
    grid->setCurrentIndex(model->index(linha, c, atual.parent()));
}

bool TForm::TrataEnter(QWidget* foco)
{
    if (modoEnter_ == ModoEnter::Normal)
        return false;
    // A grid takes Enter in both modes. A memo keeps Enter only in ComoTab mode; anything else
    // moves focus as Tab does.
    if (QAbstractItemView* grid = gridDe(foco)) {
        ProximaColuna(grid);
        return true;
    }
    if (modoEnter_ == ModoEnter::ComoTab && ehMemo(foco))
        return false;
    focusNextPrevChild(true);
    return true;
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the event go on to its receiver.
    if (event->type() != QEvent::KeyPress || modoEnter_ == ModoEnter::Normal)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // Enter with Ctrl, Alt or Meta stays with the control; Shift+Enter is still taken.
    if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Every form's filter sees every key press of the application, so only the form that owns the
    // target window acts on it.
    if (!w || w->window() != this)
        return false;
    QWidget* foco = QApplication::focusWidget();
    // The focused control is used when it is in this window; otherwise the watched widget is used.
    if (!foco || foco->window() != this)
        foco = w;
    bool tomado = false;
    // An application filter runs outside this form's event(), whose catches do not cover it, so
    // the call goes through korva::app::Guarded.
    korva::app::Guarded(this, [&] { tomado = TrataEnter(foco); });
    return tomado;
}

} // namespace ui

// ---- TF_Global_Form5 ----

TF_Global_Form5::TF_Global_Form5(QWidget* owner) : ui::TForm(owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The toolbar goes in first, so it sits above Corpo.
    MontaToolBar(this, layout, Panel_ToolBar, ToolBar1, ToolBarLayout);
    Corpo = new QWidget(this);
    Corpo->setObjectName(QStringLiteral("Corpo"));
    layout->addWidget(Corpo, 1);

    TF_Global_Form5::retranslateUi();
}

QToolButton* TF_Global_Form5::AdicionaBotao(const char* nome, const QIcon& icone, QWidget* antes)
{
    return InsereBotao(ToolBar1, ToolBarLayout, nome, icone, antes);
}

void TF_Global_Form5::retranslateUi()
{
    ui::TForm::retranslateUi();
    // The default caption stays only until the screen sets its own.
    if (windowTitle().isEmpty() || windowTitle() == tituloPadrao_) {
        // Example: on the first call the title is empty and becomes the translated default. After
        // the screen sets its own title, later calls leave it alone. A language switch replaces
        // the title only while it still shows the previous default.
        tituloPadrao_ = tr("<Inserir um Título>");
        setWindowTitle(tituloPadrao_);
    }
}

// ---- TF_Single_Form5 ----

TF_Single_Form5::TF_Single_Form5(QWidget* owner) : TF_Global_Form5(owner)
{
    setSizeGripEnabled(true);
    setModoEnter(ModoEnter::ComoTab);

    // B_Sair is added first; the buttons of TF_Consult_Form5 are inserted before it, so Sair stays
    // rightmost.
    B_Sair = AdicionaBotao("B_Sair", style()->standardIcon(QStyle::SP_DialogCloseButton));
    Sair1 = new QAction(this);
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(Qt::Key_Escape);
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(B_Sair, &QToolButton::clicked, this, korva::app::Slot(this, &TF_Single_Form5::B_SairClick));
    connect(Sair1, &QAction::triggered, this, korva::app::Slot(this, &TF_Single_Form5::B_SairClick));

    TF_Single_Form5::retranslateUi();
    QCoreApplication::processEvents();
}

void TF_Single_Form5::B_SairClick() { close(); }

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

// ---- TF_Consult_Form5 ----

TF_Consult_Form5::TF_Consult_Form5(QWidget* owner) : TF_Single_Form5(owner)
{
    // Passing B_Sair as antes gives the order Localizar, Detalhes, Imprime, Gráfico, Sair.
    B_Localizar = AdicionaBotao("B_Localizar", style()->standardIcon(QStyle::SP_FileDialogContentsView), B_Sair);
    B_Detalhes = AdicionaBotao("B_Detalhes", style()->standardIcon(QStyle::SP_FileDialogDetailedView), B_Sair);
    B_Imprime = AdicionaBotao("B_Imprime", style()->standardIcon(QStyle::SP_DialogSaveButton), B_Sair);
    B_Grafico = AdicionaBotao("B_Grafico", style()->standardIcon(QStyle::SP_FileDialogInfoView), B_Sair);
    // Only Localizar is connected here; Detalhes, Imprime and Gráfico are left for the screens to
    // connect.
    connect(B_Localizar, &QToolButton::clicked, this, korva::app::Slot(this, &TF_Consult_Form5::B_LocalizarClick));
    TF_Consult_Form5::retranslateUi();
}

void TF_Consult_Form5::B_LocalizarClick()
{
    LimpaControleAtivo();
    Localizar();
}

void TF_Consult_Form5::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    B_Localizar->setText(tr("&Localizar"));
    B_Localizar->setToolTip(tr("Localiza um registro"));
    B_Detalhes->setText(tr("&Detalhes"));
    B_Imprime->setText(tr("&Imprime"));
    B_Grafico->setText(tr("&Gráfico"));
}
