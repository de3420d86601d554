#pragma once

#include "ui/C_Print_Form5.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

// The options of the deboning weighing report ("Impressão Pesagens Desossa"): the kind of report
// and the break by carcass quality. TF_PesagemDesossaImpressao runs it.
class TCF_PesagemDesossaImpressao : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TCF_PesagemDesossaImpressao(QWidget* owner = nullptr);

    // "Tipo de Impressão do Relatório": 0 "&Analítico" (default), 1 "&Sintético (Resumo)", in two
    // columns.
    QGroupBox* RadioGroup1;
    QRadioButton* rbAnalitico;
    QRadioButton* rbSintetico;
    QCheckBox* ckBoxQuebra; // "Fazer Quebra Pela Qualidade da Carcaça", checked

    enum TipoRelatorio { Analitico = 0, Sintetico = 1 };
    int ItemIndex() const;          // the kind chosen in RadioGroup1
    void setItemIndex(int indice);

protected:
    void retranslateUi() override;
};
