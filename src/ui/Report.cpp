/*
 * Prints reports through Qt. SetDestinoImpressao stores a process-wide destination file, and
 * CriaImpressora returns an A4, high-resolution printer that writes a PDF when that destination is
 * set. ImprimeRelatorio begins a painter on a printer, hands both to the report's Desenha and ends
 * the painter. TRelatorioTabela::Desenha lays out a table in device pixels: it repeats the title,
 * header lines and column titles on each page, and starts a new page before the rows reach the
 * footer area.
 */
#include "Report.h"

#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace ui {

TRelatorio::~TRelatorio() = default;

namespace {
// A function-local static, so it exists on first use whatever the order of static initialisation;
// every caller shares this one value.
QString& destino()
{
    static QString d;
    return d;
}
} // namespace

void SetDestinoImpressao(const QString& pdfFile) { destino() = pdfFile; }

std::unique_ptr<QPrinter> CriaImpressora()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // An empty destination keeps the printer's default output; a non-empty one sends the output to
    // a PDF file of that name.
    if (!destino().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(destino());
    }
    return printer;
}

void ImprimeRelatorio(TRelatorio& relatorio, QPrinter& printer)
{
    printer.setDocName(relatorio.Titulo());
    QPainter painter;
    // When begin fails, the error is thrown before Desenha runs and nothing is drawn.
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão.");
    relatorio.Desenha(printer, painter);
    painter.end();
}

void TRelatorioTabela::Desenha(QPrinter& printer, QPainter& p)
{
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Only the size of the paint rectangle is kept, with the top-left at 0,0; all coordinates
    // below are device pixels at the printer's resolution.
    const QRectF area(0, 0, page.width(), page.height());
    QFont fTitulo(QStringLiteral("Verdana"), 12, QFont::Bold);
    QFont fTexto(QStringLiteral("Verdana"), 8);
    QFont fCab(QStringLiteral("Verdana"), 8, QFont::Bold);

    p.setFont(fTexto);
    // The row height is 1.3 times the text font's height measured on the printer, so rows scale
    // with the resolution.
    const qreal linha = QFontMetricsF(fTexto, &printer).height() * 1.3;
    double total = 0;
    // Column widths are relative: each column gets the area width times its largura over the sum.
    // For example, widths 1, 2 and 1 on a 4000-pixel area give 1000, 2000 and 1000 pixels.
    for (const Coluna& c : colunas)
        total += c.largura;
    // A zero or negative sum is replaced by 1 so the width division stays defined.
    if (total <= 0)
        total = 1;

    int pagina = 1;
    qreal y = 0;
    // Draws the title, the header lines, a half-row gap, the column titles and a rule under them,
    // and leaves y just below the rule for the first row.
    auto cabecalhoPagina = [&] {
        y = area.top();
        p.setFont(fTitulo);
        const qreal hTitulo = QFontMetricsF(fTitulo, &printer).height() * 1.4;
        p.drawText(QRectF(area.left(), y, area.width(), hTitulo), Qt::AlignLeft | Qt::AlignVCenter, titulo);
        y += hTitulo;
        p.setFont(fTexto);
        for (const QString& l : cabecalho) {
            p.drawText(QRectF(area.left(), y, area.width(), linha), Qt::AlignLeft | Qt::AlignVCenter, l);
            y += linha;
        }
        y += linha / 2;
        p.setFont(fCab);
        qreal x = area.left();
        for (const Coluna& c : colunas) {
            const qreal w = area.width() * c.largura / total;
            p.drawText(QRectF(x + 2, y, w - 4, linha), int(c.alinhamento) | Qt::AlignVCenter, c.titulo);
            x += w;
        }
        y += linha;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setFont(fTexto);
    };
    auto rodapePagina = [&] {
        p.setFont(fTexto);
        p.drawText(QRectF(area.left(), area.bottom() - linha, area.width(), linha),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Página %1").arg(pagina));
    };

    cabecalhoPagina();
    for (const QStringList& l : linhas) {
        // A row moves to a new page when it would end within two row heights of the bottom, which
        // keeps room for the page-number line in the last row height.
        if (y + linha > area.bottom() - 2 * linha) {
            rodapePagina();
            printer.newPage();
            ++pagina;
            cabecalhoPagina();
        }
        qreal x = area.left();
        for (int i = 0; i < colunas.size(); ++i) {
            const qreal w = area.width() * colunas.at(i).largura / total;
            p.drawText(QRectF(x + 2, y, w - 4, linha), int(colunas.at(i).alinhamento) | Qt::AlignVCenter,
                       i < l.size() ? l.at(i) : QString());
            x += w;
        }
        y += linha;
    }
    // The closing line goes right under the last row, with a rule above it, on the current page.
    if (!rodape.isEmpty()) {
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.drawText(QRectF(area.left(), y, area.width(), linha), Qt::AlignLeft | Qt::AlignVCenter, rodape);
    }
    rodapePagina();
}

} // namespace ui
