#pragma once

#include "C_Form5.h"

// Base of small dialogs: a white toolbar with "&OK" (SpeedButton2) and "&Cancela" (SpeedButton1),
// Enter as Tab (memos included; in a grid Enter moves to the next column). "&OK" clears the active
// control and closes with OK; dialogs with checks override SpeedButton2Click.
class TFilter5 : public ui::TForm {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* owner = nullptr);

    QFrame* Panel_ToolBar;
    QWidget* ToolBar1;
    QHBoxLayout* ToolBarLayout;
    QWidget* Corpo;
    QToolButton* SpeedButton2; // "&OK"
    QToolButton* SpeedButton1; // "&Cancela"

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

protected:
    void retranslateUi() override;
};
