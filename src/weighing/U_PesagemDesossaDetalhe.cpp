// The weighing screen: its controls, layout and texts, creation and destruction.
#include "U_PesagemDesossaDetalhe.h"

#include "ControlesPesagem.h"
#include "U_PesagemDesossa.h"

#include "app/Exceptions.h"
#include "app/FormatSettings.h"
#include "app/NumberFormat.h"
#include "devices/ComDataPacket.h"
#include "devices/Interacao.h"
#include "devices/Portas.h"
#include "devices/SessaoBalanca.h"
#include "devices/SessaoLeitor.h"
#include "ui/AvisoBancoDados.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/Panel.h"
#include "ui/QueryModel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSerialPort>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer, so it reads null once the screen is destroyed. Code that reaches the weighing screen
// through it must test it first.
QPointer<TF_PesagemDesossaDetalhe> F_PesagemDesossaDetalhe;

namespace {

// The device routines' warning boxes, shown through the module's dialogs while the screen lives.
class AvisosDaTela final : public devices::Avisos {
public:
    // Maps the device layer's icon to a message box icon: Erro gives Critical, Informacao gives
    // Information, and any other value gives Warning. The box always has a single OK button,
    // whatever the icon.
    void mostra(const QString& titulo, const QString& texto, devices::IconeAviso icone) override
    {
        QMessageBox::Icon i = QMessageBox::Warning;
        if (icone == devices::IconeAviso::Erro)
            i = QMessageBox::Critical;
        else if (icone == devices::IconeAviso::Informacao)
            i = QMessageBox::Information;
        ui::MessageBox(texto, titulo, i, QMessageBox::Ok);
    }
};

// The height of a target for a gloved finger (buttons, radio buttons, check boxes).
constexpr int kAlturaToque = 40;

// Every helper below creates the widget as a child of pai, so Qt's parent ownership deletes it
// with the screen. Each one also sets the object name, which the style sheet and findChild can
// match.
QLabel* rotulo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

QFrame* painel(QWidget* pai, const char* nome)
{
    auto* f = new QFrame(pai);
    f->setObjectName(QLatin1String(nome));
    return f;
}

// The width floor is largura pixels, and the content floor is eight characters. Long item texts
// therefore never widen the combo past what the layout gives it.
QComboBox* combo(QWidget* pai, const char* nome, int largura)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    // its width follows the screen, not its longest item (the list still shows whole items)
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    c->setMinimumWidth(largura);
    return c;
}

// Numeric edits get a fixed number of decimals, no thousands separator and a maximum width of 80
// px unless the caller passes another. For example, Edit2 gets 3 decimals and at most 120 px.
TNumEdit* numero(QWidget* pai, const char* nome, int decimais, int largura = 80)
{
    auto* e = new TNumEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimals(decimais);
    e->setShowSeparator(false);
    e->setMaximumWidth(largura);
    return e;
}

