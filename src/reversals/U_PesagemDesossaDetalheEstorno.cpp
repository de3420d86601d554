/*
 * Runs the label reversal dialog. A code arrives from the reader session's codigo signal, or in
 * manual mode from the edit (F9 or leaving the field). ComDataPacket1Packet suspends the reader
 * while localiza classifies the code and fills the detail labels. OK or Cancel then closes through
 * done, which closes the port. A found label is copied into the caller's TEtiqueta reference,
 * while etiqueta_gancheira, set only for a found rack label, makes OK reverse the rack here
 * instead of confirming the record. FormShow loads parametroPeriferico, which decides whether the
 * serial reader is used at all.
 */
#include "U_PesagemDesossaDetalheEstorno.h"

#include "CodigoEstorno.h"

#include "app/Exceptions.h"
#include "app/Sound.h"
#include "devices/ParametrosEstacao.h"
#include "devices/SessaoLeitor.h"
#include "session/SessionRoutines.h"
#include "ui/Dialogs.h"
#include "ui/U_Mensagem.h"
#include "weighing/U_ConfiguraPortaSerial.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSerialPort>
#include <QVBoxLayout>

using korva::app::Slot;

namespace {

// Marked for translation under the class's own context, so tr in retranslateUi finds them; entry i
// is the caption of the value label at the same index in the constructor's valores array.
const char* const kCaptions[] = {QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Produto"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Data de Produção"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Quantidade"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Número de Série"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Peso Bruto"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Tara"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Peso Líquido"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Lote"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Usuário"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaDetalheEstorno", "Etiqueta")};

// Weights are always shown with three decimals, so 12.5 is shown as "12.500".
QString peso(double v) { return QString::number(v, 'f', 3); }

} // namespace

