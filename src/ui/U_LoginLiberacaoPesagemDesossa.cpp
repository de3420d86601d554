/*
 * Builds the supervisor release dialog: an icon, a user field and a password field in a grid. The
 * user text is forced to upper case and the password to lower case as they are typed, and an event
 * filter on both edits routes Enter to the OK handler and Esc to cancel. On show, the user field
 * gets the session's database user and focus moves to the password. SpeedButton2Click checks the
 * credentials with ui::VerificaLogin, sets Conected, Username and UserCode, reports a refusal and
 * closes the dialog with mrOk or mrCancel.
 */
#include "U_LoginLiberacaoPesagemDesossa.h"
#include "Dialogs.h"
#include "U_VerificaSenha.h"

#include "app/Exceptions.h"
#include "session/SessionRoutines.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(QWidget* owner) : TFilter5(owner)
{
    setObjectName(QStringLiteral("F_LoginLiberacaoPesagemDesossa"));
    setModoEnter(ModoEnter::Normal); // Enter is "&OK" here
    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(12, 12, 12, 12);
    Image1 = new QLabel(Corpo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Label1 = new QLabel(Corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(Corpo);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(Corpo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(30);
    Edit2 = new QLineEdit(Corpo);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    Edit2->setStyleSheet(ui::kMascaraSenha);
    grade->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    grade->addWidget(Label1, 0, 1);
    grade->addWidget(Edit1, 0, 2);
    grade->addWidget(Label2, 1, 1);
    grade->addWidget(Edit2, 1, 2);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);

    using korva::app::Slot;
    connect(Edit1, &QLineEdit::textEdited, this, Slot(this, [this](const QString& t) {
                // Replacing the text moves the cursor to the end, so the position is saved and
                // restored; this lets the user edit in the middle of the text.
                const int pos = Edit1->cursorPosition();
                Edit1->setText(t.toUpper());
                Edit1->setCursorPosition(pos);
            }));
    connect(Edit2, &QLineEdit::textEdited, this, Slot(this, [this](const QString& t) {
                const int pos = Edit2->cursorPosition();
                Edit2->setText(t.toLower());
                Edit2->setCursorPosition(pos);
            }));
    // Keys pressed in either edit reach eventFilter first, where Enter and Esc are handled.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);

    TF_LoginLiberacaoPesagemDesossa::retranslateUi();
    adjustSize();
}

// The password text is wiped before the widgets are destroyed.
TF_LoginLiberacaoPesagemDesossa::~TF_LoginLiberacaoPesagemDesossa() { Edit2->clear(); }

void TF_LoginLiberacaoPesagemDesossa::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Login para Liberação"));
    Label1->setText(tr("Usuário"));
    Label2->setText(tr("Senha"));
}

void TF_LoginLiberacaoPesagemDesossa::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    // The user field is refilled on every show, so a name typed earlier is replaced by the
    // session's user.
    Edit1->setText(session::UsuarioBanco());
    Edit2->setFocus(Qt::OtherFocusReason);
}

bool TF_LoginLiberacaoPesagemDesossa::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Edit1 || watched == Edit2) && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            korva::app::Guarded(this, [this] { SpeedButton2Click(); });
            // Returning true consumes the key, so neither the edit nor the base class handles it.
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            korva::app::Guarded(this, [this] { SpeedButton1Click(); });
            return true;
        }
    }
    return TFilter5::eventFilter(watched, event);
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton2Click()
{
    // The user name is trimmed and upper-cased for the check and the code lookup; Username later
    // takes the edit's text as it stands.
    const QString usuario = Edit1->text().trimmed().toUpper();
    const QString senha = Edit2->text();
    // The password is cleared as soon as it is read, whatever the result.
    Edit2->clear();
    db::Database& principal = db::Database::byName(db::kDataBase);
    ui::LoginVerificado login;
    try {
        login = ui::VerificaLogin(principal, QStringLiteral("Database_Login"), usuario, senha);
    } catch (const std::exception&) {
        login = {};
    }
    // The release needs both a connection the server accepted and supervisor membership.
    Conected = login.conectou && login.supervisor;
    if (Conected) {
        Username = Edit1->text();
        // The code is looked up with the same normalised name that passed the check.
        UserCode = ui::CodigoUsuario(principal, usuario);
        done(ui::mrOk);
        return;
    }
    // On refusal the supervisor data is reset, so no values from an earlier success remain.
    Username.clear();
    UserCode = 0;
    // A refused connection and a missing permission give different messages; the permission
    // message names the user.
    if (!login.conectou)
        ui::ShowError(QStringLiteral("Senha e usuário não combinam !"));
    else
        ui::ShowError(QStringLiteral("O usuário %1 não tem permissão para liberar.").arg(usuario));
    done(ui::mrCancel);
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton1Click()
{
    // Cancel clears the flag and the password before the base class closes the form.
    Conected = false;
    Edit2->clear();
    TFilter5::SpeedButton1Click();
}
