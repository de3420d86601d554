/*
 * Banded print report. TBanda builders collect texts, lines, frames, images and one memo in
 * millimetres. MontaCorpo turns rows into body bands, adding group headers and footers where keys
 * change. monta measures the memo lines and splits the body into pages of TPedacoPagina pieces,
 * breaking a memo between pages and repeating open group headers. DesenhaEm lays out again and
 * draws each page: page header at the top, page footer at the bottom, then the pieces.
 */
#include "RelatorioBandas.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ui {

// ---- TBanda ----

TBanda& TBanda::Texto(const QRectF& caixa, const QString& texto, const QFont& fonte, Qt::Alignment alinhamento)
{
    // Each builder appends and returns the band so calls chain, for example
    // b.Texto(...).Linha(...).
    textos.append({caixa, texto, fonte, alinhamento});
    return *this;
}

TBanda& TBanda::Linha(const QLineF& linha, qreal espessura)
{
    linhas.append({linha, espessura});
    return *this;
}

TBanda& TBanda::Moldura(const QRectF& caixa, qreal espessura, const QColor& fundo)
{
    molduras.append({caixa, espessura, fundo});
    return *this;
}

TBanda& TBanda::Imagem(const QRectF& caixa, const QImage& imagem)
{
    // A null image is not stored, so drawing never gets an empty image.
    if (!imagem.isNull())
        imagens.append({caixa, imagem});
    return *this;
}

TBanda& TBanda::Memo(qreal x, qreal largura, const QStringList& pedacos, const QFont& fonte, qreal larguraCelula)
{
    // A band has one memo; a second call replaces the first.
    memo = {x, largura, pedacos, fonte, larguraCelula};
    return *this;
}

TBanda& TBanda::MantemComProxima(bool mantem)
{
    mantemComProxima = mantem;
    return *this;
}

// Runs of spaces do not make empty pieces: "a  b" gives ["a", "b"].
QStringList TBanda::Palavras(const QString& texto) { return texto.split(u' ', Qt::SkipEmptyParts); }

// ---- Groups ----

QList<TBanda> MontaCorpo(int linhas, const QList<TGrupoBandas>& grupos,
                         const std::function<void(int linha, QList<TBanda>& corpo)>& detalhe)
{
    QList<TBanda> corpo;
    const int n = int(grupos.size());
    // inicio holds the first row of each open group and chaves the previous row's keys, one entry
    // per group.
    QList<int> inicio(n, 0);
    QList<QVariant> chaves(n);
    // marks the bands a group's header or footer added
    auto marca = [&](qsizetype desde, int g, bool cabecalho) {
        for (qsizetype i = desde; i < corpo.size(); ++i) {
            if (cabecalho) {
                corpo[i].grupoCabecalho = g;
                corpo[i].repeteNaPagina = grupos[g].repeteCabecalho;
            } else {
                corpo[i].grupoRodape = g;
            }
        }
    };
    auto fecha = [&](int desde, int ultima) {
        // Footers close from the innermost group outward and get the group's first and last row.
        for (int g = n - 1; g >= desde; --g) {
            if (grupos[g].rodape) {
                const qsizetype antes = corpo.size();
                grupos[g].rodape(inicio[g], ultima, corpo);
                marca(antes, g, false);
            }
        }
    };
    for (int linha = 0; linha < linhas; ++linha) {
        // Row 0 opens every group; on later rows n means no group broke.
        int quebra = linha == 0 ? 0 : n; // the outermost group that breaks here
        QList<QVariant> novas(n);
        for (int g = 0; g < n; ++g) {
            novas[g] = grupos[g].chave ? grupos[g].chave(linha) : QVariant();
            // Value and nullness are both compared. The first, outermost, differing group breaks,
            // and every group inside it breaks with it. With groups [company, branch] and keys
            // (1,A) then (1,B), quebra is 1, so only the branch closes and reopens.
            if (quebra == n && linha > 0 && !(novas[g] == chaves[g] && novas[g].isNull() == chaves[g].isNull()))
                quebra = g;
        }
        // Footers of the broken groups end at the previous row before the new headers start.
        if (linha > 0)
            fecha(quebra, linha - 1);
        for (int g = quebra; g < n; ++g) {
            inicio[g] = linha;
            if (grupos[g].cabecalho) {
                const qsizetype antes = corpo.size();
                grupos[g].cabecalho(linha, corpo);
                marca(antes, g, true);
            }
        }
        chaves = novas;
        if (detalhe)
            detalhe(linha, corpo);
    }
    // After the last row all groups are closed; zero rows give an empty body with no headers or
    // footers.
    if (linhas > 0)
        fecha(0, linhas - 1);
    return corpo;
}

