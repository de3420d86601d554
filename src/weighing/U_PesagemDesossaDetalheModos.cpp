// The weighing screen's entry modes (what each shows, enables and opens), its function keys, the
// toolbar commands and the small controls beside them.
#include "U_PesagemDesossaDetalhe.h"

#include "ControlesPesagem.h"
#include "RegrasModos.h"
#include "RegrasOrdens.h"
#include "U_ConfiguraPortaSerial.h"
#include "U_PesagemDesossa.h"

#include "app/Exceptions.h"
#include "db/Values.h"
#include "devices/ComDataPacket.h"
#include "devices/ParametrosEstacao.h"
#include "devices/Portas.h"
#include "devices/SessaoBalanca.h"
#include "devices/SessaoLeitor.h"
#include "paradas/ServicoParadas.h"
#include "session/FormRoutines.h"
#include "session/SessionRoutines.h"
#include "ui/C_PesquisaGlobal5.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QSpinBox>
#include <QTcpSocket>
#include <QToolButton>

namespace {

// Entering or leaving a field: a move of the focus inside the screen (a modal dialog or a menu
// taking the window's focus, and the window getting it back, are neither).
bool saidaDoCampo(const QEvent* e)
{
    // Any reason other than a window activation or a popup counts as a move, including a
    // programmatic setFocus with Qt::OtherFocusReason. The cast holds only because callers pass
    // FocusIn or FocusOut events.
    const auto r = static_cast<const QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

// Runs a handler once when the guard is clear (a handler that shows dialogs can see its own
// field's exit again).
template <typename Fn>
void umaVez(bool& guarda, Fn&& fn)
{
    // A nested call made while fn is still running returns here, so the handler cannot run inside
    // itself.
    if (guarda)
        return;
    guarda = true;
    // The destructor clears the guard when fn returns or throws, so an exception never leaves the
    // guard set and the field's handler blocked for good.
    struct Libera {
        bool& g;
        ~Libera() { g = false; }
    } libera{guarda};
    fn();
}

} // namespace

// ---- Events ---------------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::ConectaEventosModos()
{
    using korva::app::Slot;
    using Tela = TF_PesagemDesossaDetalhe;
    // Every toolbar button and the manual-weighing box is wired to its handler. Handlers that need
    // an argument, or are called with none, are wrapped in lambdas.
    connect(SpeedButton10, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton10Click));
    connect(SpeedButton9, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton9Click));
    connect(SpeedButton8, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton8Click));
    connect(SpeedButton7, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton7Click));
    connect(SpeedButton6, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton6Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton5Click));
    // SpeedButton2Click gets the button as its sender. A non-null sender is what lets the
    // fixed-tare notice show.
    connect(SpeedButton2, &QToolButton::clicked, this, Slot(this, [this] { SpeedButton2Click(SpeedButton2); }));
    connect(SpeedButton11, &QToolButton::clicked, this, Slot(this, [this] { SpeedButton11Click(); }));
    connect(btnEstornarEtiquetas, &QToolButton::clicked, this, Slot(this, [this] { btnEstornarEtiquetasClick(); }));
    connect(SpeedButton13, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton13Click));
    connect(SpeedButton12, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton12Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Slot(this, &Tela::SpeedButton1Click));
    connect(b_parar, &QToolButton::clicked, this, Slot(this, &Tela::b_pararClick));
    connect(B_ConfLeitor, &QToolButton::clicked, this, Slot(this, &Tela::B_ConfLeitorClick));
    connect(B_CarregarGRF, &QToolButton::clicked, this, Slot(this, &Tela::B_CarregarGRFClick));
    connect(b_Impressora, &QToolButton::clicked, this, Slot(this, &Tela::b_ImpressoraClick));
    connect(btnRetornarMateriaPrima, &QToolButton::clicked, this, Slot(this, &Tela::btnRetornarMateriaPrimaClick));
    // QCheckBox::clicked is emitted only for user clicks, not for setChecked. Code that changes
    // this box itself must call ChkPesagemManualClick explicitly, as the mode change does.
    connect(ChkPesagemManual, &QCheckBox::clicked, this, Slot(this, &Tela::ChkPesagemManualClick));
}

