/*
 * Runs the raw-material return screen. The operator opens a weighing, identifies the returned box
 * by a scanned or typed label, and a scale reading confirms the return against the production
 * order. LeituraGenerica tracks Pesando and Nova_Pesagem to decide when the confirm light comes on
 * and when automatic mode confirms by itself. btnConfirmaClick builds a request from the screen
 * and hands it to ConfirmaRetorno, which prints through imprime, and the grid is then reloaded.
 * Reversal and second copy run with the reader and the weighing released, and both are restored
 * afterwards.
 */
#include "U_PesagemDesossaRetorno.h"

#include "LeitorRetorno.h"
#include "U_PesagemDesossaRetornoEstorno.h"

#include "app/Exceptions.h"
#include "app/FormatSettings.h"
#include "app/NumberFormat.h"
#include "app/Sound.h"
#include "db/Database.h"
#include "db/Values.h"
#include "devices/SessaoLeitor.h"
#include "labels/PortaIni.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_Impressao2Via.h"
#include "labels/U_PesagemQuarteioImpressora.h"
#include "session/SessionRoutines.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/U_Mensagem.h"
#include "ui/U_MensagemPadrao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

using korva::app::FormatFloat;
using korva::app::Slot;

namespace {

const QString kAbrir = QStringLiteral("F1-&Abrir Pesagem");
const QString kEncerrar = QStringLiteral("F1-E&ncerrar Pesagem");
// Shown by both the second copy and the reversal when the current order has no returns in the
// grid.
const QString kSemRetorno = QStringLiteral("ATENÇÃO! Não existe(m) pesagem(s) para esta operação.");

// Scale strings are read with "." for decimals and "," for thousands.
void DefineSeparadores()
{
    // This is applied at construction, at each reset and before each scale reading, so each of
    // those paths parses with these separators.
    korva::app::FormatSettings::SetDecimalSeparator(u'.');
    korva::app::FormatSettings::SetThousandSeparator(u',');
}

// An invalid date gives an empty cell instead of formatted text.
QString dataCurta(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

// Builds the widgets, the scale session and the reader, but opens no device. Devices are opened in
// FormShow on the first show.
TF_PesagemDesossaRetorno::TF_PesagemDesossaRetorno(const DadosTelaRetorno& dados, QWidget* owner)
    : TF_Single_Form5(owner), banco_(db::Database::byName(db::kDataBase)), dados_(dados)
{
    setObjectName(QStringLiteral("F_PesagemDesossaRetorno"));
    resize(1000, 700);

    btnAbrirPesagem = AdicionaBotao("btnAbrirPesagem");
    btnEstorno = AdicionaBotao("btnEstorno");
    btnSegundaViaGarrao = AdicionaBotao("btnSegundaViaGarrao");
    btnImpressora = AdicionaBotao("btnImpressora");
    for (QToolButton* b : {btnAbrirPesagem, btnEstorno, btnSegundaViaGarrao, btnImpressora})
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* corpo = new QVBoxLayout(Corpo);
    auto* topo = new QHBoxLayout;
    corpo->addLayout(topo);

    // ---- the weighing ----
    grpPesagem = new QGroupBox(Corpo);
    grpPesagem->setObjectName(QStringLiteral("grpPesagem"));
    auto* gp = new QGridLayout(grpPesagem);
    auto* lblTaraCampo = new QLabel(grpPesagem);
    lblTaraCampo->setObjectName(QStringLiteral("lblTaraCampo"));
    edtTara = new TNumEdit(grpPesagem);
    edtTara->setObjectName(QStringLiteral("edtTara"));
    edtTara->setDecimals(3);
    btnConfirma = new QPushButton(grpPesagem);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    LedConfirma = new QLabel(grpPesagem);
    LedConfirma->setObjectName(QStringLiteral("LedConfirma"));
    LedConfirma->setFixedSize(22, 22);
    chkPesagemAuto = new QCheckBox(grpPesagem);
    chkPesagemAuto->setObjectName(QStringLiteral("chkPesagemAuto"));
    gp->addWidget(lblTaraCampo, 0, 0);
    gp->addWidget(edtTara, 0, 1);
    gp->addWidget(btnConfirma, 0, 2);
    gp->addWidget(LedConfirma, 0, 3);
    gp->addWidget(chkPesagemAuto, 0, 4);

    auto* painelPeso = new QFrame(grpPesagem);
    painelPeso->setObjectName(QStringLiteral("pnlPeso"));
    painelPeso->setStyleSheet(QStringLiteral("#pnlPeso { background: black; } #pnlPeso QLabel { color: white; }"));
    auto* pp = new QGridLayout(painelPeso);
    QFont grande = font();
    grande.setPointSize(26);
    grande.setBold(true);
    // Each entry points at a member field, so the loop both creates a label and stores it in its
    // field. Index i is grid column i: gross, tare, net.
    QLabel** titulos[] = {&lblPesoBruto, &lblTara, &lblPesoLiquido};
    QLabel** valores[] = {&txtPesoBruto, &txtTara, &txtPesoLiquido};
    const char* nomesT[] = {"lblPesoBruto", "lblTara", "lblPesoLiquido"};
    const char* nomesV[] = {"txtPesoBruto", "txtTara", "txtPesoLiquido"};
    for (int i = 0; i < 3; ++i) {
        *titulos[i] = new QLabel(painelPeso);
        (*titulos[i])->setObjectName(QLatin1String(nomesT[i]));
        *valores[i] = new QLabel(painelPeso);
        (*valores[i])->setObjectName(QLatin1String(nomesV[i]));
        (*valores[i])->setFont(grande);
        (*valores[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pp->addWidget(*titulos[i], 0, i);
        pp->addWidget(*valores[i], 1, i);
    }
    lblPesagemDesativada = new QLabel(painelPeso);
    lblPesagemDesativada->setObjectName(QStringLiteral("lblPesagemDesativada"));
    lblPesagemDesativada->setFont(grande);
    lblPesagemDesativada->setAlignment(Qt::AlignCenter);
    lblPesagemDesativada->setStyleSheet(QStringLiteral("color: red;"));
    // Spans both rows and all three columns, covering the weight labels. It is shown while the
    // weighing is closed.
    pp->addWidget(lblPesagemDesativada, 0, 0, 2, 3);
    gp->addWidget(painelPeso, 1, 0, 1, 5);
    lblAguardandoPesagem = new QLabel(grpPesagem);
    lblAguardandoPesagem->setObjectName(QStringLiteral("lblAguardandoPesagem"));
    lblPecas = new QLabel(grpPesagem);
    lblPecas->setObjectName(QStringLiteral("lblPecas"));
    edtPecas = new QSpinBox(grpPesagem);
    edtPecas->setObjectName(QStringLiteral("edtPecas"));
    edtPecas->setRange(0, 999999);
    gp->addWidget(lblAguardandoPesagem, 2, 0, 1, 2);
    gp->addWidget(lblPecas, 2, 3);
    gp->addWidget(edtPecas, 2, 4);
    topo->addWidget(grpPesagem, 3);

    // ---- the label ----
    grpEtiqueta = new QGroupBox(Corpo);
    grpEtiqueta->setObjectName(QStringLiteral("grpEtiqueta"));
    auto* ge = new QGridLayout(grpEtiqueta);
    auto* lblProduto = new QLabel(grpEtiqueta);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    edtProduto = new QLineEdit(grpEtiqueta);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    btnProduto = new QToolButton(grpEtiqueta);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    btnProduto->setText(QStringLiteral("..."));
    lblDescricaoProduto = new QLabel(grpEtiqueta);
    lblDescricaoProduto->setObjectName(QStringLiteral("lblDescricaoProduto"));
    lblDescricaoProduto->setWordWrap(true);
    chkManual = new QCheckBox(grpEtiqueta);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    const returns::CampoCodigo etiqueta = returns::CriaCampoCodigo(grpEtiqueta, "edtManualID", "btnEtiqueta");
    edtManualID = etiqueta.campo;
    btnEtiqueta = etiqueta.botao;
    ge->addWidget(lblProduto, 0, 0);
    ge->addWidget(edtProduto, 0, 1);
    ge->addWidget(btnProduto, 0, 2);
    ge->addWidget(lblDescricaoProduto, 1, 0, 1, 3);
    ge->addWidget(chkManual, 2, 0);
    ge->addWidget(edtManualID, 2, 1);
    ge->addWidget(btnEtiqueta, 2, 2);
    QLabel** detalhes[] = {&txtDataProducao, &txtDataValidade, &txtPesoEtiqueta};
    const char* nomesD[] = {"txtDataProducao", "txtDataValidade", "txtPesoEtiqueta"};
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLabel(grpEtiqueta);
        // retranslateUi finds these titles by these names, so the names and the lookups must
        // change together.
        t->setObjectName(QStringLiteral("lblDetalhe%1").arg(i));
        *detalhes[i] = new QLabel(grpEtiqueta);
        (*detalhes[i])->setObjectName(QLatin1String(nomesD[i]));
        ge->addWidget(t, 3 + i, 0);
        ge->addWidget(*detalhes[i], 3 + i, 1, 1, 2);
    }
    ge->setColumnStretch(1, 1);
    topo->addWidget(grpEtiqueta, 2);

    pnlMensagem = new QFrame(Corpo);
    pnlMensagem->setObjectName(QStringLiteral("pnlMensagem"));
    pnlMensagem->setFrameShape(QFrame::StyledPanel);
    auto* pm = new QHBoxLayout(pnlMensagem);
    lblMensagem = new QLabel(pnlMensagem);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setWordWrap(true);
    QFont mensagem = lblMensagem->font();
    mensagem.setPointSize(12);
    mensagem.setBold(true);
    lblMensagem->setFont(mensagem);
    pm->addWidget(lblMensagem);
    corpo->addWidget(pnlMensagem);

    grdPesagemRetorno = new QTableWidget(Corpo);
    grdPesagemRetorno->setObjectName(QStringLiteral("grdPesagemRetorno"));
    grdPesagemRetorno->setColumnCount(6);
    grdPesagemRetorno->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPesagemRetorno->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPesagemRetorno->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesagemRetorno->verticalHeader()->setVisible(false);
    // Column 1 (product) takes the spare width. Atualiza_Grids sets this again after resizing to
    // contents.
    grdPesagemRetorno->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    corpo->addWidget(grdPesagemRetorno, 1);

    // ---- devices and the printer form (FormCreate) ----
    balanca_ = new devices::SessaoBalanca(this);
    // Each code the reader delivers goes through ComDataPacketLeitorPacket, which runs the same
    // validation as a typed label.
    leitor_ = returns::CriaLeitorRetorno(this, [this](const QString& codigo) { ComDataPacketLeitorPacket(codigo); });
    // Every scale reading reaches LeituraGenerica. Whether it lights or confirms depends on the
    // state flags there.
    connect(balanca_, &devices::SessaoBalanca::leitura, this, Slot(this, &TF_PesagemDesossaRetorno::LeituraGenerica));
    impressora = new TF_PesagemQuarteioImpressora(this);
    DefineSeparadores();

    connect(btnAbrirPesagem, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossaRetorno::btnAbrirPesagemClick));
    connect(btnEstorno, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossaRetorno::btnEstornoClick));
    connect(btnSegundaViaGarrao, &QToolButton::clicked, this,
            Slot(this, &TF_PesagemDesossaRetorno::btnSegundaViaGarraoClick));
    // The printer form keeps the port that portaImpressora reads for each print and that
    // fechaDispositivos saves.
    connect(btnImpressora, &QToolButton::clicked, this, Slot(this, [this] { ui::ExecModal(*impressora); }));
    connect(btnConfirma, &QPushButton::clicked, this, Slot(this, [this] { btnConfirmaClick(false); }));
    connect(btnProduto, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossaRetorno::btnProdutoClick));
    connect(btnEtiqueta, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossaRetorno::btnEtiquetaClick));
    connect(chkManual, &QCheckBox::clicked, this, Slot(this, &TF_PesagemDesossaRetorno::chkManualClick));
    connect(edtManualID, &QLineEdit::editingFinished, this, Slot(this, &TF_PesagemDesossaRetorno::edtManualIDExit));
    connect(edtProduto, &QLineEdit::editingFinished, this, Slot(this, &TF_PesagemDesossaRetorno::edtProdutoExit));
    // valor_tara follows the tare field as it is edited. btnConfirmaClick sets it again from the
    // request.
    connect(edtTara, &TNumEdit::editingFinished, this, Slot(this, [this] { valor_tara = edtTara->Value(); }));
    // The filter turns F3 in these two fields into the product and label searches.
    edtProduto->installEventFilter(this);
    edtManualID->installEventFilter(this);

    retranslateUi();
}