// ---- Layout ----

namespace {

// The lines of a memo, each the pieces it shows.
QList<QStringList> quebraMemo(const TMemoBanda& m, QPaintDevice* device, qreal pxPorMm)
{
    QList<QStringList> linhas;
    if (m.Vazio())
        return linhas;
    const qreal largura = m.largura * pxPorMm;
    if (m.larguraCelula > 0) {
        // Cell mode puts a fixed count of pieces on each line: a width of 100 with cells of 12
        // gives 8. The 1e-9 keeps an exact 100/10 at 10 despite rounding, and there is at least 1
        // piece per line.
        const int porLinha = qMax(1, int(std::floor(m.largura / m.larguraCelula + 1e-9)));
        for (int i = 0; i < m.pedacos.size(); i += porLinha)
            linhas.append(m.pedacos.mid(i, porLinha));
        return linhas;
    }
    // Word mode fills each line greedily by measured width on the target device.
    const QFontMetricsF fm(m.fonte, device);
    const qreal espaco = fm.horizontalAdvance(u' ');
    QStringList atual;
    qreal usado = 0;
    for (QString pedaco : m.pedacos) {
        qreal w = fm.horizontalAdvance(pedaco);
        // a piece wider than a whole line is cut where the line ends
        while (w > largura && pedaco.size() > 1) {
            if (!atual.isEmpty()) {
                linhas.append(atual);
                atual.clear();
                usado = 0;
            }
            // The longest prefix that fits is cut off, at least one character, so a single
            // character wider than the line still ends up on a line of its own.
            int cabe = 1;
            while (cabe < pedaco.size() && fm.horizontalAdvance(pedaco.left(cabe + 1)) <= largura)
                ++cabe;
            linhas.append({pedaco.left(cabe)});
            pedaco = pedaco.mid(cabe);
            w = fm.horizontalAdvance(pedaco);
        }
        // A piece goes to a new line when the space before it plus its own width would overflow;
        // the first piece of a line never breaks it.
        if (!atual.isEmpty() && usado + espaco + w > largura) {
            linhas.append(atual);
            atual.clear();
            usado = 0;
        }
        usado += (atual.isEmpty() ? 0 : espaco) + w;
        atual.append(pedaco);
    }
    if (!atual.isEmpty())
        linhas.append(atual);
    return linhas;
}

qreal alturaLinhaMemo(const TMemoBanda& m, QPaintDevice* device)
{
    // Memo lines are spaced at 1.2 times the font height.
    return QFontMetricsF(m.fonte, device).height() * 1.2;
}

} // namespace

struct TRelatorioBandas::Layout {
    qreal pxPorMm = 1;
    QRectF area; // printable area in painter coordinates (pixels)
    // Indexed like corpo; paginas holds, per page, the pieces drawn on it, in order.
    QList<QList<QStringList>> memos; // lines of each body band's memo
    QList<qreal> alturasLinha;       // height of those lines, per body band
    QList<QList<TPedacoPagina>> paginas;
};

namespace {

QRectF areaImpressao(QPagedPaintDevice& device, qreal margemMm)
{
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRectF pintura = layout.paintRectPixels(dpi);
    const QRectF papel = layout.fullRectPixels(dpi);
    // Millimetres to pixels at 25.4 mm per inch: 10 mm at 300 dpi is about 118 pixels. The margin
    // box is intersected with the printable rectangle.
    const qreal m = margemMm * dpi / 25.4;
    // painter coordinates start at the top-left corner of the paint rectangle
    QRectF area = papel.adjusted(m, m, -m, -m).intersected(pintura);
    area.translate(-pintura.topLeft());
    return area;
}

} // namespace

