// The recording block of one piece and the typed binding of its parameters.
#include "PlanoGravacao.h"

#include "db/SqlText.h"

#include <QHash>

#include <stdexcept>
#include <variant>

namespace recording {

// The recording block of one piece (pkg_gravacao_pesagem.grava_peca, db/routines).
const db::Sql Q_PrincipalGrava{"recording.Q_PrincipalGrava", {
    "SELECT /*PRG #5107*/ pkg_gravacao_pesagem.grava_peca(",
    "    :PRODUTO_COMPOSTO::numeric, :ID_LOTE_ENTRADA_COMPOSTO::numeric,",
    "    :ESPECIE_MOVIMENTO_COMPOSICAO::text, :PESO_COMPOSICAO::numeric, :SEQUENCIAL_PRODUTO::numeric,",
    "    :TIPO_MOVIMENTO_COMPOSICAO::numeric, :NUMERO_CAIXA_COMPOSICAO::text,",
    "    :ID_PARAMETRO_LOTE_COMPOSICAO::numeric, :QUANTIDADE_COMPOSICAO::numeric,",
    "    :ID_LINHA_PRODUCAO_COMPOSICAO::numeric, :CODIGO_ALMOXARIFADO_COMPOSICAO::numeric,",
    "    :INSERE_QUARTEIO::numeric, :ID_QUARTEIO::numeric, :CODIGO_ALMOXARIFADO::numeric,",
    "    :ID_ENDERECO_ALMOXARIFADO_ABATE::numeric, :ID_ENDERECO_ALMOXARIFADO::numeric,",
    "    :ID_CARCACA_PESAGEM::numeric, :PESO::numeric, :TARA::numeric, :ID_LINHA_PRODUCAO::numeric,",
    "    :FORMA_PESAGEM::text, :TIPO_PECA::numeric, :ID_REGISTRO_ABATE::numeric, :BANDA::numeric,",
    "    :NOME_TERMINAL::text, :ID_TABELA_PCP_TENDAL::numeric, :ID_LOTE_ENTRADA::numeric,",
    "    :NUMERO_CAIXA::text, :TIPO_MOVIMENTO::numeric, :ESPECIE_MOVIMENTO::text,",
    "    :DATA_VALIDADE::timestamp, :QUANTIDADE::numeric, :TIPO_EMBALAGEM::numeric,",
    "    :TARA_TOTAL::numeric, :TARA_EMBALAGEM::numeric, :TARA_CAIXA::numeric, :CODIGO_SIF::numeric,",
    "    :ATUALIZA_TARA_GANCHEIRA::numeric, :TARA_GANCHEIRA::numeric, :NUMERO::numeric,",
    "    :ID_PESAGEM_DESOSSA::numeric, :ID_ORDEM_PRODUCAO::numeric, :ID_QUALIDADE_CARCACA::numeric,",
    "    :ID_TIPIFICACAO_GADO::numeric, :ID_ESPECIE_GADO::numeric, :USUARIO::text,",
    "    :ID_PARAMETRO_LOTE::numeric, :DATA_MOVIMENTO::timestamp, :ID_LOCAL_PRODUCAO::numeric,",
    "    :FORMA_ENTRADA::text, :ETIQUETA_RASTREABILIDADE::text, :TARA_CARRETILHA::numeric,",
    "    :TARA_GANCHEIRA_PRODUTO::numeric, :TARA_CARRETILHA_PRODUTO::numeric,",
    "    :ID_RECIPIENTE_INDUSTRIAL::numeric, :PESO_RECIPIENTE::numeric, :QTDE_VARA::numeric,",
    "    :TARA_TOTAL_VARA::numeric, :TARA_BALANCIM::numeric, :CAIXA_JA_CONSUMIDA::numeric,",
    "    :COMPOSTA_JA_CONSUMIDA::numeric",
    ")"}};

namespace {

using P = PecaPlanejada;
using Membro = std::variant<Numero P::*, QString P::*, std::optional<QDateTime> P::*>;

// One parameter's name and a pointer to the PecaPlanejada member it binds. The variant's
// alternative picks the binding type: Numero, QString or an optional date.
struct Campo {
    const char* nome;
    Membro membro;
};

// One entry per parameter of the block: the name as the statement writes it and the field.
const Campo kCampos[] = {
    {"PRODUTO_COMPOSTO", &P::produto_composto},
    {"ID_LOTE_ENTRADA_COMPOSTO", &P::id_lote_entrada_composto},
    {"ESPECIE_MOVIMENTO_COMPOSICAO", &P::especie_movimento_composicao},
    {"PESO_COMPOSICAO", &P::peso_composicao},
    {"SEQUENCIAL_PRODUTO", &P::sequencial_produto},
    {"TIPO_MOVIMENTO_COMPOSICAO", &P::tipo_movimento_composicao},
    {"NUMERO_CAIXA_COMPOSICAO", &P::numero_caixa_composicao},
    {"ID_PARAMETRO_LOTE_COMPOSICAO", &P::id_parametro_lote_composicao},
    {"QUANTIDADE_COMPOSICAO", &P::quantidade_composicao},
    {"ID_LINHA_PRODUCAO_COMPOSICAO", &P::id_linha_producao_composicao},
    {"CODIGO_ALMOXARIFADO_COMPOSICAO", &P::codigo_almoxarifado_composicao},
    {"INSERE_QUARTEIO", &P::insere_quarteio},
    {"ID_QUARTEIO", &P::id_quarteio},
    {"CODIGO_ALMOXARIFADO", &P::codigo_almoxarifado},
    {"ID_ENDERECO_ALMOXARIFADO_ABATE", &P::id_endereco_almoxarifado_abate},
    {"ID_ENDERECO_ALMOXARIFADO", &P::id_endereco_almoxarifado},
    {"ID_CARCACA_PESAGEM", &P::id_carcaca_pesagem},
    {"PESO", &P::peso},
    {"TARA", &P::tara},
    {"ID_LINHA_PRODUCAO", &P::id_linha_producao},
    {"FORMA_PESAGEM", &P::forma_pesagem},
    {"TIPO_PECA", &P::tipo_peca},
    {"ID_REGISTRO_ABATE", &P::id_registro_abate},
    {"BANDA", &P::banda},
    {"NOME_TERMINAL", &P::nome_terminal},
    {"ID_TABELA_PCP_TENDAL", &P::id_tabela_pcp_tendal},
    {"ID_LOTE_ENTRADA", &P::id_lote_entrada},
    {"NUMERO_CAIXA", &P::numero_caixa},
    {"TIPO_MOVIMENTO", &P::tipo_movimento},
    {"ESPECIE_MOVIMENTO", &P::especie_movimento},
    {"DATA_VALIDADE", &P::data_validade},
    {"QUANTIDADE", &P::quantidade},
    {"TIPO_EMBALAGEM", &P::tipo_embalagem},
    {"TARA_TOTAL", &P::tara_total},
    {"TARA_EMBALAGEM", &P::tara_embalagem},
    {"TARA_CAIXA", &P::tara_caixa},
    {"CODIGO_SIF", &P::codigo_sif},
    {"ATUALIZA_TARA_GANCHEIRA", &P::atualiza_tara_gancheira},
    {"TARA_GANCHEIRA", &P::tara_gancheira},
    {"NUMERO", &P::numero},
    {"ID_PESAGEM_DESOSSA", &P::id_pesagem_desossa},
    {"ID_ORDEM_PRODUCAO", &P::id_ordem_producao},
    {"ID_QUALIDADE_CARCACA", &P::id_qualidade_carcaca},
    {"ID_TIPIFICACAO_GADO", &P::id_tipificacao_gado},
    {"ID_ESPECIE_GADO", &P::id_especie_gado},
    {"USUARIO", &P::usuario},
    {"ID_PARAMETRO_LOTE", &P::id_parametro_lote},
    {"DATA_MOVIMENTO", &P::data_movimento},
    {"ID_LOCAL_PRODUCAO", &P::id_local_producao},
    {"FORMA_ENTRADA", &P::forma_entrada},
    {"ETIQUETA_RASTREABILIDADE", &P::etiqueta_rastreabilidade},
    {"TARA_CARRETILHA", &P::tara_carretilha},
    {"TARA_GANCHEIRA_PRODUTO", &P::tara_gancheira_produto},
    {"TARA_CARRETILHA_PRODUTO", &P::tara_carretilha_produto},
    {"ID_RECIPIENTE_INDUSTRIAL", &P::id_recipiente_industrial},
    {"PESO_RECIPIENTE", &P::peso_recipiente},
    {"QTDE_VARA", &P::qtde_vara},
    {"TARA_TOTAL_VARA", &P::tara_total_vara},
    {"TARA_BALANCIM", &P::tara_balancim},
    {"CAIXA_JA_CONSUMIDA", &P::caixa_ja_consumida},
    {"COMPOSTA_JA_CONSUMIDA", &P::composta_ja_consumida},
};

// Built once on first use. Each entry is keyed by db::parameterKey of the name, and
// BindBlocoGravacao looks the statement's parameter names up through the same function, so the two
// always agree. The values point into kCampos, which is static, so they never dangle.
const QHash<QString, const Campo*>& camposPorNome()
{
    static const QHash<QString, const Campo*> porNome = [] {
        QHash<QString, const Campo*> h;
        for (const Campo& c : kCampos)
            h.insert(db::parameterKey(QLatin1String(c.nome)), &c);
        return h;
    }();
    return porNome;
}

} // namespace

// The names in table order, as written, not normalised.
QStringList CamposBlocoGravacao()
{
    QStringList nomes;
    for (const Campo& c : kCampos)
        nomes << QLatin1String(c.nome);
    return nomes;
}

// Binds every parameter of the prepared statement from one planned piece. The counts are compared
// first, so a table with one field more than the statement's parameters throws before anything is
// bound. A parameter with no field throws while binding, which can leave the earlier parameters
// already set. Both errors are std::logic_error and are raised before the statement runs.
void BindBlocoGravacao(const PecaPlanejada& peca, db::Query& q)
{
    const auto& porNome = camposPorNome();
    if (q.ParamCount() != int(porNome.size()))
        throw std::logic_error("the recording block's statement and its fields differ in number");
    for (int i = 0; i < q.ParamCount(); ++i) {
        db::Param& p = q.Params(i);
        const Campo* c = porNome.value(db::parameterKey(p.name()));
        if (!c)
            throw std::logic_error(("the recording block's parameter " + p.name() + " has no field").toStdString());
        // The generic lambda is instantiated once per alternative: peca.*membro reads the member,
        // and if constexpr picks the setter for its type.
        std::visit(
            [&](auto membro) {
                const auto& v = peca.*membro;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>) {
                    p.setString(v); // empty text is NULL
                } else if constexpr (std::is_same_v<T, Numero>) {
                    // A Numero is tested and then dereferenced. An absent one is bound as a typed
                    // Float NULL, which the statement's ::numeric cast receives as a numeric null.
                    if (v)
                        p.setFloat(*v);
                    else
                        p.setNull(db::ParamType::Float);
                } else {
                    // The remaining alternative is the optional date: absent binds a DateTime
                    // NULL, present binds its value.
                    if (v)
                        p.setDateTime(*v);
                    else
                        p.setNull(db::ParamType::DateTime);
                }
            },
            c->membro);
    }
}

} // namespace recording
