#pragma once

#include "EstornoPesagem.h"

#include "devices/ParametrizacaoPeriferico.h"
#include "ui/C_Filter5.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace devices {
class SessaoLeitor;
}

// The label reversal dialog ("Informe o Número da Etiqueta...."): a label read with the station's
// serial reader (its own port, through a reader session with the station's start and stop
// strings) or typed is looked up in the order's weighings and shown; "<F5> &OK" confirms it in the
// screen's label record (the caller reverses it), or, for a hook rack, reverses every box of the
// rack at once; "<F4> &Cancel" leaves the record unconfirmed. Closing in any way closes the port
// and stores its settings in PORT.INI.
class TF_PesagemDesossaDetalheEstorno : public TFilter5 {
    Q_OBJECT
public:
    TF_PesagemDesossaDetalheEstorno(reversals::TEtiqueta& etiqueta, double idOrdemProducao,
                                    QWidget* owner = nullptr);
    ~TF_PesagemDesossaDetalheEstorno() override;

    QToolButton* SpeedButton3;   // "<F8> Configurar"
    QLabel* ComLed3;             // the reader port's lamp
    QLineEdit* edtEtiqueta;
    QRadioButton* chkLeitor;
    QRadioButton* chkManual;
    QGroupBox* GroupBox1;        // "Detalhes da Etiqueta"
    QLabel* Label4;              // product
    QLabel* Label6;              // production date
    QLabel* Label8;              // quantity
    QLabel* Label10;             // box number
    QLabel* Label14;             // gross weight
    QLabel* Label15;             // tare
    QLabel* Label16;             // net weight
    QLabel* Label18;             // lot
    QLabel* Label20;             // user
    QLabel* Label22;             // label code

    // The notices the boxes of a rack reversed on OK are announced to (none by default).
    void DefineAvisos(recording::AvisosPesagem* avisos) { avisos_ = avisos; }

    devices::SessaoLeitor* sessaoLeitor() const { return leitor_; }
    const QString& etiquetaGancheira() const { return etiqueta_gancheira; }
    // The rack run of OK: every box reversed (also after it stopped at a box).
    const reversals::ResultadoGancheira& resultadoGancheira() const { return gancheira_; }

    void SpeedButton2Click() override; // OK (F5)
    void SpeedButton1Click() override; // Cancel (F4)
    void SpeedButton3Click();          // reader port set-up (F8)
    // A code from the reader, or the text of edtEtiqueta in manual mode.
    void ComDataPacket1Packet(const QString& codigo);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void retranslateUi() override;

private:
    void FormShow();
    void LimpaDetalhes();
    void chkLeitorClick();
    void chkManualClick();
    void localiza(const QString& dados);
    void recusa(const QString& mensagem);
    void mostraLampada();
    void fechaPorta();

    reversals::TEtiqueta& Etiqueta;
    double idOrdemProducao_;
    devices::TParametrizacaoPeriferico parametroPeriferico;
    QString DadosEntrada;
    QString etiqueta_gancheira;
    devices::SessaoLeitor* leitor_ = nullptr;
    reversals::ResultadoGancheira gancheira_;
    QLabel* rotulos_[12] = {};
    bool mostrado_ = false;
    recording::AvisosPesagem* avisos_ = nullptr;
};
