/*
 * Builds, for the station tool, the named values a label layout receives for one stock box, and
 * looks up the station's label printer resolution. Each runs a single read query through db::Query
 * with a bound parameter; the box's values are added to the caller's list, several names sharing
 * one column, and both queries depend on the company set for the session through pkg_korva.
 */
#include "EtiquetaTeste.h"

#include "db/Query.h"

#include <QDateTime>

namespace estacao {

bool ParametrosDaCaixa(db::Database& banco, const QString& caixa, labels::TParametrosEtiquetaList& lista,
                       QString* numero)
{
    db::Query q(banco);
    // Matches the box number, or any box when the bound value is null; ordered by id_lote_entrada
    // descending and limited to one row, so only the newest matching entry is used.
    q.setSQL(QStringLiteral(
        "SELECT l.id_lote_entrada, l.numero_caixa, l.peso, l.quantidade, l.data_producao, l.data_validade,"
        "       l.sequencial_produto, p.codigo_produto, l.tara_caixa, l.tara_embalagem, l.id_pallet, l.id_gancheira,"
        "       l.id_tabela_pcp, l.id_item_tabela_pcp, l.id_idioma, l.data_abate, pkg_korva.get_empresa() empresa"
        "  FROM korva_pcp.lote_entrada l JOIN korva_ven.produto p ON p.sequencial_produto = l.sequencial_produto"
        " WHERE (l.numero_caixa = :caixa OR :caixa::text IS NULL) ORDER BY l.id_lote_entrada DESC LIMIT 1"));
    q.ParamByName(QStringLiteral("caixa")).setString(caixa);
    q.Open();
    if (q.IsEmpty())
        return false;
    // Reads a column of the current row by its upper-case name as a variant; each value below is
    // added with the field type the layout expects.
    auto v = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsVariant(); };
    using namespace labels;
    lista.Add(QStringLiteral("ID_LOTE_ENTRADA"), v("ID_LOTE_ENTRADA"), ftFloat);
    lista.Add(QStringLiteral("NUMERO_CAIXA"), v("NUMERO_CAIXA"), ftString);
    lista.Add(QStringLiteral("ID_IDIOMA"), v("ID_IDIOMA"), ftFloat);
    // The print date is the moment of this call, not a column of the row.
    lista.Add(QStringLiteral("DATA_IMPRESSA"), QDateTime::currentDateTime(), ftDateTime);
    lista.Add(QStringLiteral("DATA_PRODUCAO"), v("DATA_PRODUCAO"), ftDateTime);
    // DATA repeats the production date, as PESO_LIQUIDO repeats PESO and the three company names
    // repeat the same value.
    lista.Add(QStringLiteral("DATA"), v("DATA_PRODUCAO"), ftDateTime);
    lista.Add(QStringLiteral("PESO"), v("PESO"), ftFloat);
    lista.Add(QStringLiteral("PESO_LIQUIDO"), v("PESO"), ftFloat);
    lista.Add(QStringLiteral("DATA_VALIDADE"), v("DATA_VALIDADE"), ftDateTime);
    lista.Add(QStringLiteral("QUANTIDADE"), v("QUANTIDADE"), ftFloat);
    // The product code is converted to text before it is added, unlike the other columns, which
    // pass their variant as it is.
    lista.Add(QStringLiteral("CODIGO_PRODUTO"), v("CODIGO_PRODUTO").toString(), ftString);
    lista.Add(QStringLiteral("TARA_CAIXA"), v("TARA_CAIXA"), ftFloat);
    lista.Add(QStringLiteral("TARA_EMBALAGEM"), v("TARA_EMBALAGEM"), ftFloat);
    lista.Add(QStringLiteral("SEQUENCIAL_PRODUTO"), v("SEQUENCIAL_PRODUTO"), ftFloat);
    lista.Add(QStringLiteral("CODIGO_EMPRESA"), v("EMPRESA"), ftFloat);
    lista.Add(QStringLiteral("EMPRESA"), v("EMPRESA"), ftFloat);
    lista.Add(QStringLiteral("EMPRESA_CONECTADA"), v("EMPRESA"), ftFloat);
    lista.Add(QStringLiteral("DATA_ABATE"), v("DATA_ABATE"), ftDateTime);
    lista.Add(QStringLiteral("ID_PALLET"), v("ID_PALLET"), ftFloat);
    lista.Add(QStringLiteral("ID_GANCHEIRA"), v("ID_GANCHEIRA"), ftFloat);
    lista.Add(QStringLiteral("ID_TABELA_PCP"), v("ID_TABELA_PCP"), ftFloat);
    lista.Add(QStringLiteral("ID_ITEM_TABELA_PCP"), v("ID_ITEM_TABELA_PCP"), ftFloat);
    // The number comes from the row, so it is filled even when the caller asked for no particular
    // box.
    if (numero)
        *numero = v("NUMERO_CAIXA").toString();
    return true;
}

QString ResolucaoEstacao(db::Database& banco, const QString& estacao)
{
    db::Query r(banco);
    r.setSQL(QStringLiteral("select resolucao_impressora_zebra from korva_pcp.parametro_balanca "
                            " where codigo_empresa = pkg_korva.get_empresa() and estacao = :estacao"));
    r.ParamByName(QStringLiteral("estacao")).setString(estacao);
    r.Open();
    // No row for the station, or a blank value, falls back to "1".
    const QString resolucao = r.IsEmpty() ? QString() : r.Fields(0).AsString().trimmed();
    return resolucao.isEmpty() ? QStringLiteral("1") : resolucao;
}

} // namespace estacao
