#pragma once

#include "C_Filter5.h"

#include <QString>

class QLabel;
class QLineEdit;

// "Login para Liberação": a supervisor's release. Edit1 takes the user (upper case as typed,
// the current user at first), Edit2 the password (lower case as typed); Enter is "&OK", Esc
// cancels. "&OK" makes a real login with a connection of its own, closed at once (see
// ui::VerificaLogin); the release counts only when the server accepts the password and the user
// is a member of the role korva_supervisor, so an operator cannot release with their own
// credentials. A refused login or a user who is no supervisor is told so and closes the form with
// Conected false.
//
// Afterwards the caller reads Conected (and Username, UserCode of the supervisor).
class TF_LoginLiberacaoPesagemDesossa : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_LoginLiberacaoPesagemDesossa(QWidget* owner = nullptr);
    ~TF_LoginLiberacaoPesagemDesossa() override;

    QLabel* Label1; // "Usuário"
    QLabel* Label2; // "Senha"
    QLabel* Image1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;

    bool Conected = false;
    QString Username;
    qint64 UserCode = 0;

    void SpeedButton2Click() override;
    void SpeedButton1Click() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;
};
