#pragma once

#include "C_Form5.h"

#include <QString>

class QLabel;
class QToolButton;

namespace ui {

// The weighing screen as the weight-refusal form sees it: the screen's Cancelou flag and its
// GravaLog, which writes the refusal to the weighing log with the screen's Mensagem,
// Usuario_conectado and current weighing and order (weighing::GravaLogPesagem).
class ITelaMensagensPesagem {
public:
    virtual ~ITelaMensagensPesagem();
    virtual void setCancelou(bool cancelou) = 0;
    virtual void GravaLog() = 0;
};

} // namespace ui

// "Mensagem": tells the operator that a weight is out of range and writes the refusal to the
// weighing log. Label1 holds the message (its font size set by the caller). Showing clears the
// screen's Cancelou; every close sets it (a refusal), the window's close box and Esc without a log
// row; "Cancela&r" sets it, closes and writes one log row; "&Continuar" asks for a supervisor's
// release (TF_LoginLiberacaoPesagemDesossa) and, when given, writes the log row and closes with
// Cancelou false; a refused release leaves the form open with Cancelou false.
class TF_MensagensPesagemDesossa : public TF_Single_Form5 {
    Q_OBJECT
    // the message as the dialog seam reports it
    Q_PROPERTY(QString textoDialogo READ textoDialogo)
public:
    TF_MensagensPesagemDesossa(QWidget* owner, ui::ITelaMensagensPesagem& tela);

    QLabel* Label1;
    QToolButton* B_Continuar;
    QToolButton* B_Cancelar;
    QString Username; // not used by the form
    QString Mensagem; // not used by the form

    void B_ContinuarClick();
    void B_CancelarClick();

    void done(int result) override;
    QString textoDialogo() const;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    ui::ITelaMensagensPesagem& tela_;
};
