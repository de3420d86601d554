#pragma once

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

class QAbstractItemView;
class QBoxLayout;

// The base forms of the module's screens.
//
//   ui::TForm                 root of every form: exceptions of its event handlers go to the error
//                             form, Enter-as-Tab, language switch, centred on the screen
//   TF_Global_Form5           white toolbar (Panel_ToolBar / ToolBar1) over the client area Corpo
//   TF_Single_Form5           + "&Sair" (B_Sair, menu item Sair1 with Esc); Enter as Tab
//   TF_Consult_Form5          + "&Localizar", "&Detalhes", "&Imprime", "&Gráfico" (list screens)
//   TF_DetailGrid5            (C_DetailGrid5.h) "&Novo", "&Grava", "&Sair"; FirstTabField
//   TF_Print_Form5            (C_Print_Form5.h) report option forms with the re-entrancy guard
//   TFilter5                  (C_Filter5.h) small dialogs with "&OK" and "&Cancela"
//   TF_Preview                (U_Preview.h) report preview
//
// Writing a screen on them:
//  * build the controls in the constructor inside Corpo (or the form), give each the name of the
//    screen's component (setObjectName("Edit3")), put every visible text in tr() inside
//    retranslateUi() (override it, call the base's first, and call it at the end of the
//    constructor);
//  * connect signals through korva::app::Slot(this, &Form::Handler) (app/Exceptions.h);
//  * show forms modally with ui::ExecModal(form) (Dialogs.h), never exec();
//  * event-handler overrides (keyPressEvent, showEvent ...) need no guard: the form's event()
//    hands their exceptions to the error form; korva::app::Abort() ends one silently;
//  * grids over a query: ui::TQueryModel, and ui::ConectaOrdenacao(grid, model) for sorting by
//    a column title (QueryModel.h); reports: ui::TRelatorio, shown by TF_Preview (U_Preview.h);
//  * messages: MostraMensagem (U_Mensagem.h), MensagemPadrao (U_MensagemPadrao.h) and the
//    boxes of Dialogs.h; sounds: korva::app::Sound.
namespace ui {

class TForm : public QDialog {
    Q_OBJECT
public:
    // How Enter behaves in the form.
    enum class ModoEnter {
        Normal,       // Enter is the control's own key
        ComoTab,      // moves to the next control; in a grid to the next column; memos keep it
        ComoTabFiltro // the same, but memos move on too
    };

    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    ModoEnter modoEnter() const { return modoEnter_; }
    void setModoEnter(ModoEnter modo) { modoEnter_ = modo; }

    // Takes the focus away from the focused control, so that its exit handling runs first.
    void LimpaControleAtivo();

    // A flat toolbar button (no focus, text under the picture).
    static QToolButton* CriaBotao(QWidget* parent, const char* nome, const QIcon& icone = {});
    // The white toolbar panel (Panel_ToolBar holding ToolBar1), added to the form's layout.
    static void MontaToolBar(QWidget* form, QBoxLayout* layout, QFrame*& panel, QWidget*& toolBar,
                             QHBoxLayout*& toolBarLayout);
    // A button added to a toolbar before `antes` (or before the stretch at the end).
    static QToolButton* InsereBotao(QWidget* toolBar, QHBoxLayout* toolBarLayout, const char* nome,
                                    const QIcon& icone = {}, QWidget* antes = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Sets every text of the form in the current language. Overrides call the base's first.
    virtual void retranslateUi() {}

    // Enter pressed on the focused control: true when it was taken.
    bool TrataEnter(QWidget* foco);

private:
    ModoEnter modoEnter_ = ModoEnter::Normal;
    bool centrado_ = false;
};

// Moves a grid's current cell to the next visible column of the row, from the last to the first.
void ProximaColuna(QAbstractItemView* grid);

} // namespace ui

class TF_Global_Form5 : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* owner = nullptr);

    QFrame* Panel_ToolBar;
    QWidget* ToolBar1;
    QHBoxLayout* ToolBarLayout; // buttons left to right, a stretch at the end
    QWidget* Corpo;             // client area under the toolbar

    // Adds a button to the toolbar, before the stretch (or before `antes` when given).
    QToolButton* AdicionaBotao(const char* nome, const QIcon& icone = {}, QWidget* antes = nullptr);

protected:
    void retranslateUi() override;

private:
    QString tituloPadrao_;
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* owner = nullptr);

    QToolButton* B_Sair;
    QAction* Sair1; // popup menu "&Sair", Esc

    virtual void B_SairClick();

protected:
    void retranslateUi() override;
};

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* owner = nullptr);

    QToolButton* B_Localizar;
    QToolButton* B_Detalhes;
    QToolButton* B_Imprime;
    QToolButton* B_Grafico;

    // "&Localizar": clears the active control, then the screen's own search.
    void B_LocalizarClick();

protected:
    virtual void Localizar() {}
    void retranslateUi() override;
};
