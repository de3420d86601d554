#pragma once

#include "Panel.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The standard message dialog ("Mensagem") with "&Sim", "Ok" and "&Não"; MensagemPadrao shows it
// with "Ok" alone. Enter presses "Ok"; Esc closes nothing. With DisparaSomErro set, showing it
// plays the error sound.
class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString textoDialogo READ textoDialogo)
public:
    explicit TF_MensagemPadrao(QWidget* owner = nullptr);

    ui::TPanel* pnlMsg;
    QLabel* lblMsg;
    QPushButton* btnSim; // modal result mrYes
    QPushButton* btnOk;  // default button, mrOk
    QPushButton* btnNao; // mrNo

    bool DisparaSomErro = false;

    QString textoDialogo() const { return lblMsg->text(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

// Shows the text, without leading and trailing blanks, at the given font size (points), with the
// error sound when som is set, and waits for "Ok".
void MensagemPadrao(const QString& texto, int tamanhoFonte, bool som);
