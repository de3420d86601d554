#include "CodigoEstorno.h"

#include "reading/EtiquetaCaixa.h"

namespace reversals {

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
    // a code of a length no barcode layout has is nobody's label
    if (reading::LocalizaParametros(db, QString(), int(dados.size())) == reading::ItemLayout{})
        return r;
    const reading::ItemLayout caixa = reading::LocalizaParametros(db, QStringLiteral("NUMERO_CAIXA"), int(dados.size()));
    int n = caixa.qtd_digitos;
    if (reading::ImprimeEmpresa(db, empresa))
        n += reading::LocalizaParametros(db, QStringLiteral("CODIGO_FABRICA"), int(dados.size())).qtd_digitos;
    if (caixa == reading::ItemLayout{} || caixa.posicao < 1 || n <= 0 || caixa.posicao > dados.size()) {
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
