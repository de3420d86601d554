// The banded report engine: the order of group bands, page breaks with memos that continue on the
// next page and headers kept with what follows, and the pages as a PDF reads them.
#include "TextoPdf.h"

#include "ui/RelatorioBandas.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ui::TBanda;

namespace {

QString textoDe(const TBanda& b) { return b.textos.isEmpty() ? QString() : b.textos.first().texto; }

TBanda marca(const QString& texto)
{
    TBanda b(5);
    b.Texto(QRectF(0, 0, 100, 5), texto, QFont(QStringLiteral("Liberation Sans"), 8));
    return b;
}

} // namespace

TEST(MontaCorpo, FootersInnermostFirstHeadersOutermostFirstAndAnOuterBreakBreaksTheInnerGroup)
{
    // rows: (outer, inner) keys; a null key is a group of its own
    const QList<QPair<QVariant, QVariant>> linhas{{"A", 1}, {"A", 1}, {"A", 2}, {"B", 2}, {QVariant(), 2}, {QVariant(), 2}};
    QList<ui::TGrupoBandas> grupos;
    for (int g = 0; g < 2; ++g) {
        ui::TGrupoBandas grupo;
        grupo.chave = [&linhas, g](int i) { return g == 0 ? linhas[i].first : linhas[i].second; };
        grupo.cabecalho = [g](int i, QList<TBanda>& c) { c << marca(QStringLiteral("H%1:%2").arg(g).arg(i)); };
        grupo.rodape = [g](int a, int b, QList<TBanda>& c) { c << marca(QStringLiteral("F%1:%2-%3").arg(g).arg(a).arg(b)); };
        grupo.repeteCabecalho = g == 0;
        grupos << grupo;
    }
    const QList<TBanda> corpo = ui::MontaCorpo(int(linhas.size()), grupos, [](int i, QList<TBanda>& c) {
        c << marca(QStringLiteral("D%1").arg(i));
    });
    QStringList ordem;
    for (const TBanda& b : corpo) {
        ordem << textoDe(b);
        // each band knows the group it heads or closes
        const QChar tipo = textoDe(b).at(0);
        const int g = tipo == u'D' ? -1 : textoDe(b).at(1).digitValue();
        EXPECT_EQ(b.grupoCabecalho, tipo == u'H' ? g : -1) << textoDe(b).toStdString();
        EXPECT_EQ(b.grupoRodape, tipo == u'F' ? g : -1) << textoDe(b).toStdString();
        EXPECT_EQ(b.repeteNaPagina, tipo == u'H' && g == 0) << textoDe(b).toStdString();
    }
    EXPECT_EQ(ordem.join(u' '), "H0:0 H1:0 D0 D1 F1:0-1 H1:2 D2 F1:2-2 F0:0-2 "
                                "H0:3 H1:3 D3 F1:3-3 F0:3-3 "
                                "H0:4 H1:4 D4 D5 F1:4-5 F0:4-5");

    EXPECT_TRUE(ui::MontaCorpo(0, grupos, nullptr).isEmpty());
}

