#pragma once

#include "ui/C_Form5.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

// The error form ("Mensagem"): the handler of every exception that escapes a handler of the
// module (installed by DBSync through korva::app::SetExceptionHandler).
//
// Translate() asks the server for the operator's text of the message
// (pkg_erro.mensagem_erro) and shows it; the exception's own text stays available through
// "Copiar informações técnicas". When the translation cannot be had (the server's function fails,
// the session's transaction is broken, the answer is empty) the raw text is shown. A message with
// "CTB_ONLINE" (the server's online accounting refused something) shows instead the accounting
// inconsistency list, when there is any, and empties it.
class TF_Erro : public ui::TForm {
    Q_OBJECT
    Q_PROPERTY(QString textoDialogo READ textoDialogo)
public:
    explicit TF_Erro(QWidget* owner = nullptr);

    QLabel* Image1; // background
    QLabel* Image2; // icon
    QPlainTextEdit* Memo1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;
    QPushButton* SpeedButton1;
    QString sMensagemTecnica;

    void Translate(QObject* sender, std::exception_ptr error);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QString textoDialogo() const { return Memo1->toPlainText(); }

    // The operator's text of a raw message; the raw message when the server gives none.
    static QString MensagemTraduzida(const QString& mensagem);

protected:
    void retranslateUi() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void mostra(const QString& mensagem);
    void processaInconsistencias();
};

extern TF_Erro* F_Erro;
