/*
 * Dialog that reverses one return of the return screen's order. It holds radios for reader or
 * manual input, radios for the newest return or a box number, and a details group. On the first
 * show the station's TipoLeitor picks the input mode and may open the serial reader. Each code,
 * whether read or typed, is normalised and then looked up by LocalizaEtiquetaRetorno, which fills
 * escolhido_, refreshes the details and enables OK. OK raises the return screen's Estorno flag,
 * calls returns::EstornaRetorno and refreshes that screen's grids; done() and the destructor close
 * the reader.
 */
#include "U_PesagemDesossaRetornoEstorno.h"

#include "LeitorRetorno.h"
#include "U_PesagemDesossaRetorno.h"

#include "app/Exceptions.h"
#include "app/NumberFormat.h"
#include "db/Database.h"
#include "db/Values.h"
#include "devices/SessaoLeitor.h"
#include "ui/Dialogs.h"
#include "ui/U_Mensagem.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSerialPort>
#include <QVBoxLayout>

using korva::app::FormatFloat;
using korva::app::Slot;

namespace {

const char* const kCaptions[] = {QT_TRANSLATE_NOOP("TF_PesagemDesossaRetornoEstorno", "Produto:"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaRetornoEstorno", "Data Produção:"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaRetornoEstorno", "Data Validade:"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaRetornoEstorno", "Peças Etiqueta:"),
                                 QT_TRANSLATE_NOOP("TF_PesagemDesossaRetornoEstorno", "Peso Etiqueta:")};

// An invalid date gives an empty text, so a return without a production or validity date shows a
// blank field rather than a bogus date.
QString dataCurta(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

// The dialog's parent is the return screen, and tela_ keeps a reference to it, so that screen must
// outlive the dialog.
TF_PesagemDesossaRetornoEstorno::TF_PesagemDesossaRetornoEstorno(TF_PesagemDesossaRetorno& tela,
                                                                 recording::AvisosPesagem* avisos)
    : TFilter5(&tela), tela_(tela), avisos_(avisos)
{
    setObjectName(QStringLiteral("F_PesagemDesossaRetornoEstorno"));
    resize(620, 400);

    btnConfigurar = CriaBotao(ToolBar1, "btnConfigurar");
    // Puts the configure button right after SpeedButton1 in the toolbar.
    ToolBarLayout->insertWidget(ToolBarLayout->indexOf(SpeedButton1) + 1, btnConfigurar);

    auto* corpo = new QVBoxLayout(Corpo);
    auto* entrada = new QGroupBox(Corpo);
    entrada->setObjectName(QStringLiteral("grpFormaEntrada"));
    auto* le = new QHBoxLayout(entrada);
    rdbEntradaLeitor = new QRadioButton(entrada);
    rdbEntradaLeitor->setObjectName(QStringLiteral("rdbEntradaLeitor"));
    rdbEntradaManual = new QRadioButton(entrada);
    rdbEntradaManual->setObjectName(QStringLiteral("rdbEntradaManual"));
    le->addWidget(rdbEntradaLeitor);
    le->addWidget(rdbEntradaManual);
    le->addStretch(1);
    corpo->addWidget(entrada);

    auto* escolha = new QFrame(Corpo);
    auto* ls = new QGridLayout(escolha);
    rdbUltimaPesagem = new QRadioButton(escolha);
    rdbUltimaPesagem->setObjectName(QStringLiteral("rdbUltimaPesagem"));
    rdbEtiqueta = new QRadioButton(escolha);
    rdbEtiqueta->setObjectName(QStringLiteral("rdbEtiqueta"));
    const returns::CampoCodigo etiqueta = returns::CriaCampoCodigo(escolha, "edtEtiqueta", "btnPesquisar");
    edtEtiqueta = etiqueta.campo;
    btnPesquisar = etiqueta.botao;
    ls->addWidget(rdbUltimaPesagem, 0, 0);
    ls->addWidget(rdbEtiqueta, 1, 0);
    ls->addWidget(edtEtiqueta, 1, 1);
    ls->addWidget(btnPesquisar, 1, 2);
    ls->setColumnStretch(1, 1);
    corpo->addWidget(escolha);

    grpDetalhes = new QGroupBox(Corpo);
    grpDetalhes->setObjectName(QStringLiteral("grpDetalhes"));
    auto* g = new QGridLayout(grpDetalhes);
    // Parallel arrays: entry i of valores, nomes and kCaptions describe the same row, so all three
    // must keep the same order and the same count of five.
    QLabel** valores[] = {&txtProduto, &txtDataProducao, &txtDataValidade, &txtPecas, &txtPeso};
    const char* nomes[] = {"txtProduto", "txtDataProducao", "txtDataValidade", "txtPecas", "txtPeso"};
    QFont negrito = font();
    negrito.setBold(true);
    for (int i = 0; i < 5; ++i) {
        // Only the first five slots of rotulos_ are filled; retranslateUi reads the same five.
        rotulos_[i] = new QLabel(grpDetalhes);
        *valores[i] = new QLabel(grpDetalhes);
        (*valores[i])->setObjectName(QLatin1String(nomes[i]));
        (*valores[i])->setFont(negrito);
        (*valores[i])->setWordWrap(true);
        g->addWidget(rotulos_[i], i, 0, Qt::AlignRight);
        g->addWidget(*valores[i], i, 1);
    }
    g->setColumnStretch(1, 1);
    corpo->addWidget(grpDetalhes, 1);

    // Helper that adds a window-wide shortcut action and routes its trigger to fn through Slot.
    auto tecla = [this](const char* nome, QKeySequence k, auto fn) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, Slot(this, fn));
        addAction(a);
    };
    // F2 and F3 honour the radio's enabled state, so in reader mode, where both radios are
    // disabled, these keys do nothing.
    tecla("UltimaPesagem1", Qt::Key_F2, [this] {
        if (rdbUltimaPesagem->isEnabled()) {
            rdbUltimaPesagem->setChecked(true);
            rdbUltimaPesagemClick();
        }
    });
    tecla("Etiqueta1", Qt::Key_F3, [this] {
        if (rdbEtiqueta->isEnabled()) {
            rdbEtiqueta->setChecked(true);
            rdbEtiquetaClick();
        }
    });
    // F5 clicks OK only while it is enabled, so the key cannot start a reversal when no return is
    // chosen.
    tecla("Ok1", Qt::Key_F5, [this] { if (SpeedButton2->isEnabled()) SpeedButton2->click(); });
    tecla("Cancela1", Qt::Key_F4, [this] { SpeedButton1->click(); });
    // F8 is bound, but its action is empty.
    tecla("Configurar1", Qt::Key_F8, [] {});

    connect(rdbEntradaLeitor, &QRadioButton::clicked, this, Slot(this, &TF_PesagemDesossaRetornoEstorno::rdbEntradaLeitorClick));
    connect(rdbEntradaManual, &QRadioButton::clicked, this, Slot(this, &TF_PesagemDesossaRetornoEstorno::rdbEntradaManualClick));
    connect(rdbUltimaPesagem, &QRadioButton::clicked, this, Slot(this, &TF_PesagemDesossaRetornoEstorno::rdbUltimaPesagemClick));
    connect(rdbEtiqueta, &QRadioButton::clicked, this, Slot(this, &TF_PesagemDesossaRetornoEstorno::rdbEtiquetaClick));
    // When the field is read-only its text was set by code (a reader code or the newest return's
    // box number), so losing focus must not run a second lookup.
    connect(edtEtiqueta, &QLineEdit::editingFinished, this, Slot(this, [this] {
        if (!edtEtiqueta->isReadOnly())
            edtEtiquetaExit();
    }));
    connect(btnPesquisar, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossaRetornoEstorno::edtEtiquetaExit));
    for (QRadioButton* r : {rdbEntradaLeitor, rdbEntradaManual})
        r->installEventFilter(this);

