#pragma once

#include "labels/PortaIni.h"
#include "ui/C_Form5.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// "Porta Impressão": the port GRF files are sent to. Shows the port of PORT.INI when its first
// line names one ("[PORTA] " + port); "&OK" replaces PORT.INI with that single line.
class TF_PortaImpressao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* owner = nullptr, const QString& pasta = labels::PastaPortas());

    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* b_OK;

    void b_OKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    QString pasta_;
};
