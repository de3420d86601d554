#pragma once

#include "C_Filter5.h"

#include "db/Database.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace ui {

// A verification login: the database server, not the module, decides whether a user name and
// password belong together. A connection of its own (registered under `nomeConexao`) is opened to
// the same server and database as `principal` with the typed name and password, and closed at
// once. The password is never logged, kept or compared by the module, and no password file is
// consulted. A login counts only when the server asked for the password: an empty password, a
// refused connection, or a server that let the user in without a password (trust) verifies
// nobody.
struct LoginVerificado {
    bool conectou = false;   // the server accepted the name and the password
    bool supervisor = false; // the user is a member of the role korva_supervisor
};

// The role whose members may release what needs a supervisor (closing an order by hand, accepting
// a refused weight).
inline const QString kPapelSupervisor = QStringLiteral("korva_supervisor");

LoginVerificado VerificaLogin(db::Database& principal, const QString& nomeConexao, const QString& usuario,
                              const QString& senha);

// Style of a password field: every typed character shows as "*".
inline const QString kMascaraSenha = QStringLiteral("QLineEdit { lineedit-password-character: 42; }");

// The catalogue number of a database user (ALL_USERS.USER_ID), 0 when unknown.
qint64 CodigoUsuario(db::Database& principal, const QString& usuario);

} // namespace ui

// "Login": confirms a user's identity with a real login (Usuario is upper case, Senha lower case as
// typed). Afterwards Conectou tells whether the user was verified and Usuario's text is the user.
// Enter in Usuario moves to Senha; Enter in Senha and Esc in either field press "&OK"; "&Cancela"
// closes without verifying.
class TF_VerificaSenha : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget* owner = nullptr);
    ~TF_VerificaSenha() override;

    QLabel* Label1; // "Digite o nome do usuário e a senha"
    QLabel* Label2; // "Usuário"
    QLabel* Label3; // "Senha"
    QLabel* Image1;
    QLineEdit* Usuario;
    QLineEdit* Senha;

    bool Conectou = false;
    bool encerra_item = false;

    void SpeedButton2Click() override;
    void UsuarioExit();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;
};