QCheckBox* caixa(QWidget* pai, const char* nome)
{
    auto* c = new QCheckBox(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// Returns a modified copy of the widget's current font and does not apply it. The caller passes
// the result to setFont, which lets one call set both the size and the weight.
QFont fonte(const QWidget* w, int pontos, bool negrito = true)
{
    QFont f = w->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

// Changes one colour role in a copy of the widget's own palette and sets the copy back, so other
// roles keep their values. A Window colour only paints when the widget fills its background, which
// is why Panel9 and pnlParar turn autoFillBackground on.
void cor(QWidget* w, QPalette::ColorRole papel, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(papel, c);
    w->setPalette(p);
}

} // namespace

// All twenty queries are bound to the same db::kDataBase connection. The steps below run in a
// fixed order. The event connections need the widgets that MontaTela and MontaToolBar create.
// retranslateUi needs the model, the radio group and the toolbar buttons. FormCreate reaches the
// scale session built in MontaTela.
TF_PesagemDesossaDetalhe::TF_PesagemDesossaDetalhe(QWidget* owner)
    : TF_DetailGrid5(owner),
      Q_OrdemProducao(db::kDataBase),
      Q_Principal(db::kDataBase),
      Q_Total(db::kDataBase),
      Q_Especie(db::kDataBase),
      Q_SiglaTipificacao(db::kDataBase),
      Q_QualidadeCarcaca(db::kDataBase),
      Q_Parametros(db::kDataBase),
      Q_Funcionario(db::kDataBase),
      qryBalanca(db::kDataBase),
      Q_Enderecamento(db::kDataBase),
      Q_ParametrosVendas(db::kDataBase),
      Q_ParametroNumeroEtiqueta(db::kDataBase),
      Q_ParametroConfigKorva(db::kDataBase),
      Q_VerificaDestino(db::kDataBase),
      Q_EtiquetasMaterial(db::kDataBase),
      Q_Grf(db::kDataBase),
      Q_RecipienteIndustrial(db::kDataBase),
      Q_ParametoCodigoBarras(db::kDataBase),
      Q_NumeroPesagem(db::kDataBase),
      Q_LoteEntrada(db::kDataBase)
{
    setObjectName(QStringLiteral("F_PesagemDesossaDetalhe"));
    // Only the starting size; the layout is built to also fit 1024x768.
    resize(1280, 860);

    // the device routines' warnings reach the operator through the module's dialogs
    avisosAnteriores_ = &devices::AvisosAtuais();
    avisos_ = std::make_unique<AvisosDaTela>();
    devices::DefineAvisos(avisos_.get());

    MontaTela();
    MontaToolBar();
    ConectaEventos();
    // Written qualified so it is plain that this class's version runs. During construction a
    // virtual call would not reach an override in a derived class anyway.
    TF_PesagemDesossaDetalhe::retranslateUi();
    // Runs after the layout and the toolbar exist, because it walks widgets from both and every
    // check box under Corpo.
    ReservaEspacos();
    FormCreate();
}

TF_PesagemDesossaDetalhe::~TF_PesagemDesossaDetalhe()
{
    // FormDestroy runs first, while the queries and the device sessions still exist.
    korva::app::Guarded(this, [this] { FormDestroy(); });
    // the order's channel is this screen's; its database stays
    if (ouvintePesagens_) {
        // The listener is dropped only when the named database is still registered and is the very
        // object that Q_OrdemProducao uses. If the database is gone or has been replaced, nothing
        // is unlistened.
        if (db::Database* banco = db::Database::find(db::kDataBase); banco == &Q_OrdemProducao.database())
            korva::app::Guarded(this, [&] { banco->unlisten(ouvintePesagens_); });
    }
    // The previous sink is restored only if this screen's sink is still the current one. A sink
    // installed later by another screen is left in place.
    if (&devices::AvisosAtuais() == avisos_.get())
        devices::DefineAvisos(avisosAnteriores_);
}

void TF_PesagemDesossaDetalhe::MontaTela()
{
    // Laid out for the station's display: it fits 1024x768 and 1280x1024 in every language, and
    // nothing moves when a panel of a mode, "Peso Confirmado!" or a text of the scale's state
    // shows or hides (their space stays reserved). Buttons, radio buttons and check boxes are
    // about 40 px high for gloved hands.
    auto* layout = new QVBoxLayout(Corpo);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // ---- header: entry mode, scale, order, station ----
    auto* cabecalho = new QHBoxLayout;
    // The entry-mode radio group. Its items are set in retranslateUi in a fixed order, and
    // FormaEntrada returns the chosen index.
    cxRadioGroup1 = new weighing::TGrupoOpcoes(Corpo);
    cxRadioGroup1->setObjectName(QStringLiteral("cxRadioGroup1"));
    cabecalho->addWidget(cxRadioGroup1);
    auto* escolhas = new QGridLayout;
    escolhas->setVerticalSpacing(2);
    lblBalanca = rotulo(Corpo, "lblBalanca");
    // The activated handler maps item i to record i+1 of qryBalanca. The items must therefore
    // follow the query's row order.
    cmbBalanca = combo(Corpo, "cmbBalanca", 200);
    lblOrdemProducao = rotulo(Corpo, "lblOrdemProducao");
    cmbOrdemProducao = combo(Corpo, "cmbOrdemProducao", 260);
    txtOrdemProducao = rotulo(Corpo, "txtOrdemProducao");
    txtOrdemProducao->setFont(fonte(txtOrdemProducao, 12));
    lblTerminal = rotulo(Corpo, "lblTerminal");
    txtTerminal = rotulo(Corpo, "txtTerminal");
    // Keeps the label's own point size and only makes it bold.
    txtTerminal->setFont(fonte(txtTerminal, txtTerminal->font().pointSize()));
    escolhas->addWidget(lblOrdemProducao, 0, 0);
    escolhas->addWidget(cmbOrdemProducao, 0, 1);
    escolhas->addWidget(txtOrdemProducao, 0, 2);
    escolhas->addWidget(lblBalanca, 1, 0);
    // Left alignment stops the grid from stretching the scale combo across column 1, which takes
    // all spare width.
    escolhas->addWidget(cmbBalanca, 1, 1, Qt::AlignLeft);
    escolhas->addWidget(lblTerminal, 2, 0);
    escolhas->addWidget(txtTerminal, 2, 1);
    escolhas->setColumnStretch(1, 1);
    cabecalho->addLayout(escolhas, 1);
    layout->addLayout(cabecalho);

    // ---- middle: data and tares on the left, the weight display on the right ----
    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(3);
    auto* dados = new QGridLayout;
    dados->setVerticalSpacing(3);
    lblProduto = rotulo(Corpo, "lblProduto");
    Edit3 = new QLineEdit(Corpo);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaximumWidth(120);
    // An icon-only lookup button beside the product code. SpeedButton12 does the same for the lot.
    SpeedButton1 = ui::TForm::CriaBotao(Corpo, "SpeedButton1", style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton1->setMinimumWidth(40);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Label13 = rotulo(Corpo, "Label13");
    Label13->setFont(fonte(Label13, 11));
    lblLote = rotulo(Corpo, "lblLote");
    Edit4 = new QLineEdit(Corpo);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setMaximumWidth(120);
    SpeedButton12 = ui::TForm::CriaBotao(Corpo, "SpeedButton12", style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton12->setMinimumWidth(40);
    SpeedButton12->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Label16 = rotulo(Corpo, "Label16");
    for (QLabel* descricao : {Label13, Label16}) {
        // a long description is cut rather than widen the screen
        descricao->setMinimumWidth(80);
        // An Ignored horizontal policy makes the layout disregard the text's width, so the 80 px
        // minimum is the only floor and longer text is cut.
        descricao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    lblNumero = rotulo(Corpo, "lblNumero");
    // Number and net weight are read-only displays, with 0 and 3 decimals.
    Edit1 = numero(Corpo, "Edit1", 0, 120);
    Edit1->setReadOnly(true);
    lblPeso = rotulo(Corpo, "lblPeso");
    Edit2 = numero(Corpo, "Edit2", 3, 120);
    Edit2->setReadOnly(true);
    dados->addWidget(lblProduto, 0, 0);
    dados->addWidget(Edit3, 0, 1);
    dados->addWidget(SpeedButton1, 0, 2);
    // The descriptions span columns 3 to 5. Column 5 is the stretching one, so the descriptions
    // absorb the extra width.
    dados->addWidget(Label13, 0, 3, 1, 3);
    dados->addWidget(lblLote, 1, 0);
    dados->addWidget(Edit4, 1, 1);
    dados->addWidget(SpeedButton12, 1, 2);
    dados->addWidget(Label16, 1, 3, 1, 3);
    dados->addWidget(lblNumero, 2, 0);
    dados->addWidget(Edit1, 2, 1);
    // The net weight caption and value sit under the descriptions, in columns 3 and 4 of the third
    // row.
    dados->addWidget(lblPeso, 2, 3, Qt::AlignRight);
    dados->addWidget(Edit2, 2, 4, Qt::AlignLeft);
    dados->setColumnStretch(5, 1);
    esquerda->addLayout(dados);

    // Species, typification and quality, two per row. Each combo only moves its lookup query when
    // an item is chosen.
    pnlDadosEspecie = painel(Corpo, "pnlDadosEspecie");
    auto* especie = new QGridLayout(pnlDadosEspecie);
    especie->setContentsMargins(0, 0, 0, 0);
    especie->setVerticalSpacing(3);
    lblEspecie = rotulo(pnlDadosEspecie, "lblEspecie");
    DBLookupComboBox1 = combo(pnlDadosEspecie, "DBLookupComboBox1", 120);
    lblTipificacao = rotulo(pnlDadosEspecie, "lblTipificacao");
    DBLookupComboBox2 = combo(pnlDadosEspecie, "DBLookupComboBox2", 120);
    lblQualidade = rotulo(pnlDadosEspecie, "lblQualidade");
    DBLookupComboBox3 = combo(pnlDadosEspecie, "DBLookupComboBox3", 120);
    especie->addWidget(lblEspecie, 0, 0);
    especie->addWidget(DBLookupComboBox1, 0, 1);
    especie->addWidget(lblTipificacao, 0, 2);
    especie->addWidget(DBLookupComboBox2, 0, 3);
    especie->addWidget(lblQualidade, 1, 0);
    especie->addWidget(DBLookupComboBox3, 1, 1);
    especie->setColumnStretch(1, 1);
    especie->setColumnStretch(3, 1);
    esquerda->addWidget(pnlDadosEspecie);

    auto* linhaPaineis = new QHBoxLayout;
    Panel_Enderecamento = painel(Corpo, "Panel_Enderecamento");
    auto* endereco = new QHBoxLayout(Panel_Enderecamento);
    endereco->setContentsMargins(0, 0, 0, 0);
    lblEnderecamento = rotulo(Panel_Enderecamento, "lblEnderecamento");
    DBLookupComboBox4 = combo(Panel_Enderecamento, "DBLookupComboBox4", 160);
    endereco->addWidget(lblEnderecamento);
    endereco->addWidget(DBLookupComboBox4);
    Panel_Etiqueta = painel(Corpo, "Panel_Etiqueta");
    auto* etiqueta = new QHBoxLayout(Panel_Etiqueta);
    etiqueta->setContentsMargins(0, 0, 0, 0);
    lblEtiqueta = rotulo(Panel_Etiqueta, "lblEtiqueta");
    Edit6 = new QLineEdit(Panel_Etiqueta);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setMinimumWidth(160);
    // The label field starts disabled and Panel_Etiqueta starts hidden, so the address panel is
    // the one seen in the shared cell.
    Edit6->setEnabled(false);
    CheckBox2 = caixa(Panel_Etiqueta, "CheckBox2");
    btnOp = ui::TForm::CriaBotao(Panel_Etiqueta, "btnOp");
    btnOp->setMinimumWidth(40);
    btnOp->setVisible(false);
    etiqueta->addWidget(lblEtiqueta);
    etiqueta->addWidget(Edit6);
    etiqueta->addWidget(CheckBox2);
    etiqueta->addWidget(btnOp);
    Panel_Etiqueta->setVisible(false);
    pnlQtdManual = painel(Corpo, "pnlQtdManual");
    auto* qtd = new QHBoxLayout(pnlQtdManual);
    qtd->setContentsMargins(0, 0, 0, 0);
    lblQtdManual = rotulo(pnlQtdManual, "lblQtdManual");
    nEdtQtdManual = numero(pnlQtdManual, "nEdtQtdManual", 0);
    // The manual quantity starts at 1.
    nEdtQtdManual->setValue(1);
    qtd->addWidget(lblQtdManual);
    qtd->addWidget(nEdtQtdManual);
    pnlQtdManual->setVisible(false);
    // the storage address (scale and manual modes), the label (reader modes) and the manual
    // quantity share one place: one of them shows at a time, and the row keeps its height
    auto* lugar = new QGridLayout;
    lugar->setContentsMargins(0, 0, 0, 0);
    // Both panels occupy cell 0,0. They keep their space when hidden, so the cell stays as large
    // as the larger of the two.
    lugar->addWidget(Panel_Enderecamento, 0, 0, Qt::AlignLeft);
    lugar->addWidget(Panel_Etiqueta, 0, 0, Qt::AlignLeft);
    linhaPaineis->addLayout(lugar);
    linhaPaineis->addWidget(pnlQtdManual);
    linhaPaineis->addStretch(1);
    esquerda->addLayout(linhaPaineis);

    // ---- tares ----
    Panel3 = painel(Corpo, "Panel3");
    Panel3->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* taras = new QGridLayout(Panel3);
    taras->setContentsMargins(4, 2, 4, 2);
    pnlTaraGancheira = painel(Panel3, "pnlTaraGancheira");
    auto* gancheira = new QGridLayout(pnlTaraGancheira);
    gancheira->setContentsMargins(0, 0, 0, 0);
    gancheira->setVerticalSpacing(0);
    Label25 = rotulo(pnlTaraGancheira, "Label25");
    NumEdit1 = numero(pnlTaraGancheira, "NumEdit1", 1);
    cbGancheira = caixa(pnlTaraGancheira, "cbGancheira");
    SpinGancheira = new QSpinBox(pnlTaraGancheira);
    SpinGancheira->setObjectName(QStringLiteral("SpinGancheira"));
    // The hook count runs from 1 to 12 and starts disabled.
    SpinGancheira->setRange(1, 12);
    SpinGancheira->setEnabled(false);
    lblTaraGancho = rotulo(pnlTaraGancheira, "lblTaraGancho");
    edtTaraGancheira = numero(pnlTaraGancheira, "edtTaraGancheira", 1);
    chkBalancim = caixa(pnlTaraGancheira, "chkBalancim");
    edtTaraBalancim = numero(pnlTaraGancheira, "edtTaraBalancim", 3);
    // The rocker-arm tare has 3 decimals and starts hidden, while the other tare fields have 1.
    edtTaraBalancim->setVisible(false);
    gancheira->addWidget(Label25, 0, 0);
    gancheira->addWidget(NumEdit1, 1, 0);
    gancheira->addWidget(cbGancheira, 0, 1);
    gancheira->addWidget(SpinGancheira, 1, 1);
    gancheira->addWidget(lblTaraGancho, 0, 2);
    gancheira->addWidget(edtTaraGancheira, 1, 2);
    gancheira->addWidget(chkBalancim, 0, 3);
    gancheira->addWidget(edtTaraBalancim, 1, 3);
    pnlRecipienteIndustrial = painel(Panel3, "pnlRecipienteIndustrial");
    auto* recipiente = new QGridLayout(pnlRecipienteIndustrial);
    recipiente->setContentsMargins(0, 0, 0, 0);
    recipiente->setVerticalSpacing(0);
    lblRecipiente = rotulo(pnlRecipienteIndustrial, "lblRecipiente");
    cmbRecipienteIndustrial = combo(pnlRecipienteIndustrial, "cmbRecipienteIndustrial", 150);
    lblVaras = rotulo(pnlRecipienteIndustrial, "lblVaras");
    edtVaras = numero(pnlRecipienteIndustrial, "edtVaras", 0, 60);
    lblTituloTaraCarrinho = rotulo(pnlRecipienteIndustrial, "lblTituloTaraCarrinho");
    lblTaraCarrinho = rotulo(pnlRecipienteIndustrial, "lblTaraCarrinho");
    lblTituloTaraVara = rotulo(pnlRecipienteIndustrial, "lblTituloTaraVara");
    lblTaraVara = rotulo(pnlRecipienteIndustrial, "lblTaraVara");
    lblTituloTaraTotal = rotulo(pnlRecipienteIndustrial, "lblTituloTaraTotal");
    lblTaraTotalRecipiente = rotulo(pnlRecipienteIndustrial, "lblTaraTotalRecipiente");
    // The recipient tare figures start at "0.000", bold and right-aligned so the digits line up.
    for (QLabel* l : {lblTaraCarrinho, lblTaraVara, lblTaraTotalRecipiente}) {
        l->setFont(fonte(l, 12));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setText(QStringLiteral("0.000"));
    }
    recipiente->addWidget(lblRecipiente, 0, 0);
    recipiente->addWidget(cmbRecipienteIndustrial, 1, 0);
    recipiente->addWidget(lblVaras, 0, 1);
    recipiente->addWidget(edtVaras, 1, 1);
    recipiente->addWidget(lblTituloTaraCarrinho, 0, 2);
    recipiente->addWidget(lblTaraCarrinho, 1, 2);
    recipiente->addWidget(lblTituloTaraVara, 0, 3);
    recipiente->addWidget(lblTaraVara, 1, 3);
    recipiente->addWidget(lblTituloTaraTotal, 0, 4);
    recipiente->addWidget(lblTaraTotalRecipiente, 1, 4);
    // The recipient panel starts hidden, so the hook tares fill the shared cell first.
    pnlRecipienteIndustrial->setVisible(false);
    // the hook tares and the industrial recipient take turns in one place of the tare panel
    taras->addWidget(pnlTaraGancheira, 0, 0, Qt::AlignLeft);
    taras->addWidget(pnlRecipienteIndustrial, 0, 0, Qt::AlignLeft);
    taras->setColumnStretch(1, 1);
    esquerda->addWidget(Panel3);

    auto* opcoes = new QHBoxLayout;
    CheckBox1 = caixa(Corpo, "CheckBox1");
    ChkPesagemManual = caixa(Corpo, "ChkPesagemManual");
    // The manual-weighing box and the scale on/off button start hidden. The button also starts
    // disabled, and its caption follows its checked state in retranslateUi.
    ChkPesagemManual->setVisible(false);
    b_Liga = ui::TForm::CriaBotao(Corpo, "b_Liga");
    b_Liga->setCheckable(true);
    b_Liga->setEnabled(false);
    b_Liga->setAutoRaise(false);
    b_Liga->setVisible(false);
    lblAguardandoPesagem = rotulo(Corpo, "lblAguardandoPesagem");
    lblAguardandoPesagem->setFont(fonte(lblAguardandoPesagem, 14));
    cor(lblAguardandoPesagem, QPalette::WindowText, QColor(0, 0, 160));
    // Hidden at start, while the waiting text is off.
    lblAguardandoPesagem->setVisible(false);
    opcoes->addWidget(CheckBox1);
    opcoes->addWidget(ChkPesagemManual);
    opcoes->addWidget(b_Liga);
    opcoes->addWidget(lblAguardandoPesagem);
    opcoes->addStretch(1);
    esquerda->addLayout(opcoes);
    esquerda->addStretch(1);
    meio->addLayout(esquerda, 1);

    // ---- the weight display: large figures, legible from a few metres ----
    Panel9 = painel(Corpo, "Panel9");
    // The black Window colour set next only paints because the panel fills its own background.
    Panel9->setAutoFillBackground(true);
    Panel9->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cor(Panel9, QPalette::Window, Qt::black);
    auto* mostrador = new QGridLayout(Panel9);
    mostrador->setContentsMargins(10, 4, 10, 4);
    mostrador->setVerticalSpacing(0);
    Label18 = rotulo(Panel9, "Label18");
    Label8 = rotulo(Panel9, "Label8");
    Label20 = rotulo(Panel9, "Label20");
    Label19 = rotulo(Panel9, "Label19");
    Label21 = rotulo(Panel9, "Label21");
    Label22 = rotulo(Panel9, "Label22");
    Label23 = rotulo(Panel9, "Label23");
    // Captions are white at 14 pt. By their grid cells, Label8 shows the gross figure under
    // "Bruto" (28 pt, yellow), Label19 the tare under "Tara" (28 pt, white), and Label22 the net
    // after "=" (56 pt, red).
    for (QLabel* l : {Label18, Label20, Label21}) {
        l->setFont(fonte(l, 14));
        cor(l, QPalette::WindowText, Qt::white);
    }
    Label8->setFont(fonte(Label8, 28));
    cor(Label8, QPalette::WindowText, Qt::yellow);
    Label19->setFont(fonte(Label19, 28));
    cor(Label19, QPalette::WindowText, Qt::white);
    Label23->setFont(fonte(Label23, 40));
    cor(Label23, QPalette::WindowText, Qt::white);
    Label22->setFont(fonte(Label22, 56));
    cor(Label22, QPalette::WindowText, Qt::red);
    // the figures keep the width of the largest weight they show: a longer one is cut, it never
    // widens the screen
    for (QLabel* l : {Label8, Label19, Label22}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The width is measured with the label's large font, which is set just above; this order
        // matters. A sign, four integer digits and three decimals always fit, for example
        // "-1234.567".
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")));
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // One line of height is reserved so the row does not collapse while the label is empty.
        l->setMinimumHeight(l->fontMetrics().height());
    }
    lblEstadoBalanca = rotulo(Panel9, "lblEstadoBalanca");
    lblEstadoBalanca->setFont(fonte(lblEstadoBalanca, 16));
    lblEstadoBalanca->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reserves a text line before MostraEstadoBalanca first fills it, so a state appearing later
    // does not push the net figure.
    lblEstadoBalanca->setMinimumHeight(lblEstadoBalanca->fontMetrics().height());
    cor(lblEstadoBalanca, QPalette::WindowText, Qt::white);
    lblJanelaPeso = rotulo(Panel9, "lblJanelaPeso");
    lblJanelaPeso->setFont(fonte(lblJanelaPeso, 12));
    lblJanelaPeso->setMinimumHeight(lblJanelaPeso->fontMetrics().height());
    cor(lblJanelaPeso, QPalette::WindowText, Qt::white);
    // A long state or window text is cut instead of widening the display panel.
    for (QLabel* l : {lblEstadoBalanca, lblJanelaPeso})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // gross and tare side by side, the net below them with the scale's state and the weight window
    mostrador->addWidget(Label18, 0, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    mostrador->addWidget(Label20, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    mostrador->addWidget(Label8, 1, 0, 1, 2);
    mostrador->addWidget(Label19, 1, 2);
    mostrador->addWidget(Label21, 2, 0, 1, 3, Qt::AlignLeft | Qt::AlignBottom);
    mostrador->addWidget(Label23, 3, 0, Qt::AlignLeft);
    mostrador->addWidget(Label22, 3, 1, 1, 2);
    mostrador->addWidget(lblEstadoBalanca, 4, 0, 1, 3);
    mostrador->addWidget(lblJanelaPeso, 5, 0, 1, 3);
    // Columns 1 and 2 share the spare width, so the gross and tare figures get equal room.
    mostrador->setColumnStretch(1, 1);
    mostrador->setColumnStretch(2, 1);
    auto* direita = new QVBoxLayout;
    direita->setSpacing(2);
    direita->addWidget(Panel9);
    Label28 = rotulo(Corpo, "Label28");
    Label28->setFont(fonte(Label28, 20));
    Label28->setAlignment(Qt::AlignCenter);
    cor(Label28, QPalette::WindowText, QColor(0, 128, 0));
    // Starts hidden, and its space stays reserved through ReservaEspacos.
    Label28->setVisible(false);
    direita->addWidget(Label28);
    direita->addStretch(1);
    meio->addLayout(direita);
    layout->addLayout(meio);

    // ---- totals ----
    auto* totais = new QHBoxLayout;
    // Builds one group box with a "registered" row and a "remaining" row. Each row holds a title,
    // quantity, unit, weight and kg. Child names join the panel name and a suffix, for example
    // pnlTotalOP_QtdeRegistrada.
    auto montaTotal = [this](PainelTotal& p, const char* nome) {
        p.painel = new QGroupBox(Corpo);
        p.painel->setObjectName(QLatin1String(nome));
        auto* g = new QGridLayout(p.painel);
        g->setContentsMargins(6, 2, 6, 2);
        g->setVerticalSpacing(0);
        const QString base = QLatin1String(nome);
        // Value labels (valor true) get bold 12 pt and right alignment. Titles and units keep the
        // default look.
        auto l = [&](const QString& sufixo, bool valor) {
            auto* r = new QLabel(p.painel);
            r->setObjectName(base + sufixo);
            if (valor) {
                r->setFont(fonte(r, 12));
                r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            return r;
        };
        p.tituloRegistrado = l(QStringLiteral("_TituloRegistrado"), false);
        p.tituloRestante = l(QStringLiteral("_TituloRestante"), false);
        p.qtdeRegistrada = l(QStringLiteral("_QtdeRegistrada"), true);
        p.unidadeRegistrada = l(QStringLiteral("_UnidadeRegistrada"), false);
        p.pesoRegistrado = l(QStringLiteral("_PesoRegistrado"), true);
        p.kgRegistrado = l(QStringLiteral("_KgRegistrado"), false);
        p.qtdeRestante = l(QStringLiteral("_QtdeRestante"), true);
        p.unidadeRestante = l(QStringLiteral("_UnidadeRestante"), false);
        p.pesoRestante = l(QStringLiteral("_PesoRestante"), true);
        p.kgRestante = l(QStringLiteral("_KgRestante"), false);
        g->addWidget(p.tituloRegistrado, 0, 0);
        g->addWidget(p.qtdeRegistrada, 0, 1);
        g->addWidget(p.unidadeRegistrada, 0, 2);
        g->addWidget(p.pesoRegistrado, 0, 3);
        g->addWidget(p.kgRegistrado, 0, 4);
        g->addWidget(p.tituloRestante, 1, 0);
        g->addWidget(p.qtdeRestante, 1, 1);
        g->addWidget(p.unidadeRestante, 1, 2);
        g->addWidget(p.pesoRestante, 1, 3);
        g->addWidget(p.kgRestante, 1, 4);
        g->setColumnStretch(3, 1);
        return p.painel;
    };
    // The order, day and product totals each take an equal third of the width.
    pnlTotalOP = montaTotal(totalOP, "pnlTotalOP");
    pnlTotalDIA = montaTotal(totalDIA, "pnlTotalDIA");
    pnlTotalProduto = montaTotal(totalProduto, "pnlTotalProduto");
    totais->addWidget(pnlTotalOP, 1);
    totais->addWidget(pnlTotalDIA, 1);
    totais->addWidget(pnlTotalProduto, 1);
    layout->addLayout(totais);

    // The message band is hidden at start. It gets at least 40 px and bold 16 pt text when shown.
    pnlMensagem = new ui::TPanel(Corpo);
    pnlMensagem->setObjectName(QStringLiteral("pnlMensagem"));
    pnlMensagem->setMinimumHeight(40);
    pnlMensagem->setFont(fonte(pnlMensagem, 16));
    pnlMensagem->setVisible(false);
    layout->addWidget(pnlMensagem);

    // ---- the order's weighings ----
    const auto direitaV = Qt::AlignRight | Qt::AlignVCenter;
    // Builds a cell formatter for one mask. A null field shows as an empty cell instead of a
    // formatted zero; any other value goes through FormatFloat as a double.
    const auto mascara = [](const char* m) {
        const QString texto = QLatin1String(m);
        return [texto](const QVariant& v) {
            return v.isNull() ? QString() : korva::app::FormatFloat(texto, v.toDouble());
        };
    };
    // Columns are found by field name in Q_Principal, so the query must return these names,
    // accented aliases included. Column titles are set by position in retranslateUi, with column 8
    // depending on the order's operation.
    modeloPrincipal = new ui::TQueryModel(Q_Principal,
                                          {
                                              ui::Coluna(QStringLiteral("DESCRICAO_PRODUTO")),
                                              ui::Coluna(QStringLiteral("Espécie")),
                                              ui::Coluna(QStringLiteral("NUMERO"), {}, direitaV, mascara("0000")),
                                              ui::Coluna(QStringLiteral("Peso"), {}, direitaV, mascara("##,###,##0.000")),
                                              ui::Coluna(QStringLiteral("Tipificação")),
                                              ui::Coluna(QStringLiteral("Qualidade")),
                                              ui::Coluna(QStringLiteral("DESCRICAO_LOTE")),
                                              ui::Coluna(QStringLiteral("FORMA_ENTRADA")),
                                              ui::Coluna(QStringLiteral("ETIQUETA_RASTREABILIDADE")),
                                          },
                                          this);
    DBGrid1 = new QTableView(Corpo);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modeloPrincipal);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setVisible(false);
    // The row numbers are hidden and rows are a fixed 22 px high.
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // One width per model column, in the same order: nine widths for nine columns. The last column
    // still stretches to fill the table.
    const int larguras[] = {220, 80, 60, 90, 90, 90, 150, 70, 140};
    for (int c = 0; c < int(std::size(larguras)); ++c)
        DBGrid1->setColumnWidth(c, larguras[c]);
    layout->addWidget(DBGrid1, 1);

    // ---- sounds, timers, ports ----
    PlayerOK = new weighing::TPlayerSom(QStringLiteral("Ok.wav"), this);
    PlayerOK->setObjectName(QStringLiteral("PlayerOK"));
    PlayerErro = new weighing::TPlayerSom(QStringLiteral("Erro.wav"), this);
    PlayerErro->setObjectName(QStringLiteral("PlayerErro"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1 fires every 3 s into Timer1Timer and Timer2 has a 1 s interval. Neither timer is
    // started here.
    Timer1->setInterval(3000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);

    // the devices: each session owns its port objects, splitter and parser
    sessaoBalanca = new devices::SessaoBalanca(this);
    sessaoBalanca->setObjectName(QStringLiteral("sessaoBalanca"));
    ComDataPacketBalanca = sessaoBalanca->separador();
    ssClientBalanca = sessaoBalanca->socket();
    ssClientBalancaPacotes = sessaoBalanca->separador();
    sessaoLeitor = new devices::SessaoLeitor(this);
    sessaoLeitor->setObjectName(QStringLiteral("sessaoLeitor"));
    ComPortLeitor = sessaoLeitor->porta();
    DataPacketLeitor = sessaoLeitor->separador();
}

void TF_PesagemDesossaDetalhe::MontaToolBar()
{
    // The base's new and save actions are hidden from the toolbar and disabled in the menu.
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    // Every button is created through the base's AdicionaBotao with B_Sair as reference. The
    // buttons are moved into the grid further down.
    auto botao = [this](const char* nome) { return AdicionaBotao(nome, {}, B_Sair); };
    SpeedButton10 = botao("SpeedButton10");
    SpeedButton9 = botao("SpeedButton9");
    SpeedButton8 = botao("SpeedButton8");
    SpeedButton7 = botao("SpeedButton7");
    B_Confirma = botao("B_Confirma");
    SpeedButton6 = botao("SpeedButton6");
    SpeedButton5 = botao("SpeedButton5");
    SpeedButton4 = botao("SpeedButton4");
    SpeedButton2 = botao("SpeedButton2");
    SpeedButton11 = botao("SpeedButton11");
    btnEstornarEtiquetas = botao("btnEstornarEtiquetas");
    SpeedButton13 = botao("SpeedButton13");
    btnRetornarMateriaPrima = botao("btnRetornarMateriaPrima");
    B_ConfLeitor = botao("B_ConfLeitor");
    B_CarregarGRF = botao("B_CarregarGRF");
    b_Impressora = botao("b_Impressora");
    pnlParar = painel(ToolBar1, "pnlParar");
    pnlParar->setAutoFillBackground(true);
    // A red band holding the stop button, whose text is white. It starts hidden.
    cor(pnlParar, QPalette::Window, QColor(200, 0, 0));
    auto* l = new QHBoxLayout(pnlParar);
    l->setContentsMargins(2, 2, 2, 2);
    b_parar = ui::TForm::CriaBotao(pnlParar, "b_parar");
    cor(b_parar, QPalette::ButtonText, Qt::white);
    l->addWidget(b_parar);
    pnlParar->setVisible(false);
    // Confirm and SpeedButton10 and 11 start disabled.
    B_Confirma->setEnabled(false);
    SpeedButton10->setEnabled(false);
    SpeedButton11->setEnabled(false);

    // Two rows, so that the toolbar fits a 1024 px display in every language: the function keys
    // F1 to F9 above, the other commands and "Sair" below. Each button keeps its cell when it is
    // hidden, and is about 40 px high.
    auto* grade = new QWidget(ToolBar1);
    grade->setObjectName(QStringLiteral("gradeToolBar"));
    auto* g = new QGridLayout(grade);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(2);
    // Two rows of nine cells each, matching the nine stretched columns set further down.
    const QList<QList<QWidget*>> linhas{
        {SpeedButton10, SpeedButton9, SpeedButton8, SpeedButton7, B_Confirma, SpeedButton6, SpeedButton5, SpeedButton4,
         SpeedButton2},
        {SpeedButton11, btnEstornarEtiquetas, SpeedButton13, btnRetornarMateriaPrima, B_ConfLeitor, B_CarregarGRF,
         b_Impressora, pnlParar, B_Sair}};
    for (int r = 0; r < linhas.size(); ++r)
        for (int c = 0; c < linhas[r].size(); ++c) {
            QWidget* w = linhas[r][c];
            // A widget belongs to one layout, so it leaves the toolbar's layout before the grid,
            // which reparents it to grade, takes it.
            ToolBarLayout->removeWidget(w);
            g->addWidget(w, r, c);
            // never narrower than its caption, in any language
            QSizePolicy politica(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
            politica.setRetainSizeWhenHidden(true);
            w->setSizePolicy(politica);
            w->setMinimumHeight(kAlturaToque);
        }
    // Also reaches b_parar inside pnlParar. It gets 36 px so that, with the band's 2 px margins
    // above and below, the band is the 40 px of the other cells.
    for (QToolButton* b : grade->findChildren<QToolButton*>()) {
        b->setMinimumWidth(0);
        b->setMinimumHeight(b == b_parar ? kAlturaToque - 4 : kAlturaToque);
        QSizePolicy politica(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        politica.setRetainSizeWhenHidden(true);
        b->setSizePolicy(politica);
    }
    // Equal stretch on all nine columns gives every button the same share of the width.
    for (int c = 0; c < 9; ++c)
        g->setColumnStretch(c, 1);
    B_Sair->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // the grid takes the toolbar's width (the toolbar's own stretch gets nothing)
    ToolBarLayout->insertWidget(0, grade, 100);
}

void TF_PesagemDesossaDetalhe::ReservaEspacos()
{
    // panels and texts that come and go with the mode, the order or the scale keep their place
    for (QWidget* w : std::initializer_list<QWidget*>{
             Panel9, Panel3, Panel_Etiqueta, Panel_Enderecamento, pnlQtdManual, pnlDadosEspecie, pnlTaraGancheira,
             pnlRecipienteIndustrial, Label28, CheckBox1, ChkPesagemManual, cmbBalanca,
             lblBalanca, lblTerminal, txtTerminal, btnOp, CheckBox2, lblTaraGancho, edtTaraGancheira, edtTaraBalancim,
             pnlTotalOP, pnlTotalDIA, pnlTotalProduto}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // targets for gloved hands: radio buttons and check boxes about 40 px high, with larger boxes
    for (QAbstractButton* b : Corpo->findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            b->setMinimumHeight(kAlturaToque);
    // The style sheet is set on the whole screen, so every indicator below it is 22 px.
    setStyleSheet(QStringLiteral("QCheckBox::indicator, QRadioButton::indicator { width: 22px; height: 22px; }"));
}

void TF_PesagemDesossaDetalhe::ConectaEventos()
{
    using korva::app::Slot;
    using Tela = TF_PesagemDesossaDetalhe;

    connect(cxRadioGroup1, &weighing::TGrupoOpcoes::editing, this, Slot(this, &Tela::cxRadioGroup1Editing));
    connect(cxRadioGroup1, &weighing::TGrupoOpcoes::clicked, this, Slot(this, &Tela::cxRadioGroup1Click));
    // The scale query is moved to the chosen row before cmbBalancaClick runs, so the handler sees
    // the chosen scale as the current record. An inactive query is left alone, but the handler
    // still runs.
    connect(cmbBalanca, &QComboBox::activated, this, Slot(this, [this](int i) {
                if (i >= 0 && qryBalanca.Active())
                    qryBalanca.setRecNo(i + 1);
                cmbBalancaClick();
            }));
    // Same mapping for the order, followed by the click handler and then the close-up handler, in
    // that order.
    connect(cmbOrdemProducao, &QComboBox::activated, this, Slot(this, [this](int i) {
                if (i >= 0 && Q_OrdemProducao.Active())
                    Q_OrdemProducao.setRecNo(i + 1);
                cmbOrdemProducaoClick();
                cmbOrdemProducaoCloseUp();
            }));
    // Lookup combos only move their query to record i+1. No other handler follows.
    const auto posiciona = [this](QComboBox* c, db::Query* q) {
        connect(c, &QComboBox::activated, this, Slot(this, [q](int i) {
                    if (i >= 0 && q->Active())
                        q->setRecNo(i + 1);
                }));
    };
    posiciona(DBLookupComboBox1, &Q_Especie);
    posiciona(DBLookupComboBox2, &Q_SiglaTipificacao);
    posiciona(DBLookupComboBox3, &Q_QualidadeCarcaca);
    posiciona(DBLookupComboBox4, &Q_Enderecamento);
    connect(cmbRecipienteIndustrial, &QComboBox::activated, this, Slot(this, [this](int i) {
                if (i >= 0 && Q_RecipienteIndustrial.Active())
                    Q_RecipienteIndustrial.setRecNo(i + 1);
                cmbRecipienteIndustrialCloseUp();
            }));
    // Grid row r becomes record r+1. On an empty or closed query the record is not moved, yet
    // Q_PrincipalAfterScroll still runs.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Slot(this, [this](const QModelIndex& atual, const QModelIndex&) {
                if (atual.isValid() && Q_Principal.Active() && !Q_Principal.IsEmpty())
                    Q_Principal.setRecNo(atual.row() + 1);
                Q_PrincipalAfterScroll();
            }));

    // The handlers get the pressed button as their sender argument.
    connect(B_Confirma, &QToolButton::clicked, this, Slot(this, [this] { B_ConfirmaClick(B_Confirma); }));
    connect(SpeedButton4, &QToolButton::clicked, this, Slot(this, [this] { SpeedButton4Click(SpeedButton4); }));
    // toggled also fires when the code itself calls setChecked, so switching the button
    // programmatically runs b_LigaOn or b_LigaOff as well.
    connect(b_Liga, &QToolButton::toggled, this, Slot(this, [this](bool ligado) {
                if (ligado)
                    b_LigaOn();
                else
                    b_LigaOff();
            }));
    connect(Timer1, &QTimer::timeout, this, Slot(this, &Tela::Timer1Timer));
    connect(cbGancheira, &QCheckBox::clicked, this, Slot(this, &Tela::cbGancheiraClick));
    connect(chkBalancim, &QCheckBox::clicked, this, Slot(this, &Tela::chkBalancimClick));
    connect(SpinGancheira, &QSpinBox::valueChanged, this, Slot(this, &Tela::SpinGancheiraChange));
    connect(NumEdit1, &TNumEdit::OnExit, this, Slot(this, &Tela::NumEdit1Exit));
    connect(edtTaraGancheira, &TNumEdit::OnExit, this, Slot(this, &Tela::edtTaraGancheiraExit));
    connect(edtVaras, &TNumEdit::OnExit, this, Slot(this, &Tela::edtVarasExit));
    connect(CheckBox2, &QCheckBox::clicked, this, Slot(this, &Tela::CheckBox2Click));
    connect(btnOp, &QToolButton::clicked, this, Slot(this, &Tela::btnOpClick));

    // Scale readings go to RecebeLeitura. A state change drops the new state and lets
    // EstadoBalancaMudou read it again. Reader codes arrive with the reader's splitter passed as
    // sender.
    connect(sessaoBalanca, &devices::SessaoBalanca::leitura, this, Slot(this, &Tela::RecebeLeitura));
    connect(sessaoBalanca, &devices::SessaoBalanca::estadoMudou, this,
            Slot(this, [this](devices::EstadoDispositivo) { EstadoBalancaMudou(); }));
    connect(sessaoLeitor, &devices::SessaoLeitor::codigo, this,
            Slot(this, [this](const QString& s) { DataPacketLeitorPacket(DataPacketLeitor, s); }));
    // The mode-specific connections come last, after all shared ones.
    ConectaEventosModos();
}

void TF_PesagemDesossaDetalhe::retranslateUi()
{
    // The base's texts come first, so this screen's texts win where both set the same control.
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Detalhes Entrada Produção"));
    cxRadioGroup1->setTitle(tr("Forma Entrada"));
    // The item order fixes FormaEntrada's values: 0 scale, 1 manual, 2 reader, 3 reader and scale.
    // Reordering these items changes what every mode test means.
    cxRadioGroup1->setItens({tr("Balança"), tr("Manual"), tr("Leitor"), tr("Leitor e Balança")});
    lblBalanca->setText(tr("Balança"));
    lblOrdemProducao->setText(tr("Ordem Produção"));
    lblTerminal->setText(tr("Terminal"));
    lblAguardandoPesagem->setText(tr("Aguardando Pesagem ..."));
    CheckBox1->setText(tr("&Pesagem Automática"));
    ChkPesagemManual->setText(tr("Pesagem Manual"));
    // Rebuilt from the current checked state, so a language change keeps the scale's on or off
    // caption.
    b_Liga->setText(b_Liga->isChecked() ? tr("Balança Ligada") : tr("Balança Desligada"));
    lblProduto->setText(tr("Produto <Ctrl+F3>"));
    lblLote->setText(tr("Lote<Ctrl+F2>"));
    lblNumero->setText(tr("Número"));
    lblPeso->setText(tr("Peso Líquido"));
    lblEspecie->setText(tr("Espécie"));
    lblTipificacao->setText(tr("Tipificação"));
    lblQualidade->setText(tr("Qualidade"));
    lblEnderecamento->setText(tr("Endereço"));
    lblEtiqueta->setText(tr("Etiqueta"));
    CheckBox2->setText(tr("F12 - Manual "));
    btnOp->setText(tr("OP"));
    lblQtdManual->setText(tr("Quantidade"));
    Label18->setText(tr("Bruto"));
    Label20->setText(tr("Tara"));
    Label21->setText(tr("Líquido"));
    Label23->setText(QStringLiteral("="));
    Label28->setText(tr("Peso Confirmado!"));
    // The scale's state and the weight window are rebuilt in the current language.
    MostraEstadoBalanca();
    MostraJanelaPeso();
    Label25->setText(tr("Tara"));
    cbGancheira->setText(tr("Gancheira"));
    lblTaraGancho->setText(tr("Tara Gancheira"));
    chkBalancim->setText(tr("Balancim"));
    lblRecipiente->setText(tr("Recipiente"));
    lblVaras->setText(tr("Varas"));
    lblTituloTaraCarrinho->setText(tr("Recipiente (kg)"));
    lblTituloTaraVara->setText(tr("Varas (kg)"));
    lblTituloTaraTotal->setText(tr("Total Tara"));
    pnlTotalOP->setTitle(tr("O.P."));
    pnlTotalDIA->setTitle(tr("Dia"));
    pnlTotalProduto->setTitle(tr("Produto"));
    for (PainelTotal* p : {&totalOP, &totalDIA, &totalProduto}) {
        p->tituloRegistrado->setText(tr("Registrado"));
        p->tituloRestante->setText(tr("Restante"));
    }
    modeloPrincipal->setTitulo(0, tr("Produto"));
    modeloPrincipal->setTitulo(1, tr("Espécie"));
    modeloPrincipal->setTitulo(2, tr("Número"));
    modeloPrincipal->setTitulo(3, tr("Peso"));
    modeloPrincipal->setTitulo(4, tr("Tipificação"));
    modeloPrincipal->setTitulo(5, tr("Qualidade"));
    modeloPrincipal->setTitulo(6, tr("Lote"));
    modeloPrincipal->setTitulo(7, tr("Entrada"));
    // The order is read only while the list form exists. Without the list, the title falls back to
    // "Etiqueta Rastreabilidade". An order with OPERACAO "R" gets "Etiqueta Reprocesso".
    const bool reprocesso = F_PesagemDesossa && CampoOrdemLista(QStringLiteral("OPERACAO")).toString() == u"R";
    modeloPrincipal->setTitulo(8, reprocesso ? tr("Etiqueta Reprocesso") : tr("Etiqueta Rastreabilidade"));
    LegendaAbreFecha(LegendaAbrir());
    SpeedButton9->setText(tr("F2-P&roduto"));
    SpeedButton8->setText(tr("F3-&Espécie"));
    SpeedButton7->setText(tr("F4-&Tipif."));
    B_Confirma->setText(tr("F5 - &Confirma"));
    SpeedButton6->setText(tr("F6-&Qual."));
    SpeedButton5->setText(tr("F7-Pes&o"));
    SpeedButton4->setText(tr("F8-&Gancheira"));
    SpeedButton2->setText(tr("F9-&Tara"));
    SpeedButton11->setText(tr("F10-&Ultima"));
    btnEstornarEtiquetas->setText(tr("Alt+F10-Et&iq."));
    SpeedButton13->setText(tr("F11-&Lote"));
    btnRetornarMateriaPrima->setText(tr("&Retornar Matéria-Prima"));
    B_ConfLeitor->setText(tr("&Leitor"));
    B_CarregarGRF->setText(tr("&Carregar GRF"));
    b_Impressora->setText(tr("&Impressora"));
    b_parar->setText(tr("Alt+F12-Parar"));
}

void TF_PesagemDesossaDetalhe::FormCreate()
{
    // Weights on this screen are formatted with "." for decimals and "," for thousands. These are
    // set through the static FormatSettings, not per widget.
    korva::app::FormatSettings::SetDecimalSeparator(u'.');
    korva::app::FormatSettings::SetThousandSeparator(u',');
    vUltimoCodigoBarraConfirmado.clear();
    PastaTemp = devices::PastaTemporaria();
    // A borrowed pointer to the scale object inside the session; the session owns it.
    objBalanca = &sessaoBalanca->balanca();
    // The printer-choice form and the in-memory pallet lists are created here by the printing and
    // pallet work.
    MostraBruto(QStringLiteral("0"));
    // Starts at 0, meaning no tendal row is chosen yet.
    id_tabela_pcp_tendal = 0;
    // the band that stands while the database is unreachable (a child of the screen, which the
    // confirmation asks; the database's watch reconnects by itself)
    new ui::AvisoBancoDados(Q_OrdemProducao.database(), this);
}

void TF_PesagemDesossaDetalhe::showEvent(QShowEvent* event)
{
    TF_DetailGrid5::showEvent(event);
    // Spontaneous show events come from the window system, for example restoring a minimised
    // window. FormShow therefore runs only for shows the program asks for.
    if (!event->spontaneous())
        FormShow();
}

void TF_PesagemDesossaDetalhe::done(int result)
{
    // FormClose runs before the base closes the dialog, so it still finds the screen's state
    // intact.
    korva::app::Guarded(this, [this] { FormClose(); });
    TF_DetailGrid5::done(result);
}

TF_PesagemDesossa& TF_PesagemDesossaDetalhe::Lista() const
{
    // Throws when the order list form is gone. Otherwise the caller gets a reference to the live
    // list.
    if (!F_PesagemDesossa)
        throw std::runtime_error("A tela de pesagem precisa da lista de ordens de produção aberta.");
    return *F_PesagemDesossa;
}

// Returns the chosen index of the entry-mode group, in the item order set in retranslateUi.
int TF_PesagemDesossaDetalhe::FormaEntrada() const { return cxRadioGroup1->ItemIndex(); }
