/*
 * Builds the base of the weighing screens: a toolbar panel over the client area Corpo, three
 * buttons and three window-wide shortcuts. Each button and its shortcut are wired to the same
 * virtual handler. B_NovoClick and B_GravaClick do nothing until a subclass overrides them, and
 * B_SairClick closes the form. On show, focus goes to FirstTabField when that control can take it.
 */
#include "C_DetailGrid5.h"

#include "app/Exceptions.h"

#include <QStyle>
#include <QVBoxLayout>

TF_DetailGrid5::TF_DetailGrid5(QWidget* owner) : ui::TForm(owner)
{
    // In ComoTab mode memos keep Enter; in a grid, Enter moves to the next column.
    setModoEnter(ModoEnter::ComoTab);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // MontaToolBar fills Panel_ToolBar, ToolBar1 and ToolBarLayout through its reference
    // arguments, and AdicionaBotao needs the last two, so this call must come first.
    MontaToolBar(this, layout, Panel_ToolBar, ToolBar1, ToolBarLayout);
    Corpo = new QWidget(this);
    Corpo->setObjectName(QStringLiteral("Corpo"));
    // Stretch factor 1 gives Corpo all the spare height below the toolbar.
    layout->addWidget(Corpo, 1);

    // Each button goes in before the toolbar's trailing stretch, so the buttons appear left to
    // right in the order they are added.
    B_Novo = AdicionaBotao("B_Novo", style()->standardIcon(QStyle::SP_FileIcon));
    B_Grava = AdicionaBotao("B_Grava", style()->standardIcon(QStyle::SP_DialogSaveButton));
    B_Sair = AdicionaBotao("B_Sair", style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto acao = [this](const char* nome, const QKeySequence& tecla) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        // WindowShortcut makes the keys work from any control of the form; with ActionsContextMenu
        // the same actions also form the form's popup menu.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    Novo1 = acao("Novo1", QKeySequence(Qt::Key_Insert));
    Grava1 = acao("Grava1", QKeySequence(Qt::CTRL | Qt::Key_S));
    Sair1 = acao("Sair1", QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::ActionsContextMenu);

    using korva::app::Slot;
    // The slots are virtual members, so a subclass's override runs for both the button and its
    // shortcut.
    connect(B_Novo, &QToolButton::clicked, this, Slot(this, &TF_DetailGrid5::B_NovoClick));
    connect(Novo1, &QAction::triggered, this, Slot(this, &TF_DetailGrid5::B_NovoClick));
    connect(B_Grava, &QToolButton::clicked, this, Slot(this, &TF_DetailGrid5::B_GravaClick));
    connect(Grava1, &QAction::triggered, this, Slot(this, &TF_DetailGrid5::B_GravaClick));
    connect(B_Sair, &QToolButton::clicked, this, Slot(this, &TF_DetailGrid5::B_SairClick));
    connect(Sair1, &QAction::triggered, this, Slot(this, &TF_DetailGrid5::B_SairClick));

    // The qualified call sets this class's texts only; each subclass calls its own retranslateUi
    // at the end of its constructor.
    TF_DetailGrid5::retranslateUi();
}

QToolButton* TF_DetailGrid5::AdicionaBotao(const char* nome, const QIcon& icone, QWidget* antes)
{
    return InsereBotao(ToolBar1, ToolBarLayout, nome, icone, antes);
}

void TF_DetailGrid5::B_SairClick() { close(); }

void TF_DetailGrid5::showEvent(QShowEvent* event)
{
    ui::TForm::showEvent(event);
    // FirstTabField is a QPointer, so a deleted control reads as null. Hidden, disabled or
    // unfocusable controls are skipped, and the base showEvent runs first.
    if (FirstTabField && FirstTabField->isVisible() && FirstTabField->isEnabled()
        && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::retranslateUi()
{
    ui::TForm::retranslateUi();
    B_Novo->setText(tr("&Novo"));
    B_Grava->setText(tr("&Grava"));
    B_Sair->setText(tr("&Sair"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
}