// fechaDispositivos runs once, so closing through done and then destroying does not close the
// devices twice.
TF_PesagemDesossaRetorno::~TF_PesagemDesossaRetorno() { fechaDispositivos(); }

void TF_PesagemDesossaRetorno::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Pesagem Retorno de Matéria-Prima"));
    // The text follows aberta_, so retranslating keeps the open or closed label that the button
    // currently shows.
    btnAbrirPesagem->setText(aberta_ ? tr("F1-E&ncerrar Pesagem") : tr("F1-&Abrir Pesagem"));
    btnEstorno->setText(tr("Ctrl+F2-&Estorno"));
    btnSegundaViaGarrao->setText(tr("F10-2ª Via"));
    btnImpressora->setText(tr("&Impressora"));
    grpPesagem->setTitle(tr("Pesagem"));
    findChild<QLabel*>(QStringLiteral("lblTaraCampo"))->setText(tr("Tara <F8>:"));
    btnConfirma->setText(tr("<F5> - &Confirma"));
    chkPesagemAuto->setText(tr("Pesagem Automática"));
    lblPesagemDesativada->setText(tr("Pesagem Desativada"));
    lblAguardandoPesagem->setText(tr("Aguardando Pesagem..."));
    lblPecas->setText(tr("Peças:"));
    grpEtiqueta->setTitle(tr("Etiqueta"));
    findChild<QLabel*>(QStringLiteral("lblProduto"))->setText(tr("Produto:"));
    chkManual->setText(tr("<F6>Etiqueta:"));
    findChild<QLabel*>(QStringLiteral("lblDetalhe0"))->setText(tr("Data Produção:"));
    findChild<QLabel*>(QStringLiteral("lblDetalhe1"))->setText(tr("Data Validade:"));
    findChild<QLabel*>(QStringLiteral("lblDetalhe2"))->setText(tr("Peso Etiqueta:"));
    grdPesagemRetorno->setHorizontalHeaderLabels({tr("Número Caixa"), tr("Produto"), tr("Produção"), tr("Validade"),
                                                  tr("Peso Retornado"), tr("Peças")});
    grdPesagemRetorno->setToolTip(tr("Pesagem Retorno Produção"));
}

