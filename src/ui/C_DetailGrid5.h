#pragma once

#include "C_Form5.h"

#include <QPointer>

#include <functional>

// Base of the weighing screen: toolbar "&Novo", "&Grava", "&Sair", menu items with Insert, Ctrl+S
// and Esc, Enter as Tab, and the control focused on show (FirstTabField).
class TF_DetailGrid5 : public ui::TForm {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget* owner = nullptr);

    QFrame* Panel_ToolBar;
    QWidget* ToolBar1;
    QHBoxLayout* ToolBarLayout;
    QWidget* Corpo;
    QToolButton* B_Novo;
    QToolButton* B_Grava;
    QToolButton* B_Sair;
    QAction* Novo1;  // Insert
    QAction* Grava1; // Ctrl+S
    QAction* Sair1;  // Esc

    // The control focused when the form shows; the screen sets it once its controls exist.
    QPointer<QWidget> FirstTabField;
    // Commit and cancel hooks of the screen's editing (empty by default).
    std::function<void()> OnCommit = [] {};
    std::function<void()> OnCancel = [] {};

    QToolButton* AdicionaBotao(const char* nome, const QIcon& icone = {}, QWidget* antes = nullptr);

    virtual void B_NovoClick() {}
    virtual void B_GravaClick() {}
    virtual void B_SairClick();

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
};
