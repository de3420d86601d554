#pragma once

#include "RetornoMateriaPrima.h"

#include "ui/C_Filter5.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TF_PesagemDesossaRetorno;

namespace devices {
class SessaoLeitor;
}

// "Estorno Pesagem": a return of the return screen's order is undone. The newest return is chosen
// ("<F2> Última Pesagem"), or the return of a box number read or typed ("<F3> Etiqueta"); a number
// that is no return of the order chooses none and OK stays disabled. OK deletes the return and the
// box it made (returns::EstornaRetorno), unless that box was shipped or cancelled. While the dialog
// is up the return screen records nothing (its Estorno flag); the flags come back however OK ends.
class TF_PesagemDesossaRetornoEstorno : public TFilter5 {
    Q_OBJECT
public:
    TF_PesagemDesossaRetornoEstorno(TF_PesagemDesossaRetorno& tela, recording::AvisosPesagem* avisos = nullptr);
    ~TF_PesagemDesossaRetornoEstorno() override;

    QToolButton* btnConfigurar;        // "<F8> Con&figurar" (no action)
    QRadioButton* rdbEntradaLeitor;
    QRadioButton* rdbEntradaManual;
    QRadioButton* rdbUltimaPesagem;
    QRadioButton* rdbEtiqueta;
    QLineEdit* edtEtiqueta;
    QToolButton* btnPesquisar;
    QGroupBox* grpDetalhes;            // "Detalhes da Etiqueta"
    QLabel* txtProduto;
    QLabel* txtDataProducao;
    QLabel* txtDataValidade;
    QLabel* txtPecas;
    QLabel* txtPeso;

    QString CodBarra;
    devices::SessaoLeitor* sessaoLeitor() const { return leitor_; }
    const std::optional<returns::RetornoRegistrado>& retornoEscolhido() const { return escolhido_; }

    // LocalizaEtiquetaRetorno: chooses the return (the newest without a code) and shows it; the box
    // number of the return chosen, empty when none.
    QString LocalizaEtiquetaRetorno(const QString& codigo);

    void SpeedButton2Click() override; // OK (F5)
    void SpeedButton1Click() override; // Cancel (F4)
    void rdbEntradaLeitorClick();
    void rdbEntradaManualClick();
    void rdbUltimaPesagemClick();
    void rdbEtiquetaClick();
    void edtEtiquetaExit();
    // A code of the reader (trimmed; the reader drops what arrives meanwhile).
    void ComDataPacketLeitorPacket(const QString& codigo);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void retranslateUi() override;

private:
    void mostra();
    void mensagem(const QString& texto, int tamanho);

    TF_PesagemDesossaRetorno& tela_;
    recording::AvisosPesagem* avisos_;
    devices::SessaoLeitor* leitor_ = nullptr;
    std::optional<returns::RetornoRegistrado> escolhido_;
    QLabel* rotulos_[7] = {};
    bool mostrado_ = false;
};