TEST(RelatorioBandas, MemosContinueOnTheNextPageHeadersStayWithTheirBandsAndPagesAreNumbered)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QFont fonte(QStringLiteral("Liberation Sans"), 9);

    ui::TRelatorioBandas r;
    r.titulo = QStringLiteral("Teste");
    r.cabecalhoPagina = [&](int, int) {
        TBanda b(20);
        b.Texto(QRectF(0, 0, 190, 8), QStringLiteral("Relatório de teste"), QFont(QStringLiteral("Liberation Sans"), 13));
        return b;
    };
    r.rodapePagina = [&](int pagina, int paginas) {
        TBanda b(8);
        b.Texto(QRectF(0, 2, 190, 5), QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas), fonte,
                Qt::AlignRight | Qt::AlignVCenter);
        return b;
    };
    // three groups whose weights fill most of a page each, in cells, their headers repeated on
    // the pages they go on to; one flowing text
    auto cabecalho = [](const QString& texto) {
        TBanda b = marca(texto).MantemComProxima();
        b.grupoCabecalho = 0;
        b.repeteNaPagina = true;
        return b;
    };
    for (int g = 0; g < 3; ++g) {
        r.corpo << cabecalho(QStringLiteral("Grupo %1").arg(g));
        QStringList pesos;
        for (int i = 0; i < 400; ++i)
            pesos << QStringLiteral("g%1-%2").arg(g).arg(i, 3, 10, QChar(u'0'));
        r.corpo << TBanda(1).Memo(8, 182, pesos, fonte, 18.2);
        r.corpo << marca(QStringLiteral("Fim %1").arg(g));
        r.corpo.last().grupoRodape = 0;
    }
    QStringList palavras;
    for (int i = 0; i < 300; ++i)
        palavras << QStringLiteral("palavra%1").arg(i, 3, 10, QChar(u'0'));
    r.corpo << cabecalho(QStringLiteral("Texto"));
    r.corpo << TBanda(1).Memo(0, 60, palavras, fonte);

    const QString arquivo = dir.filePath(QStringLiteral("bandas.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
    printer.setPageSize(QPageSize(QPageSize::A4));

    const auto paginas = r.Paginacao(printer);
    ASSERT_GE(paginas.size(), 4);
    QList<int> proximaLinha(r.corpo.size(), 0);
    QList<int> vezesParteFixa(r.corpo.size(), 0);
    for (int pg = 0; pg < paginas.size(); ++pg) {
        const auto& pagina = paginas[pg];
        ASSERT_FALSE(pagina.isEmpty());
        qreal y = -1;
        int repetidos = 0;
        for (int k = 0; k < pagina.size(); ++k) {
            const ui::TPedacoPagina& p = pagina[k];
            EXPECT_GT(p.y, y);
            y = p.y;
            if (p.repetido) {
                // the header of the group the page goes on with, before anything else
                EXPECT_EQ(k, repetidos++);
                const int continua = pagina.at(k + 1).banda;
                EXPECT_EQ(p.banda, continua - continua % 3) << "page " << pg;
                EXPECT_FALSE(pagina.at(k + 1).banda == p.banda);
                continue;
            }
            // a memo goes on where it stopped; only the first piece after the headers continues a band
            EXPECT_EQ(p.primeiraLinhaMemo, proximaLinha[p.banda]);
            proximaLinha[p.banda] += p.linhasMemo;
            if (p.comParteFixa)
                ++vezesParteFixa[p.banda];
            else
                EXPECT_EQ(k, repetidos) << "page " << pg;
        }
        // a page that begins inside a group begins with its header
        const ui::TPedacoPagina& primeiro = pagina.at(repetidos);
        if (pg > 0 && r.corpo[primeiro.banda].grupoCabecalho < 0) {
            EXPECT_EQ(repetidos, 1) << "page " << pg;
        }
        // a group header never ends a page
        if (pg + 1 < paginas.size()) {
            EXPECT_FALSE(r.corpo[pagina.last().banda].mantemComProxima) << "page " << pg;
        }
    }
    for (int b = 0; b < r.corpo.size(); ++b)
        EXPECT_EQ(vezesParteFixa[b], 1) << "band " << b;
    EXPECT_EQ(proximaLinha[1], 40); // 400 weights, ten to a line

    ui::ImprimeRelatorio(r, printer);
    const QStringList texto = reporttest::PaginasPdf(arquivo);
    ASSERT_EQ(texto.size(), paginas.size());
    for (int pg = 0; pg < texto.size(); ++pg) {
        EXPECT_TRUE(texto[pg].contains(QStringLiteral("Página %1 de %2").arg(pg + 1).arg(paginas.size())));
        EXPECT_TRUE(texto[pg].contains(QStringLiteral("Relatório de teste")));
        EXPECT_TRUE(texto[pg].contains(QRegularExpression(QStringLiteral("Grupo \\d|Texto")))) << "page " << pg;
    }
    // every piece once, whole and in order
    const QString tudo = texto.join(u'\n');
    QStringList vistos;
    for (const auto& m : QRegularExpression(QStringLiteral("\\b(g\\d-\\d{3}|palavra\\d+)\\b")).globalMatch(tudo))
        vistos << m.captured(1);
    QStringList esperados;
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 400; ++i)
            esperados << QStringLiteral("g%1-%2").arg(g).arg(i, 3, 10, QChar(u'0'));
    esperados << palavras;
    EXPECT_EQ(vistos, esperados);
}