QString TF_PesagemDesossaRetorno::portaImpressora() const { return impressora->Porta(); }

void TF_PesagemDesossaRetorno::showEvent(QShowEvent* e)
{
    TF_Single_Form5::showEvent(e);
    // mostrado_ limits FormShow to the first show. It also gates the reader reopening in
    // chkManualClick and the saving of the printer port.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

// Throws when the order can no longer be read, so the screen never runs without an order in
// ordem_.
void TF_PesagemDesossaRetorno::FormShow()
{
    edtTara->setValue(dados_.taraPolia);
    valor_tara = dados_.taraPolia;
    const std::optional<returns::OrdemRetorno> ordem = returns::LeOrdemRetorno(banco_, dados_.idOrdemProducao);
    if (!ordem)
        throw db::DbError(QStringLiteral("Ordem de Produção %1 não encontrada!").arg(db::numberText(dados_.idOrdemProducao)));
    ordem_ = *ordem;
    parametroPeriferico = dados_.parametroPeriferico;
    // this screen reads its scale with the generic parser, whatever routine the weighing uses
    devices::TParametrizacaoPeriferico registroBalanca = parametroPeriferico;
    registroBalanca.TipoRotinaBalanca = QStringLiteral("G");
    balanca_->configura(registroBalanca);
    pnlMensagem->setVisible(true);
    lblMensagem->clear();
    Lampada(false);
    Estorno = false;
    PesoMinimoNovaPesagem = 0;
    Nova_Pesagem = true;
    btnConfirma->setEnabled(false);
    chkPesagemAuto->setEnabled(false);
    edtTara->setEnabled(false);
    edtProduto->setFocus();
    Pesando = false;

    // The scale opens only when the terminal flag is 0. "S" opens the serial port and "I" opens
    // the network connection. Any other value leaves the scale closed, so no readings arrive.
    if (parametroPeriferico.TerminalSemPortaSerial == 0) {
        if (registroBalanca.balancaComunicacao == u"S")
            balanca_->abreSerial(balanca_->portaSerial(registroBalanca.PortaComunicacao), registroBalanca);
        else if (registroBalanca.balancaComunicacao == u"I")
            balanca_->abreRede(registroBalanca);
    }
    // Reader type "L" starts in manual entry. chkManualClick applies that state to the label
    // field, and AbreLeitor opens a serial reader only for type "S" outside manual mode.
    chkManual->setChecked(parametroPeriferico.TipoLeitor == u"L");
    chkManualClick();
    AbreLeitor();

    // The port is kept per screen name. With nothing saved, the printer form keeps its own port.
    const QString porta = labels::LePortaImpressoraTela(objectName());
    if (!porta.isEmpty())
        impressora->DefinePorta(porta);

    // The reset loads the grid and hides the disabled banner. Showing the closed state afterwards
    // brings the banner back, so the screen starts with the weighing closed.
    LimpaPesagemRetorno();
    nomeTerminal = session::NomeEstacao();
    MostraPesagemFechada();
}

void TF_PesagemDesossaRetorno::Lampada(bool acesa)
{
    // The property records the state and the style paints it: green when lit, dark grey when off.
    LedConfirma->setProperty("aceso", acesa);
    LedConfirma->setStyleSheet(QStringLiteral("QLabel { border-radius: 11px; border: 1px solid #333; background: %1; }")
                                   .arg(acesa ? QStringLiteral("#1db31d") : QStringLiteral("#3a3a3a")));
}

// Under the Prix protocol the light stays on and confirm stays enabled, because confirming is what
// asks the scale for a weight. Otherwise both turn off until LeituraGenerica sees a new stable
// weight.
void TF_PesagemDesossaRetorno::RegraProtocolo()
{
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    Lampada(prix);
    btnConfirma->setEnabled(prix);
}

// Tare is shown with a leading minus, e.g. gross 25.400, tare 1.200 gives "25.400", "-1.200",
// "24.200".
void TF_PesagemDesossaRetorno::MostraPeso(double bruto, double tara, double liquido)
{
    txtPesoBruto->setText(FormatFloat(QStringLiteral("###0.000"), bruto));
    txtTara->setText(QStringLiteral("-") + FormatFloat(QStringLiteral("0.000"), tara));
    txtPesoLiquido->setText(FormatFloat(QStringLiteral("###0.000"), liquido));
}

// Reloads the returns of the current order into retornos and rebuilds the grid from it row for
// row. The second copy relies on this to map the selected row to an entry of retornos.
void TF_PesagemDesossaRetorno::Atualiza_Grids()
{
    retornos = returns::RetornosDaOrdem(banco_, ordem_.id_ordem_producao);
    grdPesagemRetorno->setRowCount(int(retornos.size()));
    for (int i = 0; i < int(retornos.size()); ++i) {
        const returns::RetornoRegistrado& r = retornos[std::size_t(i)];
        const QString celulas[] = {r.numero_caixa,
                                   r.descricao_produto,
                                   dataCurta(r.data_producao),
                                   dataCurta(r.data_validade),
                                   FormatFloat(QStringLiteral("##,###,##0.000"), r.peso_retorno),
                                   FormatFloat(QStringLiteral("##,###,##0"), r.qtde_pecas_retorno)};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            // Columns 4 and 5 (weight and pieces) are numbers and align right.
            if (c >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdPesagemRetorno->setItem(i, c, item);
        }
    }
    if (!retornos.empty())
        grdPesagemRetorno->selectRow(0);
    grdPesagemRetorno->resizeColumnsToContents();
    grdPesagemRetorno->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

// Prepares for the next box. The label read is dropped, so confirm refuses until a new one
// validates. Pesando is cleared, so non-Prix readings are ignored until then. Nova_Pesagem is
// cleared, so the scale must first come back to zero.
void TF_PesagemDesossaRetorno::LimpaPesagemRetorno()
{
    Atualiza_Grids();
    etiquetaLida.reset();
    mostraDadosEtiqueta();
    DefineSeparadores();
    edtProduto->setFocus();
    erro = false;
    Pesando = false;
    Nova_Pesagem = false;
    lblPesagemDesativada->setVisible(false);
    lblPesoBruto->setText(tr("Peso Bruto"));
    lblTara->setText(tr("Tara"));
    lblPesoLiquido->setText(tr("Líquido"));
    for (QLabel* l : {txtPesoBruto, txtTara, txtPesoLiquido})
        l->setText(QStringLiteral("0.000"));
    txtPesoLiquido->setStyleSheet(QStringLiteral("color: lime;"));
    // Under Prix the screen waits for the operator to ask for a weight. Otherwise the light stays
    // off until a stable new weight arrives.
    if (parametroPeriferico.protocoloBalancaPrix == 1) {
        btnConfirma->setEnabled(true);
        Lampada(true);
        lblAguardandoPesagem->setVisible(true);
    } else {
        btnConfirma->setEnabled(false);
        Lampada(false);
        lblAguardandoPesagem->setVisible(false);
    }
    lblMensagem->clear();
}

// Clears the weights and the product and locks the product and label inputs until the weighing is
// opened again.
void TF_PesagemDesossaRetorno::MostraPesagemFechada()
{
    aberta_ = false;
    btnAbrirPesagem->setText(tr("F1-&Abrir Pesagem"));
    btnAbrirPesagem->setStyleSheet(QStringLiteral("color: green;"));
    Nova_Pesagem = false;
    Pesando = false;
    edtPecas->setVisible(false);
    lblPecas->setVisible(false);
    lblPesagemDesativada->setVisible(true);
    for (QLabel* l : {lblPesoBruto, lblTara, lblPesoLiquido, txtPesoBruto, txtTara, txtPesoLiquido})
        l->clear();
    edtProduto->clear();
    lblDescricaoProduto->clear();
    edtProduto->setReadOnly(true);
    edtProduto->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    btnProduto->setEnabled(false);
    btnEtiqueta->setEnabled(false);
    // Prix readings confirm by themselves in LeituraGenerica, so automatic weighing is unchecked
    // and locked under that protocol.
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    if (prix)
        chkPesagemAuto->setChecked(false);
    chkPesagemAuto->setEnabled(!prix);
}

// F1 calls this directly, so the check keeps the key from acting while the button is disabled.
// Each call toggles between open and closed.
void TF_PesagemDesossaRetorno::btnAbrirPesagemClick()
{
    if (!btnAbrirPesagem->isEnabled())
        return;
    chkPesagemAuto->setEnabled(parametroPeriferico.protocoloBalancaPrix != 1);
    edtTara->setEnabled(true);
    edtManualID->clear();
    edtProduto->clear();
    if (aberta_) {
        MostraPesagemFechada();
    } else {
        aberta_ = true;
        btnAbrirPesagem->setText(tr("F1-E&ncerrar Pesagem"));
        btnAbrirPesagem->setStyleSheet(QStringLiteral("color: red;"));
        Nova_Pesagem = true;
        Pesando = false;
        edtPecas->setVisible(true);
        lblPecas->setVisible(true);
        lblPesagemDesativada->setVisible(false);
        lblPesoBruto->setText(tr("Peso Bruto"));
        lblTara->setText(tr("Tara"));
        lblPesoLiquido->setText(tr("Líquido"));
        for (QLabel* l : {txtPesoBruto, txtTara, txtPesoLiquido})
            l->setText(QStringLiteral("0.000"));
        // Opening starts from the order's own product and runs its lookup, which may switch ordem_
        // when the product points to another order.
        edtProduto->setText(ordem_.codigo_produto);
        edtProdutoExit();
        edtProduto->setReadOnly(false);
        edtProduto->setStyleSheet(QString());
        btnProduto->setEnabled(true);
        btnEtiqueta->setEnabled(true);
    }
    // The label field's read-only state depends on aberta_, so manual mode is applied again after
    // the toggle.
    chkManualClick();
}

// Only a reader of type "S" is a device here. Other types are left alone.
void TF_PesagemDesossaRetorno::FechaLeitor()
{
    if (parametroPeriferico.TipoLeitor == u"S")
        leitor_->fecha();
}

void TF_PesagemDesossaRetorno::AbreLeitor()
{
    if (parametroPeriferico.TipoLeitor == u"S" && !chkManual->isChecked())
        leitor_->abre(parametroPeriferico);
}

// In manual mode the label field is editable only while the weighing is open, and the reader is
// released. Outside it, the field is locked and a closed serial reader is reopened, though only
// after the first show.
void TF_PesagemDesossaRetorno::chkManualClick()
{
    if (chkManual->isChecked()) {
        edtManualID->setReadOnly(!aberta_);
        edtManualID->setStyleSheet(aberta_ ? QString() : QStringLiteral("QLineEdit { background: palette(button); }"));
        edtManualID->clear();
        FechaLeitor();
    } else {
        edtManualID->setReadOnly(true);
        edtManualID->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
        if (parametroPeriferico.TipoLeitor == u"S" && leitor_->estado() == devices::EstadoDispositivo::Fechado
            && mostrado_)
            leitor_->abre(parametroPeriferico);
    }
    edtManualID->setFocus();
    lblMensagem->clear();
}

// CodBarra keeps the raw scanned text. Validation then runs as if the code had been typed, and
// focus moves on.
void TF_PesagemDesossaRetorno::ComDataPacketLeitorPacket(const QString& codigo)
{
    CodBarra = codigo;
    edtManualID->setText(CodBarra);
    edtManualIDExit();
    focusNextChild();
    lblMensagem->clear();
}

// Empty text is ignored, so leaving a cleared field does nothing.
void TF_PesagemDesossaRetorno::edtManualIDExit()
{
    const QString texto = edtManualID->text().trimmed();
    // a message of the validation takes the focus: the field's exit does not run again meanwhile
    if (texto.isEmpty() || validando_)
        return;
    validando_ = true;
    // Clears validando_ on every way out, exceptions included, so one failed validation does not
    // block the later ones.
    struct Fim {
        bool& v;
        ~Fim() { v = false; }
    } fim{validando_};
    CodBarra = texto;
    // The code is normalized differently for typed and scanned input, and the field then shows the
    // normalized form.
    const QString codigo = returns::NormalizaCodigoRetorno(banco_, texto, chkManual->isChecked());
    edtManualID->setText(codigo);
    ValidaEtiquetaRetorno(codigo);
    // A rejected label resets the screen and puts the cursor back in the label field for another
    // try.
    if (erroLeitura) {
        LimpaPesagemRetorno();
        edtManualID->setFocus();
    }
}

// Messages come in two forms, the standard message box or the plain message, each with its own
// font size.
void TF_PesagemDesossaRetorno::MostraMensagem(const returns::MensagemRetorno& m)
{
    if (m.forma == returns::MensagemRetorno::Forma::Padrao) {
        ::MensagemPadrao(m.texto, m.tamanhoFonte, true);
        return;
    }
    ::MostraMensagem(m.texto, m.tamanhoFonte);
}

// Every message from the validation is shown in order before the result is applied. A label with
// an error is not kept, so confirm will refuse it.
void TF_PesagemDesossaRetorno::ValidaEtiquetaRetorno(const QString& codigo)
{
    erroLeitura = false;
    Pesando = false;
    const returns::ValidacaoEtiquetaRetorno v = returns::ValidaEtiquetaRetorno(banco_, codigo, ordem_.id_ordem_producao);
    for (const returns::MensagemRetorno& m : v.mensagens)
        MostraMensagem(m);
    erroLeitura = v.erro;
    etiquetaLida = v.erro ? std::nullopt : v.dados;
    mostraDadosEtiqueta();
    // Outside the Prix branch, LeituraGenerica ignores readings until Pesando is set here.
    if (!erro)
        Pesando = true;
}

void TF_PesagemDesossaRetorno::mostraDadosEtiqueta()
{
    txtDataProducao->setText(etiquetaLida ? dataCurta(etiquetaLida->data_producao) : QString());
    txtDataValidade->setText(etiquetaLida ? dataCurta(etiquetaLida->data_validade) : QString());
    txtPesoEtiqueta->setText(etiquetaLida ? FormatFloat(QStringLiteral("##,###,##0.000"), etiquetaLida->peso_desossa)
                                          : QString());
}

// Finds the product in the order's PCP table. When the product belongs to another order, the
// screen moves to that order and asks the order list to follow, then reloads the grid for it. When
// that order cannot be read, ordem_ stays as it was but the list is still asked to move.
void TF_PesagemDesossaRetorno::edtProdutoExit()
{
    const QString codigo = edtProduto->text().trimmed();
    if (codigo.isEmpty()) {
        lblDescricaoProduto->clear();
        return;
    }
    const std::optional<returns::ProdutoRetorno> p =
        returns::LocalizaProdutoRetorno(banco_, codigo, ordem_.id_tabela_pcp);
    if (!p) {
        ui::ShowWarning(QStringLiteral("Produto não Localizado!"));
        lblDescricaoProduto->clear();
        return;
    }
    lblDescricaoProduto->setText(p->descricao);
    if (p->id_ordem_producao != ordem_.id_ordem_producao) {
        if (std::optional<returns::OrdemRetorno> o = returns::LeOrdemRetorno(banco_, p->id_ordem_producao))
            ordem_ = *o;
        if (dados_.aoTrocarOrdem)
            dados_.aoTrocarOrdem(p->id_ordem_producao);
    }
    Atualiza_Grids();
}

void TF_PesagemDesossaRetorno::btnProdutoClick()
{
    if (!btnProduto->isEnabled())
        return;
    // The search query takes the order's PCP table, and the chosen code goes through the same
    // lookup as a typed one.
    QVariant escolhido;
    const double tabela = ordem_.id_tabela_pcp;
    if (PesquisaGlobal().Open(returns::Q_PesquisaProdutoRetorno.text(), 1, escolhido, QStringLiteral("Descrição"),
                              pgWordSearch, 1, 2, [tabela](db::Query& q) {
                                  q.ParamByName(QStringLiteral("id_tabela_pcp")).setFloat(tabela);
                              })) {
        edtProduto->setText(escolhido.toString());
        edtProdutoExit();
    }
}

void TF_PesagemDesossaRetorno::btnEtiquetaClick()
{
    if (!btnEtiqueta->isEnabled())
        return;
    const QString produto = edtProduto->text().trimmed();
    if (produto.isEmpty()) {
        ui::ShowWarning(QStringLiteral("É Necessário Informar o Produto!"));
        return;
    }
    // The product code is bound as a number, so it must parse: "00123" searches product 123, while
    // "12A" stops with a warning.
    bool numero = false;
    const double codigo = produto.toDouble(&numero);
    if (!numero) {
        ui::ShowWarning(QStringLiteral("Produto não Localizado!"));
        return;
    }
    QVariant escolhido;
    const double ordem = ordem_.id_ordem_producao;
    // Lists the labels of this order and product. A chosen serial runs through the same validation
    // as a typed label.
    if (PesquisaGlobal().Open(returns::Q_PesquisaEtiquetaRetorno.text(), 1, escolhido, QStringLiteral("Serial"),
                              pgWordSearch, 1, 1, [ordem, codigo](db::Query& q) {
                                  q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(ordem);
                                  q.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setFloat(codigo);
                              })) {
        edtManualID->setText(escolhido.toString());
        edtManualIDExit();
    }
}

// Under Prix, a processed reading with the weighing open is confirmed at once, whatever Pesando
// says. Example: reading 25.400 with tare 1.200 gives net 24.200, shown and confirmed.
void TF_PesagemDesossaRetorno::LeituraGenerica(const devices::LeituraBalanca& leitura)
{
    if (parametroPeriferico.protocoloBalancaPrix == 1 && leitura.processada && aberta_) {
        ultimoPesoLiquido = leitura.peso - edtTara->Value();
        MostraPeso(leitura.peso, edtTara->Value(), ultimoPesoLiquido);
        btnConfirmaClick(true);
        return;
    }
    if (!Pesando)
        return;
    try {
        DefineSeparadores();
        const double bruto = leitura.peso;
        const double tara = edtTara->Value();
        const double liquido = bruto - tara;
        ultimoPesoLiquido = liquido;
        MostraPeso(bruto, tara, liquido);
        if (leitura.estavel) {
            // After a confirmation Nova_Pesagem is false, so the next box cannot light the button.
            // A stable reading at zero or at most PesoMinimoNovaPesagem (0 from FormShow) rearms
            // it.
            if (!Nova_Pesagem && (bruto == 0 || bruto <= PesoMinimoNovaPesagem)) {
                Nova_Pesagem = true;
                RegraProtocolo();
            }
            // Zero or negative stable weights are shown only. A positive weight lights the button
            // only when rearmed and at least the minimum, and automatic mode then confirms without
            // a key.
            if (bruto <= 0) {
                MostraPeso(bruto, tara, liquido);
            } else if (!Nova_Pesagem || bruto < PesoMinimoNovaPesagem) {
                RegraProtocolo();
            } else {
                Lampada(true);
                btnConfirma->setEnabled(true);
                if (chkPesagemAuto->isChecked())
                    btnConfirmaClick(false);
            }
        } else {
            // Unstable readings rearm only below the minimum, and under non-Prix they turn the
            // light off until the weight settles.
            if (!Nova_Pesagem && bruto < PesoMinimoNovaPesagem)
                Nova_Pesagem = true;
            RegraProtocolo();
        }
    } catch (const std::exception& x) {
        ui::ShowError(QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(x.what()));
    }
}

// Handed to ConfirmaRetorno as the print step of a recorded return.
void TF_PesagemDesossaRetorno::imprime(const labels::TEtiqueta& etq) { TGeraEtiquetaTesteira::CriarEtq(etq, false); }

// Has two roles under Prix. The key or button (false) asks the scale for a weight. The scale's
// answer comes back through LeituraGenerica with true and records the return. Without Prix every
// call goes straight to recording.
void TF_PesagemDesossaRetorno::btnConfirmaClick(bool pacoteBalanca)
{
    erro = false;
    erro_codigo_barras = false;
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    if (prix && !pacoteBalanca) {
        if (aberta_) {
            Nova_Pesagem = true;
            Pesando = true;
            balanca_->pedePeso();
        } else {
            ::MensagemPadrao(QStringLiteral("É Necessário abrir a pesagem! "), 27, true);
            erro = erro_codigo_barras = true;
        }
        return;
    }
    if (prix) {
        lblAguardandoPesagem->setVisible(false);
        repaint();
    }
    // Estorno is false from FormShow. While it is set, or while the button is disabled, nothing is
    // recorded.
    if (!btnConfirma->isEnabled() || Estorno)
        return;

    // The request takes everything from the screen as it is now, including the last net weight
    // that LeituraGenerica stored.
    returns::PedidoRetorno pedido;
    pedido.id_ordem_producao = ordem_.id_ordem_producao;
    pedido.codigoBarras = edtManualID->text();
    pedido.codigoProduto = edtProduto->text();
    pedido.tara = edtTara->Value();
    pedido.pesoLiquido = ultimoPesoLiquido;
    pedido.pecas = edtPecas->value();
    pedido.nomeTerminal = nomeTerminal;
    pedido.portaImpressora = portaImpressora();
    valor_tara = pedido.tara;

    returns::ResultadoRetorno r;
    // Refusals that need no query come first. Then a missing validated label refuses as a barcode
    // error. Only then is the database touched.
    if (std::optional<returns::ResultadoRetorno> recusa = returns::RecusaSemConsulta(pedido)) {
        r = *recusa;
    } else if (!etiquetaLida) {
        r.situacao = returns::ResultadoRetorno::Situacao::Recusado;
        r.mensagem = returns::kMsgEtiquetaInvalida.mid(1);
        r.erroCodigoBarras = true;
    } else {
        r = returns::ConfirmaRetorno(banco_, pedido, *etiquetaLida,
                                     [this](const labels::TEtiqueta& e) { imprime(e); }, dados_.avisos);
    }
    // A refusal keeps the box on screen so the operator can correct it. A failure resets the
    // screen. A recorded return needs nothing here.
    switch (r.situacao) {
    case returns::ResultadoRetorno::Situacao::Recusado:
        ::MensagemPadrao(r.mensagem, 24, true);
        erro = true;
        erro_codigo_barras = r.erroCodigoBarras;
        break;
    case returns::ResultadoRetorno::Situacao::Falhou:
        ::MensagemPadrao(r.mensagem, 12, true);
        erro = true;
        LimpaPesagemRetorno();
        break;
    case returns::ResultadoRetorno::Situacao::Gravado:
        break;
    }

    // Whatever the outcome, Nova_Pesagem is cleared, so the next confirmation waits for the scale
    // to come back to zero.
    RegraProtocolo();
    Nova_Pesagem = false;
    try {
        // A failure to play the sound is ignored and never stops the confirmation.
        korva::app::Sound::PlayOk();
    } catch (...) {
    }
    edtManualID->clear();
    // The cursor returns to the label field when the barcode was the problem, or when typing is
    // possible with reader type "L".
    if (erro_codigo_barras || (edtManualID->isVisible() && edtManualID->isEnabled() && !edtManualID->isReadOnly()
                               && parametroPeriferico.TipoLeitor == u"L"))
        edtManualID->setFocus();

    // The reset clears lblMensagem, so the success text has to be set after it.
    LimpaPesagemRetorno();
    if (r.situacao == returns::ResultadoRetorno::Situacao::Gravado)
        lblMensagem->setText(r.textoSucesso);
    Pesando = false;
}

// Releases the reader and closes an open weighing, then runs fn. Volta's destructor reopens the
// reader, resets the screen and reopens the weighing it closed, also when fn throws.
template <class Fn>
void TF_PesagemDesossaRetorno::comDispositivosLivres(Fn&& fn)
{
    FechaLeitor();
    const bool reabre = aberta_;
    if (reabre)
        btnAbrirPesagemClick();
    struct Volta {
        TF_PesagemDesossaRetorno* t;
        bool reabre;
        ~Volta()
        {
            korva::app::Guarded(t, [this] {
                t->AbreLeitor();
                t->LimpaPesagemRetorno();
                if (reabre && !t->aberta_)
                    t->btnAbrirPesagemClick();
            });
        }
    } volta{this, reabre};
    fn();
}

void TF_PesagemDesossaRetorno::btnSegundaViaGarraoClick()
{
    if (!btnSegundaViaGarrao->isVisible())
        return;
    Atualiza_Grids();
    // The grid is reloaded first, so the check and the row choice use the returns as they are now.
    if (retornos.empty()) {
        ::MensagemPadrao(kSemRetorno, 24, true);
        return;
    }
    // With no selection or an out-of-range row, the first return is printed.
    int linha = grdPesagemRetorno->currentRow();
    if (linha < 0 || linha >= int(retornos.size()))
        linha = 0;
    // A copy, so the print does not depend on retornos, which the later reset reassigns.
    const returns::RetornoRegistrado r = retornos[std::size_t(linha)];
    comDispositivosLivres([&] {
        labels::TEtiqueta etq;
        etq.idLoteEntrada = r.id_lote_entrada_retorno;
        etq.idLinhaProducao = 0;
        etq.codigoEmpresa = ordem_.codigo_empresa;
        etq.numeroCaixa = r.numero_caixa.trimmed();
        etq.idLayoutImpressao = db::numberOf(r.id_layout_exp);
        etq.idIdioma = r.id_idioma;
        etq.imprimeTesteira = returns::ImprimirEtiqueta(banco_, r.codigo_produto);
        etq.portaImpressora = portaImpressora();
        etq.nomeTerminal = nomeTerminal;
        etq.qtdEtiquetas = 1;
        // Prints one label for the chosen box, with the current printer port and terminal name.
        labels::ImprimeSegundaVia(this, etq, banco_);
    });
}

void TF_PesagemDesossaRetorno::btnEstornoClick()
{
    if (!btnEstorno->isEnabled())
        return;
    // Reloads first, so a reversal is offered only when the order still has returns.
    Atualiza_Grids();
    if (retornos.empty()) {
        ::MensagemPadrao(kSemRetorno, 24, true);
        return;
    }
    comDispositivosLivres([&] {
        // The reversal dialog works on this form and announces through the same notices as
        // recording does.
        TF_PesagemDesossaRetornoEstorno dialogo(*this, dados_.avisos);
        ui::ExecModal(dialogo);
    });
}

bool TF_PesagemDesossaRetorno::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        if (o == edtProduto) {
            btnProdutoClick();
            return true;
        }
        // F3 in the label field opens the search only while its button is enabled, that is while
        // the weighing is open.
        if (o == edtManualID && btnEtiqueta->isEnabled()) {
            btnEtiquetaClick();
            return true;
        }
    }
    return TF_Single_Form5::eventFilter(o, e);
}

