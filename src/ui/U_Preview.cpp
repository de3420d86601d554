/*
 * Shows a ui::TRelatorio modally in a QPrintPreviewWidget, which draws it through
 * TRelatorio::Desenha; the toolbar, zoom list and page field move the viewer's page and zoom.
 * Drawing waits until gera sets gerar_, and that happens the first time the page field gets the
 * focus after each show. Executed keeps generation to once per show. eventFilter takes key presses
 * in the page field and turns them into scroll and page moves, measured from the viewer's graphics
 * items. previewChanged keeps the field and the status line on the current page.
 */
#include "U_Preview.h"
#include "Dialogs.h"
#include "NumEdit.h"

#include "app/Exceptions.h"

#include <QApplication>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TF_Preview::TF_Preview(QWidget* owner) : ui::TForm(owner), impressoraPropria_(ui::CriaImpressora())
{
    setObjectName(QStringLiteral("F_Preview"));
    resize(900, 700);
    // impressora_ starts on the form's own printer, which the viewer below is built on; Execute
    // may later point it at the caller's printer.
    impressora_ = impressoraPropria_.get();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MontaToolBar(this, layout, Panel_ToolBar, ToolBar1, ToolBarLayout);

    auto botao = [this](const char* nome, QStyle::StandardPixmap icone) {
        return InsereBotao(ToolBar1, ToolBarLayout, nome, style()->standardIcon(icone));
    };
    B_Imprime = botao("B_Imprime", QStyle::SP_DialogSaveButton);
    B_Pdf = botao("B_Pdf", QStyle::SP_FileIcon);
    B_Primeira = botao("B_Primeira", QStyle::SP_MediaSkipBackward);
    B_Anterior = botao("B_Anterior", QStyle::SP_MediaSeekBackward);
    NumEdit1 = new TNumEdit(ToolBar1);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(false);
    NumEdit1->setFixedWidth(60);
    // The page field and the zoom list go in before the layout's last item, so whatever ends the
    // layout stays last.
    ToolBarLayout->insertWidget(ToolBarLayout->count() - 1, NumEdit1);
    B_Proxima = botao("B_Proxima", QStyle::SP_MediaSeekForward);
    B_Ultima = botao("B_Ultima", QStyle::SP_MediaSkipForward);
    cmbZoom = new QComboBox(ToolBar1);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    // Click focus keeps the zoom list out of the Tab order, and the viewer takes no focus, so
    // keyboard input stays in the page field where eventFilter handles it.
    cmbZoom->setFocusPolicy(Qt::ClickFocus);
    ToolBarLayout->insertWidget(ToolBarLayout->count() - 1, cmbZoom);
    B_Sair = botao("B_Sair", QStyle::SP_DialogCloseButton);

    ppViewer1 = new QPrintPreviewWidget(impressora_, this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setViewMode(QPrintPreviewWidget::SinglePageView);
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(ppViewer1, 1);

    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    layout->addWidget(L_Status);

    using korva::app::Slot;
    connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, Slot(this, [this](QPrinter* p) {
                // Paint requests that arrive before gera has set gerar_, or with no report set,
                // draw nothing.
                if (!gerar_ || !relatorio_)
                    return;
                QPainter painter(p);
                relatorio_->Desenha(*p, painter);
            }));
    connect(ppViewer1, &QPrintPreviewWidget::previewChanged, this, Slot(this, [this] { atualizaPagina(); }));
    connect(B_Sair, &QToolButton::clicked, this, Slot(this, [this] { close(); }));
    connect(B_Imprime, &QToolButton::clicked, this, Slot(this, &TF_Preview::B_ImprimeClick));
    connect(B_Pdf, &QToolButton::clicked, this, Slot(this, &TF_Preview::B_PdfClick));
    connect(B_Primeira, &QToolButton::clicked, this, Slot(this, [this] { IrParaPagina(1); }));
    connect(B_Anterior, &QToolButton::clicked, this, Slot(this, [this] { IrParaPagina(PaginaAtual() - 1); }));
    connect(B_Proxima, &QToolButton::clicked, this, Slot(this, [this] { IrParaPagina(PaginaAtual() + 1); }));
    connect(B_Ultima, &QToolButton::clicked, this, Slot(this, [this] { IrParaPagina(TotalPaginas()); }));
    connect(cmbZoom, &QComboBox::activated, this, Slot(this, &TF_Preview::cmbZoomChange));
    connect(NumEdit1, &TNumEdit::OnExit, this, Slot(this, [this] { IrParaPagina(int(NumEdit1->Value())); }));
    connect(NumEdit1, &QLineEdit::returnPressed, this, Slot(this, [this] { IrParaPagina(int(NumEdit1->Value())); }));
    NumEdit1->installEventFilter(this);

    TF_Preview::retranslateUi();
}

