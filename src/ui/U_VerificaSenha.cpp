/*
 * Checks a user name and password by opening a second database connection with those credentials,
 * to the same server as the main one. It reports whether that worked and whether the login belongs
 * to the supervisor role. TF_VerificaSenha is the login form around the check. It prefills the
 * user and forces the case of each field as typed. Enter in the password, or Esc in either field,
 * runs SpeedButton2Click, which sets Conectou and either closes with OK or shows an error.
 * CodigoUsuario looks up a user's ID on the main connection.
 */
#include "U_VerificaSenha.h"
#include "Dialogs.h"
#include "U_Mensagem.h"

#include "app/Exceptions.h"
#include "db/Query.h"
#include "db/Sql.h"
#include "session/SessionRoutines.h"

#include <libpq-fe.h>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QStyle>

#include <atomic>

namespace ui {

namespace {

// The query returns at most one row, for the role of that name; pg_has_role with MEMBER tells
// whether the session user belongs to it. With no such role the result is empty, which
// VerificaLogin reads as not a supervisor.
const db::Sql Q_Supervisor{"ui.VerificaLogin.Supervisor", {
    "SELECT pg_has_role(session_user, R.OID, 'MEMBER') SUPERVISOR",
    "  FROM PG_ROLES R",
    " WHERE R.ROLNAME = 'korva_supervisor'"}};

const db::Sql Q_UserCode{"ui.LoginLiberacao.UserCode", {
    " SELECT USER_ID ID FROM ALL_USERS ",
    "  WHERE USERNAME = :USUARIO "}};

QString valorConexao(const QString& v)
{
    QString s = v;
    // Quotes a value for a libpq connection string: backslashes and single quotes get a backslash,
    // and the whole value is wrapped in single quotes, so O'Neil becomes 'O\'Neil'.
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + s + u'\'';
}

// The settings of the main connection that say where the server is (never who logs in).
QStringList destinoDe(PGconn* c)
{
    static const QStringList pessoais{QStringLiteral("user"), QStringLiteral("password"),
                                      QStringLiteral("passfile"), QStringLiteral("service")};
    QStringList partes;
    PQconninfoOption* opts = PQconninfo(c);
    // The array from PQconninfo ends at an entry with no keyword. Empty settings and the listed
    // credential keys are skipped, and the array is released with PQconninfoFree.
    for (PQconninfoOption* o = opts; o && o->keyword; ++o) {
        const QString chave = QString::fromUtf8(o->keyword);
        if (!o->val || !*o->val || pessoais.contains(chave))
            continue;
        partes << QStringLiteral("%1=%2").arg(chave, valorConexao(QString::fromUtf8(o->val)));
    }
    PQconninfoFree(opts);
    return partes;
}

std::atomic<int> conexoes{0};

} // namespace

LoginVerificado VerificaLogin(db::Database& principal, const QString& nomeConexao, const QString& usuario,
                              const QString& senha)
{
    LoginVerificado r;
    // A blank user name or an empty password returns without trying a connection.
    if (usuario.trimmed().isEmpty() || senha.isEmpty())
        return r;
    QStringList partes = destinoDe(principal.ensureConnected());
    partes << QStringLiteral("user=%1").arg(valorConexao(usuario))
           << QStringLiteral("password=%1").arg(valorConexao(senha))
           // no stored password may stand in for the typed one
           << QStringLiteral("passfile='/nonexistent/korva/pgpass'");
    // A second verification while one is open (a nested dialog) gets a name of its own.
    const QString nome = db::Database::find(nomeConexao)
                             ? QStringLiteral("%1_%2").arg(nomeConexao).arg(++conexoes)
                             : nomeConexao;
    // The name is, for example, Database_Senha, or Database_Senha_1 and then _2 while another
    // connection of that name is open.
    db::Database conexao(nome);
    conexao.setConnectionString(partes.join(u' '));
    // The list that holds the typed password is emptied once the connection string has taken it.
    partes.clear();
    try {
        conexao.open();
    } catch (const std::exception&) {
        // A failed open, whether from wrong credentials or an unreachable server, returns r as it
        // was.
        return r;
    }
    // A connection the server let in without asking for a password proves nothing about the typed
    // one, so it counts as a failed login.
    if (!PQconnectionUsedPassword(conexao.handle()))
        return r;
    r.conectou = true;
    try {
        db::Query q(conexao);
        q.setSQL(Q_Supervisor);
        q.Open();
        // An empty result or any error in the query gives false, while the login itself still
        // counts as verified.
        r.supervisor = !q.IsEmpty() && q.FieldByName(QStringLiteral("SUPERVISOR")).AsBoolean();
    } catch (const std::exception&) {
        r.supervisor = false;
    }
    conexao.close();
    return r;
}

qint64 CodigoUsuario(db::Database& principal, const QString& usuario)
{
    db::Query q(principal);
    q.setSQL(Q_UserCode);
    q.ParamByName(QStringLiteral("USUARIO")).setString(usuario);
    q.Open();
    // Reads ID from the row of ALL_USERS with that user name, on the main connection.
    return q.FieldByName(QStringLiteral("ID")).AsInteger();
}

} // namespace ui