    // Reader codes arrive here and go through ComDataPacketLeitorPacket.
    leitor_ = returns::CriaLeitorRetorno(this, [this](const QString& codigo) { ComDataPacketLeitorPacket(codigo); });

    // Called last because it dereferences every widget created above.
    retranslateUi();
}

TF_PesagemDesossaRetornoEstorno::~TF_PesagemDesossaRetornoEstorno() { leitor_->fecha(); }

void TF_PesagemDesossaRetornoEstorno::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Estorno Pesagem"));
    SpeedButton2->setText(tr("<F5> &OK"));
    SpeedButton1->setText(tr("<F4> &Cancel"));
    btnConfigurar->setText(tr("<F8> Con&figurar"));
    findChild<QGroupBox*>(QStringLiteral("grpFormaEntrada"))->setTitle(tr("Forma de Entrada"));
    rdbEntradaLeitor->setText(tr("Leitor"));
    rdbEntradaManual->setText(tr("Manual"));
    rdbUltimaPesagem->setText(tr("<F2> Última Pesagem"));
    rdbEtiqueta->setText(tr("<F3> Etiqueta"));
    grpDetalhes->setTitle(tr("Detalhes da Etiqueta"));
    for (int i = 0; i < 5; ++i)
        rotulos_[i]->setText(tr(kCaptions[i]));
}

