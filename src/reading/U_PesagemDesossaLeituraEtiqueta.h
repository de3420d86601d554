#pragma once

#include "EtiquetaRastreabilidade.h"

#include "ui/C_Filter5.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// "Etiquetas Lidas": the labels read for the pieces of one hook, in reading order, with the hook's
// count, the labels read and those remaining; codes typed by hand go to the weighing screen's
// reading. Shown on top and not modal from the first label of a hook of several pieces until the
// hook is weighed; only OK (every label read) and Cancel close it.
class TF_PesagemDesossaLeituraEtiqueta : public TFilter5 {
    Q_OBJECT
public:
    // What the form asks of the weighing screen.
    struct Tela {
        // Labels are typed by a keyboard-wedge reader (manual entry on, a reader mode, reader "L").
        std::function<bool()> leitorTeclado;
        // LerCodigoBarraAcumulado: a typed code read as if it came from the reader.
        std::function<void(const QString&)> leCodigo;
    };

    TF_PesagemDesossaLeituraEtiqueta(std::shared_ptr<reading::ListaEtiquetasLidas> lista, Tela tela,
                                     QWidget* owner = nullptr);

    QTableWidget* grdEtq;        // "Ordem", "Código de Barras"
    QLabel* lblGancheira;        // pieces on the hook
    QLabel* lblLidas;            // labels read
    QLabel* lblRestantes;        // labels remaining
    QLabel* lblEtiquetaManual;   // "Etiqueta Manual"
    QLineEdit* edtCodBarManual;
    QCheckBox* cbCodBarManual;   // "F12 - Manual "

    const std::shared_ptr<reading::ListaEtiquetasLidas>& lista() const { return lista_; }

    // The counts and the rows as the list holds them.
    void AtualizaResumoEtiquetas();
    void cbCodBarManualClick();
    void edtCodBarManualExit();
    void SpeedButton2Click() override; // OK
    void SpeedButton1Click() override; // Cancel

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void retranslateUi() override;

private:
    std::shared_ptr<reading::ListaEtiquetasLidas> lista_;
    Tela tela_;
    bool fechando_ = false; // OK or Cancel is closing the form
};
