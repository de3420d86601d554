/*
 * Builds the GRF port dialog: an editable list of the station's GRF ports and the network
 * printers. It refills the field from LePortaGrf each time it is shown. It writes with
 * GravaPortaGrf only when OK finds a port that labels::PortaAceita takes. Until then nothing is
 * stored, and the dialog stays open after a refused port.
 */
#include "U_PortaImpressao.h"

#include "app/Exceptions.h"
#include "ui/Dialogs.h"

#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TF_PortaImpressao::TF_PortaImpressao(QWidget* owner, const QString& pasta) : TF_Single_Form5(owner), pasta_(pasta)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    auto* layout = new QVBoxLayout(Corpo);
    Label1 = new QLabel(Corpo);
    ComboBox1 = new QComboBox(Corpo);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(240);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(labels::PortasGrf());
    ComboBox1->addItems(labels::ImpressorasRede());
    ComboBox1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9.\\-\\[\\]:]{0,100}")), ComboBox1));
    // No item chosen: the edit text stays empty unless showEvent finds a stored port, so OK
    // without a choice is refused.
    ComboBox1->setCurrentIndex(-1);
    b_OK = new QPushButton(Corpo);
    b_OK->setObjectName(QStringLiteral("b_OK"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(b_OK);
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1);
    layout->addLayout(botoes);
    layout->addStretch();
    connect(b_OK, &QPushButton::clicked, this, korva::app::Slot(this, &TF_PortaImpressao::b_OKClick));
    retranslateUi();
}

void TF_PortaImpressao::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // Read at every show, so reopening the same instance reflects the file again; an empty result
    // leaves the field as it was.
    const QString porta = labels::LePortaGrf(pasta_);
    if (!porta.isEmpty()) {
        const int i = ComboBox1->findText(porta);
        if (i >= 0)
            ComboBox1->setCurrentIndex(i);
        else
            ComboBox1->setEditText(porta);
    }
}

void TF_PortaImpressao::b_OKClick()
{
    QStringList lista;
    for (int i = 0; i < ComboBox1->count(); ++i)
        lista << ComboBox1->itemText(i);
    const QString porta = ComboBox1->currentText().trimmed();
    // Empty text is refused before PortaAceita is asked; after the error the dialog remains open
    // for another choice.
    if (porta.isEmpty() || !labels::PortaAceita(porta, lista)) {
        ui::ShowError(QStringLiteral("A porta de impressão não foi selecionada!"));
        return;
    }
    labels::GravaPortaGrf(porta, pasta_);
    accept();
}

void TF_PortaImpressao::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Porta Impressão"));
    Label1->setText(tr("Porta de impressão dos arquivos GRF:"));
    b_OK->setText(tr("&OK"));
}
