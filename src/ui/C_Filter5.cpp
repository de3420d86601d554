/*
 * Base of small OK/Cancel dialogs: a toolbar with two buttons, each of which clears focus from the
 * active control and then ends the dialog with ui::mrOk or ui::mrCancel. Enter acts as Tab even
 * inside memos.
 */
#include "C_Filter5.h"
#include "Dialogs.h"

#include "app/Exceptions.h"

#include <QStyle>
#include <QVBoxLayout>

TFilter5::TFilter5(QWidget* owner) : ui::TForm(owner)
{
    setModoEnter(ModoEnter::ComoTabFiltro);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ui::TForm::MontaToolBar(this, layout, Panel_ToolBar, ToolBar1, ToolBarLayout);
    Corpo = new QWidget(this);
    Corpo->setObjectName(QStringLiteral("Corpo"));
    layout->addWidget(Corpo, 1);

    // OK is added first, so it sits left of Cancela.
    SpeedButton2 = ui::TForm::InsereBotao(ToolBar1, ToolBarLayout, "SpeedButton2",
                                          style()->standardIcon(QStyle::SP_DialogOkButton));
    SpeedButton1 = ui::TForm::InsereBotao(ToolBar1, ToolBarLayout, "SpeedButton1",
                                          style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(SpeedButton2, &QToolButton::clicked, this, korva::app::Slot(this, &TFilter5::SpeedButton2Click));
    connect(SpeedButton1, &QToolButton::clicked, this, korva::app::Slot(this, &TFilter5::SpeedButton1Click));
    TFilter5::retranslateUi();
}

void TFilter5::SpeedButton2Click()
{
    // Clearing focus first lets the focused control's exit handling run before the dialog closes;
    // a subclass that overrides this keeps the same order.
    LimpaControleAtivo();
    done(ui::mrOk);
}

void TFilter5::SpeedButton1Click()
{
    LimpaControleAtivo();
    done(ui::mrCancel);
}

void TFilter5::retranslateUi()
{
    ui::TForm::retranslateUi();
    SpeedButton2->setText(tr("&OK"));
    SpeedButton1->setText(tr("&Cancela"));
}
