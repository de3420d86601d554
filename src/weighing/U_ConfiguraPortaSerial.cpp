/*
 * Builds the serial-port set-up dialog and moves settings between its combos and a QSerialPort.
 * The constructor lays out six label and combo rows and fills each combo with display text plus
 * the matching QSerialPort enum value (or baud number) as item data. carrega then selects the
 * items that match the port's current settings. Configura runs the dialog modally, and only when
 * it ends with mrOk and a non-empty port name does aplica write the chosen item data back into the
 * port. Parity and flow items are created with empty text and named in retranslateUi, so their
 * data is the same in every language.
 */
#include "U_ConfiguraPortaSerial.h"

#include "devices/MapaPortas.h"
#include "devices/Portas.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

// Creates one settings combo parented to the dialog's body with its object name, so every row's
// combo is built the same way.
QComboBox* lista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(180);
    return c;
}

// Selects the item whose data equals valor. When no item carries that value (a baud rate outside
// the reader's list, for example) the combo keeps its current item, which right after construction
// is the first one.
void escolhe(QComboBox* c, const QVariant& valor)
{
    const int i = c->findData(valor);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

TF_ConfiguraPortaSerial::TF_ConfiguraPortaSerial(QSerialPort* porta, QWidget* owner)
    : TFilter5(owner), porta_(porta)
{
    setObjectName(QStringLiteral("F_ConfiguraPortaSerial"));
    auto* layout = new QFormLayout(Corpo);
    // Each row is a label whose mnemonic moves focus to its combo (setBuddy), added to the form
    // layout; rows appear in the order of the calls below.
    const auto linha = [&](QLabel*& rotulo, const char* nomeRotulo, QComboBox*& combo, const char* nomeCombo) {
        rotulo = new QLabel(Corpo);
        rotulo->setObjectName(QLatin1String(nomeRotulo));
        combo = lista(Corpo, nomeCombo);
        rotulo->setBuddy(combo);
        layout->addRow(rotulo, combo);
    };
    linha(lblPorta, "lblPorta", cmbPorta, "cmbPorta");
    linha(lblVelocidade, "lblVelocidade", cmbVelocidade, "cmbVelocidade");
    linha(lblBitsDados, "lblBitsDados", cmbBitsDados, "cmbBitsDados");
    linha(lblBitsParada, "lblBitsParada", cmbBitsParada, "cmbBitsParada");
    linha(lblParidade, "lblParidade", cmbParidade, "cmbParidade");
    linha(lblFluxo, "lblFluxo", cmbFluxo, "cmbFluxo");

    // Editable so that a port name missing from the list can be typed; the typed text is what
    // aplica and Configura read.
    cmbPorta->setEditable(true);
    // The station's numbered port names come first. Each device this computer reports is appended
    // only when its system location is not already listed, so no name appears twice.
    QStringList portas = devices::NomesPortasNumeradas();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (!portas.contains(info.systemLocation()))
            portas << info.systemLocation();
    cmbPorta->addItems(portas);
    for (int b : devices::BaudsLeitor())
        cmbVelocidade->addItem(QString::number(b), b);
    for (int d = 5; d <= 8; ++d)
        cmbBitsDados->addItem(QString::number(d), d);
    // Stop bits carry the QSerialPort enum as int data, the same form carrega compares and aplica
    // casts back.
    cmbBitsParada->addItem(QStringLiteral("1"), int(QSerialPort::OneStop));
    cmbBitsParada->addItem(QStringLiteral("1.5"), int(QSerialPort::OneAndHalfStop));
    cmbBitsParada->addItem(QStringLiteral("2"), int(QSerialPort::TwoStop));
    // Five placeholder items, one per parity value; retranslateUi names them by index, so this
    // order and that list must match.
    for (int i = 0; i < 5; ++i)
        cmbParidade->addItem(QString());
    cmbParidade->setItemData(0, int(QSerialPort::NoParity));
    cmbParidade->setItemData(1, int(QSerialPort::OddParity));
    cmbParidade->setItemData(2, int(QSerialPort::EvenParity));
    cmbParidade->setItemData(3, int(QSerialPort::MarkParity));
    cmbParidade->setItemData(4, int(QSerialPort::SpaceParity));
    for (int i = 0; i < 3; ++i)
        cmbFluxo->addItem(QString());
    cmbFluxo->setItemData(0, int(QSerialPort::NoFlowControl));
    cmbFluxo->setItemData(1, int(QSerialPort::HardwareControl));
    cmbFluxo->setItemData(2, int(QSerialPort::SoftwareControl));

    // The texts are set before carrega, so the combos already hold every item when the current
    // settings are selected.
    TF_ConfiguraPortaSerial::retranslateUi();
    carrega();
}

void TF_ConfiguraPortaSerial::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Configuração da Porta Serial"));
    lblPorta->setText(tr("&Porta"));
    lblVelocidade->setText(tr("&Velocidade"));
    lblBitsDados->setText(tr("Bits de &dados"));
    lblBitsParada->setText(tr("Bits de p&arada"));
    lblParidade->setText(tr("Pa&ridade"));
    lblFluxo->setText(tr("Controle de &fluxo"));
    // Index 0 is no parity, 1 odd, 2 even, 3 mark and 4 space, matching the item data set in the
    // constructor.
    const QStringList paridades{tr("Nenhuma"), tr("Ímpar"), tr("Par"), tr("Marca"), tr("Espaço")};
    for (int i = 0; i < paridades.size(); ++i)
        cmbParidade->setItemText(i, paridades[i]);
    const QStringList fluxos{tr("Nenhum"), tr("Hardware"), tr("Software")};
    for (int i = 0; i < fluxos.size(); ++i)
        cmbFluxo->setItemText(i, fluxos[i]);
}

