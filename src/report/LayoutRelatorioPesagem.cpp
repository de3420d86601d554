/*
 * Turns the loaded report figures into the bands of a ui::TRelatorioBandas. relatorio sets the
 * page header and footer callbacks; MontaAnalitico and MontaSintetico fill the body through
 * ui::MontaCorpo with groups keyed by species, product and, in the analytic kind, quality, then
 * append a highlighted grand total. The band helpers draw in millimetres across the 190 mm width,
 * with fixed columns so that captions, pieces, weights and tares line up between total bands and
 * quality lines. Every number goes through a FormatFloat mask with the Portuguese separators.
 */
#include "LayoutRelatorioPesagem.h"

#include "app/NumberFormat.h"

#include <QColor>

namespace report {

namespace {

using ui::TBanda;

// Page geometry (mm): A4 portrait inside 10 mm margins.
constexpr qreal kLargura = 190;

// The style hint lets Qt fall back to any sans-serif face when the named family is not installed.
QFont fonte(qreal pontos, bool negrito = false, bool italico = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// The mask picks the decimals and grouping; the separators are always the Portuguese ones,
// whatever the workstation's locale.
QString numero(const char* mascara, double v)
{
    return korva::app::FormatFloat(QString::fromLatin1(mascara), v, korva::app::kPortugueseSeparators);
}

// Empty or whitespace-only text prints as "Não informada"; e.g. "  " does.
QString descricao(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("Não informada") : s; }

QString codigo(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(qint64(d)) : v.toString();
}

// A line of totals: the caption, pieces, weight and, for products, the mean tare.
struct LinhaTotal {
    QString rotulo;
    QString pecas;
    QString peso;
    QString taraMedia; // empty: none
    qreal x = 0;       // indentation of the caption
    bool destaque = false;
};

TBanda bandaTotal(const LinhaTotal& t)
{
    const QFont rotulo = fonte(t.destaque ? 10 : 8.5, true);
    const QFont valor = fonte(t.destaque ? 10 : 8.5, t.destaque);
    const qreal h = t.destaque ? 7 : 5.5;
    const qreal y = t.destaque ? 2 : 0.5;
    TBanda b(y + h + 0.5);
    if (t.destaque)
        b.Moldura(QRectF(0, y, kLargura, h), 0.3, QColor(235, 235, 235));
    else
        b.Linha(QLineF(t.x, y, kLargura, y), 0.15);
    // The caption's width is 56 - x so it always ends where the pieces column starts, whatever the
    // indentation.
    b.Texto(QRectF(t.x + 1, y, 56 - t.x, h), t.rotulo, rotulo);
    b.Texto(QRectF(56, y, 32, h), t.pecas, valor, Qt::AlignRight | Qt::AlignVCenter);
    b.Texto(QRectF(89, y, 13, h), QStringLiteral("Peças"), rotulo);
    b.Texto(QRectF(102, y, 32, h), t.peso, valor, Qt::AlignRight | Qt::AlignVCenter);
    b.Texto(QRectF(135, y, 8, h), QStringLiteral("Kg"), rotulo);
    // Only product totals pass a mean tare, so only they fill the columns from 145 mm to the right
    // edge.
    if (!t.taraMedia.isEmpty()) {
        b.Texto(QRectF(145, y, 19, h), QStringLiteral("Tara Média"), rotulo);
        b.Texto(QRectF(164, y, 18, h), t.taraMedia, valor, Qt::AlignRight | Qt::AlignVCenter);
        b.Texto(QRectF(183, y, 7, h), QStringLiteral("Kg"), rotulo);
    }
    return b;
}

TBanda cabecalhoEspecie(const QString& especie)
{
    TBanda b(8.5);
    b.Moldura(QRectF(0, 1.5, kLargura, 6.5), 0.3, QColor(225, 225, 225));
    b.Texto(QRectF(2, 1.5, 18, 6.5), QStringLiteral("Espécie:"), fonte(9.5, true));
    b.Texto(QRectF(20, 1.5, kLargura - 22, 6.5), descricao(especie), fonte(9.5, true));
    return b.MantemComProxima();
}

TBanda cabecalhoProduto(const QVariant& codigoProduto, const QString& descricaoProduto)
{
    TBanda b(7);
    b.Texto(QRectF(3, 1, 17, 6), QStringLiteral("Produto:"), fonte(9, true));
    b.Texto(QRectF(20, 1, 22, 6), codigo(codigoProduto), fonte(9, true));
    b.Texto(QRectF(42, 1, kLargura - 42, 6), descricaoProduto, fonte(9, true));
    b.Linha(QLineF(3, 6.8, kLargura, 6.8), 0.15);
    return b.MantemComProxima();
}

// The page header of both kinds.
TBanda cabecalhoPagina(const QString& titulo, const CabecalhoRelatorio& c, const QImage& logotipo)
{
    // A logo takes the first 30 mm and shifts the text to 33 mm; the left values then get
    // 122-33-31 = 58 mm instead of 91 mm.
    TBanda b(30);
    qreal x = 0;
    if (!logotipo.isNull()) {
        b.Imagem(QRectF(0, 0, 30, 18), logotipo);
        x = 33;
    }
    b.Texto(QRectF(x, 0, kLargura - x, 8), titulo, fonte(13, true));
    const QFont rotulo = fonte(8, true);
    const QFont valor = fonte(9);
    struct Campo {
        const char* rotulo;
        QString valor;
    };
    // An estimate that is null prints blank rather than 0.
    const Campo esquerda[] = {
        {"Ordem de Produção:", codigo(c.ordemProducao)},
        {"Procedência:", c.procedencia},
        {"Total Estimado:", c.quantidade.isNull() ? QString() : numero("#,##0.##", c.quantidade.toDouble())},
    };
    const Campo direita[] = {
        {"Data:", c.data.toString(QStringLiteral("dd/MM/yyyy"))},
        {"Placa:", c.placa},
        {"N. Certificado:", c.certificado},
    };
    // Three rows of label and value pairs, 5.5 mm apart: at 10, 15.5 and 21 mm.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 10 + i * 5.5;
        b.Texto(QRectF(x, y, 31, 5), QString::fromUtf8(esquerda[i].rotulo), rotulo);
        b.Texto(QRectF(x + 31, y, 122 - x - 31, 5), esquerda[i].valor, valor);
        b.Texto(QRectF(124, y, 25, 5), QString::fromUtf8(direita[i].rotulo), rotulo);
        b.Texto(QRectF(149, y, kLargura - 149, 5), direita[i].valor, valor);
    }
    // The rule at 28 mm closes the 30 mm band under the last row, which ends at 26 mm.
    b.Linha(QLineF(0, 28, kLargura, 28), 0.4);
    return b;
}

TBanda rodapePagina(const QDateTime& impressao, int pagina, int paginas)
{
    TBanda b(7);
    const QFont f = fonte(7.5);
    b.Linha(QLineF(0, 1, kLargura, 1), 0.2);
    b.Texto(QRectF(0, 2, 70, 5), QStringLiteral("Korva - Sistemas Corporativos"), f);
    b.Texto(QRectF(70, 2, 50, 5), impressao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), f, Qt::AlignCenter);
    b.Texto(QRectF(120, 2, 70, 5), QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas), f,
            Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

std::unique_ptr<ui::TRelatorioBandas> relatorio(const QString& titulo, const CabecalhoRelatorio& c,
                                                const OpcoesImpressao& o)
{
    auto r = std::make_unique<ui::TRelatorioBandas>();
    r->titulo = titulo;
    const QImage logo = o.logotipo;
    // The callbacks are stored in the returned report, so they capture title, header and logo by
    // value, staying valid after the caller's arguments go away.
    r->cabecalhoPagina = [titulo, c, logo](int, int) { return cabecalhoPagina(titulo, c, logo); };
    const QDateTime impressao = o.impressao;
    r->rodapePagina = [impressao](int pagina, int paginas) { return rodapePagina(impressao, pagina, paginas); };
    return r;
}

} // namespace

std::unique_ptr<ui::TRelatorioBandas> MontaAnalitico(const RelatorioAnalitico& dados, const OpcoesImpressao& o)
{
    auto r = relatorio(QStringLiteral("Resumo de Pesagem para Desossa - Analítico"), dados.cabecalho, o);
    const QList<DetalheAnalitico>& d = dados.detalhes;
    const bool quebra = o.quebraQualidade;

    ui::TGrupoBandas especie;
    especie.repeteCabecalho = true;
    especie.chave = [&d](int i) { return ChaveGrupo(d[i].especie); };
    especie.cabecalho = [&d](int i, QList<TBanda>& corpo) { corpo << cabecalhoEspecie(d[i].descricaoEspecie); };
    // Every detail of a species carries the same totalEspecie, so the last one's is the group's;
    // the first index is not needed.
    especie.rodape = [&d](int, int ultima, QList<TBanda>& corpo) {
        const Soma& s = d[ultima].totalEspecie;
        corpo << bandaTotal({QStringLiteral("Total da Espécie: "), numero("#,##0.00", double(s.pecas)),
                             numero("#,##0.00", s.peso), {}, 0, false});
    };
    ui::TGrupoBandas produto;
    produto.repeteCabecalho = true;
    produto.chave = [&d](int i) { return ChaveGrupo(d[i].codigoProduto); };
    produto.cabecalho = [&d](int i, QList<TBanda>& corpo) {
        corpo << cabecalhoProduto(d[i].codigoProduto, d[i].descricaoProduto);
    };
    produto.rodape = [&d](int, int ultima, QList<TBanda>& corpo) {
        const Soma& s = d[ultima].totalProduto;
        // Indented 3 mm under the species total, with the mean tare to three decimals read from
        // the group's last detail.
        corpo << bandaTotal({QStringLiteral("Total do Produto: "), numero("#,##0.00", double(s.pecas)),
                             numero("#,##0.00", s.peso), numero("#,##0.000", d[ultima].taraMediaProduto), 3, false});
    };
    // The quality: with the break its name heads the weights and the running figures of its last
    // detail close it ("Subtotal"); without the break there is one quality (0, every quality).
    ui::TGrupoBandas qualidade;
    qualidade.repeteCabecalho = true;
    qualidade.chave = [&d](int i) { return ChaveGrupo(d[i].qualidade); };
    // Without the break every quality key is 0, so the quality group gets neither a heading nor a
    // subtotal.
    if (quebra) {
        qualidade.cabecalho = [&d](int i, QList<TBanda>& corpo) {
            TBanda b(5.5);
            b.Texto(QRectF(8, 0.5, 20, 5), QStringLiteral("Qualidade:"), fonte(8.5, true, true));
            b.Texto(QRectF(28, 0.5, kLargura - 28, 5), descricao(d[i].descricaoQualidade), fonte(8.5, false, true));
            corpo << b.MantemComProxima();
        };
        // The subtotal shows the piece count and weight sum of the group's last detail, indented 8
        // mm like the quality heading.
        qualidade.rodape = [&d](int, int ultima, QList<TBanda>& corpo) {
            corpo << bandaTotal({QStringLiteral("Subtotal"), numero("#,##0.00", double(d[ultima].SubTotalPeca)),
                                 numero("#,##0.000", d[ultima].SubTotalPeso), {}, 8, false});
        };
    }
    const QFont fMemo = fonte(9);
    // Each detail prints as one memo of its weights, each with three decimals and a trailing " -",
    // starting 8 mm in; the last argument is (190-8)/10 = 18.2 mm.
    r->corpo = ui::MontaCorpo(int(d.size()), {especie, produto, qualidade}, [&](int i, QList<TBanda>& corpo) {
        QStringList pesos;
        pesos.reserve(d[i].pesos.size());
        for (double w : d[i].pesos)
            pesos << numero("#,##0.000", w) + QStringLiteral(" -");
        corpo << TBanda(1).Memo(8, kLargura - 8, pesos, fMemo, (kLargura - 8) / 10);
    });
    // The grand total comes from Q_SomaTotal, not from the details, and is highlighted.
    r->corpo << bandaTotal({QStringLiteral("Total Geral"), numero("#,##0.00", double(dados.totalGeral.pecas)),
                            numero("#,##0.000", dados.totalGeral.peso), {}, 0, true});
    return r;
}

std::unique_ptr<ui::TRelatorioBandas> MontaSintetico(const RelatorioSintetico& dados, const OpcoesImpressao& o)
{
    auto r = relatorio(QStringLiteral("Resumo de Pesagem para Desossa - Sintético"), dados.cabecalho, o);
    const QList<LinhaSintetica>& l = dados.linhas;
    // Sums the inclusive row range; e.g. rows 2 to 4 add three rows, and primeira > ultima, as
    // with no rows at all, gives zero.
    auto soma = [&l](int primeira, int ultima) {
        Soma s;
        for (int i = primeira; i <= ultima; ++i) {
            s.pecas += l[i].totalPecas;
            s.peso += l[i].totalPeso;
        }
        return s;
    };
    auto total = [](const QString& rotulo, const Soma& s, qreal x, bool destaque) {
        // The masks have a negative section and no fixed decimals on pieces, unlike the analytic
        // kind's "#,##0.00".
        return bandaTotal({rotulo, numero("#,0;-#,0", double(s.pecas)), numero("#,0.000;-#,0.000", s.peso), {}, x,
                           destaque});
    };

    ui::TGrupoBandas especie;
    especie.repeteCabecalho = true;
    especie.chave = [&l](int i) { return ChaveGrupo(l[i].especie); };
    especie.cabecalho = [&l](int i, QList<TBanda>& corpo) { corpo << cabecalhoEspecie(l[i].descricaoEspecie); };
    especie.rodape = [&](int primeira, int ultima, QList<TBanda>& corpo) {
        corpo << total(QStringLiteral("Total Espécie:"), soma(primeira, ultima), 0, false);
    };
    ui::TGrupoBandas produto;
    produto.repeteCabecalho = true;
    produto.chave = [&l](int i) { return ChaveGrupo(l[i].codigoProduto); };
    produto.cabecalho = [&l](int i, QList<TBanda>& corpo) {
        corpo << cabecalhoProduto(l[i].codigoProduto, l[i].descricaoProduto);
    };
    produto.rodape = [&](int primeira, int ultima, QList<TBanda>& corpo) {
        corpo << total(QStringLiteral("Total Produto:"), soma(primeira, ultima), 3, false);
    };
    // Without the break the statement collapses every quality to 0, so each row is a whole product
    // and its figures show only through the product and species totals.
    std::function<void(int, QList<TBanda>&)> detalhe;
    if (o.quebraQualidade) {
        detalhe = [&l](int i, QList<TBanda>& corpo) {
            const QFont rotulo = fonte(8.5, true, true);
            const QFont valor = fonte(8.5, false, true);
            TBanda b(5.5);
            b.Texto(QRectF(8, 0.5, 20, 5), QStringLiteral("Qualidade:"), rotulo);
            b.Texto(QRectF(28, 0.5, 28, 5), descricao(l[i].descricaoQualidade), valor);
            b.Texto(QRectF(56, 0.5, 32, 5), numero("#,0;-#,0", double(l[i].totalPecas)), valor,
                    Qt::AlignRight | Qt::AlignVCenter);
            b.Texto(QRectF(89, 0.5, 13, 5), QStringLiteral("Peças"), rotulo);
            b.Texto(QRectF(102, 0.5, 32, 5), numero("#,0.000;-#,0.000", l[i].totalPeso), valor,
                    Qt::AlignRight | Qt::AlignVCenter);
            b.Texto(QRectF(135, 0.5, 8, 5), QStringLiteral("Kg"), rotulo);
            corpo << b;
        };
    }
    // No quality group here: with the break each row is itself a quality line.
    r->corpo = ui::MontaCorpo(int(l.size()), {especie, produto}, detalhe);
    // The grand total adds every row in the layout, as the synthetic data carries no total of its
    // own.
    r->corpo << total(QStringLiteral("Total Geral:"), soma(0, int(l.size()) - 1), 0, true);
    return r;
}

} // namespace report
