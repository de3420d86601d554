#pragma once

#include "ui/C_Filter5.h"

class QComboBox;
class QLabel;
class QSerialPort;

// The set-up dialog of a serial port ("Configuração da Porta Serial"): the port (the station's
// COM names and the serial devices of this computer, or a name typed), baud rate, data bits,
// stop bits, parity and flow control, filled from the port's current settings. "&OK" writes them
// into the port (its name through the port map); "&Cancela" leaves the port as it was. The port
// may be open or closed; the caller opens it afterwards.
class TF_ConfiguraPortaSerial : public TFilter5 {
    Q_OBJECT
public:
    TF_ConfiguraPortaSerial(QSerialPort* porta, QWidget* owner = nullptr);

    QLabel* lblPorta;
    QComboBox* cmbPorta;       // editable
    QLabel* lblVelocidade;
    QComboBox* cmbVelocidade;  // the reader's baud rates
    QLabel* lblBitsDados;
    QComboBox* cmbBitsDados;   // 5 to 8
    QLabel* lblBitsParada;
    QComboBox* cmbBitsParada;  // 1, 1.5, 2
    QLabel* lblParidade;
    QComboBox* cmbParidade;    // Nenhuma, Ímpar, Par, Marca, Espaço
    QLabel* lblFluxo;
    QComboBox* cmbFluxo;       // Nenhum, Hardware, Software

    void SpeedButton2Click() override;

    // Shows the dialog for the port (through the dialog seam); true when the operator confirmed
    // and the settings were written into the port.
    static bool Configura(QSerialPort* porta, QWidget* owner = nullptr);

protected:
    void retranslateUi() override;

private:
    void carrega();
    void aplica();

    QSerialPort* porta_;
};
