/*
 * Lays out the production order list: the 'Terminal:' caption and the station's name in bold on
 * row 0, and the grid across both columns on row 1.
 */
#include "U_PesagemDesossa.h"

#include "session/SessionRoutines.h"

#include <QGridLayout>

QPointer<TF_PesagemDesossa> F_PesagemDesossa;

TF_PesagemDesossa::TF_PesagemDesossa(QWidget* owner) : TF_Consult_Form5(owner)
{
    setObjectName(QStringLiteral("F_PesagemDesossa"));
    resize(1000, 640);

    auto* layout = new QGridLayout(Corpo);
    lblEstacao = new QLabel(Corpo);
    lblEstacao->setObjectName(QStringLiteral("lblEstacao"));
    // The station name is read once here; retranslateUi changes only the caption.
    txtEstacao = new QLabel(session::NomeEstacao(), Corpo);
    txtEstacao->setObjectName(QStringLiteral("txtEstacao"));
    QFont negrito = txtEstacao->font();
    negrito.setBold(true);
    txtEstacao->setFont(negrito);
    cxGrid1 = new QTableView(Corpo);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    layout->addWidget(lblEstacao, 0, 0);
    layout->addWidget(txtEstacao, 0, 1);
    // Column 1 and row 1 stretch, so the name and the grid take the extra space.
    layout->setColumnStretch(1, 1);
    layout->addWidget(cxGrid1, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);

    TF_PesagemDesossa::retranslateUi();
}

void TF_PesagemDesossa::retranslateUi()
{
    TF_Consult_Form5::retranslateUi();
    setWindowTitle(tr("Entrada Produção"));
    lblEstacao->setText(tr("Terminal:"));
}
