/*
 * Builds a fixed-size, always-on-top message dialog with a bold red plain-text label and three
 * buttons, each of which ends the modal loop with its own result. MensagemPadrao makes a new
 * top-level form, sets the font size and the trimmed text, hides "&Sim" and "&Não" and runs it
 * modally. On showing, the form centres itself and can play the error sound. keyPressEvent sends
 * Enter to "Ok" and swallows Esc.
 */
#include "U_MensagemPadrao.h"
#include "Dialogs.h"
#include "U_Mensagem.h"

#include "app/Exceptions.h"
#include "app/Sound.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStyle>

#include <memory>

// CustomizeWindowHint with only WindowTitleHint gives a title bar without the close, minimise or
// maximise buttons.
TF_MensagemPadrao::TF_MensagemPadrao(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setFixedSize(710, 295);

    pnlMsg = new ui::TPanel(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setGeometry(rect());
    pnlMsg->setBevel(3);

    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(12, 12, 682, 242);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    lblMsg->setFont(f);
    QPalette red = lblMsg->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(red);

    auto button = [this](const char* name, QRect g, QStyle::StandardPixmap glyph, int result) {
        auto* b = new QPushButton(pnlMsg);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(g);
        b->setIcon(style()->standardIcon(glyph));
        // Auto-default is off, so Enter does not press whichever button has the focus;
        // keyPressEvent sends it to "Ok" alone.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, korva::app::Slot(this, [this, result] { done(result); }));
        return b;
    };
    // The three 137-pixel buttons sit 6 pixels apart: 144+137+6 = 287 and 287+137+6 = 430. The row
    // ends at 567, which leaves about 143 pixels on each side of the 710-wide form.
    btnSim = button("btnSim", QRect(144, 256, 137, 28), QStyle::SP_DialogYesButton, ui::mrYes);
    btnOk = button("btnOk", QRect(287, 256, 137, 28), QStyle::SP_DialogOkButton, ui::mrOk);
    btnNao = button("btnNao", QRect(430, 256, 137, 28), QStyle::SP_DialogNoButton, ui::mrNo);
    btnOk->setDefault(true);

    retranslateUi();
}

void TF_MensagemPadrao::retranslateUi()
{
    setWindowTitle(tr("Mensagem"));
    btnSim->setText(tr("&Sim"));
    btnOk->setText(tr("Ok"));
    btnNao->setText(tr("&Não"));
}

void TF_MensagemPadrao::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::CentraNaTela(this);
    if (DisparaSomErro)
        korva::app::Sound::PlayError();
    QCoreApplication::processEvents();
}

void TF_MensagemPadrao::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // no cancel button: Esc closes nothing
        return;
    }
    // Enter presses "Ok" only when it is shown and enabled; otherwise the key goes to QDialog's
    // own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnOk->isVisible()
        && btnOk->isEnabled()) {
        btnOk->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_MensagemPadrao::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som)
{
    // The form has no owner, so it is a top-level window, and the unique_ptr deletes it when the
    // modal loop returns.
    std::unique_ptr<TF_MensagemPadrao> form(new TF_MensagemPadrao(nullptr));
    QFont f = form->lblMsg->font();
    f.setPointSize(tamanhoFonte);
    form->lblMsg->setFont(f);
    form->lblMsg->setText(ui::WithLineBreaks(texto.trimmed()));
    form->DisparaSomErro = som;
    form->btnSim->hide();
    form->btnNao->hide();
    form->btnOk->show();
    ui::ExecModal(*form);
}
