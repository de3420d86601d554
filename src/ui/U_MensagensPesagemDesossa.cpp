/*
 * Shows a weight-refusal message with "&Continuar" and "Cancela&r" in the base form's body. It
 * keeps the screen's Cancelou flag in step through ITelaMensagensPesagem. Showing clears the flag,
 * and the done override sets it on every close. The click handlers then adjust the flag and call
 * the screen's GravaLog around the close.
 */
#include "U_MensagensPesagemDesossa.h"
#include "Dialogs.h"
#include "U_LoginLiberacaoPesagemDesossa.h"

#include "app/Exceptions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

ui::ITelaMensagensPesagem::~ITelaMensagensPesagem() = default;

TF_MensagensPesagemDesossa::TF_MensagensPesagemDesossa(QWidget* owner, ui::ITelaMensagensPesagem& tela)
    : TF_Single_Form5(owner), tela_(tela)
{
    setObjectName(QStringLiteral("F_MensagensPesagemDesossa"));
    // The base form's toolbar is hidden, and the stretches on both sides of the button row keep
    // the two buttons centred.
    Panel_ToolBar->setVisible(false);
    auto* layout = new QVBoxLayout(Corpo);
    layout->setContentsMargins(12, 12, 12, 12);
    Label1 = new QLabel(Corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setMinimumHeight(120);
    layout->addWidget(Label1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    B_Continuar = CriaBotao(Corpo, "B_Continuar", style()->standardIcon(QStyle::SP_DialogApplyButton));
    B_Cancelar = CriaBotao(Corpo, "B_Cancelar", style()->standardIcon(QStyle::SP_DialogCancelButton));
    B_Continuar->setMinimumWidth(110);
    B_Cancelar->setMinimumWidth(110);
    botoes->addWidget(B_Continuar);
    botoes->addWidget(B_Cancelar);
    botoes->addStretch(1);
    layout->addLayout(botoes);

    using korva::app::Slot;
    connect(B_Continuar, &QToolButton::clicked, this, Slot(this, &TF_MensagensPesagemDesossa::B_ContinuarClick));
    connect(B_Cancelar, &QToolButton::clicked, this, Slot(this, &TF_MensagensPesagemDesossa::B_CancelarClick));

    TF_MensagensPesagemDesossa::retranslateUi();
    resize(609, 220);
}

void TF_MensagensPesagemDesossa::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Mensagem"));
    B_Continuar->setText(tr("&Continuar"));
    B_Continuar->setToolTip(tr("Liberação para Aceitar o Peso"));
    B_Cancelar->setText(tr("Cancela&r"));
    B_Cancelar->setToolTip(tr("Fecha a Janela"));
}

void TF_MensagensPesagemDesossa::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    tela_.setCancelou(false);
}

QString TF_MensagensPesagemDesossa::textoDialogo() const { return Label1->text(); }

void TF_MensagensPesagemDesossa::done(int result)
{
    // every close is a refusal, also the window's close box and Esc
    tela_.setCancelou(true);
    TF_Single_Form5::done(result);
}

void TF_MensagensPesagemDesossa::B_CancelarClick()
{
    tela_.setCancelou(true);
    done(ui::mrCancel);
    // GravaLog runs after done has set Cancelou and ended the modal loop, so the screen logs with
    // the flag already true.
    tela_.GravaLog();
}

void TF_MensagensPesagemDesossa::B_ContinuarClick()
{
    {
        // The login dialog lives only in this block, so it is destroyed before the flag is reset
        // below.
        TF_LoginLiberacaoPesagemDesossa login(this);
        ui::ExecModal(login);
        if (login.Conected) {
            tela_.GravaLog();
            done(ui::mrOk);
        }
    }
    // done(mrOk) above goes through the override and sets Cancelou true. Resetting it here means
    // an accepted release closes with false, and a refused one leaves the form open with false.
    tela_.setCancelou(false);
}
