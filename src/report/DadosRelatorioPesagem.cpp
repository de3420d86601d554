/*
 * Loads the figures of the deboning weighing report for one production order. Both kinds run a
 * statement over the tables and filters of RELATORIO_ORIGEM through leLinhas, which takes the page
 * header from the first row and each row's species, product and quality keys. The analytic kind
 * then asks Q_Peso for each detail's weights, the species' and product's totals once per group
 * (cached in hashes keyed by ChaveGrupo) and finally the order's total. The synthetic kind takes
 * its counts and sums from its grouped statement alone. Every number parameter is bound as a
 * float, NULL for a null value.
 */
#include "DadosRelatorioPesagem.h"

#include "db/Query.h"
#include "db/Sql.h"

#include <QHash>
#include <QTime>

namespace report {

namespace {

// The tables, joins and conditions of both report statements: the weighings of the order, when the
// order is of the company and the date.
#define RELATORIO_ORIGEM \
    "  from KORVA_PEC.PESAGEM_DESOSSA PESD", \
    "  join KORVA_VEN.PRODUTO PROD on PESD.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO", \
    "  join KORVA_PCP.ORDEM_PRODUCAO ORDP on ORDP.ID_ORDEM_PRODUCAO = PESD.ID_ORDEM_PRODUCAO", \
    "  join KORVA_PCP.PROCEDENCIA PROC on ORDP.ID_PROCEDENCIA = PROC.ID_PROCEDENCIA", \
    "  left join KORVA_PEC.ESPECIE_GADO ESPG on PESD.ID_ESPECIE_GADO = ESPG.ID_ESPECIE_GADO", \
    "  left join KORVA_PEC.QUALIDADE_CARCACA QUAL on PESD.ID_QUALIDADE_CARCACA = QUAL.ID_QUALIDADE_CARCACA", \
    "  cross join (SELECT :QUEBRA_QUALIDADE::numeric QUEBRA FROM DUAL) P", \
    " where ORDP.CODIGO_EMPRESA = :CODIGO_EMPRESA", \
    "   and ORDP.DATA = :DATA_DESOSSA", \
    "   and PESD.ID_ORDEM_PRODUCAO = :ORDEM_PRODUCAO"

// The rows of the analytic report: one per species, product and (with the break) quality. The
// tares are not among the columns: rows that differ only by a tare would each list every weight
// of their product and quality again.
const db::Sql Q_Relatorio{"report.Q_Relatorio", {
    "select /*PRG# 5108*/ distinct ORDP.ID_ORDEM_PRODUCAO, ORDP.ID_PROCEDENCIA, ORDP.CODIGO_EMPRESA, ORDP.QUANTIDADE,",
    "       ORDP.PLACA, ORDP.NUMERO_CERTIFICADO, PROD.CODIGO_PRODUTO, PROD.DESCRICAO DESCRICAO_PRODUTO,",
    "       PROC.DESCRICAO DESCRICAO_PROCEDENCIA, ESPG.DESCRICAO DESCRICAO_ESPECIE_GADO,",
    "       CASE WHEN P.QUEBRA = 1 THEN QUAL.ID_QUALIDADE_CARCACA ELSE 0 END ID_QUALIDADE_CARCACA,",
    "       CASE WHEN P.QUEBRA = 1 THEN QUAL.DESCRICAO END DESCRICAO_QUALIDADE_CARCACA,",
    "       PESD.ID_ESPECIE_GADO,",
    "       CASE WHEN P.QUEBRA = 1 THEN PESD.ID_QUALIDADE_CARCACA ELSE 0 END ID_QUALIDADE_CARCACA,",
    "       PESD.SEQUENCIAL_PRODUTO, :DATA_DESOSSA::timestamp DATA",
    RELATORIO_ORIGEM,
    " order by PESD.ID_ESPECIE_GADO, PROD.CODIGO_PRODUTO, 14"}};

// Ordered by the report's bands (species, product, quality): grouped rows come in no order.
const db::Sql Q_RelatorioSintetico{"report.Q_RelatorioSintetico", {
    "select /*PRG# 5108*/ ORDP.ID_ORDEM_PRODUCAO, ORDP.ID_PROCEDENCIA, ORDP.CODIGO_EMPRESA, ORDP.SEQUENCIAL_PRODUTO,",
    "       ORDP.QUANTIDADE, ORDP.PLACA, ORDP.NUMERO_CERTIFICADO, PROD.CODIGO_PRODUTO, PROD.DESCRICAO DESCRICAO_PRODUTO,",
    "       PROC.DESCRICAO DESCRICAO_PROCEDENCIA, ESPG.DESCRICAO DESCRICAO_ESPECIE_GADO,",
    "       CASE WHEN P.QUEBRA = 1 THEN QUAL.ID_QUALIDADE_CARCACA ELSE 0 END ID_QUALIDADE_CARCACA,",
    "       CASE WHEN P.QUEBRA = 1 THEN QUAL.DESCRICAO END DESCRICAO_QUALIDADE_CARCACA,",
    "       PESD.ID_ESPECIE_GADO,",
    "       CASE WHEN P.QUEBRA = 1 THEN PESD.ID_QUALIDADE_CARCACA ELSE 0 END ID_QUALIDADE_CARCACA,",
    "       :DATA_DESOSSA::timestamp DATA, COUNT(PESD.PESO) TOTAL_PECAS, SUM(PESD.PESO) TOTAL_PESO",
    RELATORIO_ORIGEM,
    " group by PESD.ID_ESPECIE_GADO, PROD.CODIGO_PRODUTO, PROD.DESCRICAO, ORDP.ID_ORDEM_PRODUCAO, ORDP.ID_PROCEDENCIA,",
    "          ORDP.CODIGO_EMPRESA, ORDP.SEQUENCIAL_PRODUTO, ORDP.QUANTIDADE, ORDP.PLACA, PROC.DESCRICAO,",
    "          ESPG.DESCRICAO, 12, 13, 15, ORDP.NUMERO_CERTIFICADO",
    " order by PESD.ID_ESPECIE_GADO, PROD.CODIGO_PRODUTO, 15"}};

// The weights of a detail. Species and quality compare NULL-safe: a weighing recorded without a
// species (or a quality) belongs to the row that has none. Quality 0 takes every quality.
const db::Sql Q_Peso{"report.Q_Peso", {
    "select /*PRG# 5108*/ PESD.PESO",
    "  from KORVA_PEC.PESAGEM_DESOSSA PESD",
    " where PESD.ID_ORDEM_PRODUCAO = :ORDEM_PRODUCAO",
    "   and PESD.ID_QUALIDADE_CARCACA IS NOT DISTINCT FROM",
    "       CASE WHEN :QUALIDADE::numeric = 0 THEN PESD.ID_QUALIDADE_CARCACA ELSE :QUALIDADE END",
    "   and PESD.ID_ESPECIE_GADO IS NOT DISTINCT FROM :ESPECIE",
    "   and PESD.SEQUENCIAL_PRODUTO = :SEQ_PRODUTO",
    " order by PESD.NUMERO, PESD.ID_PESAGEM_DESOSSA"}};

// The product's pieces, weight and mean tare across all its qualities: each weighing's three
// tares, a missing one counting as 0, summed over the rows, divided by the count and rounded to 3
// places; e.g. tares 1.2+0.5+0 and 1.0+0.5+0.1 give 3.3/2 = 1.650.
const db::Sql Q_SomaProduto{"report.Q_SomaProduto", {
    "select /*PRG# 5108*/ SUM(PESD.PESO) PESO, COUNT(*) QUANTIDADE,",
    "       ROUND(SUM(COALESCE(PESD.TARA_GANCHEIRA, 0) + COALESCE(PESD.TARA_CARRETILHA, 0) + COALESCE(PESD.TARA_BALANCIM, 0)) / COUNT(*), 3) TARA_MEDIA",
    "  from KORVA_PEC.PESAGEM_DESOSSA PESD",
    " where PESD.ID_ORDEM_PRODUCAO = :ORDEM_PRODUCAO",
    "   and PESD.ID_ESPECIE_GADO IS NOT DISTINCT FROM :ESPECIE",
    "   and PESD.SEQUENCIAL_PRODUTO = :SEQ_PRODUTO"}};

// The species' pieces and weight over all its products and qualities; the NULL-safe comparison
// lets a null species total the weighings recorded without one.
const db::Sql Q_SomaEspecie{"report.Q_SomaEspecie", {
    "select /*PRG# 5108*/ SUM(PESD.PESO) PESO, COUNT(*) QUANTIDADE",
    "  from KORVA_PEC.PESAGEM_DESOSSA PESD",
    " where PESD.ID_ORDEM_PRODUCAO = :ORDEM_PRODUCAO",
    "   and PESD.ID_ESPECIE_GADO IS NOT DISTINCT FROM :ESPECIE"}};

// The order's pieces and weight, with no species, product or quality filter: the general total.
const db::Sql Q_SomaTotal{"report.Q_SomaTotal", {
    "select /*PRG# 5108*/ SUM(PESD.PESO) PESO, COUNT(*) QUANTIDADE",
    "  from KORVA_PEC.PESAGEM_DESOSSA PESD",
    " where PESD.ID_ORDEM_PRODUCAO = :ORDEM_PRODUCAO"}};

#undef RELATORIO_ORIGEM

// A number parameter (float, as the report binds them), NULL for a null value.
void numero(db::Query& q, const char* nome, const QVariant& v)
{
    db::Param& p = q.ParamByName(QString::fromLatin1(nome));
    if (v.isNull() || !v.isValid())
        p.setNull(db::ParamType::Float);
    else
        p.setFloat(v.toDouble());
}

// Binds the four parameters that both report statements share. The date is bound at midnight of
// dataDesossa, so the equality on ORDP.DATA holds only for an order dated at midnight of that day.
void parametrosRelatorio(db::Query& q, const ParametrosRelatorio& p)
{
    numero(q, "CODIGO_EMPRESA", p.codigoEmpresa);
    numero(q, "ORDEM_PRODUCAO", p.ordemProducao);
    q.ParamByName(QStringLiteral("DATA_DESOSSA")).setDateTime(QDateTime(p.dataDesossa, QTime(0, 0)));
    // 1 keeps the quality id and description in the CASE columns; 0 turns every quality into 0
    // with a null description, so rows differ only by species and product.
    q.ParamByName(QStringLiteral("QUEBRA_QUALIDADE")).setFloat(p.quebraQualidade ? 1 : 0);
}

// Read the named field of the current row; they do not move the cursor.
QVariant valor(db::Query& q, const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsVariant(); }
QString texto(db::Query& q, const char* campo) { return q.FieldByName(QString::fromLatin1(campo)).AsString(); }

// The weighing's own quality: the last of the two ID_QUALIDADE_CARCACA columns (the first is the
// quality table's, null for a quality the table lacks).
QVariant qualidadePesagem(db::Query& q)
{
    // Scans from the last field backwards so the later of the two same-named columns wins; an
    // invalid QVariant comes back when no field has that name.
    for (int i = q.FieldCount() - 1; i >= 0; --i)
        if (q.Fields(i).FieldName().compare(u"ID_QUALIDADE_CARCACA", Qt::CaseInsensitive) == 0)
            return q.Fields(i).AsVariant();
    return {};
}

// Only the first row is read for the header, since every row of a statement belongs to the same
// order.
CabecalhoRelatorio cabecalho(db::Query& q)
{
    CabecalhoRelatorio c;
    c.ordemProducao = valor(q, "ID_ORDEM_PRODUCAO");
    c.procedencia = texto(q, "DESCRICAO_PROCEDENCIA");
    c.data = q.FieldByName(QStringLiteral("DATA")).AsDateTime().date();
    c.placa = texto(q, "PLACA");
    c.quantidade = valor(q, "QUANTIDADE");
    c.certificado = texto(q, "NUMERO_CERTIFICADO");
    return c;
}

// The quality key comes from qualidadePesagem, so a weighing whose quality the quality table lacks
// still keys by its own id instead of null.
ChavesLinha chaves(db::Query& q)
{
    return {valor(q, "ID_ESPECIE_GADO"),      texto(q, "DESCRICAO_ESPECIE_GADO"),
            valor(q, "CODIGO_PRODUTO"),       texto(q, "DESCRICAO_PRODUTO"),
            qualidadePesagem(q),              texto(q, "DESCRICAO_QUALIDADE_CARCACA")};
}

// Reads QUANTIDADE and PESO from the single row the aggregate statements return.
Soma soma(db::Query& q)
{
    return {q.FieldByName(QStringLiteral("QUANTIDADE")).AsInteger(), q.FieldByName(QStringLiteral("PESO")).AsFloat()};
}

// Reads the rows of a report statement: the page header from the first, each row's keys and
// whatever `completa` takes of it besides.
template <class Linha, class Completa>
void leLinhas(db::Database& db, const db::Sql& sql, const ParametrosRelatorio& p, CabecalhoRelatorio& cab,
              QList<Linha>& linhas, Completa completa)
{
    // linhas is appended to, never cleared, and cab is left as it was when the statement returns
    // no row.
    db::Query q(db);
    q.setSQL(sql);
    parametrosRelatorio(q, p);
    q.Open();
    if (!q.IsEmpty())
        cab = cabecalho(q);
    for (; !q.Eof(); q.Next()) {
        Linha l;
        // Assigns only the ChavesLinha base of the row; the derived fields stay at their defaults
        // until completa fills them.
        static_cast<ChavesLinha&>(l) = chaves(q);
        completa(q, l);
        linhas.append(l);
    }
}

} // namespace

// Null gets a marker of its own so it never shares a key with the text of a value: two null
// species give equal keys, a null species and species 3 different ones.
QString ChaveGrupo(const QVariant& v) { return v.isNull() ? QStringLiteral("\x01null") : v.toString(); }

RelatorioAnalitico CarregaAnalitico(const ParametrosRelatorio& p, db::Database& db)
{
    RelatorioAnalitico r;
    // The product's sequential number is what Q_Peso and Q_SomaProduto filter on, while the
    // printed key is its code.
    leLinhas(db, Q_Relatorio, p, r.cabecalho, r.detalhes, [](db::Query& q, DetalheAnalitico& d) {
        d.sequencialProduto = valor(q, "SEQUENCIAL_PRODUTO");
    });
    // No rows: the weight and total statements are skipped and totalGeral stays at zero pieces and
    // weight.
    if (r.Vazio())
        return r;

    // Each statement is prepared once and reopened per detail or group; closing it after reading
    // lets the next Open run with the new bindings.
    db::Query peso(db), somaProduto(db), somaEspecie(db), somaTotal(db);
    peso.setSQL(Q_Peso);
    somaProduto.setSQL(Q_SomaProduto);
    somaEspecie.setSQL(Q_SomaEspecie);
    somaTotal.setSQL(Q_SomaTotal);
    // Species totals already read, so each species is asked once however many details it has.
    QHash<QString, Soma> especies;
    struct Produto {
        Soma soma;
        double taraMedia = 0;
    };
    // Product totals and mean tare, keyed by species and product together.
    QHash<QString, Produto> produtos;
    for (DetalheAnalitico& d : r.detalhes) {
        numero(peso, "ORDEM_PRODUCAO", p.ordemProducao);
        // Without the break every detail's quality is 0, which Q_Peso turns into a match on any
        // quality, so the detail lists all its product's weights.
        numero(peso, "QUALIDADE", d.qualidade);
        numero(peso, "ESPECIE", d.especie);
        numero(peso, "SEQ_PRODUTO", d.sequencialProduto);
        peso.Open();
        for (; !peso.Eof(); peso.Next()) {
            const double w = peso.FieldByName(QStringLiteral("PESO")).AsFloat();
            d.pesos.append(w);
            d.SubTotalPeso += w;
        }
        // The piece count is the number of weights read, and SubTotalPeso their running sum.
        d.SubTotalPeca = d.pesos.size();
        peso.Close();

        const QString chaveEspecie = ChaveGrupo(d.especie);
        // E.g. details for species 1 with products 40 and 41 ask Q_SomaEspecie once for species 1;
        // the later details copy the cached sum.
        if (!especies.contains(chaveEspecie)) {
            numero(somaEspecie, "ORDEM_PRODUCAO", p.ordemProducao);
            numero(somaEspecie, "ESPECIE", d.especie);
            somaEspecie.Open();
            especies.insert(chaveEspecie, soma(somaEspecie));
            somaEspecie.Close();
        }
        d.totalEspecie = especies.value(chaveEspecie);

        // The species key, a bar and the product key: the same product under two species keeps
        // separate totals and mean tares.
        const QString chaveProduto = chaveEspecie + u'|' + ChaveGrupo(d.sequencialProduto);
        if (!produtos.contains(chaveProduto)) {
            numero(somaProduto, "ORDEM_PRODUCAO", p.ordemProducao);
            numero(somaProduto, "ESPECIE", d.especie);
            numero(somaProduto, "SEQ_PRODUTO", d.sequencialProduto);
            somaProduto.Open();
            produtos.insert(chaveProduto,
                            {soma(somaProduto), somaProduto.FieldByName(QStringLiteral("TARA_MEDIA")).AsFloat()});
            somaProduto.Close();
        }
        d.totalProduto = produtos.value(chaveProduto).soma;
        d.taraMediaProduto = produtos.value(chaveProduto).taraMedia;
    }
    // Read once for the whole order, after every detail.
    numero(somaTotal, "ORDEM_PRODUCAO", p.ordemProducao);
    somaTotal.Open();
    r.totalGeral = soma(somaTotal);
    somaTotal.Close();
    return r;
}

RelatorioSintetico CarregaSintetico(const ParametrosRelatorio& p, db::Database& db)
{
    RelatorioSintetico r;
    // The synthetic rows already carry their count and sum, so no further statement runs; the
    // layout adds the product, species and general totals itself.
    leLinhas(db, Q_RelatorioSintetico, p, r.cabecalho, r.linhas, [](db::Query& q, LinhaSintetica& l) {
        l.totalPecas = q.FieldByName(QStringLiteral("TOTAL_PECAS")).AsInteger();
        l.totalPeso = q.FieldByName(QStringLiteral("TOTAL_PESO")).AsFloat();
    });
    return r;
}

} // namespace report
