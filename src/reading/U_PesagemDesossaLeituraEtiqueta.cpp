/*
 * Shows one hook's label list, which it shares with its caller: a grid of the labels read in
 * order, three counters (pieces on the hook, read, remaining) and a manual entry box switched on
 * by the checkbox or F12. A code typed in the box goes to the screen's leCodigo callback when the
 * box loses focus. The form judges whether the code was accepted by whether the list's read count
 * grew. The form closes only through OK or Cancel, which write the list's fim and raise fechando_
 * before closing; closeEvent refuses every other close with a message.
 */
#include "U_PesagemDesossaLeituraEtiqueta.h"

#include "app/Exceptions.h"
#include "ui/Dialogs.h"
#include "ui/U_Mensagem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Pads with zeros to at least three digits, so 7 shows "007" and 42 shows "042"; a wider number
// such as 1234 is shown whole.
QString tresDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

// The list must not be null: the last step, AtualizaResumoEtiquetas, reads it at once. All widgets
// are built inside Corpo, the body TFilter5 provides.
TF_PesagemDesossaLeituraEtiqueta::TF_PesagemDesossaLeituraEtiqueta(std::shared_ptr<reading::ListaEtiquetasLidas> lista,
                                                                   Tela tela, QWidget* owner)
    : TFilter5(owner), lista_(std::move(lista)), tela_(std::move(tela))
{
    setObjectName(QStringLiteral("F_PesagemDesossaLeituraEtiqueta"));
    // on top of the weighing screen, without border icons: OK and Cancel are the ways out
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // Not modal, so the weighing screen behind it keeps working while the list is open.
    setModal(false);

    auto* layout = new QVBoxLayout(Corpo);
    // Starts with no rows; AtualizaResumoEtiquetas sets the row count from the list.
    grdEtq = new QTableWidget(0, 2, Corpo);
    grdEtq->setObjectName(QStringLiteral("grdEtq"));
    grdEtq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEtq->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEtq->verticalHeader()->hide();
    grdEtq->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdEtq, 1);

    auto* pnlResumo = new QFrame(Corpo);
    pnlResumo->setObjectName(QStringLiteral("pnlResumo"));
    auto* resumo = new QGridLayout(pnlResumo);
    // Makes one large bold counter in row 1 under the title of the same column. It captures the
    // layout by reference, so it is used only inside this constructor.
    const auto contador = [&](const char* nome, int coluna) {
        auto* l = new QLabel(pnlResumo);
        l->setObjectName(QLatin1String(nome));
        QFont f = l->font();
        f.setPointSize(16);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        resumo->addWidget(l, 1, coluna);
        return l;
    };
    // The titles are left without text here; retranslateUi finds them by these object names, so
    // the names must stay in step with it.
    for (int c = 0; c < 3; ++c) {
        auto* titulo = new QLabel(pnlResumo);
        titulo->setObjectName(QStringLiteral("lblTituloResumo%1").arg(c));
        titulo->setAlignment(Qt::AlignCenter);
        resumo->addWidget(titulo, 0, c);
    }
    lblGancheira = contador("lblGancheira", 0);
    lblLidas = contador("lblLidas", 1);
    lblRestantes = contador("lblRestantes", 2);
    layout->addWidget(pnlResumo);

    auto* Panel_Etiqueta = new QFrame(Corpo);
    Panel_Etiqueta->setObjectName(QStringLiteral("Panel_Etiqueta"));
    auto* manual = new QHBoxLayout(Panel_Etiqueta);
    lblEtiquetaManual = new QLabel(Panel_Etiqueta);
    edtCodBarManual = new QLineEdit(Panel_Etiqueta);
    edtCodBarManual->setObjectName(QStringLiteral("edtCodBarManual"));
    // The entry stays disabled until manual entry is switched on through cbCodBarManualClick.
    edtCodBarManual->setEnabled(false);
    // The filter catches the box losing focus, which is what submits a typed code.
    edtCodBarManual->installEventFilter(this);
    // Uppercases the text while it is typed and puts the cursor back, because setText moves it to
    // the end. textEdited fires only on user edits, not on setText, so this does not loop.
    connect(edtCodBarManual, &QLineEdit::textEdited, edtCodBarManual, [this](const QString& t) {
        const int pos = edtCodBarManual->cursorPosition();
        edtCodBarManual->setText(t.toUpper());
        edtCodBarManual->setCursorPosition(pos);
    });
    cbCodBarManual = new QCheckBox(Panel_Etiqueta);
    cbCodBarManual->setObjectName(QStringLiteral("cbCodBarManual"));
    // Bound to clicked, which only a user click emits; F12 and showEvent change the check state
    // themselves and then call cbCodBarManualClick directly.
    connect(cbCodBarManual, &QCheckBox::clicked, this, korva::app::Slot(this, &TF_PesagemDesossaLeituraEtiqueta::cbCodBarManualClick));
    manual->addWidget(lblEtiquetaManual);
    manual->addWidget(edtCodBarManual, 1);
    manual->addWidget(cbCodBarManual);
    layout->addWidget(Panel_Etiqueta);

    resize(420, 360);
    // Runs only after every widget exists, because it sets text on the grid, the labels and the
    // checkbox.
    retranslateUi();
    AtualizaResumoEtiquetas();
}

void TF_PesagemDesossaLeituraEtiqueta::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Etiquetas Lidas"));
    grdEtq->setHorizontalHeaderLabels({tr("Ordem"), tr("Código de Barras")});
    const QStringList titulos{tr("Gancheira"), tr("Lidas"), tr("Restantes")};
    for (int c = 0; c < 3; ++c)
        if (auto* l = findChild<QLabel*>(QStringLiteral("lblTituloResumo%1").arg(c)))
            l->setText(titulos[c]);
    lblEtiquetaManual->setText(tr("Etiqueta Manual"));
    cbCodBarManual->setText(tr("F12 - Manual "));
}

