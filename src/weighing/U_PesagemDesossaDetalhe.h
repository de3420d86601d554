#pragma once

#include "RegrasPesagem.h"

#include "db/Query.h"
#include "devices/ParametrizacaoPeriferico.h"
#include "devices/RotinaBalanca.h"
#include "recording/GravacaoPesagem.h"
#include "recording/Recusa.h"
#include "ui/C_DetailGrid5.h"
#include "ui/U_MensagensPesagemDesossa.h"
#include "weighing/core/ContextoPesagem.h"
#include "weighing/core/PesagensDaOrdem.h"
#include "weighing/core/ServicosPesagem.h"
#include "weighing/core/SessaoPesagem.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class TF_PesagemDesossaLeituraEtiqueta;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSerialPort;
class QSpinBox;
class QTableView;
class QTcpSocket;
class QTimer;
class QToolButton;
class TF_PesagemDesossa;
class TNumEdit;

namespace devices {
class Avisos;
class ComDataPacket;
class SessaoBalanca;
class SessaoLeitor;
struct LeituraBalanca;
enum class EstadoDispositivo;
}
namespace ui {
class TPanel;
class TQueryModel;
}
namespace weighing {
class TGrupoOpcoes;
class TPlayerSom;
}

// The weighing screen ("Detalhes Entrada Produção") for the orders started on the chosen line and
// day of the production order list, which it reads directly through F_PesagemDesossa (its current
// line, order, process, parameters, date and station fields).
//
// One class holds the whole screen: its state items, queries and controls carry the names the
// rest of the weighing (entry modes and keys, confirmation and recording, label reading, pallets,
// reversals, returns) works with. Its member functions live in several files by concern:
//   U_PesagemDesossaDetalhe.cpp         controls, layout, texts, creation and destruction
//   U_PesagemDesossaDetalheAbertura.cpp set-up at show, scales and ports, order switch, grids,
//                                       totals, clearing, sounds, closing
//   U_PesagemDesossaDetalhePeso.cpp     live weight (serial and network scales, generic and
//                                       fixed-model readers, readiness, automatic confirmation),
//                                       the scale switch and every tare
//   U_PesagemDesossaDetalheModos.cpp    entry modes, the function keys, the toolbar commands and
//                                       the small controls beside them
//   U_PesagemDesossaDetalheProduto.cpp  product and lot entry, their searches, the manual weight
//   U_PesagemDesossaDetalheConfirma.cpp the confirmation of a weighing, its checks and the box read
//   U_PesagemDesossaDetalheLeitura.cpp  label reading: the screen as the reading service's port,
//                                       the label field's exit, the group search ("OP")
// The arithmetic and decisions without widgets are in RegrasPesagem.h and RegrasModos.h.
//
// Devices: the scale and the serial reader are device sessions (devices::SessaoBalanca,
// devices::SessaoLeitor) that own their port objects (the scale ports of FListaDeBalanca, the
// scale socket, the reader port), splitters and parser, watch the scale's signal and open a lost
// port again by themselves. The screen subscribes to them: it gets the newest scale reading once
// per turn of the event loop (while a message box is open only the newest one waits), the scale's
// state (a scale without signal shows no weight and cannot be confirmed) and the reader's codes.
// Closing the screen closes the ports; destroying it frees them, storing the serial settings
// (PORT.INI).
class TF_PesagemDesossaDetalhe : public TF_DetailGrid5,
                                 public ui::ITelaMensagensPesagem,
                                 public weighing::TelaPesagem {
    Q_OBJECT
public:
    explicit TF_PesagemDesossaDetalhe(QWidget* owner = nullptr);
    ~TF_PesagemDesossaDetalhe() override;

    // ---- The weighing session and the services ------------------------------------------------
    // The session this screen shows.
    weighing::SessaoPesagem& Sessao() { return sessao_; }
    const weighing::SessaoPesagem& Sessao() const { return sessao_; }
    // The services the module entry hands over (each a default until its Part plugs in).
    void DefineServicos(weighing::ServicosPesagem servicos);
    const weighing::ServicosPesagem& Servicos() const { return servicos_; }
    // The session, this screen as the services' port, its database and the notices.
    weighing::ContextoPesagem Contexto();

    // ---- State of the screen (set up at show) ----------------------------------------------
    devices::TParametrizacaoPeriferico parametroPeriferico; // the station with the chosen scale
    std::unique_ptr<QList<QObject*>> FListaDeBalanca;       // one port object per distinct port
    devices::TBalanca* objBalanca = nullptr;               // generic scale-string parser (the scale session's)
    QString PastaTemp;                 // the module's temporary folder
    QString arquivo_balanca;           // CONFIG_KORVA.arquivo_balanca_desossa ("" = scale on a port)
    int versaoControleEstoque = 1;     // CONFIG_KORVA.VERSAO_CONTROLE_ESTOQUE (1 or 2)
    int utiliza_rendimento = 0;        // 1 = lots and yields are controlled
    int exigeMateriaPrimaOP = 0;       // PARAMETROS.EXIGE_PRODUTO_MATERIA_PRIMA_OP of the company
    QVariant utiliza_controle_producao = 0; // PARAMETROS.UTILIZA_CONTROLE_PRODUCAO, 0 when unknown
    bool habilitadoUE = false;         // KORVA_PEC.PARAMETROS.habilitado_ue = 1
    bool ProcessoEtiqueta = false;     // imprimir_etq_quarteio is null or not 0
    double FpLayout = 0;               // label layout of the order's slaughter destination
    QString nomeTerminal;              // NomeEstacao
    QString Usuario_conectado;         // UsuarioBanco
    QString vFormaMovimentacao;        // FORMA_MOVIMENTACAO of the list row, kept when not empty
    double numero_carcaca = 0;         // number of the order's next weighing (Edit1)
    double id_parametro_lote = 0;      // the order's lot parameter
    int indexFormaEntradaAntigo = -1;  // entry mode before the operator changed it
    bool verifica_forma_entrada = true;
    bool Nova_Pesagem = false;         // the next stable weight may be confirmed
    bool Pesando = false;              // a weighing is open
    bool PermiteGravar = false;
    bool AtualizouOrdem = false;
    QString v_tipo_classificacao = QStringLiteral("CSO");
    int v_apuracao_quantidade_expedida = 0;
    double codigoProdutoOld = 0;
    double vTaraCarretilha = 0;        // trolley tare taken at product entry
    double vTaraBalancim = 0;          // the product's balance-beam tare
    double id_tabela_pcp_tendal = 0;
    bool ValidandoPallet = false;
    bool vLendoPallet = false;
    QString vUltimoCodigoBarraConfirmado;
    double PesoMedioProduto = 0;       // PESO_BRUTO of the product (kg)

    // ---- Live weight and tares ---------------------------------------------------------------
    bool v_validar_nova_pesagem = false; // the next stable generic reading must differ from the
                                         // last recorded weight (set by a label read)
    double Peso_Gravar = 0;            // net weight to record (kg)
    double PesoMinimoBalanca = 0;      // minimum weight of a piece on the scale (kg)
    double PesoMinimo = 0;             // lower limit of the weight window (the confirmation's)
    weighing::ComparacaoFixa comparacaoFixa; // the fixed-model reader's two readings:
    int& contador = comparacaoFixa.contador;
    double& nPeso1 = comparacaoFixa.nPeso1;
    double& nPeso2 = comparacaoFixa.nPeso2;
    double& nPeso3 = comparacaoFixa.nPeso3;
    double ligou = 0;                  // file-scale flags (b_LigaOn only)
    bool xleu_peso1 = false;
    bool xleu_peso2 = false;
    bool leitor_usb = false;           // a keyboard-wedge reader awaits the weighed piece's label
    QString Linha;                     // the fixed-model reader's last packet
    double vtaraVara = 0;              // tare of one rod (the product's TARA_VARA)
    double vTaraTotalVara = 0;         // rods x vtaraVara
    double vTaraTotalRecipiente = 0;   // recipient + rods, 0 without a recipient
    bool tara_fixa = false;            // the company's tares are fixed by its parameters
    bool alterandoGancheira = false;
    double tara_carretilha_produto = 0; // tares kept for the recording
    double tara_gancheira_produto = 0;

    // ---- Flags shared with the confirmation and the label reading ---------------------------
    bool v_erro = false;               // the last confirmation or reading was refused
    bool erroUSB = false;              // the keyboard-wedge reader must be re-armed
    QString Mensagem;                  // text of the last refusal, for the weighing log
    bool Cancelou = false;             // set by the weighing message form
    bool erroEtqGancheira = false;     // a refusal came while a hook rack's labels were read

    // Q_VerificaQuarteioAutomatico: opened by the first confirmation that needs it and kept open
    // (the label reading and the reversal reopen it with another product).
    recording::QuarteioAutomatico Q_VerificaQuarteioAutomatico;

    // ---- Queries (database "Data_Base") -----------------------------------------------------
    db::Query Q_OrdemProducao;         // started orders of the line and day; current = the order
    db::Query Q_Principal;             // weighings of the order, newest first
    db::Query Q_Total;                 // registered and remaining quantities and weights
    db::Query Q_Especie;
    db::Query Q_SiglaTipificacao;
    db::Query Q_QualidadeCarcaca;
    db::Query Q_Parametros;            // KORVA_PCP.PARAMETROS of the company
    db::Query Q_Funcionario;           // the operator's permissions
    db::Query qryBalanca;              // the station's scales, the default first
    db::Query Q_Enderecamento;
    db::Query Q_ParametrosVendas;
    db::Query Q_ParametroNumeroEtiqueta;
    db::Query Q_ParametroConfigKorva;
    db::Query Q_VerificaDestino;
    db::Query Q_EtiquetasMaterial;
    db::Query Q_Grf;
    db::Query Q_RecipienteIndustrial;
    db::Query Q_ParametoCodigoBarras;  // barcode layout items (LocalizaParametros)
    db::Query Q_NumeroPesagem;         // highest weighing number of the order
    db::Query Q_LoteEntrada;           // the box read (AbreLoteEntrada); closed: none

    // ---- Controls: header ---------------------------------------------------------------------
    weighing::TGrupoOpcoes* cxRadioGroup1; // "Forma Entrada": 0 Balança, 1 Manual, 2 Leitor, 3 Leitor e Balança
    QLabel* lblBalanca;
    QComboBox* cmbBalanca;             // over qryBalanca (item data: ID_PARAMETRO_BALANCA_ITEM)
    QLabel* lblOrdemProducao;
    QComboBox* cmbOrdemProducao;       // over Q_OrdemProducao (item data: ID_ORDEM_PRODUCAO)
    QLabel* txtOrdemProducao;          // the order's PCP table
    QLabel* lblTerminal;
    QLabel* txtTerminal;
    QLabel* lblAguardandoPesagem;      // "Aguardando Pesagem ..." (one-packet scale)
    QCheckBox* CheckBox1;              // "&Pesagem Automática"
    QCheckBox* ChkPesagemManual;       // "Pesagem Manual"
    QToolButton* b_Liga;               // the scale switch (checked = on)

    // ---- Controls: weighing data --------------------------------------------------------------
    QLabel* lblProduto;
    QLineEdit* Edit3;                  // product code
    QToolButton* SpeedButton1;         // product search
    QLabel* Label13;                   // product description
    QLabel* lblLote;
    QLineEdit* Edit4;                  // lot number
    QToolButton* SpeedButton12;        // lot search
    QLabel* Label16;                   // lot description
    QLabel* lblNumero;
    TNumEdit* Edit1;                   // weighing number
    QLabel* lblPeso;
    TNumEdit* Edit2;                   // net weight
    QFrame* pnlDadosEspecie;
    QLabel* lblEspecie;
    QComboBox* DBLookupComboBox1;      // species (Q_Especie, ID_ESPECIE_GADO)
    QLabel* lblTipificacao;
    QComboBox* DBLookupComboBox2;      // typing (Q_SiglaTipificacao, ID_TIPIFICACAO_GADO)
    QLabel* lblQualidade;
    QComboBox* DBLookupComboBox3;      // quality (Q_QualidadeCarcaca, ID_QUALIDADE_CARCACA)
    QFrame* Panel_Enderecamento;
    QLabel* lblEnderecamento;
    QComboBox* DBLookupComboBox4;      // storage address (Q_Enderecamento, ID_ENDERECO_ALMOXARIFADO)
    QFrame* Panel_Etiqueta;
    QLabel* lblEtiqueta;
    QLineEdit* Edit6;                  // label code
    QCheckBox* CheckBox2;              // "F12 - Manual "
    QToolButton* btnOp;
    QFrame* pnlQtdManual;
    QLabel* lblQtdManual;
    TNumEdit* nEdtQtdManual;           // pieces typed in manual mode

    // ---- Controls: weight display (Panel9) ---------------------------------------------------
    QFrame* Panel9;
    QLabel* Label18;                   // "Bruto"
    QLabel* Label8;                    // gross
    QLabel* Label20;                   // "Tara"
    QLabel* Label19;                   // "-" + total tare
    QLabel* Label21;                   // "Líquido"
    QLabel* Label22;                   // net, coloured by state
    QLabel* Label23;                   // "="
    QLabel* Label28;                   // "Peso Confirmado!"
    QLabel* lblEstadoBalanca;          // the scale's state in words: stable, unstable, no signal
    QLabel* lblJanelaPeso;             // the product's weight window (minimum - maximum)

    // ---- Controls: tares (Panel3) -------------------------------------------------------------
    QFrame* Panel3;
    QFrame* pnlTaraGancheira;
    QLabel* Label25;                   // "Tara"
    TNumEdit* NumEdit1;                // trolley tare
    QCheckBox* cbGancheira;            // "Gancheira": a hook rack is used
    QSpinBox* SpinGancheira;           // pieces on the rack
    QLabel* lblTaraGancho;             // "Tara Gancheira"
    TNumEdit* edtTaraGancheira;        // rack tare
    QCheckBox* chkBalancim;            // "Balancim"
    TNumEdit* edtTaraBalancim;         // balance-beam tare
    QFrame* pnlRecipienteIndustrial;
    QLabel* lblRecipiente;
    QComboBox* cmbRecipienteIndustrial; // over Q_RecipienteIndustrial (item data: CODIGO)
    QLabel* lblVaras;
    TNumEdit* edtVaras;                // number of rods
    QLabel* lblTituloTaraCarrinho;
    QLabel* lblTaraCarrinho;           // recipient weight
    QLabel* lblTituloTaraVara;
    QLabel* lblTaraVara;               // rods' tare
    QLabel* lblTituloTaraTotal;
    QLabel* lblTaraTotalRecipiente;    // "Total Tara"

    // ---- Controls: totals and grid ------------------------------------------------------------
    // One totals panel: registered and remaining quantity, unit and weight.
    struct PainelTotal {
        QGroupBox* painel = nullptr;
        QLabel* tituloRegistrado = nullptr;
        QLabel* tituloRestante = nullptr;
        QLabel* qtdeRegistrada = nullptr;
        QLabel* unidadeRegistrada = nullptr;
        QLabel* pesoRegistrado = nullptr;
        QLabel* kgRegistrado = nullptr;
        QLabel* qtdeRestante = nullptr;
        QLabel* unidadeRestante = nullptr;
        QLabel* pesoRestante = nullptr;
        QLabel* kgRestante = nullptr;
    };
    PainelTotal totalOP, totalDIA, totalProduto;
    QGroupBox* pnlTotalOP;             // "O.P."
    QGroupBox* pnlTotalDIA;            // "Dia"
    QGroupBox* pnlTotalProduto;        // "Produto"
    QTableView* DBGrid1;               // over Q_Principal
    ui::TQueryModel* modeloPrincipal;
    ui::TPanel* pnlMensagem;           // read-message panel

    // ---- Controls: toolbar --------------------------------------------------------------------
    QToolButton* SpeedButton10;        // "F1-&Abrir" / "F1-E&ncerrar"
    QToolButton* SpeedButton9;         // "F2-P&roduto"
    QToolButton* SpeedButton8;         // "F3-&Espécie"
    QToolButton* SpeedButton7;         // "F4-&Tipif."
    QToolButton* B_Confirma;           // "F5 - &Confirma"
    QToolButton* SpeedButton6;         // "F6-&Qual."
    QToolButton* SpeedButton5;         // "F7-Pe&so"
    QToolButton* SpeedButton4;         // "F8-&Gancheira"
    QToolButton* SpeedButton2;         // "F9-&Tara"
    QToolButton* SpeedButton11;        // "F10-&Ultima"
    QToolButton* btnEstornarEtiquetas; // "Alt+F10-Et&iq."
    QToolButton* SpeedButton13;        // "F11-&Lote"
    QToolButton* B_ConfLeitor;         // "&Leitor"
    QToolButton* B_CarregarGRF;        // "&Carregar GRF"
    QToolButton* b_Impressora;         // "&Impressora"
    QToolButton* btnRetornarMateriaPrima; // "&Retornar Matéria-Prima"
    QFrame* pnlParar;
    QToolButton* b_parar;              // "Alt+F12-Parar"

    // ---- Sounds and timers --------------------------------------------------------------------
    weighing::TPlayerSom* PlayerOK;    // "Ok.wav"
    weighing::TPlayerSom* PlayerErro;  // "Erro.wav"
    QTimer* Timer1;                    // 3000 ms: hides "Peso Confirmado!"
    QTimer* Timer2;                    // disabled, no event (file scale)

    // ---- Devices and ports (the sessions own the port objects) -------------------------------
    devices::SessaoBalanca* sessaoBalanca;      // the scale: ports, splitter, parser, liveness
    devices::SessaoLeitor* sessaoLeitor;        // the serial barcode reader
    QSerialPort* ComPortBalanca = nullptr;      // the chosen scale's serial port (of the list)
    devices::ComDataPacket* ComDataPacketBalanca; // packet splitter of the scale (serial or network)
    QTcpSocket* ssClientBalanca;                // network scale
    devices::ComDataPacket* ssClientBalancaPacotes; // the same splitter, cutting the socket's stream
    QSerialPort* ComPortLeitor;                 // serial barcode reader
    devices::ComDataPacket* DataPacketLeitor;   // packet splitter of the reader port

    // ---- Event handlers -------------------------------------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();
    void cmbBalancaClick();
    void cmbOrdemProducaoClick();
    void cmbOrdemProducaoCloseUp() {}
    void Q_PrincipalAfterOpen();
    void Q_PrincipalAfterScroll();
    void Q_TotalAfterOpen();
    // A reading of the serial scale (Sender: its splitter) and of the network scale.
    void ComDataPacketBalancaPacket(QObject* Sender, const devices::LeituraBalanca& leitura);
    void ssClientBalancaRead(const devices::LeituraBalanca& leitura);
    void b_LigaOn();
    void b_LigaOff();
    void Timer1Timer();
    void cbGancheiraClick();
    void chkBalancimClick();
    void SpinGancheiraChange(int valor);
    void NumEdit1Exit();
    void edtTaraGancheiraExit();
    void cmbRecipienteIndustrialCloseUp();
    void edtVarasExit();
    void SpeedButton4Click(QObject* Sender);
    void CheckBox2Click();
    void ComPortLeitorAfterOpen();

    // ---- Routines -------------------------------------------------------------------------------
    void MontaListaBalancas();
    void MostraSeletorBalanca();
    void ConfiguraBalancaGenerica();
    void ConectaBalanca();
    void AbreLeitor();
    void MostraEnderecamento();
    void AtualizaGrids() override;
    void LimpaDados() override;
    void TocarSom(int Tipo) override;
    void LocalizaParametros(const QString& coluna_relacionada, const QString& campo_chave);
    bool verifica_habilitado_ue();
    void AtualizaNumeroCarcaca();
    void LeituraGenerica(const devices::LeituraBalanca& leitura);
    void LeituraFixa(const QString& Str);
    static bool TestaReal(const QString& Linha);
    void habilitaPaineisTara(const QString& vCodigoProduto);
    void setTaraRecipiente();
    void SugereRecipiente();
    void CarregaTaraFixa();
    double BuscaTaraParametro(const QString& coluna);
    // Total tare T: trolley + rack + recipient with rods + balance beam.
    weighing::Taras TarasAtuais() const;
    double TaraTotal() const { return TarasAtuais().total(); }
    // "Peso Confirmado!" for 3000 ms (the confirmation shows it after recording).
    void MostraPesoConfirmado();
    // The weight comes from the scale: scale modes, not typed ("Pesagem Manual"), no scale file.
    bool PesoDaBalanca() const;
    // The scale's state changed: words and colour beside the net weight; without signal no
    // weight is shown and the screen is not ready.
    void EstadoBalancaMudou();
    // The scale's state in words beside the net weight, in the screen's language.
    void MostraEstadoBalanca();
    // The product's weight window beside the net weight (none without a mean weight).
    void MostraJanelaPeso();

    // ---- Confirmation of a weighing (U_PesagemDesossaDetalheConfirma.cpp) --------------------
    // The confirmation: its checks in their fixed order, each refusal with its message, sound and
    // flags; then, in one transaction, the pieces recorded all or nothing (recording::GravaPesagem)
    // and the labels printed (a failure of either undoes the weighing); the reset for the next
    // cut. Sender is the scale's packet splitter when a one-packet scale answered, B_Confirma
    // otherwise. Callers read PermiteGravar, v_erro and erroUSB afterwards.
    virtual void B_ConfirmaClick(QObject* Sender);
    // Checks of the confirmation; each shows its own message and answers true to go on.
    bool VerificaProdutoRecepcao(const QString& codigo_produto, const QVariant& id_ordem_producao,
                                 const QVariant& id_tabela_pcp);
    bool VerificaFamiliaProduto(const QString& codigo_produto);
    bool ProdutoSobra();               // the product's line in the order is a leftover line
    bool VerificaDataAbateCaixa();
    bool CaixaSemRegistroAbate(const QString& numero_caixa);
    bool ExigeDataAbateDestino();      // the slaughter dates of box and order must agree
    // The carcass of the label against the slaughter destinations (recording::ValidaDestinoCarcaca)
    // with the screen's state; a refusal is shown and sets the flags. True: the carcass may be used.
    bool ValidaDestinoCarcaca(const QString& lado);
    // After every confirmation: grids and totals, the order line marked as being weighed (once per
    // showing), the species, typing and quality combos usable again.
    void TestaNumeracaoPecas();
    // Lets pending events run (after each box of a pallet).
    void LiberaMemoria();
    // Opens Q_LoteEntrada with a box number of the line's company (the box read).
    void AbreLoteEntrada(const QString& numero_caixa);
    // Carries out a refusal of the checks or of the recording: sound, message, flags, focus.
    void ExecutaRecusa(const recording::Recusa& recusa) override;

    // ---- Calls into the services ---------------------------------------------------------------
    // Pallets (Tendal, grouped by lot) confirmed as a whole.
    void ConfirmaPalletTendal(const QString& codigo, double peso);
    void ConfirmaPalletAgrupadoPorLote(const QString& codigo, double peso);
    // The labels after a weighing (the pieces just recorded), inside its transaction; a refusal is
    // carried out and the weighing stays recorded.
    void ImprimeEtiquetaDestino(const std::vector<recording::PecaGravada>& pecas);
    void ImprimeEtiquetaLinha(const std::vector<recording::PecaGravada>& pecas);
    // The labels of a hook rack read one by one (the label-reading list); none without it.
    std::optional<std::vector<recording::EtiquetaGancheira>> EtiquetasGancheira();
    void LiberaLeituraEtiqueta();      // frees the label-reading list, if there is one
    // A label code from the serial reader, the label field or the typed code.
    void DataPacketLeitorPacket(QObject* Sender, const QString& Str);
    // The label field's exit (real focus moves only): its code read, a keyboard-wedge reader
    // re-armed after a refusal.
    void Edit6Exit();
    // The grouped-by-lot labels of the product ("OP", F3 in the label field): the chosen one read.
    void btnOpClick();
    // A code of the label-reading list.
    void LerCodigoBarraAcumulado(const QString& StringLida);

    // ---- Entry modes, keys and toolbar (U_PesagemDesossaDetalheModos.cpp) --------------------
    // The mode change (also run by FormShow): the scale of the combo, the devices the mode needs
    // (a refusal names the unconfigured one and changes nothing else), panels and buttons, the
    // serial reader closed in the scale and manual modes and open in the reader modes, and the
    // product's tares.
    virtual void cxRadioGroup1Click();
    void cxRadioGroup1Editing();
    // A key of the form, seen before its controls; true when it was taken. F3 in the product and
    // lot fields is their search, in the label field a click on btnOp while it shows.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void SpeedButton10Click();         // F1: opens or closes the weighing
    void SpeedButton9Click();          // F2: product
    void SpeedButton8Click();          // F3: species
    void SpeedButton7Click();          // F4: typing
    void SpeedButton6Click();          // F6: quality
    void SpeedButton5Click();          // F7: weight
    void SpeedButton2Click(QObject* Sender); // F9: tare
    void SpeedButton13Click();         // F11: lot
    void SpeedButton12Click();         // lot search
    void b_pararClick();               // Alt+F12
    void B_ConfLeitorClick();
    void B_CarregarGRFClick();
    void b_ImpressoraClick();
    void btnRetornarMateriaPrimaClick();
    void ChkPesagemManualClick();
    void nEdtQtdManualExit();
    void Edit3Enter();
    // The serial reader drops what arrives while a code is handled / takes codes again.
    void SuspendeLeitor();
    void LiberaLeitor();
    // The list row's order is closed (SITUACAO 'A'): every key is ignored.
    bool OrdemEncerrada() const;

    // ---- Product, lot and manual weight (U_PesagemDesossaDetalheProduto.cpp) ------------------
    // The one place where a product is accepted for the selected order: against the order's raw
    // materials (sqlBuscaProduto), with its description, mean and minimum weight and tares; a
    // refusal shows the message and sets v_erro. Also called by the label paths, with or without
    // a sender. Nested calls (its own focus moves) are ignored.
    void Edit3Exit(QObject* Sender = nullptr);
    void SpeedButton1Click();          // product search (F3 in Edit3)
    void Edit4Exit();
    void Edit2Exit();
    // The products the selected order may weigh (the search dialog's two columns when
    // FiltroPesquisa).
    QString sqlBuscaProduto(bool FiltroPesquisa);

    // ---- Commands whose screens are the services' -------------------------------------------
    void SpeedButton11Click();         // F10: reversal of the last weighing
    void btnEstornarEtiquetasClick();  // Alt+F10: label reversal dialog
    // The entry mode from the order line's check-weighing and label flags (the confirmation's
    // module builds it).
    virtual void IgnoraLeituraConferencia();
    void MostraPacotesGRF();           // GRF package form (key 99 of CLAUSULA_IN is ready)
    void MostraEscolhaImpressora();    // printer-choice form
    void MostraRetornoMateriaPrima();  // the return screen, shown modally
    // A stop of the order's planning table through the order list's stop control.
    virtual void IniciaParadaProducao(const QVariant& idTabelaPcp);

    // ---- weighing::TelaPesagem: what the services and the rules ask of the screen -------------
    void MostraMensagem(const QString& texto, int tamanhoFonte) override;
    void MostraErro(const QString& texto) override;
    bool MensagemPesoInvalido(const QString& texto, int tamanhoFonte, const QString& textoLog) override;
    void FechaPesagem() override;
    double OrdemProducao() const override;
    double LocalProducao() const override;
    void CedeLeitor() override;
    void RetomaLeitor() override;
    void PesoConfirmado() override;
    void IniciaRelogioConfirmado() override;
    void EscondePesoConfirmado() override;
    void PedePesoPrix() override;
    void AvisaAtividade() override;
    void ProcessaEventos() override;
    void Espera(int ms) override;
    bool EtiquetaPodeFocar() const override;
    bool PainelEtiquetaVisivel() const override;
    bool ConfirmaHabilitado() const override;
    void HabilitaConfirma(bool sim) override;
    bool PainelParadaVisivel() const override;
    std::unique_ptr<reading::TelaLeitura> PortaLeitura() override;

    // ---- ui::ITelaMensagensPesagem ------------------------------------------------------------
    void setCancelou(bool cancelou) override { Cancelou = cancelou; }
    void GravaLog() override;

    // The order list this screen works for (the module variable); an error when there is none.
    TF_PesagemDesossa& Lista() const;
    // The entry mode (item index of cxRadioGroup1, -1 when none).
    int FormaEntrada() const;

signals:
    // The gross and net figures just shown (each reading that changes the display).
    void pesoMostrado(double bruto, double liquido);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void retranslateUi() override;
    // Keys before the controls (FormKeyDown); entering and leaving the product, lot, weight and
    // quantity fields.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TelaLeituraDetalhe; // the label reading's port (U_PesagemDesossaDetalheLeitura.cpp)
    // "Etiquetas Lidas": the labels read for the pieces of one hook (made by the label reading).
    QPointer<TF_PesagemDesossaLeituraEtiqueta> F_PesagemDesossaLeituraEtiqueta;
    void MontaTela();
    void ConectaEventos();
    void MontaToolBar();
    void ReservaEspacos();
    // Scale readings, one at a time in the order they came (a handler that lets events run queues
    // what arrives meanwhile).
    // The scale session's newest reading; while one is being handled (a message box of the
    // confirmation is open) only the newest that arrives meanwhile waits for its turn.
    void RecebeLeitura(const devices::LeituraBalanca& leitura);
    void MostraPeso(double bruto, double liquido, weighing::CorPeso cor, bool estavel);
    // The weight display's gross, tare and net texts, kept in the session as the figures shown;
    // an empty text shows nothing.
    void MostraBruto(const QString& texto);
    void MostraTaraTexto(const QString& texto);
    void MostraLiquido(const QString& texto);
    // The product's description, shown and kept in the session.
    void MostraDescricaoProduto(const QString& texto);
    void AplicaLeitura(const weighing::ResultadoLeitura& r);
    void ProntoParaConfirmar();
    void NaoProntoParaConfirmar();
    void ReiniciaComparacao();
    void MostraTara();
    void RecusaTara(const QString& texto, QWidget* campo);
    // A tare below zero or at the station's maximum: refused with its message (true).
    bool TaraRecusada(TNumEdit* campo, const QString& nome);
    QSerialPort* PortaDaLista(const QString& porta);
    void LiberaPortas();
    void RegraProdutoLote(bool trocaDeOrdem);
    // The confirmation's steps (U_PesagemDesossaDetalheConfirma.cpp).
    void Confirma(QObject* Sender);
    void EpilogoConfirmacao();
    void RegraLeitor();                // erroUSB for a keyboard-wedge reader in the reader modes
    // The common refusal: error sound, the message at size 27, the reader rule, the rack flag.
    void RecusaConfirmacao(const QString& texto, bool marcaGancheira = true);
    recording::EntradaGravacao DadosGravacao(int pecas, double idPesagem);
    void EncerraGravacao();
    void PreparaProximaPesagem();
    void PosicionaCombo(QComboBox* combo, db::Query& query);
    void AbreTotais();
    void AbrePrincipal();
    QVariant CampoLinha(const QString& campo) const;
    QVariant CampoOrdemLista(const QString& campo) const;
    QVariant CampoOrdem(const QString& campo) const; // current row of Q_OrdemProducao
    double CodigoEmpresa() const;
    void PreencheTotal(PainelTotal& p, const QString& sufixo);
    void ConectaEventosModos();
    // SpeedButton10's caption: "F1-&Abrir" in green or "F1-E&ncerrar" in red.
    void LegendaAbreFecha(bool abrir);
    bool LegendaAbrir() const;
    // The switch off and the weighing button captioned "F1-&Abrir" (toolbar focus commands).
    void DesligaBalanca();
    void AplicaModo(int modo);
    void RecusaProduto(bool flagsDaLeitura);
    weighing::SessaoPesagem sessao_;
    weighing::ServicosPesagem servicos_ = weighing::ServicosPesagem::Padrao();
    // Weighings recorded: the grid and the totals take the new rows and sums; weighings reversed
    // on this screen's order: the grids, totals and weighing number are read again.
    void AvisoRecebido(const recording::Aviso& aviso);
    recording::AvisosPesagem::Inscricao inscricaoAvisos_;
    // The grid and the totals kept up to date by the weighings committed after their reading.
    weighing::PesagensDaOrdem pesagens_{Q_Principal, Q_Total};
    // The grid and totals were read inside a transaction (a rack or pallet being read): its own
    // weighings may be in them already, so its notice reads them again.
    bool lidasEmTransacao_ = false;
    void IncluiPesagens(const std::vector<double>& ids);
    // Other stations' weighings of the order's planning table, announced by the server on its
    // channel: the new ones are added, a deletion reads everything again (once per burst).
    void OuvePesagensDaOrdem();
    void PesagemAnunciada(const QString& payload, int pid);
    void ProcessaAnunciadas();
    QString canalPesagens_;
    int ouvintePesagens_ = 0;
    std::vector<double> anunciadas_;
    bool releituraAnunciada_ = false;
    bool processamentoAgendado_ = false;
    // the label just read (the session's)
    weighing::DadosEtiqueta& Lida() { return sessao_.etiqueta; }
    bool saindoPeso_ = false;
    bool validandoProduto_ = false;

    std::unique_ptr<devices::LeituraBalanca> leituraPendente_;
    bool lendoBalanca_ = false;
    std::unique_ptr<devices::Avisos> avisos_;
    devices::Avisos* avisosAnteriores_ = nullptr;
};

// The weighing screen open from the order list; null once it is gone.
extern QPointer<TF_PesagemDesossaDetalhe> F_PesagemDesossaDetalhe;
