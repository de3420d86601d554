#pragma once

#include "ui/C_Form5.h"

#include <QLabel>
#include <QPointer>
#include <QTableView>

// The production order list ("Entrada Produção"), the module's first screen.
//
// For now a first form on the consult base with its caption and the station it runs for; the
// order list itself (lines, days, orders released to the station, the weighing screen) is built
// on this class.
class TF_PesagemDesossa : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_PesagemDesossa(QWidget* owner = nullptr);

    QLabel* lblEstacao;
    QLabel* txtEstacao;
    QTableView* cxGrid1;

protected:
    void retranslateUi() override;
};

// The current order list; the weighing screen and its dialogs read it. Replaced by every call of
// Ex_F_PesagemDesossa; null once the form is gone.
extern QPointer<TF_PesagemDesossa> F_PesagemDesossa;