// Key presses go to FormKeyDown, and focus changes go to the field handlers. Anything not consumed
// still reaches the base class filter.
bool TF_PesagemDesossaDetalhe::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Widgets of other windows, such as the dialogs the handlers open, are left to the base filter
    // untouched.
    if (w && w->window() == this) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            bool tomada = false;
            // tomada stays false unless FormKeyDown ran and claimed the key. An unclaimed key then
            // reaches the focused widget.
            korva::app::Guarded(this, [&] { tomada = FormKeyDown(ke->key(), ke->modifiers()); });
            if (tomada)
                return true;
            break;
        }
        case QEvent::FocusIn:
            // Only the product field reacts to getting the focus.
            if (watched == Edit3 && saidaDoCampo(event))
                korva::app::Guarded(this, [this] { Edit3Enter(); });
            break;
        case QEvent::FocusOut:
            // A focus loss caused by a dialog or menu is ignored. This way a handler that opens a
            // message box does not fire again for its own field.
            if (!saidaDoCampo(event))
                break;
            // Edit2 and nEdtQtdManual share the single guard saindoPeso_. While either exit
            // handler runs (nEdtQtdManualExit may confirm the weighing), a focus loss of either
            // field does not start a second one.
            if (watched == Edit3)
                korva::app::Guarded(this, [this] { Edit3Exit(Edit3); });
            else if (watched == Edit4)
                korva::app::Guarded(this, [this] { Edit4Exit(); });
            else if (watched == Edit2)
                korva::app::Guarded(this, [this] { umaVez(saindoPeso_, [this] { Edit2Exit(); }); });
            else if (watched == nEdtQtdManual)
                korva::app::Guarded(this, [this] { umaVez(saindoPeso_, [this] { nEdtQtdManualExit(); }); });
            else if (watched == Edit6)
                korva::app::Guarded(this, [this] { Edit6Exit(); });
            break;
        default: break;
        }
    }
    // Reached for everything not consumed above, including keys that FormKeyDown declined.
    return TF_DetailGrid5::eventFilter(watched, event);
}

// ---- Entry modes ----------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::cxRadioGroup1Editing() { indexFormaEntradaAntigo = FormaEntrada(); }

// Handles a choice in the entry-mode group in four steps: the scale combo, the manual-weighing
// box, the device check with the mode's layout, and the product's tares. The tare step runs even
// when the device check fails.
void TF_PesagemDesossaDetalhe::cxRadioGroup1Click()
{
    const int modo = FormaEntrada();

    // the scale of the combo, in the scale modes
    MostraSeletorBalanca();
    // isHidden tests the combo's own flag, so this works even before the window is shown.
    if (!cmbBalanca->isHidden())
        cmbBalancaClick();

    // "Pesagem Manual"
    const bool permiteManual = weighing::ValorIgual(db::fieldValue(Q_Funcionario, QStringLiteral("PERMITE_PESAGEM_DESOSSA_MANUAL")), 1);
    const bool pesagemLeitor = weighing::ValorIgual(db::fieldValue(Q_Funcionario, QStringLiteral("PESAGEM_DESOSSA_LEITOR")), 1);
    // Three outcomes: show the box, hide and uncheck it, or leave it exactly as it was.
    switch (weighing::RegraPesagemManual(modo, permiteManual, pesagemLeitor, versaoControleEstoque)) {
    case weighing::CaixaPesagemManual::Mostra: ChkPesagemManual->setVisible(true); break;
    case weighing::CaixaPesagemManual::OcultaDesmarcada:
        ChkPesagemManual->setVisible(false);
        // Because setChecked does not emit clicked, the handler is rerun here so the weight field
        // and scale follow the unchecked state.
        if (ChkPesagemManual->isChecked()) {
            ChkPesagemManual->setChecked(false);
            ChkPesagemManualClick();
        }
        break;
    case weighing::CaixaPesagemManual::Inalterada: break;
    }

    // the devices the mode needs; the new item stays chosen, nothing else changes
    const weighing::FalhaDispositivo falha = weighing::VerificaDispositivos(modo, parametroPeriferico);
    if (falha != weighing::FalhaDispositivo::Nenhuma)
        ui::ShowError(weighing::MensagemFalhaDispositivo(falha, Lista().NomeTerminal));
    else
        AplicaModo(modo);

    // the product's tares
    habilitaPaineisTara(Edit3->text().trimmed());
    SugereRecipiente();
    setTaraRecipiente();
}

