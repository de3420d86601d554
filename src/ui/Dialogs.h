#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

// The one seam of the module's operator dialogs.
//
// Every modal showing of the module goes through ExecModal(): the message forms (TF_Mensagem,
// TF_MensagemPadrao), the warning, error and information boxes, yes/no questions, input boxes,
// the error form, screens shown modally, print dialogs and every later dialog (weighing messages,
// logins, search). Nobody calls QDialog::exec() directly.
//
// In production ExecModal() is QDialog::exec(). In tests a DialogScript answers the dialogs in the
// order they come, without a modal loop: the dialog is shown (its show handlers run), the next
// answer of the script is applied, the dialog is closed with it, and the dialog's class, caption
// and text are recorded. A screen can so be driven headless from start to end.
namespace ui {

// Modal results of the module's forms (the values of QDialog::exec()).
enum ModalResult : int {
    mrCancel = QDialog::Rejected,
    mrOk = QDialog::Accepted,
    mrYes = 6,
    mrNo = 7,
};

// Shows the dialog modally; its result (for a QMessageBox: the standard button pressed).
int ExecModal(QDialog& dialog);

// The message a dialog shows: its "textoDialogo" property when it has one (the module's own
// forms set it to the text they were given), else a message box's text or an input box's prompt.
QString DialogText(const QDialog& dialog);

// What the seam saw of one dialog.
struct ShownDialog {
    QString className;  // "TF_Mensagem", "QMessageBox", "QInputDialog", ...
    QString objectName;
    QString caption;    // window title
    QString text;       // DialogText(), line breaks as "\n"
    int result = 0;     // the answer it closed with
};

// A test's script of answers. While one exists, ExecModal() shows no modal loop and answers from
// the script, in order. When the answers run out, a dialog gets its default answer (a message
// box's default button, mrCancel for other dialogs) and counts as unanswered. Without any script
// on the offscreen platform the same default applies (with a warning in the log), so that no test
// can hang on a modal loop.
class DialogScript {
public:
    // Acts on the shown dialog (presses keys, fills fields, clicks buttons) and returns the result
    // to close it with when it is still open afterwards.
    using Responder = std::function<int(QDialog&)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& answer(int result);
    DialogScript& answer(Responder responder);
    // A message box answered with one of its buttons (QMessageBox::Yes ...). answer(mrYes),
    // answer(mrNo) and answer(mrOk) press those buttons of a message box as well.
    DialogScript& answerButton(QMessageBox::StandardButton button);
    // An input box answered with OK and this text.
    DialogScript& answerText(const QString& text);

    const QList<ShownDialog>& shown() const { return shown_; }
    QStringList texts() const;
    QStringList captions() const;
    QStringList classNames() const;
    int pending() const { return int(answers_.size()); }
    int unanswered() const { return unanswered_; }
    void clear();

private:
    friend int ExecModal(QDialog& dialog);
    int run(QDialog& dialog);

    QList<Responder> answers_;
    QList<ShownDialog> shown_;
    int unanswered_ = 0;
    DialogScript* previous_ = nullptr;
};

// The platform's message boxes, with the module's captions. Texts are shown as plain text; a
// carriage return starts a new line.
int MessageBox(const QString& text, const QString& caption, QMessageBox::Icon icon,
               QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
void ShowWarning(const QString& text);     // ".:: Advertência ::.", OK
void ShowError(const QString& text);       // ".:: Erro ::.", OK
void ShowInformation(const QString& text); // ".:: Informação ::.", OK
// A Yes/No question; true for Yes. Default caption ".:: Confirmação ::.".
bool AskYesNo(const QString& text, QMessageBox::Icon icon = QMessageBox::Question,
              const QString& caption = QString());
// An input box: the text typed when confirmed, the default text when cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText = QString());

// Line breaks of a message as the label shows them: CR LF and a lone CR become LF.
QString WithLineBreaks(const QString& text);

} // namespace ui
