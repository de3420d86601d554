/*
 * Shows a frameless, always-on-top message dialog of fixed size, in the program's red message
 * colour. Two panels fill the whole form. Panel1 carries Sim, Ok and Não buttons and a caption;
 * pnlMsgLinhas lies on top with a wrapped label and its own Ok button. When Panel1's caption is
 * not blank, the label panel is hidden on show. On show the dialog centres itself on its screen
 * and plays the error sound; F5 confirms and Esc is swallowed. MostraMensagem fills the label
 * panel, points F_Mensagem at the form and runs it modally.
 */
#include "U_Mensagem.h"
#include "Dialogs.h"

#include "app/Exceptions.h"
#include "app/Sound.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>

#include <memory>

// A guarded pointer: it becomes null when the form it points to is deleted.
QPointer<TF_Mensagem> F_Mensagem;

namespace ui {
void CentraNaTela(QWidget* window)
{
    // Falls back to the primary screen; when there is no screen at all, the window is left where
    // it is.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Centres the frame on the available area. For example, a 760x222 frame on a 1920x1040 area at
    // the origin lands at (580, 409).
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}
} // namespace ui

namespace {

QToolButton* speedButton(QWidget* parent, const char* name, QRect geometry)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    // The buttons never take keyboard focus; they are used by click, by their & mnemonics, or by
    // F5 for Ok.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setGeometry(geometry);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(19);
    b->setFont(f);
    return b;
}

QFont fonteMensagem()
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    return f;
}

} // namespace

TF_Mensagem::TF_Mensagem(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_Mensagem"));
    setFixedSize(760, 222);

    QPalette red;
    red.setColor(QPalette::WindowText, QColor::fromRgb(ui::kVermelhoMensagem));

    Panel1 = new ui::TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // rect() is read after setFixedSize, so both panels cover the whole 760x222 form.
    Panel1->setGeometry(rect());
    Panel1->setBevel(4);
    Panel1->setFont(fonteMensagem());
    QPalette menu = Panel1->palette();
    menu.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    menu.setColor(QPalette::WindowText, QColor::fromRgb(ui::kVermelhoMensagem));
    Panel1->setPalette(menu);

    SpeedButton2 = speedButton(Panel1, "SpeedButton2", QRect(148, 177, 137, 30));
    SpeedButton1 = speedButton(Panel1, "SpeedButton1", QRect(284, 177, 137, 30));
    SpeedButton3 = speedButton(Panel1, "SpeedButton3", QRect(420, 177, 137, 30));

    pnlMsgLinhas = new ui::TPanel(this);
    pnlMsgLinhas->setObjectName(QStringLiteral("pnlMsgLinhas"));
    pnlMsgLinhas->setGeometry(rect());
    pnlMsgLinhas->setBevel(4);
    // Raising the label panel puts it over Panel1, so Panel1's buttons stay covered until the
    // label panel is hidden.
    pnlMsgLinhas->raise();

    lblPnlMsg = new QLabel(pnlMsgLinhas);
    lblPnlMsg->setObjectName(QStringLiteral("lblPnlMsg"));
    lblPnlMsg->setGeometry(4, 4, width() - 8, 171);
    lblPnlMsg->setAlignment(Qt::AlignCenter);
    lblPnlMsg->setWordWrap(true);
    // Plain text, so any markup in a message is shown literally rather than rendered.
    lblPnlMsg->setTextFormat(Qt::PlainText);
    lblPnlMsg->setFont(fonteMensagem());
    lblPnlMsg->setPalette(red);

    // The label panel's own Ok button sits in the bottom strip below the 171-pixel label.
    btnOkMsg = speedButton(pnlMsgLinhas, "btnOkMsg", QRect(312, 177, 137, 30));

    using korva::app::Slot;
    connect(SpeedButton1, &QToolButton::clicked, this, Slot(this, &TF_Mensagem::SpeedButton1Click));
    // Both Ok buttons close the dialog with mrOk.
    connect(btnOkMsg, &QToolButton::clicked, this, Slot(this, &TF_Mensagem::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, Slot(this, &TF_Mensagem::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this, Slot(this, &TF_Mensagem::SpeedButton3Click));

    retranslateUi();
}

void TF_Mensagem::retranslateUi()
{
    SpeedButton1->setText(tr("&Ok <F5>"));
    SpeedButton2->setText(tr("&Sim"));
    SpeedButton3->setText(tr("&Não"));
    btnOkMsg->setText(tr("&Ok <F5>"));
}

QString TF_Mensagem::textoDialogo() const
{
    // A non-blank panel caption takes precedence; otherwise the text is the label's.
    if (!Panel1->Caption().trimmed().isEmpty())
        return Panel1->Caption();
    return lblPnlMsg->text();
}

void TF_Mensagem::SpeedButton1Click() { done(ui::mrOk); }

void TF_Mensagem::SpeedButton2Click()
{
    if (QWidget* w = focusWidget())
        w->clearFocus();
    done(ui::mrOk);
}

void TF_Mensagem::SpeedButton3Click()
{
    if (QWidget* w = focusWidget())
        w->clearFocus();
    // Não closes the dialog with mrCancel, while Sim and either Ok close it with mrOk.
    done(ui::mrCancel);
}

void TF_Mensagem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::CentraNaTela(this);
    // A non-blank caption means the Panel1 layout is in use, so the label panel that covers it is
    // hidden.
    if (!Panel1->Caption().trimmed().isEmpty())
        pnlMsgLinhas->hide();
    korva::app::Sound::PlayError();
}

void TF_Mensagem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        // F5 acts as Ok and runs through Guarded, like the button slots.
        korva::app::Guarded(this, [this] { SpeedButton1Click(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // taken by the form and ignored
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Mensagem::changeEvent(QEvent* event)
{
    // Button texts are set again on a language change before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void MostraMensagem(const QString& texto, int tamanhoFonte)
{
    // The form belongs to this function and is deleted when it returns, which also makes
    // F_Mensagem null.
    std::unique_ptr<TF_Mensagem> form(new TF_Mensagem(nullptr));
    F_Mensagem = form.get();
    // With an empty caption and Panel1 hidden, showEvent keeps the label panel visible.
    form->Panel1->setCaption(QString());
    form->Panel1->hide();
    form->pnlMsgLinhas->show();
    form->lblPnlMsg->setText(ui::WithLineBreaks(texto));
    QFont f = form->lblPnlMsg->font();
    // The caller's size is applied in points to the label's font only.
    f.setPointSize(tamanhoFonte);
    form->lblPnlMsg->setFont(f);
    QCoreApplication::processEvents();
    ui::ExecModal(*form);
}