namespace {

const db::Sql Query1{"ui.VerificaSenha.Query1", {"SELECT /*PRG #4760*/ * FROM DUAL"}};

} // namespace

TF_VerificaSenha::TF_VerificaSenha(QWidget* owner) : TFilter5(owner)
{
    setObjectName(QStringLiteral("F_VerificaSenha"));
    setModoEnter(ModoEnter::Normal); // no key preview: the fields handle their keys
    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(12, 12, 12, 12);
    Image1 = new QLabel(Corpo);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    Label1 = new QLabel(Corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(Corpo);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(Corpo);
    Label3->setObjectName(QStringLiteral("Label3"));
    Usuario = new QLineEdit(Corpo);
    Usuario->setObjectName(QStringLiteral("Usuario"));
    Usuario->setMaxLength(30);
    Senha = new QLineEdit(Corpo);
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setEchoMode(QLineEdit::Password);
    Senha->setStyleSheet(ui::kMascaraSenha);
    // The icon spans the three rows at the left, and the title spans both columns to its right.
    // Each label's buddy lets its accelerator put the focus on its field.
    grade->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    grade->addWidget(Label1, 0, 1, 1, 2);
    grade->addWidget(Label2, 1, 1);
    grade->addWidget(Usuario, 1, 2);
    grade->addWidget(Label3, 2, 1);
    grade->addWidget(Senha, 2, 2);
    Label2->setBuddy(Usuario);
    Label3->setBuddy(Senha);

    using korva::app::Slot;
    // the user's name in upper case, the password in lower case, as typed
    connect(Usuario, &QLineEdit::textEdited, this, Slot(this, [this](const QString& t) {
                // textEdited fires only for the operator's edits, not for setText, so rewriting
                // the text here does not trigger this again; the cursor is put back where it was.
                const int pos = Usuario->cursorPosition();
                Usuario->setText(t.toUpper());
                Usuario->setCursorPosition(pos);
            }));
    connect(Senha, &QLineEdit::textEdited, this, Slot(this, [this](const QString& t) {
                const int pos = Senha->cursorPosition();
                Senha->setText(t.toLower());
                Senha->setCursorPosition(pos);
            }));
    Usuario->installEventFilter(this);
    Senha->installEventFilter(this);

    TF_VerificaSenha::retranslateUi();
    adjustSize();
}

TF_VerificaSenha::~TF_VerificaSenha()
{
    // the typed password is not kept
    Senha->clear();
}

void TF_VerificaSenha::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Login"));
    Label1->setText(tr("Digite o nome do usuário e a senha"));
    Label2->setText(tr("Usuário"));
    Label3->setText(tr("Senha"));
}

void TF_VerificaSenha::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    // centred on the desktop, also when a screen owns it
    if (!event->spontaneous())
        ui::CentraNaTela(this);
    // Each show refills the user from session::UsuarioBanco and clears Conectou, and the focus
    // goes straight to the password.
    Usuario->setText(session::UsuarioBanco());
    Conectou = false;
    if (Senha->isVisible() && Senha->isEnabled())
        Senha->setFocus(Qt::OtherFocusReason);
}

void TF_VerificaSenha::UsuarioExit() { Usuario->setText(Usuario->text().toUpper()); }

bool TF_VerificaSenha::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Usuario && event->type() == QEvent::FocusOut) {
        korva::app::Guarded(this, [this] { UsuarioExit(); });
        // Returning false lets the field handle its focus loss as usual, after the name has been
        // upper-cased.
        return false;
    }
    if ((watched == Usuario || watched == Senha) && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (enter && watched == Usuario) {
            Senha->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Esc does not cancel here: like Enter in the password, it runs the verification.
        if ((enter && watched == Senha) || ke->key() == Qt::Key_Escape) {
            korva::app::Guarded(this, [this] { SpeedButton2Click(); });
            return true;
        }
    }
    return TFilter5::eventFilter(watched, event);
}

void TF_VerificaSenha::SpeedButton2Click()
{
    UsuarioExit();
    db::Database& principal = db::Database::byName(db::kDataBase);
    bool conectou = false;
    try {
        db::Query q(principal);
        // Query1 is opened on the main connection first; an exception there or in the verification
        // counts as a failed login.
        q.setSQL(Query1);
        q.Open();
        conectou = ui::VerificaLogin(principal, QStringLiteral("Database_Senha"), Usuario->text(), Senha->text()).conectou;
    } catch (const std::exception&) {
        conectou = false;
    }
    // The password is cleared whether the login succeeded or not.
    Senha->clear();
    Conectou = conectou;
    if (Conectou) {
        done(ui::mrOk);
        return;
    }
    // On failure the form stays open with Conectou false, and the focus goes back to the emptied
    // password field.
    ui::ShowError(QStringLiteral("Senha e usuário não combinam !"));
    if (Senha->isVisible())
        Senha->setFocus(Qt::OtherFocusReason);
}