TF_PesagemDesossaDetalheEstorno::TF_PesagemDesossaDetalheEstorno(reversals::TEtiqueta& etiqueta,
                                                                 double idOrdemProducao, QWidget* owner)
    : TFilter5(owner), Etiqueta(etiqueta), idOrdemProducao_(idOrdemProducao)
{
    setObjectName(QStringLiteral("F_PesagemDesossaDetalheEstorno"));
    resize(615, 376 + 60);

    // The set-up button goes right after Cancel in the inherited toolbar; FormShow hides it when
    // the station has no serial reader.
    SpeedButton3 = CriaBotao(ToolBar1, "SpeedButton3");
    ToolBarLayout->insertWidget(ToolBarLayout->indexOf(SpeedButton1) + 1, SpeedButton3);
    connect(SpeedButton3, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossaDetalheEstorno::SpeedButton3Click));

    auto* corpo = new QVBoxLayout(Corpo);
    auto* panel1 = new QFrame(Corpo);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameShape(QFrame::StyledPanel);
    auto* p1 = new QGridLayout(panel1);
    // Captions 10 and 11 belong to the entry panel; captions 0 to 9 are the detail captions filled
    // by the loop below.
    rotulos_[10] = new QLabel(panel1);
    rotulos_[11] = new QLabel(panel1);
    ComLed3 = new QLabel(panel1);
    ComLed3->setObjectName(QStringLiteral("ComLed3"));
    ComLed3->setFixedSize(18, 18);
    chkLeitor = new QRadioButton(panel1);
    chkLeitor->setObjectName(QStringLiteral("chkLeitor"));
    chkLeitor->setChecked(true);
    chkManual = new QRadioButton(panel1);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    edtEtiqueta = new QLineEdit(panel1);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    QFont grande = edtEtiqueta->font();
    grande.setPointSize(14);
    edtEtiqueta->setFont(grande);
    p1->addWidget(rotulos_[10], 0, 0);
    p1->addWidget(ComLed3, 0, 1);
    p1->addWidget(chkLeitor, 0, 2);
    p1->addWidget(chkManual, 0, 3);
    p1->addWidget(rotulos_[11], 1, 0);
    p1->addWidget(edtEtiqueta, 1, 1, 1, 3);
    corpo->addWidget(panel1);

    GroupBox1 = new QGroupBox(Corpo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QGridLayout(GroupBox1);
    QLabel** valores[] = {&Label4, &Label6, &Label8, &Label10, &Label14, &Label15, &Label16, &Label18, &Label20, &Label22};
    const char* nomes[] = {"Label4", "Label6", "Label8", "Label10", "Label14", "Label15", "Label16", "Label18", "Label20", "Label22"};
    QFont negrito = font();
    negrito.setBold(true);
    // Each pass makes a caption in column 0 and a bold, selectable value label in column 1 of the
    // same row, and stores the value label through its member pointer.
    for (int i = 0; i < 10; ++i) {
        rotulos_[i] = new QLabel(GroupBox1);
        *valores[i] = new QLabel(GroupBox1);
        (*valores[i])->setObjectName(QLatin1String(nomes[i]));
        (*valores[i])->setFont(negrito);
        (*valores[i])->setTextInteractionFlags(Qt::TextSelectableByMouse);
        g->addWidget(rotulos_[i], i, 0, Qt::AlignRight);
        g->addWidget(*valores[i], i, 1);
    }
    g->setColumnStretch(1, 1);
    corpo->addWidget(GroupBox1, 1);

    // the hidden menu of the function keys
    auto tecla = [this](const char* nome, QKeySequence k, auto fn) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, Slot(this, fn));
        addAction(a);
    };
    // The function keys only click a button that could be clicked by hand, so F5 does nothing
    // until a label has been found.
    tecla("Ok1", Qt::Key_F5, [this] { if (SpeedButton2->isEnabled()) SpeedButton2->click(); });
    tecla("Cancela1", Qt::Key_F4, [this] { if (SpeedButton1->isEnabled()) SpeedButton1->click(); });
    // F9 only searches in manual mode and with some text typed; in reader mode the code comes from
    // the reader session.
    tecla("ExecutaPesquisa1", Qt::Key_F9, [this] {
        if (chkManual->isChecked() && !edtEtiqueta->text().trimmed().isEmpty())
            ComDataPacket1Packet(edtEtiqueta->text());
    });
    tecla("Configurar1", Qt::Key_F8, [this] { if (SpeedButton3->isVisible()) SpeedButton3->click(); });

    connect(chkLeitor, &QRadioButton::clicked, this, Slot(this, &TF_PesagemDesossaDetalheEstorno::chkLeitorClick));
    connect(chkManual, &QRadioButton::clicked, this, Slot(this, &TF_PesagemDesossaDetalheEstorno::chkManualClick));
    // Leaving the edit also searches, but not for text equal to the code being handled, which
    // DadosEntrada holds only while ComDataPacket1Packet runs, so a focus change during a lookup
    // does not start the same lookup again.
    connect(edtEtiqueta, &QLineEdit::editingFinished, this, Slot(this, [this] {
        if (chkManual->isChecked() && !edtEtiqueta->isReadOnly() && !edtEtiqueta->text().trimmed().isEmpty()
            && edtEtiqueta->text().trimmed() != DadosEntrada)
            ComDataPacket1Packet(edtEtiqueta->text());
    }));
    // Through eventFilter, the focused radio button is shown in red.
    chkLeitor->installEventFilter(this);
    chkManual->installEventFilter(this);

    // The reader session is a child of the dialog. Its codes go straight to the same handler as
    // manual input, and any change of its state repaints the lamp.
    leitor_ = new devices::SessaoLeitor(this);
    leitor_->porta()->setObjectName(QStringLiteral("ComPort3"));
    connect(leitor_, &devices::SessaoLeitor::codigo, this,
            Slot(this, &TF_PesagemDesossaDetalheEstorno::ComDataPacket1Packet));
    connect(leitor_, &devices::SessaoLeitor::estadoMudou, this, [this] { mostraLampada(); });

    retranslateUi();
    mostraLampada();
}

