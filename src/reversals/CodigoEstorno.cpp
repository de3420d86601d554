#include "CodigoEstorno.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Values.h"

namespace reversals {

namespace {

const db::Sql Q_ParametoCodigoBarras{"reversals.Q_ParametoCodigoBarras", {
    "select /*PRG# 4903*/ i.*",
    "  from korva_pcp.item_parametro_codigo_barras i, korva_pcp.parametro_codigo_barras p",
    " where i.id_parametro_codigo_barras = p.id_parametro_codigo_barras",
    "   and p.campo_chave = :campo_chave",
    "   and i.coluna_relacionada = CASE WHEN COALESCE(:coluna_relacionada::text, '') = '' THEN i.coluna_relacionada",
    "                                   ELSE :coluna_relacionada END"}};

const db::Sql Q_ImprimeEmpresa{"reversals.ImprimeEmpresa", {
    "SELECT /*PRG# 4903*/ imprime_empresa FROM korva_pcp.parametro_numero_etiqueta ",
    " WHERE codigo_empresa = :codigo_empresa "}};

struct Item {
    bool existe = false;
    int posicao = 0;
    int digitos = 0;
};

Item item(const QString& coluna, int comprimento, db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_ParametoCodigoBarras);
    q.ParamByName(QStringLiteral("campo_chave")).setInteger(comprimento);
    q.ParamByName(QStringLiteral("coluna_relacionada")).setString(coluna);
    q.Open();
    Item i;
    if (q.IsEmpty())
        return i;
    i.existe = true;
    i.posicao = int(db::numberOf(db::fieldValue(q, QStringLiteral("posicao"))));
    i.digitos = int(db::numberOf(db::fieldValue(q, QStringLiteral("qtd_digitos"))));
    return i;
}

} // namespace

CodigoLido ReconheceCodigo(const QString& codigo, int empresa, db::Database& db)
{
    CodigoLido r;
    const QString dados = codigo.trimmed();
    if (dados.isEmpty())
        return r;
    if (dados.startsWith(u'G')) {
        r.tipo = CodigoLido::Tipo::Gancheira;
        r.valor = dados.mid(1, 15).trimmed();
        return r;
    }
    // a traceability label has no barcode layout of its own: it is recognised by its "R"
    if (dados.startsWith(u'R')) {
        r.tipo = CodigoLido::Tipo::Rastreabilidade;
        r.valor = dados;
        return r;
    }
    if (!item(QString(), int(dados.size()), db).existe)
        return r;
    const Item caixa = item(QStringLiteral("NUMERO_CAIXA"), int(dados.size()), db);
    const Item fabrica = item(QStringLiteral("CODIGO_FABRICA"), int(dados.size()), db);
    int n = caixa.digitos;
    {
        db::Query q(db);
        q.setSQL(Q_ImprimeEmpresa);
        q.ParamByName(QStringLiteral("codigo_empresa")).setInteger(empresa);
        q.Open();
        if (db::numberOf(db::fieldValue(q, QStringLiteral("imprime_empresa"))) == 1)
            n += fabrica.digitos;
    }
    if (!caixa.existe || caixa.posicao < 1 || n <= 0 || caixa.posicao > dados.size()) {
        r.tipo = CodigoLido::Tipo::Invalido;
        return r;
    }
    const QString numero = dados.mid(caixa.posicao - 1, n);
    if (numero.size() < n)
        return r; // fewer characters than the layout asks: ignored
    r.tipo = CodigoLido::Tipo::Caixa;
    r.valor = numero;
    return r;
}

} // namespace reversals
