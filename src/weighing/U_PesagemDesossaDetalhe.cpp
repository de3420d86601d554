#include "U_PesagemDesossaDetalhe.h"

QPointer<TF_PesagemDesossaDetalhe> F_PesagemDesossaDetalhe;

TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe(QWidget* owner) : TF_DetailGrid5(owner)
{
    setObjectName(QStringLiteral("F_PesagemDesossaDetalhe"));
    resize(1000, 700);
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    TF_PesagemDesossaDetalhe::retranslateUi();
}

void TF_PesagemDesossaDetalhe::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Detalhes Entrada Produção"));
}