void TF_PesagemDesossaRetornoEstorno::showEvent(QShowEvent* e)
{
    TFilter5::showEvent(e);
    // Runs only on the first show; a later re-show keeps the current mode and choice.
    if (mostrado_)
        return;
    mostrado_ = true;
    const devices::TParametrizacaoPeriferico& p = tela_.parametros();
    CodBarra.clear();
    // TipoLeitor "L" disables reader input and starts in manual mode; any other value starts in
    // reader mode. Only "S" opens the serial session, so for example "S" gives reader mode with
    // the port open, while "L" gives manual mode with no session.
    if (p.TipoLeitor != u"L") {
        rdbEntradaLeitor->setEnabled(true);
        rdbEntradaLeitor->setFocus();
        rdbEntradaLeitor->setChecked(true);
        rdbEntradaLeitorClick();
    } else {
        rdbEntradaLeitor->setEnabled(false);
        rdbEntradaManual->setFocus();
        rdbEntradaManual->setChecked(true);
        rdbEntradaManualClick();
    }
    if (p.TipoLeitor == u"S")
        leitor_->abre(p);
}

bool TF_PesagemDesossaRetornoEstorno::eventFilter(QObject* o, QEvent* e)
{
    // A focused input-mode radio shows red text, and it goes back to black when focus leaves.
    if ((o == rdbEntradaLeitor || o == rdbEntradaManual)
        && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        static_cast<QWidget*>(o)->setStyleSheet(e->type() == QEvent::FocusIn ? QStringLiteral("color: red;")
                                                                              : QStringLiteral("color: black;"));
    return TFilter5::eventFilter(o, e);
}

// Reader mode: the field cannot be typed into, both choice radios are locked, and the newest
// return is preselected; a reader code later replaces that choice. The white background set here
// is overridden right away by rdbUltimaPesagemClick.
void TF_PesagemDesossaRetornoEstorno::rdbEntradaLeitorClick()
{
    edtEtiqueta->clear();
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    SpeedButton2->setEnabled(false);
    rdbUltimaPesagem->setEnabled(false);
    rdbEtiqueta->setEnabled(false);
    rdbUltimaPesagem->setChecked(true);
    rdbUltimaPesagemClick();
}

// Manual mode unlocks both choices but still starts on the newest return.
void TF_PesagemDesossaRetornoEstorno::rdbEntradaManualClick()
{
    edtEtiqueta->setReadOnly(false);
    SpeedButton2->setEnabled(false);
    rdbUltimaPesagem->setEnabled(true);
    rdbEtiqueta->setEnabled(true);
    rdbUltimaPesagem->setChecked(true);
    rdbUltimaPesagemClick();
}

void TF_PesagemDesossaRetornoEstorno::rdbUltimaPesagemClick()
{
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    btnPesquisar->setEnabled(false);
    // An empty code asks for the order's newest return. The field then shows its box number, or
    // stays empty when the order has none, and OK is enabled only if one was found.
    edtEtiqueta->setText(LocalizaEtiquetaRetorno(QString()));
}

// Drops the current choice and blanks the details, leaving OK disabled until a code is found. In
// reader mode the field stays read-only and the search button stays off, waiting for the reader.
void TF_PesagemDesossaRetornoEstorno::rdbEtiquetaClick()
{
    edtEtiqueta->clear();
    escolhido_.reset();
    mostra();
    SpeedButton2->setEnabled(false);
    const bool leitor = rdbEntradaLeitor->isChecked();
    edtEtiqueta->setReadOnly(leitor);
    edtEtiqueta->setStyleSheet(leitor ? QStringLiteral("QLineEdit { background: palette(button); }") : QString());
    btnPesquisar->setEnabled(!leitor);
    edtEtiqueta->setFocus();
}

// The lookup runs directly, bypassing the read-only guard on editingFinished, and then focus moves
// on.
void TF_PesagemDesossaRetornoEstorno::ComDataPacketLeitorPacket(const QString& codigo)
{
    CodBarra = codigo;
    edtEtiqueta->setText(CodBarra);
    edtEtiquetaExit();
    focusNextChild();
}

void TF_PesagemDesossaRetornoEstorno::edtEtiquetaExit()
{
    // Blank text leaves the current choice untouched.
    const QString texto = edtEtiqueta->text().trimmed();
    if (texto.isEmpty())
        return;
    // The normalised code is written back to the field, so OK later looks up the same text that is
    // shown.
    const QString codigo = returns::NormalizaCodigoRetorno(db::Database::byName(db::kDataBase), texto,
                                                           rdbEntradaManual->isChecked());
    edtEtiqueta->setText(codigo);
    LocalizaEtiquetaRetorno(codigo);
}

void TF_PesagemDesossaRetornoEstorno::mensagem(const QString& texto, int tamanho)
{
    ::MostraMensagem(texto, tamanho);
}

QString TF_PesagemDesossaRetornoEstorno::LocalizaEtiquetaRetorno(const QString& codigo)
{
    // escolhido_ is replaced even when nothing is found, so a failed lookup clears the previous
    // choice and disables OK. The message is shown only on failure.
    const returns::LocalizacaoRetorno l =
        returns::LocalizaEtiquetaRetorno(db::Database::byName(db::kDataBase), tela_.idOrdemProducao(), codigo);
    escolhido_ = l.retorno;
    mostra();
    SpeedButton2->setEnabled(l.retorno.has_value());
    if (!l.retorno)
        mensagem(l.mensagem, 20);
    return l.numeroCaixa();
}

// With no choice every value is blanked. Pieces use an integer mask and weight uses three
// decimals, so 12.5 shows as "12,500" under the library's separators.
void TF_PesagemDesossaRetornoEstorno::mostra()
{
    txtProduto->setText(escolhido_ ? escolhido_->descricao_produto : QString());
    txtDataProducao->setText(escolhido_ ? dataCurta(escolhido_->data_producao) : QString());
    txtDataValidade->setText(escolhido_ ? dataCurta(escolhido_->data_validade) : QString());
    txtPecas->setText(escolhido_ ? FormatFloat(QStringLiteral("##,###,##0"), escolhido_->qtde_pecas_retorno) : QString());
    txtPeso->setText(escolhido_ ? FormatFloat(QStringLiteral("##,###,##0.000"), escolhido_->peso_retorno) : QString());
}

// The flags are set before anything else. The Restaura guard then sets Estorno to false and
// Pesando to true on every exit path, whatever Pesando held before.
void TF_PesagemDesossaRetornoEstorno::SpeedButton2Click()
{
    tela_.Estorno = true;
    tela_.Pesando = false;
    struct Restaura {
        TF_PesagemDesossaRetorno& t;
        ~Restaura()
        {
            t.Estorno = false;
            t.Pesando = true;
        }
    } restaura{tela_};
    // An empty field is refused with a message, yet the dialog still closes as Accepted.
    if (edtEtiqueta->text().trimmed().isEmpty()) {
        mensagem(QStringLiteral("Operação não permitida! Etiqueta não informada!"), 20);
        done(QDialog::Accepted);
        return;
    }
    // Looks the return up again by the field's text; in newest-return mode that text is the box
    // number shown. If nothing matches, the dialog stays open with OK disabled and the failure
    // message shown.
    LocalizaEtiquetaRetorno(edtEtiqueta->text().trimmed());
    if (!escolhido_)
        return;   // no return of the order has that box: nothing is reversed
    const returns::ResultadoEstornoRetorno r =
        returns::EstornaRetorno(db::Database::byName(db::kDataBase), *escolhido_, tela_.ordem().codigo_empresa, avisos_);
    // The outcome message is always shown, but the grids are refreshed only when a return was
    // actually reversed.
    mensagem(r.mensagem, 20);
    if (r.estornado)
        tela_.Atualiza_Grids();
    done(QDialog::Accepted);
}

void TF_PesagemDesossaRetornoEstorno::SpeedButton1Click()
{
    leitor_->fecha();
    done(QDialog::Rejected);
}

// accept(), reject() and both buttons all end here, so the reader is closed on every way out.
void TF_PesagemDesossaRetornoEstorno::done(int r)
{
    leitor_->fecha();
    TFilter5::done(r);
}