void TF_ConfiguraPortaSerial::carrega()
{
    // On an editable combo setCurrentText shows the port's name even when the list lacks it.
    cmbPorta->setCurrentText(devices::NomePorta(porta_));
    escolhe(cmbVelocidade, porta_->baudRate());
    escolhe(cmbBitsDados, int(porta_->dataBits()));
    escolhe(cmbBitsParada, int(porta_->stopBits()));
    escolhe(cmbParidade, int(porta_->parity()));
    escolhe(cmbFluxo, int(porta_->flowControl()));
}

void TF_ConfiguraPortaSerial::aplica()
{
    const QString nome = cmbPorta->currentText().trimmed();
    // Only a changed name alters the port's device; with an unchanged name an open port stays open
    // while the line settings below are applied to it.
    if (nome != devices::NomePorta(porta_)) {
        // another device: the port cannot stay open on the old one
        if (porta_->isOpen())
            porta_->close();
        devices::DefineNomePorta(porta_, nome);
    }
    // Each setting is the item data stored by the constructor, cast back to its QSerialPort type.
    porta_->setBaudRate(cmbVelocidade->currentData().toInt());
    porta_->setDataBits(QSerialPort::DataBits(cmbBitsDados->currentData().toInt()));
    porta_->setStopBits(QSerialPort::StopBits(cmbBitsParada->currentData().toInt()));
    porta_->setParity(QSerialPort::Parity(cmbParidade->currentData().toInt()));
    porta_->setFlowControl(QSerialPort::FlowControl(cmbFluxo->currentData().toInt()));
}

void TF_ConfiguraPortaSerial::SpeedButton2Click()
{
    // A blank port name is refused before the base handler runs, so the dialog stays open with
    // focus on the port combo.
    if (cmbPorta->currentText().trimmed().isEmpty()) {
        ui::ShowWarning(QStringLiteral("Informe a porta de comunicação!"));
        cmbPorta->setFocus(Qt::OtherFocusReason);
        return;
    }
    TFilter5::SpeedButton2Click();
}

bool TF_ConfiguraPortaSerial::Configura(QSerialPort* porta, QWidget* owner)
{
    TF_ConfiguraPortaSerial dialogo(porta, owner);
    // Repeats SpeedButton2Click's emptiness check; returning false here leaves the port untouched
    // because aplica is never reached.
    if (ui::ExecModal(dialogo) != ui::mrOk || dialogo.cmbPorta->currentText().trimmed().isEmpty())
        return false;
    dialogo.aplica();
    return true;
}
