#pragma once

#include "Report.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QPagedPaintDevice;

namespace ui {

// A banded report: a page header and a page footer on every page, and between them the body, a
// sequence of bands (group headers, details, group footers, the summary) that flows from page to
// page. A band has a fixed part and may end in a memo: lines of text that wrap to the band's width
// and stretch the band; a memo that does not fit continues at the top of the next page.
//
// Positions and sizes are millimetres from the band's top-left corner (the page's printable area
// starts at 0); fonts are in points. Pages are laid out for the device they are drawn on, so the
// preview and the printed or PDF copy break their pages alike.

struct TTextoBanda {
    QRectF caixa;  // mm
    QString texto; // one line; cut with "…" when it does not fit the box
    QFont fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

struct TLinhaBanda {
    QLineF linha;          // mm
    qreal espessura = 0.2; // mm
};

struct TMolduraBanda {
    QRectF caixa;          // mm
    qreal espessura = 0.2; // mm
    QColor fundo;          // invalid: no fill
};

struct TImagemBanda {
    QRectF caixa; // mm; the picture keeps its proportions inside it
    QImage imagem;
};

// The memo of a band: pieces written one after another on lines as wide as the memo, below the
// band's fixed part. A piece is never broken unless it is wider than a whole line. With a cell
// width the pieces stand in columns of that width, right-aligned in their cells (figures read down
// the columns); without one they follow each other separated by one blank.
struct TMemoBanda {
    qreal x = 0;        // mm
    qreal largura = 0;  // mm
    QStringList pedacos;
    QFont fonte;
    qreal larguraCelula = 0; // mm; 0 = flowing text
    bool Vazio() const { return pedacos.isEmpty(); }
};

class TBanda {
public:
    qreal altura = 0;                // mm: the fixed part
    bool mantemComProxima = false;   // never the last band of a page (group headers)
    // Set by MontaCorpo: the group (0 = outermost) whose header or footer this band is, -1 for
    // the others; a header band that repeats is drawn again at the top of every page its group
    // goes on to.
    int grupoCabecalho = -1;
    int grupoRodape = -1;
    bool repeteNaPagina = false;
    QList<TTextoBanda> textos;
    QList<TLinhaBanda> linhas;
    QList<TMolduraBanda> molduras;
    QList<TImagemBanda> imagens;
    TMemoBanda memo;

    explicit TBanda(qreal alturaMm = 0) : altura(alturaMm) {}

    TBanda& Texto(const QRectF& caixa, const QString& texto, const QFont& fonte,
                  Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    TBanda& Linha(const QLineF& linha, qreal espessura = 0.2);
    TBanda& Moldura(const QRectF& caixa, qreal espessura = 0.2, const QColor& fundo = QColor());
    TBanda& Imagem(const QRectF& caixa, const QImage& imagem);
    // The memo: pieces (see TMemoBanda); a plain text is split into words with Palavras().
    TBanda& Memo(qreal x, qreal largura, const QStringList& pedacos, const QFont& fonte, qreal larguraCelula = 0);
    TBanda& MantemComProxima(bool mantem = true);

    static QStringList Palavras(const QString& texto);
};

// One group of a report: the rows whose key is equal, one after another, form the group. A group
// breaks when its key changes or when a group outside it breaks.
struct TGrupoBandas {
    std::function<QVariant(int linha)> chave;
    // Bands before the group's first row / after its last row (may add none).
    std::function<void(int primeira, QList<TBanda>& corpo)> cabecalho;
    std::function<void(int primeira, int ultima, QList<TBanda>& corpo)> rodape;
    // The header's bands are drawn again at the top of a page the group continues on.
    bool repeteCabecalho = false;
};

// The body of a grouped report: for each row the footers of the groups that end before it
// (innermost first), the headers of the groups that start with it (outermost first) and its detail
// bands; the footers of every group after the last row. Groups are given outermost first.
QList<TBanda> MontaCorpo(int linhas, const QList<TGrupoBandas>& grupos,
                         const std::function<void(int linha, QList<TBanda>& corpo)>& detalhe);

// Where a band (or the rest of its memo) stands on a page.
struct TPedacoPagina {
    int banda = 0;          // index in the body
    bool repetido = false;  // a group header drawn again at the top of a page
    bool comParteFixa = true;
    int primeiraLinhaMemo = 0;
    int linhasMemo = 0;
    qreal y = 0;            // device pixels from the top of the printable area
};

class TRelatorioBandas : public TRelatorio {
public:
    QString titulo;
    // Bands of every page, given the page number and the page count.
    std::function<TBanda(int pagina, int paginas)> cabecalhoPagina;
    std::function<TBanda(int pagina, int paginas)> rodapePagina;
    QList<TBanda> corpo;
    qreal margem = 10; // mm: the least distance to the paper's edges

    QString Titulo() const override { return titulo; }
    void Desenha(QPrinter& printer, QPainter& painter) override;
    // Draws on any paged device (a QPdfWriter) with painter begun on it.
    void DesenhaEm(QPagedPaintDevice& device, QPainter& painter) const;

    // The pages as they are laid out for a device: the pieces of the body on each page.
    QList<QList<TPedacoPagina>> Paginacao(QPagedPaintDevice& device) const;

private:
    struct Layout;
    Layout monta(QPagedPaintDevice& device) const;
};

} // namespace ui
