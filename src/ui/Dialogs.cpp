/*
 * Implements the dialog seam: ExecModal sends a dialog to the current DialogScript, to an
 * unscripted default answer on the offscreen platform, or to a real exec(). Scripts form a stack
 * through currentScript and previous_: creating one makes it current, and destroying it restores
 * the one before. DialogScript::run records the dialog, takes the next responder, shows the
 * dialog, applies the answer and closes it through closeWith, which presses the matching button of
 * a message box so that the result equals what exec() would return. The message box helpers use
 * plain text, Portuguese button labels, and keep the caller's text in "textoDialogo" for the
 * record.
 */
#include "Dialogs.h"

#include <QAbstractButton>
#include <QDebug>
#include <QGuiApplication>
#include <QInputDialog>
#include <QPushButton>

namespace ui {

namespace {

DialogScript* currentScript = nullptr;

int defaultAnswer(QDialog& dialog)
{
    // The answer is the default button, else the escape button, else the first button. For
    // example, the AskYesNo box answers QMessageBox::Yes. Other dialogs, and boxes without
    // buttons, answer mrCancel.
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        QAbstractButton* b = box->defaultButton();
        if (!b)
            b = box->escapeButton();
        if (!b && !box->buttons().isEmpty())
            b = box->buttons().first();
        if (b)
            return box->standardButton(b);
    }
    return mrCancel;
}

// Closes a dialog that is still open with the given answer: a message box through the button of
// that answer (so that it reports the button as exec() would), any other dialog with done().
void closeWith(QDialog& dialog, int result)
{
    // The dialog may already be closed, for example when a responder clicked a button.
    if (!dialog.isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // The module's results name a box's buttons too.
        QMessageBox::StandardButton sb = QMessageBox::StandardButton(result);
        // mrOk, mrYes and mrNo press Ok, Yes or No. mrCancel presses Cancel, or No when the box
        // has no Cancel. Any other value is taken as a standard button value, as answerButton
        // passes it.
        switch (result) {
        case mrOk: sb = QMessageBox::Ok; break;
        case mrYes: sb = QMessageBox::Yes; break;
        case mrNo: sb = QMessageBox::No; break;
        case mrCancel: sb = box->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No; break;
        default: break;
        }
        // If the box has no such button, or stays visible after the click, done() closes it with
        // the raw result.
        if (QAbstractButton* b = box->button(sb)) {
            b->click();
            if (!box->isVisible())
                return;
        }
    }
    dialog.done(result);
}

int resultOf(QDialog& dialog) { return dialog.result(); }

ShownDialog describe(const QDialog& dialog)
{
    ShownDialog s;
    s.className = QString::fromLatin1(dialog.metaObject()->className());
    s.objectName = dialog.objectName();
    s.caption = dialog.windowTitle();
    s.text = WithLineBreaks(DialogText(dialog));
    return s;
}

int runUnscripted(QDialog& dialog)
{
    qWarning().noquote() << "Diálogo sem resposta no teste:" << dialog.metaObject()->className()
                         << dialog.windowTitle() << DialogText(dialog);
    // The dialog is shown so that its show handlers run before it is closed.
    dialog.show();
    closeWith(dialog, defaultAnswer(dialog));
    return resultOf(dialog);
}

} // namespace

int ExecModal(QDialog& dialog)
{
    // A script takes precedence over the platform, even in a real session.
    if (currentScript)
        return currentScript->run(dialog);
    // On the offscreen platform no modal loop is started, so a test cannot hang.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return runUnscripted(dialog);
    return dialog.exec();
}

QString DialogText(const QDialog& dialog)
{
    // The property holds the caller's text before line breaks are converted; describe converts it.
    const QVariant p = dialog.property("textoDialogo");
    if (p.isValid())
        return p.toString();
    if (auto* box = qobject_cast<const QMessageBox*>(&dialog))
        return box->text();
    if (auto* input = qobject_cast<const QInputDialog*>(&dialog))
        return input->labelText();
    return {};
}

// ---- DialogScript ----

DialogScript::DialogScript() : previous_(currentScript) { currentScript = this; }

// Nested scripts must be destroyed in reverse order of creation, as scoped locals are.
DialogScript::~DialogScript() { currentScript = previous_; }