TF_Preview::~TF_Preview() = default;

void TF_Preview::retranslateUi()
{
    ui::TForm::retranslateUi();
    setWindowTitle(tr("Visualização"));
    B_Sair->setText(tr("&Sair"));
    B_Imprime->setText(tr("&Imprime"));
    B_Pdf->setText(tr("&PDF"));
    B_Pdf->setToolTip(tr("Exportar o relatório para um arquivo PDF"));
    B_Primeira->setToolTip(tr("Primeira página"));
    B_Anterior->setToolTip(tr("Página anterior"));
    B_Proxima->setToolTip(tr("Próxima página"));
    B_Ultima->setToolTip(tr("Última página"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    // The list is rebuilt in the new language under a signal blocker, and the selection is
    // restored. Before the first fill currentIndex is -1, which qMax turns into 0.
    const int indice = cmbZoom->currentIndex();
    const QSignalBlocker bloqueio(cmbZoom);
    cmbZoom->clear();
    cmbZoom->addItems({tr("Largura da Página"), tr("Página Inteira"), tr("Tamanho Normal"), QStringLiteral("10%"),
                       QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                       QStringLiteral("100%"), QStringLiteral("150%")});
    cmbZoom->setCurrentIndex(qMax(0, indice));
}

int TF_Preview::Execute(ui::TRelatorio& relatorio, QPrinter* printer)
{
    relatorio_ = &relatorio;
    // On the first call with another printer, its page layout is copied into the form's own
    // printer, which the viewer draws on, so the preview shows the caller's set-up. Printing and
    // PDF export then use the caller's printer itself.
    if (printer && printer != impressora_) {
        impressora_->setPageLayout(printer->pageLayout());
        impressora_ = printer;
    }
    return ui::ExecModal(*this);
}

void TF_Preview::showEvent(QShowEvent* event)
{
    // the pages take the screen: the window fills the available area the first time it shows
    if (!dimensionada_) {
        // This runs on the first show only. For example, an available area of 1920×1040 gives a
        // window of 1843×998, centred on that area.
        dimensionada_ = true;
        if (QScreen* tela = screen()) {
            const QRect area = tela->availableGeometry();
            resize(area.size() * 0.96);
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    ui::TForm::showEvent(event);
    // Each show starts at "Largura da Página" and clears Executed and gerar_, so the report is
    // drawn again for this showing.
    cmbZoom->setCurrentIndex(0);
    cmbZoomChange(0);
    Executed = false;
    gerar_ = false;
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // gera also runs from the FocusIn filter. Whichever comes first generates the pages, and
    // Executed makes the other return at once. If the field could not take the focus yet, drawing
    // waits for its first FocusIn.
    if (NumEdit1->hasFocus())
        gera();
}

void TF_Preview::gera()
{
    if (Executed)
        return;
    Executed = true;
    gerar_ = true;
    // gerar_ must be set before updatePreview, because the paint request draws only when it is.
    ppViewer1->updatePreview();
    atualizaPagina();
}

void TF_Preview::atualizaPagina()
{
    const int pagina = ppViewer1->currentPage();
    // A focused field that already shows the current page is left alone, so the text being edited
    // is not rewritten.
    if (!NumEdit1->hasFocus() || int(NumEdit1->Value()) != pagina)
        NumEdit1->setValue(pagina);
    L_Status->setText(QStringLiteral("Página %1 de %2").arg(pagina).arg(ppViewer1->pageCount()));
}

int TF_Preview::PaginaAtual() const { return ppViewer1->currentPage(); }
int TF_Preview::TotalPaginas() const { return ppViewer1->pageCount(); }

void TF_Preview::IrParaPagina(int pagina)
{
    // With no pages there is nothing to move to. Otherwise the page is clamped: with 7 pages, 0
    // becomes 1 and 9 becomes 7.
    if (TotalPaginas() <= 0)
        return;
    ppViewer1->setCurrentPage(qBound(1, pagina, TotalPaginas()));
    atualizaPagina();
}

void TF_Preview::cmbZoomChange(int indice)
{
    switch (indice) {
    case 0:
        ppViewer1->fitToWidth();
        break;
    case 1:
        ppViewer1->fitInView();
        break;
    case 2:
        ppViewer1->setZoomMode(QPrintPreviewWidget::CustomZoom);
        ppViewer1->setZoomFactor(1.0);
        break;
    default: {
        static const double fatores[] = {0.10, 0.25, 0.50, 0.75, 1.00, 1.50};
        // Indices 3 to 8 are the percentage entries, mapped by position, so index 5 ("50%") gives
        // fatores[2] = 0.50. Any other index leaves the zoom unchanged.
        if (indice >= 3 && indice < 9) {
            ppViewer1->setZoomMode(QPrintPreviewWidget::CustomZoom);
            ppViewer1->setZoomFactor(fatores[indice - 3]);
        }
    }
    }
    // After a zoom is picked, the focus goes back to the page field so the page keys keep working,
    // but only once the window is visible.
    if (isVisible())
        NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick()
{
    if (!relatorio_)
        return;
    QPrintDialog dialogo(impressora_, this);
    // Printing happens only when the print dialog closes with OK, and it uses impressora_ with
    // whatever the operator chose there.
    if (ui::ExecModal(dialogo) != ui::mrOk)
        return;
    ui::ImprimeRelatorio(*relatorio_, *impressora_);
}

void TF_Preview::B_PdfClick()
{
    if (!relatorio_)
        return;
    QFileDialog dialogo(this, tr("Exportar para PDF"));
    // This is Qt's own file dialog rather than the platform's. The suggested name is the report
    // title plus ".pdf", and a name typed without a suffix gets ".pdf".
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(tr("Documentos PDF (*.pdf)"));
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    dialogo.selectFile(relatorio_->Titulo() + QStringLiteral(".pdf"));
    if (ui::ExecModal(dialogo) != ui::mrOk || dialogo.selectedFiles().isEmpty())
        return;
    ExportaPdf(dialogo.selectedFiles().constFirst());
}

void TF_Preview::ExportaPdf(const QString& arquivo)
{
    if (!relatorio_)
        return;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(arquivo);
    // Copying impressora_'s page layout gives the PDF the same paper, orientation and margins as
    // the preview.
    pdf.setPageLayout(impressora_->pageLayout());
    ui::ImprimeRelatorio(*relatorio_, pdf);
    L_Status->setText(tr("Relatório gravado em %1").arg(arquivo));
}

// Finds the viewer's inner QGraphicsView among its children; when there is none it gives null,
// which the helpers below check.
QGraphicsView* TF_Preview::Visor() const { return ppViewer1->findChild<QGraphicsView*>(); }

namespace {

// The viewer's pages in page order (they are laid out one under the other).
QList<QGraphicsItem*> paginas(QGraphicsView* view)
{
    // Every scene item without a parent counts as a page; with no view or no scene the list comes
    // back empty.
    QList<QGraphicsItem*> l;
    if (!view || !view->scene())
        return l;
    for (QGraphicsItem* i : view->scene()->items()) {
        if (!i->parentItem())
            l << i;
    }
    std::sort(l.begin(), l.end(), [](QGraphicsItem* a, QGraphicsItem* b) { return a->pos().y() < b->pos().y(); });
    return l;
}

} // namespace

int TF_Preview::topoDaPagina(int pagina) const
{
    QGraphicsView* v = Visor();
    const auto l = paginas(v);
    if (pagina < 1 || pagina > l.size())
        return 0;
    // The page's scene position is mapped through the view's zoom transform, raised by a 10-pixel
    // margin and clamped to the scroll range. A page number outside 1..count gives 0.
    const int y = int(v->transform().map(l.at(pagina - 1)->pos()).y()) - 10;
    return qBound(v->verticalScrollBar()->minimum(), y, v->verticalScrollBar()->maximum());
}

int TF_Preview::fundoDaPagina(int pagina) const
{
    QGraphicsView* v = Visor();
    const auto l = paginas(v);
    QScrollBar* sb = v ? v->verticalScrollBar() : nullptr;
    if (!sb || pagina < 1 || pagina > l.size())
        return 0;
    // The last page's bottom is the end of the scroll range.
    if (pagina == l.size())
        return sb->maximum();
    // For any other page, the bottom is where the viewport's lower edge meets the next page's top.
    // A next top of 2000 with a 600-pixel viewport gives 1400, but the result is never less than
    // this page's top.
    const int proximo = int(v->transform().map(l.at(pagina)->pos()).y()) - 10;
    return qBound(topoDaPagina(pagina), proximo - v->viewport()->height(), sb->maximum());
}

bool TF_Preview::teclaPagina(QKeyEvent* e)
{
    QGraphicsView* v = Visor();
    if (!v)
        return false;
    QScrollBar* vs = v->verticalScrollBar();
    QScrollBar* hs = v->horizontalScrollBar();
    const int pagina = PaginaAtual();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int passo = vs->singleStep();
    switch (e->key()) {
    case Qt::Key_PageUp:
        // Page Up climbs ten single steps without passing the page's top: with step 20, value 500
        // and top 420, it gives 420. When already at the top, it turns to the previous page.
        if (vs->value() > topoDaPagina(pagina))
            vs->setValue(qMax(topoDaPagina(pagina), vs->value() - 10 * passo));
        else if (pagina > 1)
            IrParaPagina(pagina - 1);
        return true;
    case Qt::Key_PageDown:
        if (vs->value() < fundoDaPagina(pagina))
            vs->setValue(qMin(fundoDaPagina(pagina), vs->value() + 10 * passo));
        else if (pagina < TotalPaginas()) {
            IrParaPagina(pagina + 1);
            vs->setValue(topoDaPagina(pagina + 1));
        }
        return true;
    case Qt::Key_Home:
        if (ctrl)
            IrParaPagina(1);
        else
            vs->setValue(topoDaPagina(pagina));
        return true;
    case Qt::Key_End:
        if (ctrl)
            IrParaPagina(TotalPaginas());
        else
            vs->setValue(fundoDaPagina(pagina));
        return true;
    case Qt::Key_Up:
        vs->setValue(vs->value() - passo);
        return true;
    case Qt::Key_Down:
        vs->setValue(vs->value() + passo);
        return true;
    case Qt::Key_Left:
        hs->setValue(hs->value() - hs->singleStep());
        return true;
    case Qt::Key_Right:
        hs->setValue(hs->value() + hs->singleStep());
        return true;
    // Keys not listed return false and reach the field, so digits and editing keys still type a
    // page number. Left and Right are taken for horizontal scrolling, so they do not move the
    // field's cursor.
    default:
        return false;
    }
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == NumEdit1) {
        if (event->type() == QEvent::FocusIn) {
            // Each FocusIn asks for generation; gera does the work only once per show.
            korva::app::Guarded(this, [this] { gera(); });
        } else if (event->type() == QEvent::KeyPress) {
            bool tomada = false;
            korva::app::Guarded(this, [&] { tomada = teclaPagina(static_cast<QKeyEvent*>(event)); });
            if (tomada)
                return true;
        }
    }
    return ui::TForm::eventFilter(watched, event);
}