TRelatorioBandas::Layout TRelatorioBandas::monta(QPagedPaintDevice& device) const
{
    Layout l;
    l.pxPorMm = device.logicalDpiX() / 25.4;
    l.area = areaImpressao(device, margem);
    // Header and footer heights come from the bands for page 1 of 1 and are used for every page.
    const qreal hCab = cabecalhoPagina ? cabecalhoPagina(1, 1).altura * l.pxPorMm : 0;
    const qreal hRod = rodapePagina ? rodapePagina(1, 1).altura * l.pxPorMm : 0;
    const qreal topo = l.area.top() + hCab;
    const qreal fundo = l.area.bottom() - hRod;

    const int n = int(corpo.size());
    l.memos.resize(n);
    l.alturasLinha.resize(n);
    for (int i = 0; i < n; ++i) {
        l.memos[i] = quebraMemo(corpo[i].memo, &device, l.pxPorMm);
        l.alturasLinha[i] = alturaLinhaMemo(corpo[i].memo, &device);
    }
    // the least height that must fit for a band to start on a page: its fixed part and the first
    // memo line, and the same of the bands it keeps with
    auto inicio = [&](int i) {
        // A band needs its fixed part and its first memo line on the page to start there.
        return corpo[i].altura * l.pxPorMm + (l.memos[i].isEmpty() ? 0 : l.alturasLinha[i]);
    };
    auto necessario = [&](int i) {
        qreal h = inicio(i);
        // Following bands are added while each one keeps with the next, so a chain moves to a new
        // page together.
        while (corpo[i].mantemComProxima && i + 1 < n)
            h += inicio(++i);
        return h;
    };

    // the headers of the groups open at the band being placed, outermost first
    QList<int> abertos;
    auto fechaAte = [&](int grupo) {
        // Closing a group drops its header and the headers of inner groups, which have higher
        // indices.
        while (!abertos.isEmpty() && corpo[abertos.last()].grupoCabecalho >= grupo)
            abertos.removeLast();
    };

    l.paginas.resize(1);
    qreal y = topo;
    qreal inicioPagina = topo; // below the headers drawn again
    // A break happens only once something sits below the page start, so a band taller than a page
    // is placed on its page and does not open empty page after empty page.
    const qreal folga = 0.5;
    // a new page; the headers of the groups that go on (up to, not including, group `ate`) are
    // drawn again at its top
    auto novaPagina = [&](int ate) {
        l.paginas.append(QList<TPedacoPagina>());
        y = topo;
        for (int h : abertos) {
            // Only headers that ask for it and belong to groups outside `ate` are drawn again, as
            // pieces with the fixed part and no memo lines.
            if (corpo[h].grupoCabecalho >= ate || !corpo[h].repeteNaPagina)
                continue;
            l.paginas.last().append(TPedacoPagina{h, true, true, 0, 0, y});
            y += corpo[h].altura * l.pxPorMm;
        }
        inicioPagina = y;
    };
    for (int i = 0; i < n; ++i) {
        const TBanda& b = corpo[i];
        if (b.grupoCabecalho >= 0)
            fechaAte(b.grupoCabecalho);
        if (y + necessario(i) > fundo && y > inicioPagina + folga)
            novaPagina(b.grupoCabecalho >= 0 ? b.grupoCabecalho : std::numeric_limits<int>::max());
        TPedacoPagina p{i, false, true, 0, 0, y};
        y += b.altura * l.pxPorMm;
        const int linhas = int(l.memos[i].size());
        for (int k = 0; k < linhas; ++k) {
            // A memo that runs past the bottom closes the current piece, and a piece with no fixed
            // part carries on from line k on the new page.
            if (y + l.alturasLinha[i] > fundo && y > inicioPagina + folga) {
                l.paginas.last().append(p);
                novaPagina(std::numeric_limits<int>::max());
                p = TPedacoPagina{i, false, false, k, 0, y};
            }
            ++p.linhasMemo;
            y += l.alturasLinha[i];
        }
        l.paginas.last().append(p);
        // A header joins abertos only after it is placed; a footer then closes its group and the
        // groups inside it.
        if (b.grupoCabecalho >= 0)
            abertos.append(i);
        if (b.grupoRodape >= 0)
            fechaAte(b.grupoRodape);
    }
    return l;
}

QList<QList<TPedacoPagina>> TRelatorioBandas::Paginacao(QPagedPaintDevice& device) const
{
    return monta(device).paginas;
}