// Rebuilds the whole grid on each call: the row count becomes the read count, and each row shows
// the first etiquetas entries' id and code. The list must therefore hold at least lidas() entries.
void TF_PesagemDesossaLeituraEtiqueta::AtualizaResumoEtiquetas()
{
    const int lidas = lista_->lidas();
    lblGancheira->setText(tresDigitos(lista_->qtd_registros));
    lblLidas->setText(tresDigitos(lidas));
    lblRestantes->setText(tresDigitos(lista_->restantes()));
    grdEtq->setRowCount(lidas);
    for (int r = 0; r < lidas; ++r) {
        const recording::EtiquetaGancheira& e = lista_->etiquetas[size_t(r)].etiqueta;
        grdEtq->setItem(r, 0, new QTableWidgetItem(QString::number(e.id_etiqueta)));
        grdEtq->setItem(r, 1, new QTableWidgetItem(e.codbar_etiqueta));
    }
}

void TF_PesagemDesossaLeituraEtiqueta::showEvent(QShowEvent* event)
{
    TFilter5::showEvent(event);
    // a keyboard-wedge reader types its labels here
    const bool teclado = tela_.leitorTeclado && tela_.leitorTeclado();
    // With a keyboard-wedge reader, manual entry is forced on and the checkbox is disabled.
    // Disabling it also blocks F12, which keyPressEvent allows only while the checkbox is enabled.
    if (teclado) {
        cbCodBarManual->setChecked(true);
        cbCodBarManualClick();
    }
    cbCodBarManual->setEnabled(!teclado);
}

void TF_PesagemDesossaLeituraEtiqueta::keyPressEvent(QKeyEvent* event)
{
    // toggle() does not emit clicked, so the click handler is called by hand to enable or clear
    // the entry.
    if (event->key() == Qt::Key_F12 && cbCodBarManual->isEnabled()) {
        cbCodBarManual->toggle();
        cbCodBarManualClick();
        return;
    }
    TFilter5::keyPressEvent(event);
}

void TF_PesagemDesossaLeituraEtiqueta::cbCodBarManualClick()
{
    const bool ligado = cbCodBarManual->isChecked();
    edtCodBarManual->setEnabled(ligado);
    // Turning manual entry off clears any half-typed code, so it cannot be submitted later.
    if (ligado)
        edtCodBarManual->setFocus(Qt::OtherFocusReason);
    else
        edtCodBarManual->clear();
}

void TF_PesagemDesossaLeituraEtiqueta::edtCodBarManualExit()
{
    const QString codigo = edtCodBarManual->text().trimmed();
    // Blank text, or a screen without leCodigo, submits nothing.
    if (codigo.isEmpty() || !tela_.leCodigo)
        return;
    const int antes = lista_->lidas();
    tela_.leCodigo(codigo);
    AtualizaResumoEtiquetas();
    // Acceptance is judged only by the read count growing. For example, with 2 read, a code that
    // leaves the count at 2 keeps its text in the box so it can be corrected.
    if (lista_->lidas() == antes)
        return; // refused: the typed text stays
    edtCodBarManual->clear();
    // Focus returns to the box only while a keyboard-wedge reader types here, so the next label
    // lands in it.
    if (edtCodBarManual->isEnabled() && cbCodBarManual->isChecked() && tela_.leitorTeclado && tela_.leitorTeclado())
        edtCodBarManual->setFocus(Qt::OtherFocusReason);
}

bool TF_PesagemDesossaLeituraEtiqueta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCodBarManual && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to a popup or to another window does not submit; leaving the box any other
        // way, such as Tab or a click on the form, submits the code.
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            korva::app::Guarded(this, [this] { edtCodBarManualExit(); });
    }
    return TFilter5::eventFilter(watched, event);
}

void TF_PesagemDesossaLeituraEtiqueta::SpeedButton2Click()
{
    // OK is refused with the list's own message, and the form stays open.
    if (const std::optional<QString> recusa = lista_->RecusaOk()) {
        MostraMensagem(*recusa, 20);
        return;
    }
    // fim is written before closing so the owner reads the outcome. fechando_ lets the coming
    // closeEvent through.
    lista_->fim = reading::ListaEtiquetasLidas::Fim::Ok;
    fechando_ = true;
    TFilter5::SpeedButton2Click();
}

void TF_PesagemDesossaLeituraEtiqueta::SpeedButton1Click()
{
    // Cancel is never refused; it marks the list as cancelled.
    lista_->fim = reading::ListaEtiquetasLidas::Fim::Cancelada;
    fechando_ = true;
    TFilter5::SpeedButton1Click();
}

// Esc becomes a close() that closeEvent then refuses, because fechando_ is not raised.
void TF_PesagemDesossaLeituraEtiqueta::reject()
{
    // Esc closes nothing: OK or Cancel
    close();
}

void TF_PesagemDesossaLeituraEtiqueta::closeEvent(QCloseEvent* event)
{
    if (fechando_) {
        // The flag is lowered at once, so a later close not started by OK or Cancel is refused
        // again.
        fechando_ = false;
        TFilter5::closeEvent(event);
        return;
    }
    event->ignore();
    MostraMensagem(QStringLiteral("Você deve confirmar no botão \"OK\" ou cancelar o processo no botão \"Cancela\" para sair desse tela!"),
                   20);
}