// The common part of the mode change: panels, buttons and devices.
void TF_PesagemDesossaDetalhe::AplicaModo(int modo)
{
    // m carries the mode's flags: painelTara, leEtiquetas and pesoDaBalanca.
    const weighing::ModoEntrada& m = weighing::DadosModo(modo);
    const bool permiteManual = weighing::ValorIgual(db::fieldValue(Q_Funcionario, QStringLiteral("PERMITE_PESAGEM_DESOSSA_MANUAL")), 1);
    // This is read once on entry. parametroPeriferico may be reloaded further down, but
    // leitorSerial keeps the value it had when the mode change began.
    const bool leitorSerial = parametroPeriferico.TipoLeitor == u"S";

    // common part
    Panel_Etiqueta->setVisible(false);
    // Label typing is switched off and its handler rerun. A keyboard-wedge reader checks it again
    // at the end.
    if (CheckBox2->isChecked()) {
        CheckBox2->setChecked(false);
        CheckBox2Click();
    }
    // Only manual entry skips the closed-order check in SpeedButton10Click.
    verifica_forma_entrada = modo != weighing::feManual;
    pnlQtdManual->setVisible(modo == weighing::feManual && permiteManual);
    Panel3->setVisible(m.painelTara);
    cbGancheira->setEnabled(m.painelTara);
    // Without the tare panel, the hook cannot stay checked, so its handler runs with it cleared.
    if (!m.painelTara && cbGancheira->isChecked()) {
        cbGancheira->setChecked(false);
        cbGancheiraClick();
    }

    // The three modes that weigh or may weigh on the scale. feLeitor gets its own branch, and any
    // other value gets only the common part and the confirm button.
    if (modo == weighing::feBalanca || modo == weighing::feManual || modo == weighing::feLeitorBalanca) {
        // 5.1
        MostraEnderecamento();
        // 5.2 no label is read: the serial reader is closed (its settings stored)
        if (!m.leEtiquetas) {
            // The reader is suspended before being closed, and is closed only when it is serial
            // and not already closed.
            SuspendeLeitor();
            if (leitorSerial && sessaoLeitor->estado() != devices::EstadoDispositivo::Fechado)
                sessaoLeitor->fecha();
        } else if (leitorSerial && sessaoLeitor->estado() == devices::EstadoDispositivo::Fechado
                   && parametroPeriferico.TerminalSemPortaSerial == 0) {
            // reader and scale read labels too: a reader closed by the scale or manual mode opens
            // again
            AbreLeitor();
            LiberaLeitor();
        }
        // 5.3 the scale
        if (m.pesoDaBalanca) {
            // With arquivo_balanca set, only the on/off button shows. Otherwise the parameters are
            // reloaded for the scale selected in qryBalanca, and the scale is configured and
            // connected only on a terminal with a serial port.
            if (!arquivo_balanca.isEmpty()) {
                b_Liga->setVisible(true);
            } else {
                b_Liga->setVisible(false);
                // the scale chosen in the combo (the default one unless the operator chose another)
                parametroPeriferico = devices::CarregaParametrosPeriferico(
                    int(CodigoEmpresa()), Lista().NomeTerminal,
                    int(db::numberOf(db::fieldValue(qryBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")))));
                if (parametroPeriferico.TerminalSemPortaSerial == 0) {
                    ConfiguraBalancaGenerica();
                    ConectaBalanca();
                }
                // After a reconnect the scale starts out not weighing, until F1 opens a weighing.
                Pesando = false;
            }
        }
        // 5.4
        if (modo == weighing::feLeitorBalanca)
            Panel_Etiqueta->setVisible(true);
        else
            btnOp->setVisible(false);
        // 5.5 an order moved by grouped-by-lot labels weighs its own product
        if (CampoOrdem(QStringLiteral("FORMA_MOVIMENTACAO")).toString() == u"L") {
            // The order's product is put in the product field, and the product-exit logic runs
            // with a null sender, as if the operator had left the field.
            Edit3->setText(CampoOrdem(QStringLiteral("CODIGO_PRODUTO")).toString());
            Edit3Exit(nullptr);
            btnOp->setVisible(true);
        }
        // 5.6, 5.7
        SpeedButton10->setEnabled(modo == weighing::feBalanca);
        if (modo == weighing::feManual) {
            Panel9->setVisible(false);
            SpeedButton10->setEnabled(true);
            LegendaAbreFecha(true);
            SpeedButton10Click();
            if (cbGancheira->isChecked()) {
                cbGancheira->setChecked(false);
                cbGancheiraClick();
            }
        } else {
            Panel9->setVisible(true);
            LegendaAbreFecha(false);
            SpeedButton10Click();
            // Set after the click, so in the scale modes the weight field ends up read-only even
            // when the manual box made it editable.
            Edit2->setReadOnly(true);
            B_Confirma->setEnabled(ChkPesagemManual->isChecked() || parametroPeriferico.protocoloBalancaPrix == 1);
        }
        // 5.8
        const bool taraEditavel = m.painelTara && !tara_fixa;
        Label25->setEnabled(taraEditavel);
        NumEdit1->setEnabled(taraEditavel);
        edtTaraGancheira->setEnabled(taraEditavel);
    } else if (modo == weighing::feLeitor) {
        // the label drives the weighing: no scale, the reader open
        MostraEnderecamento();
        Panel_Etiqueta->setVisible(true);
        CheckBox1->setEnabled(false);
        SpeedButton10->setEnabled(false);
        Pesando = false;
        Edit2->setReadOnly(true);
        Panel9->setVisible(false);
        b_Liga->setEnabled(false);
        b_Liga->setChecked(false);
        AbreLeitor();
        LiberaLeitor();
    }

    // a keyboard-wedge reader types into the label field, which stays enabled
    if (m.leEtiquetas && parametroPeriferico.TipoLeitor == u"L") {
        CheckBox2->setChecked(true);
        CheckBox2->setVisible(false);
        Panel_Etiqueta->setVisible(true);
        CheckBox2Click();
    }

    // the confirm button: typed weights and one-packet scales confirm by the button
    B_Confirma->setEnabled(modo == weighing::feManual || ChkPesagemManual->isChecked()
                           || parametroPeriferico.protocoloBalancaPrix == 1);
    Nova_Pesagem = true;
}

// ---- Opening and closing a weighing --------------------------------------------------------------

void TF_PesagemDesossaDetalhe::LegendaAbreFecha(bool abrir)
{
    // what the caption says is kept apart from its text, which changes with the language
    SpeedButton10->setProperty("legendaAbrir", abrir);
    // The property is what LegendaAbrir reads back. The caption is green for opening and red for
    // closing.
    SpeedButton10->setText(abrir ? tr("F1-&Abrir") : tr("F1-E&ncerrar"));
    QPalette p = SpeedButton10->palette();
    p.setColor(QPalette::ButtonText, abrir ? QColor(0, 128, 0) : QColor(255, 0, 0));
    SpeedButton10->setPalette(p);
}

bool TF_PesagemDesossaDetalhe::LegendaAbrir() const
{
    // Before the first LegendaAbreFecha the property is invalid, and the caption's meaning is
    // taken from Pesando instead.
    const QVariant abrir = SpeedButton10->property("legendaAbrir");
    return abrir.isValid() ? abrir.toBool() : !Pesando;
}

bool TF_PesagemDesossaDetalhe::OrdemEncerrada() const
{
    // A SITUACAO of "A" in the order list is what counts as closed here.
    return CampoOrdemLista(QStringLiteral("SITUACAO")).toString() == u"A";
}

// F1 has three outcomes: refuse on a closed lot, start the scale when the caption says Abrir, or
// close the weighing, which in manual entry opens typed entry.
void TF_PesagemDesossaDetalhe::SpeedButton10Click()
{
    // a disabled button does nothing
    if (!SpeedButton10->isEnabled())
        return;
    const int modo = FormaEntrada();
    // the raw-material lot of a closed order takes no weighing
    if (verifica_forma_entrada && db::numberOf(utiliza_controle_producao) != 1 && OrdemEncerrada()) {
        ui::ShowWarning(QStringLiteral("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "));
        session::HabilitaControles(this, false);
        B_Sair->setEnabled(true);
        return;
    }
    // opening with the scale
    if (LegendaAbrir() && (modo == weighing::feBalanca || modo == weighing::feLeitorBalanca)) {
        b_Liga->setChecked(true);
        LegendaAbreFecha(false);
        Pesando = true;
        return;
    }
    // closing, or manual entry
    b_Liga->setChecked(false);
    LegendaAbreFecha(true);
    Pesando = false;
    const bool permiteManual = weighing::ValorIgual(db::fieldValue(Q_Funcionario, QStringLiteral("PERMITE_PESAGEM_DESOSSA_MANUAL")), 1);
    // Hook fields are enabled in both scale modes, and in manual mode only when the employee may
    // weigh manually.
    const bool gancheira = modo == weighing::feBalanca || modo == weighing::feLeitorBalanca
                           || (modo == weighing::feManual && permiteManual);
    cbGancheira->setEnabled(gancheira);
    SpinGancheira->setEnabled(gancheira);
    // F1 is then disabled, so it cannot reopen until a mode change or the manual box enables it
    // again.
    if (modo == weighing::feManual || ChkPesagemManual->isChecked()) {
        Edit2->setReadOnly(false);
        B_Confirma->setEnabled(true);
        SpeedButton10->setEnabled(false);
        weighing::Foca(Edit2);
        if (cbGancheira->isChecked()) {
            cbGancheira->setChecked(false);
            cbGancheiraClick();
        }
    }
}

// ---- Keys -----------------------------------------------------------------------------------------

bool TF_PesagemDesossaDetalhe::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // Null when no widget of the application has the focus, which makes campoDePesquisa false.
    QWidget* foco = QApplication::focusWidget();
    // F3 in the product and lot fields is their own search; in the label field it is the order
    // look-up of grouped-by-lot labels while its button shows (else the species, as anywhere)
    const bool campoDePesquisa =
        foco && (foco == Edit3 || foco == Edit4 || (foco == Edit6 && btnOp->isVisibleTo(this)));
    using weighing::Comando;
    // The command depends on the key, its modifiers, the closed state of the order, the entry mode
    // and whether a search field has the focus.
    const Comando c = weighing::ComandoDaTecla(Key, Shift, OrdemEncerrada(), FormaEntrada(), campoDePesquisa);
    switch (c) {
    // Only Nenhum lets the key through. Every other command consumes it, even when its handler
    // ends up doing nothing, such as a search whose button is disabled.
    case Comando::Nenhum: return false;
    case Comando::FocaLote: weighing::Foca(Edit4); break;
    case Comando::FocaProduto: weighing::Foca(Edit3); break;
    case Comando::AbreFecha: SpeedButton10Click(); break;
    case Comando::Produto: SpeedButton9Click(); break;
    case Comando::Especie: SpeedButton8Click(); break;
    case Comando::Tipificacao: SpeedButton7Click(); break;
    case Comando::Confirma: B_ConfirmaClick(B_Confirma); break;
    case Comando::Qualidade: SpeedButton6Click(); break;
    case Comando::Peso: SpeedButton5Click(); break;
    case Comando::Gancheira: SpeedButton4Click(SpeedButton4); break;
    case Comando::Tara: SpeedButton2Click(SpeedButton2); break;
    case Comando::EstornaEtiquetas: btnEstornarEtiquetasClick(); break;
    case Comando::EstornaUltima: SpeedButton11Click(); break;
    case Comando::Lote: SpeedButton13Click(); break;
    case Comando::Parar: b_pararClick(); break;
    case Comando::AlternaManual:
        // only where the operator can see it: a keyboard-wedge reader's hidden box stays checked
        if (CheckBox2->isVisibleTo(this) && CheckBox2->isEnabled()) {
            CheckBox2->setChecked(!CheckBox2->isChecked());
            CheckBox2Click();
        }
        break;
    case Comando::CodigoDigitado: {
        // A blank or all-space entry is dropped. Any other text is handed to the reader's packet
        // handler as if it had been scanned.
        const QString codigo = ui::InputBox(QStringLiteral("Entrada da Desossa - Código de Barras"),
                                            QStringLiteral("Código de Barras:"), QString());
        if (!codigo.trimmed().isEmpty())
            DataPacketLeitorPacket(DataPacketLeitor, codigo);
        break;
    }
    case Comando::PesquisaDoCampo:
        if (foco == Edit3 && SpeedButton1->isEnabled())
            SpeedButton1Click();
        else if (foco == Edit4 && SpeedButton12->isEnabled())
            SpeedButton12Click();
        else if (foco == Edit6)
            btnOp->click();
        break;
    }
    return true;
}

// ---- Toolbar --------------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::DesligaBalanca()
{
    // Turns the scale button off and sets the caption to Abrir, leaving Pesando unchanged.
    b_Liga->setChecked(false);
    LegendaAbreFecha(true);
}

// Each of these field buttons turns the scale off before moving the focus. SpeedButton7 calls
// setFocus directly instead of Foca.
void TF_PesagemDesossaDetalhe::SpeedButton9Click()
{
    DesligaBalanca();
    weighing::Foca(Edit3);
}

void TF_PesagemDesossaDetalhe::SpeedButton8Click()
{
    DesligaBalanca();
    weighing::Foca(DBLookupComboBox1);
}

void TF_PesagemDesossaDetalhe::SpeedButton7Click()
{
    DesligaBalanca();
    DBLookupComboBox2->setFocus(Qt::OtherFocusReason);
}

void TF_PesagemDesossaDetalhe::SpeedButton6Click()
{
    DesligaBalanca();
    weighing::Foca(DBLookupComboBox3);
}

void TF_PesagemDesossaDetalhe::SpeedButton13Click()
{
    DesligaBalanca();
    weighing::Foca(Edit4);
}

// Unlike the other field buttons, this one leaves the scale as it is.
void TF_PesagemDesossaDetalhe::SpeedButton5Click() { weighing::Foca(Edit2); }

// The checks run in order. A shown industrial-container panel takes the focus first. A fixed tare
// with a sender shows a notice and moves no focus. Otherwise the tare field gets the focus.
void TF_PesagemDesossaDetalhe::SpeedButton2Click(QObject* Sender)
{
    DesligaBalanca();
    if (!pnlRecipienteIndustrial->isHidden())
        weighing::Foca(cmbRecipienteIndustrial);
    else if (tara_fixa && Sender != nullptr)
        ui::ShowInformation(QStringLiteral("A tara da Carretilha foi fixada nos parâmetros com o valor atual!"));
    else
        weighing::Foca(NumEdit1);
}

void TF_PesagemDesossaDetalhe::SpeedButton12Click()
{
    // Focusing Edit4 first puts the operator in the lot field. The search dialog's own focus
    // change is ignored by the filter, so Edit4Exit is called explicitly below.
    Edit4->setFocus(Qt::OtherFocusReason);
    const QString sql = weighing::sqlBuscaLote(CampoLinha(QStringLiteral("CODIGO_EMPRESA")),
                                               db::fieldValue(Q_Especie, QStringLiteral("ID_ESPECIE_GADO")), utiliza_rendimento,
                                               CampoOrdemLista(QStringLiteral("ID_FAMILIA")));
    // The search's USUARIO parameter is the connected user, or the database user when none is set.
    const QString usuario = Usuario_conectado.isEmpty() ? session::UsuarioBanco() : Usuario_conectado;
    QVariant lote;
    if (PesquisaGlobal().Open(sql, 1, lote, QStringLiteral("Número Lote"), pgWordSearch, 3, 2,
                              [&usuario](db::Query& q) { q.ParamByName(QStringLiteral("USUARIO")).setString(usuario); })) {
        // Only a confirmed choice fills the field and runs the lot-exit logic. A cancelled search
        // changes nothing.
        Edit4->setText(lote.toString());
        Edit4Exit();
    }
}

void TF_PesagemDesossaDetalhe::b_pararClick()
{
    // Nothing happens unless both the button and its panel are shown.
    if (b_parar->isHidden() || pnlParar->isHidden())
        return;
    // An open weighing, with the caption showing Encerrar, is closed before the stop starts.
    if (!LegendaAbrir())
        SpeedButton10Click();
    IniciaParadaProducao(CampoOrdem(QStringLiteral("ID_TABELA_PCP")));
}

void TF_PesagemDesossaDetalhe::IniciaParadaProducao(const QVariant& idTabelaPcp)
{
    // through the order list's stop control
    if (!F_PesagemDesossa)
        return;
    F_PesagemDesossa->Paradas().SetIdTabelaPCP(db::numberOf(idTabelaPcp));
    F_PesagemDesossa->Paradas().AtivaParadaProducao();
}

// For a serial reader: close it, let the operator configure the port, save the settings to
// PORT.INI, then reopen. A failed reopen shows the port name and Qt's error and skips
// ComPortLeitorAfterOpen.
void TF_PesagemDesossaDetalhe::B_ConfLeitorClick()
{
    if (parametroPeriferico.TipoLeitor != u"S")
        return; // a keyboard-wedge reader has no port
    sessaoLeitor->fecha();
    TF_ConfiguraPortaSerial::Configura(ComPortLeitor, this);
    devices::GravaConfiguracaoPorta(ComPortLeitor, QString(), QStringLiteral("PORT.INI"));
    if (!sessaoLeitor->reabre()) {
        ui::ShowWarning(QStringLiteral("Não foi possível abrir a porta do Leitor \"") + devices::NomePorta(ComPortLeitor)
                        + QStringLiteral("\": ") + ComPortLeitor->errorString());
        return;
    }
    ComPortLeitorAfterOpen();
}

void TF_PesagemDesossaDetalhe::B_CarregarGRFClick()
{
    // the layouts of the order (scratch list 99): the destination's, its materials', the line's
    session::LimpaClausulaIn(99);
    // Scratch list 99 is emptied and then filled with FpLayout, each material label layout of the
    // order, and the line's entry layout, before the packet screen shows.
    session::InsereClausulaIn(99, FpLayout);
    // Material layouts are read only when the query has SQL. Otherwise the list holds only
    // FpLayout and the line's layout.
    if (!Q_EtiquetasMaterial.SQL().isEmpty()) {
        Q_EtiquetasMaterial.Close();
        const QVariant ordem = CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO"));
        // An order with no id binds a null Float parameter instead of a number.
        if (ordem.isNull())
            Q_EtiquetasMaterial.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setNull(db::ParamType::Float);
        else
            Q_EtiquetasMaterial.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(db::numberOf(ordem));
        Q_EtiquetasMaterial.Open();
        for (Q_EtiquetasMaterial.First(); !Q_EtiquetasMaterial.Eof(); Q_EtiquetasMaterial.Next())
            session::InsereClausulaIn(99, Q_EtiquetasMaterial.FieldByName(QStringLiteral("ID_LAYOUT_EXP")).AsFloat());
    }
    session::InsereClausulaIn(99, int(db::numberOf(CampoLinha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA")))));
    MostraPacotesGRF();
}

void TF_PesagemDesossaDetalhe::b_ImpressoraClick() { MostraEscolhaImpressora(); }

void TF_PesagemDesossaDetalhe::btnRetornarMateriaPrimaClick()
{
    // the return screen uses the devices: they are released and taken back afterwards, also when
    // the return screen fails
    if (parametroPeriferico.TipoLeitor == u"S")
        sessaoLeitor->fecha();
    // The scale is always closed, the reader only when serial. The destructor below runs
    // AbreLeitor and ConectaBalanca in every case, whether the return screen ends normally or
    // throws.
    sessaoBalanca->fecha();
    struct Retoma {
        TF_PesagemDesossaDetalhe* tela;
        ~Retoma()
        {
            korva::app::Guarded(tela, [this] {
                tela->AbreLeitor();
                tela->ConectaBalanca();
            });
        }
    } retoma{this};
    MostraRetornoMateriaPrima();
}

// ---- Small controls -------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::ChkPesagemManualClick()
{
    // The box acts only for employees whose PESAGEM_DESOSSA_LEITOR is 1.
    if (!weighing::ValorIgual(db::fieldValue(Q_Funcionario, QStringLiteral("PESAGEM_DESOSSA_LEITOR")), 1))
        return;
    // Checked means typed weight: the field is editable, confirm is enabled and the scale is off.
    // Unchecked turns the scale back on and makes confirm wait for a reading.
    if (ChkPesagemManual->isChecked()) {
        Edit2->setReadOnly(false);
        B_Confirma->setEnabled(true);
        b_LigaOff();
        Panel9->setVisible(false);
        b_Liga->setChecked(false);
        Pesando = false;
    } else {
        Edit2->setReadOnly(true);
        b_Liga->setChecked(true);
        B_Confirma->setEnabled(false);
        b_LigaOn();
        Panel9->setVisible(true);
        Pesando = true;
    }
}

void TF_PesagemDesossaDetalhe::nEdtQtdManualExit()
{
    // In manual mode, leaving the quantity field confirms at once when both the weight and the
    // quantity are above zero. With either at zero the operator confirms by hand.
    if (FormaEntrada() == weighing::feManual && Edit2->Value() > 0 && nEdtQtdManual->Value() > 0)
        B_ConfirmaClick(B_Confirma);
}

// Entering the product field turns the scale button off.
void TF_PesagemDesossaDetalhe::Edit3Enter() { b_Liga->setChecked(false); }

void TF_PesagemDesossaDetalhe::SuspendeLeitor()
{
    // Acts only on a serial reader whose port is open. Any exception from suspende is dropped, so
    // the mode change goes on.
    if (parametroPeriferico.TipoLeitor != u"S" || !ComPortLeitor->isOpen())
        return;
    try {
        sessaoLeitor->suspende();
    } catch (...) {
    }
}

void TF_PesagemDesossaDetalhe::LiberaLeitor()
{
    // Same conditions as SuspendeLeitor. An exception from libera is dropped likewise.
    if (parametroPeriferico.TipoLeitor != u"S" || !ComPortLeitor->isOpen())
        return;
    try {
        sessaoLeitor->libera();
    } catch (...) {
    }
}
