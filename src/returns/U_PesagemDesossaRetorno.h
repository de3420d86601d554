#pragma once

#include "RetornoMateriaPrima.h"

#include "devices/ParametrizacaoPeriferico.h"
#include "devices/SessaoBalanca.h"
#include "ui/C_Form5.h"

#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TF_PesagemQuarteioImpressora;
class TNumEdit;

namespace db {
class Database;
}
namespace devices {
class SessaoLeitor;
}

// What the weighing screen hands the return screen: the order chosen in the order list, the
// station's record (with the scale chosen), the trolley tare, and the notices.
struct DadosTelaRetorno {
    double idOrdemProducao = 0;
    devices::TParametrizacaoPeriferico parametroPeriferico;
    double taraPolia = 0;
    recording::AvisosPesagem* avisos = nullptr;
    // The order list follows the order of a product chosen here (may be empty).
    std::function<void(double idOrdemProducao)> aoTrocarOrdem;
};

// "Pesagem Retorno de Matéria-Prima": raw material coming back from the line is weighed on the
// station's scale (its own session of the scale and of the serial reader, which the weighing
// screen released) against the label of the box that entered deboning, and becomes a new stock
// box with its own label (returns::ConfirmaRetorno; the label thread starts after the commit).
// F1 opens and closes the weighing, F5 confirms, F6 switches typing the label, F8 the tare, F10 a
// second copy of a return's label, Ctrl+F2 reverses a return. The printer port is kept in
// PORTIMPRESSORA.INI under this form's name.
class TF_PesagemDesossaRetorno : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_PesagemDesossaRetorno(const DadosTelaRetorno& dados, QWidget* owner = nullptr);
    ~TF_PesagemDesossaRetorno() override;

    // ---- controls ----
    QToolButton* btnAbrirPesagem;      // "F1-&Abrir Pesagem" / "F1-E&ncerrar Pesagem"
    QToolButton* btnEstorno;           // "Ctrl+F2-&Estorno"
    QToolButton* btnSegundaViaGarrao;  // "F10-2ª Via"
    QToolButton* btnImpressora;        // the printer-choice form
    QGroupBox* grpPesagem;
    TNumEdit* edtTara;
    QPushButton* btnConfirma;
    QLabel* LedConfirma;
    QCheckBox* chkPesagemAuto;
    QLabel* lblPesoBruto;
    QLabel* lblTara;
    QLabel* lblPesoLiquido;
    QLabel* txtPesoBruto;
    QLabel* txtTara;
    QLabel* txtPesoLiquido;
    QLabel* lblPesagemDesativada;
    QLabel* lblAguardandoPesagem;
    QSpinBox* edtPecas;
    QLabel* lblPecas;
    QGroupBox* grpEtiqueta;
    QLineEdit* edtProduto;
    QToolButton* btnProduto;
    QLabel* lblDescricaoProduto;
    QCheckBox* chkManual;
    QLineEdit* edtManualID;
    QToolButton* btnEtiqueta;
    QLabel* txtDataProducao;
    QLabel* txtDataValidade;
    QLabel* txtPesoEtiqueta;
    QFrame* pnlMensagem;
    QLabel* lblMensagem;
    QTableWidget* grdPesagemRetorno;
    TF_PesagemQuarteioImpressora* impressora;

    devices::SessaoBalanca* sessaoBalanca() const { return balanca_; }
    devices::SessaoLeitor* sessaoLeitor() const { return leitor_; }

    // ---- state ----
    QString CodBarra;
    bool Nova_Pesagem = true;
    bool Pesando = false;
    bool erro = false;
    bool erro_codigo_barras = false;
    bool Estorno = false;              // the reversal dialog is open
    double PesoMinimoNovaPesagem = 0;
    double valor_tara = 0;
    QString nomeTerminal;
    double ultimoPesoLiquido = 0;      // the last net weight from the scale
    bool erroLeitura = false;          // set by the label validation
    std::optional<returns::DadosEtiquetaRetorno> etiquetaLida;
    std::vector<returns::RetornoRegistrado> retornos; // the grid's rows, newest first

    double idOrdemProducao() const { return ordem_.id_ordem_producao; }
    const returns::OrdemRetorno& ordem() const { return ordem_; }
    const devices::TParametrizacaoPeriferico& parametros() const { return parametroPeriferico; }
    bool pesagemAberta() const { return aberta_; }
    // The port the labels go to.
    QString portaImpressora() const;

    // ---- handlers ----
    void btnAbrirPesagemClick();
    void btnConfirmaClick(bool pacoteBalanca = false);
    void btnSegundaViaGarraoClick();
    void btnEstornoClick();
    void btnProdutoClick();
    void btnEtiquetaClick();
    void chkManualClick();
    void edtManualIDExit();
    void edtProdutoExit();
    void LimpaPesagemRetorno();
    void Atualiza_Grids();
    // A code of the reader (trimmed; the reader drops what arrives meanwhile).
    void ComDataPacketLeitorPacket(const QString& codigo);
    // A reading of the scale (LeituraGenerica).
    void LeituraGenerica(const devices::LeituraBalanca& leitura);
    void ValidaEtiquetaRetorno(const QString& codigo);
    // Closes the serial reader and the open weighing (remembered) around a dialog, and back.
    void AbreLeitor();
    void FechaLeitor();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void retranslateUi() override;

private:
    void FormShow();
    void FechaPesagem();
    void MostraPesagemFechada();
    void RegraProtocolo();          // the confirm button and lamp by the one-packet protocol rule
    void Lampada(bool acesa);
    void MostraPeso(double bruto, double tara, double liquido);
    void MostraMensagem(const returns::MensagemRetorno& m);
    void mostraDadosEtiqueta();
    void imprime(const labels::TEtiqueta& etq);
    void fechaDispositivos();
    template <class Fn> void comDispositivosLivres(Fn&& fn);

    db::Database& banco_;
    DadosTelaRetorno dados_;
    returns::OrdemRetorno ordem_;
    devices::TParametrizacaoPeriferico parametroPeriferico;
    devices::SessaoBalanca* balanca_ = nullptr;
    devices::SessaoLeitor* leitor_ = nullptr;
    bool aberta_ = false;
    bool mostrado_ = false;
    bool fechado_ = false;
    bool validando_ = false;
};
