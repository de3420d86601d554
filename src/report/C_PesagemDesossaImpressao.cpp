/*
 * Builds the option form of the deboning weighing report inside the Corpo area of TF_Print_Form5.
 * It holds a group of two radio buttons for the report kind, side by side in one grid row, and a
 * check box for the break by carcass quality, preset to analytic and break on. ItemIndex and
 * setItemIndex translate between the buttons and the TipoRelatorio values, and retranslateUi sets
 * every caption after the base form's own.
 */
#include "C_PesagemDesossaImpressao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TCF_PesagemDesossaImpressao::TCF_PesagemDesossaImpressao(QWidget* owner) : TF_Print_Form5(owner)
{
    setObjectName(QStringLiteral("F_PesagemDesossaImpressao"));
    auto* corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(12, 12, 12, 12);
    corpo->setSpacing(10);

    RadioGroup1 = new QGroupBox(Corpo);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* colunas = new QGridLayout(RadioGroup1);
    rbAnalitico = new QRadioButton(RadioGroup1);
    rbAnalitico->setObjectName(QStringLiteral("rbAnalitico"));
    rbSintetico = new QRadioButton(RadioGroup1);
    rbSintetico->setObjectName(QStringLiteral("rbSintetico"));
    colunas->addWidget(rbAnalitico, 0, 0);
    colunas->addWidget(rbSintetico, 0, 1);
    rbAnalitico->setChecked(true);
    corpo->addWidget(RadioGroup1);

    ckBoxQuebra = new QCheckBox(Corpo);
    ckBoxQuebra->setObjectName(QStringLiteral("ckBoxQuebra"));
    ckBoxQuebra->setChecked(true);
    corpo->addWidget(ckBoxQuebra);
    corpo->addStretch(1);

    // Runs only after every widget exists, because it sets their texts; the qualified name makes
    // the call plainly this class's version.
    TCF_PesagemDesossaImpressao::retranslateUi();
    resize(470, 210);
}

int TCF_PesagemDesossaImpressao::ItemIndex() const
{
    if (rbAnalitico->isChecked())
        return Analitico;
    // Yields -1 only when neither button is checked.
    return rbSintetico->isChecked() ? Sintetico : -1;
}

// Any index other than Sintetico, -1 included, selects the analytic button; both buttons share
// RadioGroup1 as parent, so checking one unchecks the other.
void TCF_PesagemDesossaImpressao::setItemIndex(int indice)
{
    (indice == Sintetico ? rbSintetico : rbAnalitico)->setChecked(true);
}

void TCF_PesagemDesossaImpressao::retranslateUi()
{
    TF_Print_Form5::retranslateUi();
    setWindowTitle(tr("Impressão Pesagens Desossa"));
    RadioGroup1->setTitle(tr("Tipo de Impressão do Relatório"));
    rbAnalitico->setText(tr("&Analítico"));
    rbSintetico->setText(tr("&Sintético (Resumo)"));
    ckBoxQuebra->setText(tr("Fazer Quebra Pela Qualidade da Carcaça"));
}
