#pragma once

#include "Panel.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

// The large borderless message box of the weighing, label-reading and reversal screens.
//
// Two modes share the form:
//  * lines mode (MostraMensagem): pnlMsgLinhas with the text in lblPnlMsg, word-wrapped and centred,
//    and the button btnOkMsg;
//  * panel mode (driven by a screen): the screen sets Panel1's font size and caption, shows
//    SpeedButton1 ("&Ok <F5>") alone, shows the form with ui::ExecModal and deletes it:
//
//        auto* msg = new TF_Mensagem(this);
//        F_Mensagem = msg;
//        QFont f = msg->Panel1->font(); f.setPointSize(20); msg->Panel1->setFont(f);
//        msg->Panel1->setCaption(texto);
//        msg->SpeedButton1->setVisible(true);
//        msg->SpeedButton2->setVisible(false);
//        msg->SpeedButton3->setVisible(false);
//        ui::ExecModal(*msg);
//        delete msg;
//
// Every showing plays the error sound ("Erro.wav", else the beep). F5 closes it with OK in both
// modes; Esc closes nothing; "&Não" closes with cancel.
class TF_Mensagem : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString textoDialogo READ textoDialogo)
public:
    explicit TF_Mensagem(QWidget* owner = nullptr);

    ui::TPanel* Panel1;
    QToolButton* SpeedButton1; // "&Ok <F5>"
    QToolButton* SpeedButton2; // "&Sim"
    QToolButton* SpeedButton3; // "&Não"
    ui::TPanel* pnlMsgLinhas;
    QLabel* lblPnlMsg;
    QToolButton* btnOkMsg;     // "&Ok <F5>"

    // The message shown: Panel1's caption in panel mode, lblPnlMsg's text in lines mode.
    QString textoDialogo() const;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

// The message form on show (only one at a time); screens reach it through this reference.
extern QPointer<TF_Mensagem> F_Mensagem;

// Shows the text, unchanged, in lines mode at the given font size (points) and waits for the
// operator. A carriage return starts a new line; long lines wrap.
void MostraMensagem(const QString& texto, int tamanhoFonte);

namespace ui {
// Centres a window on the screen it is on.
void CentraNaTela(QWidget* window);
// The message forms' red: RGB (191, 0, 0).
inline constexpr QRgb kVermelhoMensagem = 0xBF0000;
} // namespace ui
