#pragma once

#include "ui/C_DetailGrid5.h"

#include <QPointer>

// The weighing screen ("Detalhes Entrada Produção") for the order chosen in the production order
// list, which it reads through F_PesagemDesossa. For now an empty screen on the detail-grid base:
// the weighing itself is built on this class.
class TF_PesagemDesossaDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_PesagemDesossaDetalhe(QWidget* owner = nullptr);

protected:
    void retranslateUi() override;
};

// The weighing screen open from the order list; null once it is gone.
extern QPointer<TF_PesagemDesossaDetalhe> F_PesagemDesossaDetalhe;