void TF_PesagemDesossaRetorno::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F1:
        btnAbrirPesagemClick();
        return;
    // Ctrl+F2 opens the reversal. F2 alone only moves focus to the manual checkbox.
    case Qt::Key_F2:
        if (ctrl)
            btnEstornoClick();
        else
            chkManual->setFocus();
        return;
    case Qt::Key_F5:
        if (btnConfirma->isEnabled())
            btnConfirmaClick(false);
        return;
    // Toggles manual entry and applies it at once, releasing or reopening the reader.
    case Qt::Key_F6:
        chkManual->setChecked(!chkManual->isChecked());
        chkManualClick();
        return;
    case Qt::Key_F8:
        edtTara->setFocus();
        return;
    case Qt::Key_F10:
        if (btnSegundaViaGarrao->isVisible())
            btnSegundaViaGarraoClick();
        return;
    default:
        TF_Single_Form5::keyPressEvent(e);
    }
}

// fechado_ makes this run once, whether through done, the destructor or both.
void TF_PesagemDesossaRetorno::fechaDispositivos()
{
    if (fechado_)
        return;
    fechado_ = true;
    Pesando = false;
    balanca_->fecha();
    leitor_->fecha();
    // The port is saved only after a first show, when FormShow has loaded the saved one.
    if (mostrado_)
        labels::GravaPortaImpressoraTela(objectName(), portaImpressora());
}

// Devices are released before the dialog returns, so the weighing screen can take them back at
// once.
void TF_PesagemDesossaRetorno::done(int r)
{
    fechaDispositivos();
    TF_Single_Form5::done(r);
}
