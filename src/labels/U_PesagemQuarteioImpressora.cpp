/*
 * Builds the label-printer port dialog and keeps its combo box text on a port that
 * labels::PortaAceita accepts. The constructor fills the list, selects its first item and then
 * applies the port saved in PORT.INI through DefinePorta. ultimaValida_ follows every accepted
 * port. done() falls back to it when the typed text is refused, then writes the current text to
 * PORT.INI.
 */
#include "U_PesagemQuarteioImpressora.h"

#include <QDir>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The list, then any host:port being typed.
void preparaCombo(QComboBox* combo, const QStringList& lista)
{
    // NoInsert keeps typed text out of the item list, so the list that PortaAceita checks against
    // stays the fixed ports plus the network printers.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(lista);
    combo->addItems(labels::ImpressorasRede());
    // The validator limits typing to letters, digits, '.', '-', '[', ']' and ':', at most 100
    // characters; the combo box is its parent.
    combo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9.\\-\\[\\]:]{0,100}")), combo));
}

} // namespace

TF_PesagemQuarteioImpressora::TF_PesagemQuarteioImpressora(QWidget* owner, const QString& pasta)
    : TF_Single_Form5(owner), pasta_(pasta)
{
    setObjectName(QStringLiteral("F_PesagemQuarteioImpressora"));
    auto* layout = new QVBoxLayout(Corpo);
    Label1 = new QLabel(Corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(Corpo);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(240);
    preparaCombo(ComboBox1, labels::PortasImpressora());
    layout->addWidget(Label1);
    layout->addWidget(ComboBox1);
    layout->addStretch();

    ComboBox1->setCurrentIndex(0);
    // Set before DefinePorta so that a rejected saved port leaves the first item both shown and
    // remembered.
    ultimaValida_ = ComboBox1->currentText();
    // Reads PORT under kSecaoFormImpressora in pasta_'s PORT.INI, with the first item's text as
    // the default when nothing is stored there.
    DefinePorta(labels::LeIni(QDir(pasta_).filePath(QStringLiteral("PORT.INI")), labels::kSecaoFormImpressora,
                              QStringLiteral("PORT"), ComboBox1->currentText()));
    retranslateUi();
}

QString TF_PesagemQuarteioImpressora::Porta() const { return ComboBox1->currentText().trimmed(); }

void TF_PesagemQuarteioImpressora::DefinePorta(const QString& porta)
{
    const QString t = porta.trimmed();
    QStringList lista;
    for (int i = 0; i < ComboBox1->count(); ++i)
        lista << ComboBox1->itemText(i);
    if (!labels::PortaAceita(t, lista))
        return;
    // An exact list item is selected; any other accepted text, such as a typed host:port, goes
    // into the edit field instead.
    const int i = ComboBox1->findText(t);
    if (i >= 0)
        ComboBox1->setCurrentIndex(i);
    else
        ComboBox1->setEditText(t);
    ultimaValida_ = t;
}

void TF_PesagemQuarteioImpressora::done(int resultado)
{
    // a typed text that names no port goes back to the last port chosen
    QStringList lista;
    for (int i = 0; i < ComboBox1->count(); ++i)
        lista << ComboBox1->itemText(i);
    if (!labels::PortaAceita(Porta(), lista))
        ComboBox1->setEditText(ultimaValida_);
    else
        ultimaValida_ = Porta();
    labels::GravaIni(QDir(pasta_).filePath(QStringLiteral("PORT.INI")), labels::kSecaoFormImpressora, QStringLiteral("PORT"),
                     Porta());
    TF_Single_Form5::done(resultado);
}

void TF_PesagemQuarteioImpressora::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Impressora"));
    Label1->setText(tr("Porta da impressora de etiquetas (ou impressora de rede host:porta):"));
}
