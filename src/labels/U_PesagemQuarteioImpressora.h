#pragma once

#include "labels/PortaIni.h"
#include "ui/C_Form5.h"

#include <QComboBox>
#include <QLabel>

// "Impressora": the label printer port of the weighing and return screens. The screen creates one
// instance when it is created, shows it from its "&Impressora" button (ui::ExecModal) and reads
// Porta() as the port of every label. On creation it shows the port of PORT.INI (section
// F_PesagemQuarteioImpressora, key PORT; "PRN" when there is none); closing stores the choice
// there. The list offers the station's ports, the network printers the installation lists
// (setting Impressao/ImpressorasRede) and takes a typed "host:porta".
//
// The screen keeps its own last port in PORTIMPRESSORA.INI: at FormShow
//     form->DefinePorta(labels::LePortaImpressoraTela("F_PesagemDesossaDetalhe"))  (when not empty)
// and at FormClose
//     labels::GravaPortaImpressoraTela("F_PesagemDesossaDetalhe", form->Porta()).
class TF_PesagemQuarteioImpressora : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PesagemQuarteioImpressora(QWidget* owner = nullptr, const QString& pasta = labels::PastaPortas());

    QLabel* Label1;
    QComboBox* ComboBox1;

    // The port of the labels: the combo box's text, trimmed.
    QString Porta() const;
    // Shows a port (a saved one); a text the form does not accept is ignored.
    void DefinePorta(const QString& porta);

    void done(int resultado) override;

protected:
    void retranslateUi() override;

private:
    QString pasta_;
    QString ultimaValida_;
};