namespace {

void desenhaParteFixa(QPainter& p, const TBanda& b, const QPointF& origem, qreal pxPorMm)
{
    // Band items are in millimetres relative to the band's origin; frames are drawn first and
    // texts last, so text lies on top.
    auto mm = [&](const QRectF& r) {
        return QRectF(origem.x() + r.x() * pxPorMm, origem.y() + r.y() * pxPorMm, r.width() * pxPorMm,
                      r.height() * pxPorMm);
    };
    for (const TMolduraBanda& m : b.molduras) {
        p.setPen(QPen(Qt::black, m.espessura * pxPorMm));
        // An invalid colour leaves the frame unfilled.
        p.setBrush(m.fundo.isValid() ? QBrush(m.fundo) : QBrush(Qt::NoBrush));
        p.drawRect(mm(m.caixa));
    }
    p.setBrush(Qt::NoBrush);
    for (const TLinhaBanda& l : b.linhas) {
        p.setPen(QPen(Qt::black, l.espessura * pxPorMm));
        p.drawLine(QPointF(origem.x() + l.linha.x1() * pxPorMm, origem.y() + l.linha.y1() * pxPorMm),
                   QPointF(origem.x() + l.linha.x2() * pxPorMm, origem.y() + l.linha.y2() * pxPorMm));
    }
    for (const TImagemBanda& i : b.imagens) {
        const QRectF caixa = mm(i.caixa);
        // Images keep their aspect ratio and are anchored at the box's top-left.
        QSizeF tamanho = QSizeF(i.imagem.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(caixa.topLeft(), tamanho), i.imagem);
    }
    p.setPen(Qt::black);
    for (const TTextoBanda& t : b.textos) {
        const QRectF caixa = mm(t.caixa);
        p.setFont(t.fonte);
        const QFontMetricsF fm(t.fonte, p.device());
        // Text is not wrapped: it is cut with an ellipsis to fit the box width.
        p.drawText(caixa, int(t.alinhamento), fm.elidedText(t.texto, Qt::ElideRight, caixa.width()));
    }
}

void desenhaLinhasMemo(QPainter& p, const TMemoBanda& m, const QList<QStringList>& linhas, int primeira, int quantas,
                       qreal x, qreal y, qreal alturaLinha, qreal pxPorMm)
{
    p.setFont(m.fonte);
    p.setPen(Qt::black);
    const qreal esquerda = x + m.x * pxPorMm;
    for (int k = 0; k < quantas; ++k) {
        const QStringList& linha = linhas.at(primeira + k);
        // In cell mode each piece is right-aligned in its cell; otherwise a line is its pieces
        // joined by spaces, aligned left.
        if (m.larguraCelula > 0) {
            const qreal w = m.larguraCelula * pxPorMm;
            for (int c = 0; c < linha.size(); ++c)
                p.drawText(QRectF(esquerda + c * w, y, w, alturaLinha), Qt::AlignRight | Qt::AlignVCenter, linha.at(c));
        } else {
            p.drawText(QRectF(esquerda, y, m.largura * pxPorMm, alturaLinha), Qt::AlignLeft | Qt::AlignVCenter,
                       linha.join(u' '));
        }
        y += alturaLinha;
    }
}

} // namespace

void TRelatorioBandas::Desenha(QPrinter& printer, QPainter& painter) { DesenhaEm(printer, painter); }

void TRelatorioBandas::DesenhaEm(QPagedPaintDevice& device, QPainter& painter) const
{
    // The layout is worked out again on every draw, so page count and splits follow the device
    // given.
    const Layout l = monta(device);
    const int total = int(l.paginas.size());
    for (int pg = 0; pg < total; ++pg) {
        // A new page starts before each page after the first; a failure stops the drawing with an
        // exception.
        if (pg > 0 && !device.newPage())
            throw std::runtime_error("Não foi possível iniciar uma nova página.");
        if (cabecalhoPagina)
            desenhaParteFixa(painter, cabecalhoPagina(pg + 1, total), l.area.topLeft(), l.pxPorMm);
        if (rodapePagina) {
            const TBanda rod = rodapePagina(pg + 1, total);
            // The footer is anchored so its bottom edge meets the printable area's bottom.
            desenhaParteFixa(painter, rod, QPointF(l.area.left(), l.area.bottom() - rod.altura * l.pxPorMm), l.pxPorMm);
        }
        for (const TPedacoPagina& p : l.paginas[pg]) {
            const TBanda& b = corpo[p.banda];
            qreal y = p.y;
            // Continuation pieces skip the fixed part; memo lines are drawn below it otherwise.
            if (p.comParteFixa) {
                desenhaParteFixa(painter, b, QPointF(l.area.left(), y), l.pxPorMm);
                y += b.altura * l.pxPorMm;
            }
            if (p.linhasMemo > 0)
                desenhaLinhasMemo(painter, b.memo, l.memos[p.banda], p.primeiraLinhaMemo, p.linhasMemo,
                                  l.area.left(), y, l.alturasLinha[p.banda], l.pxPorMm);
        }
    }
}

} // namespace ui