DialogScript& DialogScript::answer(int result)
{
    answers_.append([result](QDialog&) { return result; });
    return *this;
}

DialogScript& DialogScript::answer(Responder responder)
{
    answers_.append(std::move(responder));
    return *this;
}

DialogScript& DialogScript::answerButton(QMessageBox::StandardButton button) { return answer(int(button)); }

DialogScript& DialogScript::answerText(const QString& text)
{
    // On a dialog that is not an input box the text is ignored, but the answer is still mrOk.
    return answer([text](QDialog& d) {
        if (auto* input = qobject_cast<QInputDialog*>(&d))
            input->setTextValue(text);
        return int(mrOk);
    });
}

QStringList DialogScript::texts() const
{
    QStringList l;
    for (const ShownDialog& s : shown_)
        l << s.text;
    return l;
}

QStringList DialogScript::captions() const
{
    QStringList l;
    for (const ShownDialog& s : shown_)
        l << s.caption;
    return l;
}

QStringList DialogScript::classNames() const
{
    QStringList l;
    for (const ShownDialog& s : shown_)
        l << s.className;
    return l;
}

// The script stays current after clearing.
void DialogScript::clear()
{
    answers_.clear();
    shown_.clear();
    unanswered_ = 0;
}

int DialogScript::run(QDialog& dialog)
{
    // The record is kept by index, not by reference, because a responder may open further dialogs
    // that append to shown_.
    const int index = int(shown_.size());
    shown_.append(describe(dialog));
    Responder responder;
    if (!answers_.isEmpty()) {
        responder = answers_.takeFirst();
    } else {
        ++unanswered_;
        qWarning().noquote() << "Diálogo além do roteiro do teste:" << shown_[index].className
                             << shown_[index].caption << shown_[index].text;
    }
    // A dialog that a responder only hides reads as mrCancel.
    dialog.setResult(mrCancel);
    dialog.show();
    const int answer = responder ? responder(dialog) : defaultAnswer(dialog);
    closeWith(dialog, answer);
    // The result is read back from the dialog: an answer of mrYes on a message box presses Yes and
    // records QMessageBox::Yes.
    const int result = resultOf(dialog);
    shown_[index].result = result;
    return result;
}

// ---- message boxes ----

QString WithLineBreaks(const QString& text)
{
    QString t = text;
    // CR LF is replaced first, so "a\r\nb" gives "a\nb" rather than two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

int MessageBox(const QString& text, const QString& caption, QMessageBox::Icon icon,
               QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, WithLineBreaks(text), buttons);
    box.setTextFormat(Qt::PlainText);
    box.setProperty("textoDialogo", text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (QAbstractButton* b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Sim"));
    if (QAbstractButton* b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("&Não"));
    if (QAbstractButton* b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Cancelar"));
    // With NoButton, QMessageBox chooses its own default.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return ExecModal(box);
}

void ShowWarning(const QString& text)
{
    MessageBox(text, QStringLiteral(".:: Advertência ::."), QMessageBox::Warning, QMessageBox::Ok);
}

void ShowError(const QString& text)
{
    MessageBox(text, QStringLiteral(".:: Erro ::."), QMessageBox::Critical, QMessageBox::Ok);
}

void ShowInformation(const QString& text)
{
    MessageBox(text, QStringLiteral(".:: Informação ::."), QMessageBox::Information, QMessageBox::Ok);
}

bool AskYesNo(const QString& text, QMessageBox::Icon icon, const QString& caption)
{
    const QString title = caption.isEmpty() ? QStringLiteral(".:: Confirmação ::.") : caption;
    // Any result other than Yes, including a script's default, counts as No.
    return MessageBox(text, title, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    QInputDialog input;
    input.setWindowTitle(caption);
    input.setLabelText(prompt);
    input.setTextValue(defaultText);
    input.setOkButtonText(QStringLiteral("OK"));
    input.setCancelButtonText(QStringLiteral("Cancelar"));
    input.setProperty("textoDialogo", prompt);
    // A cancel and a confirm of unchanged text both return defaultText.
    if (ExecModal(input) == mrOk)
        return input.textValue();
    return defaultText;
}

} // namespace ui