// Closes the reader port even when the dialog is destroyed without passing through done.
TF_PesagemDesossaDetalheEstorno::~TF_PesagemDesossaDetalheEstorno() { fechaPorta(); }

void TF_PesagemDesossaDetalheEstorno::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Informe o Número da Etiqueta...."));
    SpeedButton2->setText(tr("<F5> &OK"));
    SpeedButton1->setText(tr("<F4> &Cancel"));
    SpeedButton3->setText(tr("<F8> Configurar"));
    rotulos_[10]->setText(tr("Forma de Entrada"));
    rotulos_[11]->setText(tr("Etiqueta"));
    chkLeitor->setText(tr("Leitor"));
    chkManual->setText(tr("Manual"));
    GroupBox1->setTitle(tr("Detalhes da Etiqueta"));
    for (int i = 0; i < 10; ++i)
        rotulos_[i]->setText(tr(kCaptions[i]) + QStringLiteral(":"));
}

void TF_PesagemDesossaDetalheEstorno::showEvent(QShowEvent* e)
{
    TFilter5::showEvent(e);
    // Only the first show loads the station's parameters and resets the form; showing the dialog
    // again keeps the current state.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TF_PesagemDesossaDetalheEstorno::FormShow()
{
    // The parameters come from the session company and this station's name; only TipoLeitor "S"
    // means a serial reader.
    parametroPeriferico = devices::CarregaParametrosPeriferico(session::EmpresaAtual(), session::NomeEstacao());
    const bool serial = parametroPeriferico.TipoLeitor == u"S";
    SpeedButton3->setVisible(serial);
    if (serial) {
        // The session is closed before it is opened, so the parameters just loaded are the ones
        // used even if a port was left open.
        leitor_->fecha();
        leitor_->abre(parametroPeriferico);
    }
    mostraLampada();
    LimpaDetalhes();
    // Always starts from reader mode; without a serial reader, the reader option is disabled and
    // the form switches to manual entry with the focus in the edit.
    chkLeitorClick();
    if (!serial) {
        chkLeitor->setEnabled(false);
        chkManual->setChecked(true);
        chkManualClick();
        edtEtiqueta->setFocus();
    } else if (chkLeitor->isEnabled()) {
        chkLeitor->setFocus();
        chkLeitor->setChecked(true);
    }
    // OK stays disabled until localiza finds a label or rack.
    SpeedButton2->setEnabled(false);
}

void TF_PesagemDesossaDetalheEstorno::LimpaDetalhes()
{
    // Text fields are emptied and the three weights reset to "0.0"; the edit is cleared too, so a
    // code typed by hand does not remain after its lookup.
    for (QLabel* l : {Label4, Label18, Label6, Label8, Label10, Label20, Label22})
        l->clear();
    for (QLabel* l : {Label14, Label15, Label16})
        l->setText(QStringLiteral("0.0"));
    edtEtiqueta->clear();
}

void TF_PesagemDesossaDetalheEstorno::chkLeitorClick()
{
    // In reader mode the edit is read-only and painted like a button, so it only shows codes;
    // changing mode also clears any details shown.
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    LimpaDetalhes();
}

void TF_PesagemDesossaDetalheEstorno::chkManualClick()
{
    edtEtiqueta->setReadOnly(false);
    edtEtiqueta->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    LimpaDetalhes();
}

bool TF_PesagemDesossaDetalheEstorno::eventFilter(QObject* o, QEvent* e)
{
    if ((o == chkLeitor || o == chkManual) && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        static_cast<QWidget*>(o)->setStyleSheet(e->type() == QEvent::FocusIn ? QStringLiteral("color: red;")
                                                                              : QString());
    return TFilter5::eventFilter(o, e);
}

void TF_PesagemDesossaDetalheEstorno::mostraLampada()
{
    // The lamp is green only while the port is actually open, and red when there is no session or
    // the port is closed; the "aceso" property carries the same state.
    const bool aberta = leitor_ && leitor_->porta()->isOpen();
    ComLed3->setProperty("aceso", aberta);
    ComLed3->setStyleSheet(QStringLiteral("QLabel { border-radius: 9px; border: 1px solid #333; background: %1; }")
                               .arg(aberta ? QStringLiteral("#1db31d") : QStringLiteral("#d01010")));
    ComLed3->setToolTip(aberta ? tr("Leitor conectado") : tr("Leitor desconectado"));
}

void TF_PesagemDesossaDetalheEstorno::recusa(const QString& mensagem)
{
    // Every refusal plays the error sound, shows the message and clears DadosEntrada, so the next
    // code is taken as new.
    korva::app::Sound::PlayError();
    MostraMensagem(mensagem, 27);
    DadosEntrada.clear();
}

void TF_PesagemDesossaDetalheEstorno::ComDataPacket1Packet(const QString& codigo)
{
    const QString dados = codigo.trimmed();
    LimpaDetalhes();
    // DadosEntrada holds the trimmed code for the whole lookup, so the edit's editingFinished
    // guard recognises it.
    DadosEntrada = dados;
    const bool serial = parametroPeriferico.TipoLeitor == u"S";
    // The reader is suspended while localiza runs. On both the normal path and the exception path
    // it is released again and DadosEntrada cleared, and the exception is then rethrown to the
    // caller.
    if (serial)
        leitor_->suspende();
    try {
        localiza(dados);
    } catch (...) {
        if (serial)
            leitor_->libera();
        DadosEntrada.clear();
        throw;
    }
    if (serial)
        leitor_->libera();
    DadosEntrada.clear();
}

void TF_PesagemDesossaDetalheEstorno::localiza(const QString& dados)
{
    // Clearing the rack code first means that a rack found earlier is not reversed by OK after a
    // box or traceability code is read.
    etiqueta_gancheira.clear();
    const reversals::CodigoLido c = reversals::ReconheceCodigo(dados, session::EmpresaAtual());
    using Tipo = reversals::CodigoLido::Tipo;
    // ReconheceCodigo decides the path. Ignored codes leave silently and invalid ones are refused.
    // Rack codes are shown here and return. A box that belongs to a rack is refused. Other box
    // codes and traceability codes fall through to the label lookup below.
    switch (c.tipo) {
    case Tipo::Ignorado:
        return;
    case Tipo::Invalido:
        recusa(QStringLiteral("Código de barra inválido !"));
        return;
    case Tipo::Gancheira: {
        const std::optional<reversals::DadosGancheira> g = reversals::LocalizaGancheira(c.valor);
        if (!g) {
            recusa(QStringLiteral("Etiqueta não Encontrada !"));
            SpeedButton2->setEnabled(false);
            return;
        }
        // A rack has no lot or box number, so those two labels are emptied; its user is the
        // session's database user, not one stored with the rack.
        Label4->setText(g->codigoProduto + QStringLiteral(" - ") + g->descricao);
        Label18->clear();
        Label10->clear();
        Label6->setText(g->dataCriacao.toString(QStringLiteral("dd/MM/yyyy")));
        // The quantity is padded to four digits, so 7 is shown as "0007".
        Label8->setText(QStringLiteral("%1").arg(qint64(g->quantidade), 4, 10, QLatin1Char('0')));
        Label14->setText(peso(g->pesoBruto));
        Label15->setText(peso(g->taraTotal));
        Label16->setText(peso(g->pesoLiquido));
        Label20->setText(session::UsuarioBanco());
        Label22->setText(dados);
        SpeedButton2->setEnabled(true);
        // Storing the code read makes SpeedButton2Click take the rack path.
        etiqueta_gancheira = c.valor;
        return;
    }
    case Tipo::Caixa: {
        // A box that hangs on a rack must be reversed through the rack's label; the message names
        // the rack it belongs to.
        const QString rack = reversals::GancheiraDaCaixa(c.valor);
        if (!rack.isEmpty()) {
            recusa(QStringLiteral("A Etiqueta lida pertence à Gancheira ") + rack + QStringLiteral(".\r")
                   + QStringLiteral("Para estornar informe a etiqueta da Gancheira!"));
            return;
        }
        break;
    }
    case Tipo::Rastreabilidade:
        break;
    }
    // The lookup is told the code kind by a letter, 'R' for traceability and 'C' for a box, and is
    // limited to this dialog's production order.
    const QChar tipo = c.tipo == Tipo::Rastreabilidade ? u'R' : u'C';
    const std::optional<reversals::TEtiqueta> e = reversals::LocalizaEtiqueta(tipo, c.valor, idOrdemProducao_);
    if (!e) {
        recusa(QStringLiteral("Etiqueta não Encontrada !"));
        SpeedButton2->setEnabled(false);
        return;
    }
    // The caller's record receives the found label, marked unconfirmed until OK confirms it.
    Etiqueta = *e;
    Etiqueta.ConfimadoEstorno = false;
    Label4->setText(e->codigoProduto + QStringLiteral(" - ") + e->descricaoProduto);
    Label18->setText(e->numeroLote);
    Label6->setText(e->dataProducao.toString(QStringLiteral("dd/MM/yyyy")));
    Label8->setText(QStringLiteral("%1").arg(qint64(e->quantidade), 4, 10, QLatin1Char('0')));
    Label10->setText(e->numeroCaixa);
    Label14->setText(peso(e->pesoBruto));
    Label15->setText(peso(e->taraTotal));
    Label16->setText(peso(e->peso));
    Label20->setText(session::UsuarioBanco());
    Label22->setText(e->CodigoBarras);
    SpeedButton2->setEnabled(true);
}

void TF_PesagemDesossaDetalheEstorno::fechaPorta()
{
    // Closes only a session that is not already closed, so calling this from both a button handler
    // and done is harmless.
    if (leitor_ && leitor_->estado() != devices::EstadoDispositivo::Fechado)
        leitor_->fecha();
    if (ComLed3)
        mostraLampada();
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton2Click()
{
    // Without a rack, OK only confirms the label record and accepts; the reversal itself is left
    // to the caller.
    if (etiqueta_gancheira.isEmpty()) {
        fechaPorta();
        Etiqueta.ConfimadoEstorno = true;
        done(QDialog::Accepted);
        return;
    }
    // The rack's boxes are reversed here on the main database, announced to avisos_ if
    // DefineAvisos set it; the outcome is kept for resultadoGancheira.
    gancheira_ = reversals::EstornaGancheira(etiqueta_gancheira, idOrdemProducao_,
                                            db::Database::byName(db::kDataBase), avisos_);
    // LimparEtiqueta is applied to the record after the rack run, whether or not the run stopped.
    reversals::LimparEtiqueta(Etiqueta);
    if (gancheira_.interrompido) {
        recusa(gancheira_.mensagem);
        return; // the dialog stays open; the boxes before stay reversed
    }
    fechaPorta();
    done(QDialog::Accepted);
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton1Click()
{
    fechaPorta();
    Etiqueta.ConfimadoEstorno = false;
    done(QDialog::Rejected);
}

void TF_PesagemDesossaDetalheEstorno::SpeedButton3Click()
{
    // Only a serial reader has a port to configure, matching F8 being hidden otherwise.
    if (parametroPeriferico.TipoLeitor != u"S")
        return;
    // The port is closed while the configuration dialog edits it, then reopened with the new
    // settings and the lamp updated.
    leitor_->fecha();
    TF_ConfiguraPortaSerial::Configura(leitor_->porta(), this);
    leitor_->reabre();
    mostraLampada();
}

// Every way of closing the dialog passes here, so the port is always closed before the result is
// returned.
void TF_PesagemDesossaDetalheEstorno::done(int r)
{
    fechaPorta();
    TFilter5::done(r);
}
