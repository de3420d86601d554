// The recording's first two steps: the checks that need no statement, and the facts that hold for
// the whole confirmation, read before the order's numbering is locked.
#include "PlanoGravacao.h"

#include "Consultas.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Values.h"

#include <algorithm>

namespace recording {

namespace {

// What holds for the whole confirmation, in one round trip: the server's time and user, the
// product (its key and shelf life), the product in the yield family of the piece type
// (Q_ParametroRendimento) or in the order's family (Q_Familia), and whether the carcass piece read
// already left in a shipped box of the company.
const db::Sql Q_FatosGravacao{"recording.FatosGravacao", {
    "SELECT /*PRG #5107*/ sysdate() AGORA, session_user USUARIO,",
    "       P.SEQUENCIAL_PRODUTO, P.DIAS_VALIDADE,",
    "       CASE :FAMILIA::numeric",
    "         WHEN 1 THEN CASE WHEN EXISTS (",
    "                select /*PRG#7794*/ m.*",
    "                  from korva_pcp.familia f, korva_pcp.familia_materia_prima m, korva_ven.produto p",
    "                 where f.id_familia = m.Id_Familia",
    "                   and p.codigo_material = m.codigo_material",
    "                   and f.referencia_rastreabilidade = CASE WHEN :tipo_peca::numeric = 9 THEN 2 ELSE :tipo_peca END",
    "                   and p.codigo_produto = :codigo_produto) THEN 1 ELSE 0 END",
    "         WHEN 2 THEN CASE WHEN EXISTS (",
    "                SELECT F.CODIGO_MATERIAL",
    "                  FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F, KORVA_VEN.PRODUTO P, KORVA_PCP.FAMILIA",
    "                 WHERE F.ID_FAMILIA = :ID_FAMILIA",
    "                   AND F.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
    "                   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO) THEN 1 ELSE 0 END",
    "         ELSE 1 END FAMILIA_LINHAS,",
    "       CASE WHEN :id_registro_abate::numeric <> 0 AND EXISTS (",
    "                select 1",
    "                  from korva_pcp.quarteio q,",
    "                       korva_pcp.lote_entrada le,",
    "                       korva_mat.almoxarifado a",
    "                 where q.id_lote_entrada = le.id_lote_entrada",
    "                   and le.codigo_almoxarifado = a.codigo_almoxarifado",
    "                   and q.id_registro_abate = :id_registro_abate",
    "                   and q.banda = :banda",
    "                   and q.tipo_peca = :tipo_peca",
    "                   and a.codigo_empresa = :codigo_empresa",
    "                   and le.expedido = 1",
    "                   and le.cancelado = 0",
    "                   and q.data_estorno IS NULL",
    "                   and q.usuario_estorno IS NULL",
    "                   and le.id_lote_entrada = CASE WHEN :id_lote_entrada::numeric = 0 THEN le.id_lote_entrada",
    "                                                 ELSE :id_lote_entrada END) THEN 1 ELSE 0 END EXPEDIDA",
    "  FROM (SELECT 1 UM) D",
    "  LEFT JOIN LATERAL (SELECT PR.SEQUENCIAL_PRODUTO, PR.DIAS_VALIDADE",
    "                       FROM KORVA_VEN.PRODUTO PR",
    "                      WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO",
    "                      LIMIT 1) P ON true"}};

// The packaging tares of a product, asked only when it is quartered automatically.
const db::Sql Q_Tara{"recording.Q_Tara", {
    "select /*PRG#7794*/ p.tipo_classificacao, p.utiliza_gancheira, p.tara_gancheira, p.tara_carretilha,",
    "       COALESCE(P.embalagem_individual,0) embalagem_individual,",
    "       COALESCE(P.embalagem_coletiva,0) embalagem_coletiva,",
    "       korva_ven.peso_bruto_produto(P.Sequencial_Produto, 0, :p_qtd_pc, :p_qtd_cx) tara_total,",
    "       COALESCE(E.Peso,0) peso_embalagem",
    "  from korva_ven.produto P",
    "  LEFT JOIN korva_ven.embalagem E ON P.id_embalagem = E.id_embalagem",
    " where P.sequencial_produto = :sequencial_produto"}};

// Returns no row when CONFIG_KORVA has no row with GERAR_ESTOQUE_ABATE = 'X' or the product code
// is unknown. AbreVerificaQuarteioAutomatico then records temLinha false, and quartering is off.
const db::Sql Q_VerificaQuarteioAutomatico{"recording.Q_VerificaQuarteioAutomatico", {
    "SELECT pkg_regra_quarteio_automatico.PRODUTO_QUARTEIO_AUTOMATICO(PR.SEQUENCIAL_PRODUTO) quarteio_automatico,",
    "       pr.sequencial_produto, pr.codigo_produto",
    "  FROM KORVA_VEN.PRODUTO PR, KORVA.CONFIG_KORVA C",
    " WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO",
    "   AND C.GERAR_ESTOQUE_ABATE = 'X'"}};

// An empty Numero is bound as a null of Float type, so the parameter keeps its type. Otherwise the
// value itself is bound.
void bindNumero(db::Param& p, const Numero& v)
{
    if (v)
        p.setFloat(*v);
    else
        p.setNull(db::ParamType::Float);
}

// Runs Q_RegistroQuarteio with the four keys of the query and collects ID_LOTE_ENTRADA of every
// row in the order the rows come. The result is an empty vector when nothing matches. The record
// and side may be bound as null.
std::vector<double> caixasDoQuarteio(db::Database& db, const ConsultaQuarteio& c)
{
    db::Query q(db);
    q.setSQL(Q_RegistroQuarteio);
    bindNumero(q.ParamByName(QStringLiteral("ID_REGISTRO_ABATE")), c.id_registro_abate);
    q.ParamByName(QStringLiteral("TIPO_PECA")).setInteger(c.tipo_peca);
    bindNumero(q.ParamByName(QStringLiteral("BANDA")), c.banda);
    q.ParamByName(QStringLiteral("numero_caixa")).setString(c.numero_caixa);
    q.Open();
    std::vector<double> caixas;
    for (q.First(); !q.Eof(); q.Next())
        caixas.push_back(q.FieldByName(QStringLiteral("ID_LOTE_ENTRADA")).AsFloat());
    return caixas;
}

} // namespace

// Null or invalid variants give no number. Anything else is read through its text form, trimmed,
// so " 12.5 " gives 12.5. Text that does not parse, such as an empty string or "12,5", also gives
// no number.
Numero NumeroDe(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// Linear search by equality of the whole query key. A null result means this key has not been
// queried yet, which the lambda in LeFatosGravacao relies on to query each key once.
const std::vector<double>* FatosGravacao::caixasQuarteio(const ConsultaQuarteio& c) const
{
    for (const auto& [consulta, caixas] : quarteios)
        if (consulta == c)
            return &caixas;
    return nullptr;
}

// A missing species is a key of its own: two empty Numero values compare equal, so labels read
// with the species hidden share one entry.
const bool* FatosGravacao::loteDaEspecie(const Numero& especie) const
{
    for (const auto& [e, aceito] : lotesPorEspecie)
        if (e == especie)
            return &aceito;
    return nullptr;
}

// The first failing check wins, so with both tares negative only the rack tare is reported. Zero
// tares pass.
std::optional<Recusa> VerificaAntesDeGravar(const EntradaGravacao& e)
{
    // Every refusal here is a size-20 panel message with the error sound that moves the focus to
    // the field at fault.
    const auto painel = [](const QString& mensagem, Foco foco) {
        Recusa r;
        r.mensagem = mensagem;
        r.tamanhoFonte = 20;
        r.forma = FormaMensagem::Painel;
        r.som = true;
        r.foco = foco;
        return r;
    };
    if (e.taraGancheira < 0)
        return painel(QStringLiteral("Valor da tara gancheira não pode ser menor que zero!"), Foco::TaraGancheira);
    if (e.taraCarretilha < 0)
        return painel(QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"), Foco::TaraCarretilha);
    return std::nullopt;
}

// True only in entry mode 3 with more than one piece on the rack and a list of rack labels
// present, even an empty list.
bool CaminhoGancheira(const EntradaGravacao& e)
{
    return e.formaEntrada == 3 && e.pecasGancheira > 1 && e.etiquetasGancheira.has_value();
}

// Nothing is checked unless utiliza_rendimento is 1. Mode 3 with a non-zero piece type checks the
// yield family. Otherwise the order's family is checked only when it is set, the operation is not
// "R", the movement is not "S" and the box has no id_item_tabela_pcp.
VerificacaoFamilia FamiliaAVerificar(const EntradaGravacao& e)
{
    if (e.utiliza_rendimento != 1)
        return VerificacaoFamilia::Nenhuma;
    if (e.formaEntrada == 3 && e.tipo_peca != 0)
        return VerificacaoFamilia::Rendimento;
    if (e.id_familia && e.operacao != QLatin1String("R") && e.vFormaMovimentacao != QLatin1String("S")
        && !(e.caixa && e.caixa->id_item_tabela_pcp))
        return VerificacaoFamilia::Ordem;
    return VerificacaoFamilia::Nenhuma;
}

// The order is: one round trip for the general facts, then the automatic-quartering state, its
// tares when quartering applies, the quarter boxes, and finally the lot of each label species.
FatosGravacao LeFatosGravacao(const EntradaGravacao& e, db::Database& db)
{
    FatosGravacao f;
    const QString produto = e.codigoProduto.trimmed();
    const bool leitor = e.formaEntrada == 2 || e.formaEntrada == 3;
    const bool podeQuartearPelaForma = e.vFormaMovimentacao != QLatin1String("S");
    const VerificacaoFamilia familia = FamiliaAVerificar(e);
    {
        db::Query q(db);
        q.setSQL(Q_FatosGravacao);
        q.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setString(produto);
        // Rendimento binds 1, Ordem binds 2 and Nenhuma binds 0. For 0 the SQL falls to ELSE 1, so
        // FAMILIA_LINHAS is 1 and familiaAceita is true when no family check applies.
        q.ParamByName(QStringLiteral("FAMILIA"))
            .setInteger(familia == VerificacaoFamilia::Rendimento ? 1 : familia == VerificacaoFamilia::Ordem ? 2 : 0);
        // In the yield-family branch, piece type 9 is matched as traceability reference 2; any
        // other type is matched as itself.
        q.ParamByName(QStringLiteral("tipo_peca")).setInteger(e.tipo_peca);
        bindNumero(q.ParamByName(QStringLiteral("ID_FAMILIA")), e.id_familia);
        // A record of 0 makes EXPEDIDA 0 without searching the quartered pieces.
        q.ParamByName(QStringLiteral("id_registro_abate")).setFloat(e.id_registro_abate);
        q.ParamByName(QStringLiteral("banda")).setFloat(e.banda);
        q.ParamByName(QStringLiteral("codigo_empresa")).setFloat(e.codigo_empresa);
        // Outside the reader modes, or with no box, 0 is bound and the shipped-box search accepts
        // any box. In reader modes 2 and 3 with a box, it is restricted to that box.
        q.ParamByName(QStringLiteral("id_lote_entrada")).setFloat(leitor && e.caixa ? e.caixa->id_lote_entrada : 0);
        // The one-row derived table with a LEFT JOIN LATERAL always yields exactly one row, so the
        // fields are read without an emptiness check. An unknown product leaves SEQUENCIAL_PRODUTO
        // and DIAS_VALIDADE null.
        q.Open();
        const auto campo = [&q](const char* nome) { return q.FieldByName(QLatin1String(nome)).AsVariant(); };
        f.agora = q.FieldByName(QStringLiteral("AGORA")).AsDateTime();
        f.usuario = q.FieldByName(QStringLiteral("USUARIO")).AsString();
        f.sequencial_produto = db::numberOf(campo("SEQUENCIAL_PRODUTO"));
        // NumeroDe keeps a null shelf life distinct from 0 days.
        f.dias_validade = NumeroDe(campo("DIAS_VALIDADE"));
        f.familiaAceita = db::numberOf(campo("FAMILIA_LINHAS")) > 0;
        f.expedida = db::numberOf(campo("EXPEDIDA")) > 0;
    }

    // Automatic quartering: asked once and kept by the screen (Q_VerificaQuarteioAutomatico stays
    // open), and for a product quartered automatically its packaging tares.
    QuarteioAutomatico local;
    // A state handed in by the caller is opened on the first call and reused afterwards. Without
    // one, a local state is opened on every call. Either way f.quarteio receives a copy.
    QuarteioAutomatico& quarteio = e.verificaQuarteioAutomatico ? *e.verificaQuarteioAutomatico : local;
    if (!quarteio.aberto)
        AbreVerificaQuarteioAutomatico(quarteio, produto, db);
    f.quarteio = quarteio;
    // Quartering needs a row from the check, a flag of exactly 1, and a movement form other than
    // "S".
    const bool podeQuartear = f.quarteio.temLinha && f.quarteio.quarteio_automatico == 1 && podeQuartearPelaForma;
    if (podeQuartear) {
        db::Query tara(db);
        tara.setSQL(Q_Tara);
        tara.ParamByName(QStringLiteral("sequencial_produto")).setFloat(f.sequencial_produto);
        // The gross-weight function is asked for one piece in one box.
        tara.ParamByName(QStringLiteral("p_qtd_pc")).setInteger(1);
        tara.ParamByName(QStringLiteral("p_qtd_cx")).setInteger(1);
        tara.Open();
        const auto campo = [&tara](const char* nome) { return db::fieldValue(tara, QLatin1String(nome)); };
        f.embalagem_individual = db::numberOf(campo("embalagem_individual"));
        f.embalagem_coletiva = db::numberOf(campo("embalagem_coletiva"));
        // The tare and packaging weight stay empty when the columns are null, instead of becoming
        // 0.
        f.tara_total = NumeroDe(campo("tara_total"));
        f.peso_embalagem = NumeroDe(campo("peso_embalagem"));
    }

    // The open quarter boxes the pieces may look for.
    const auto consulta = [&](const ConsultaQuarteio& c) {
        // Only keys not queried yet reach the database, so repeated labels cost one query.
        if (!f.caixasQuarteio(c))
            f.quarteios.emplace_back(c, caixasDoQuarteio(db, c));
    };
    if (CaminhoGancheira(e)) {
        for (const EtiquetaGancheira& g : *e.etiquetasGancheira) {
            // Each label is looked up twice. The first time uses its record as read; the second
            // replaces a missing or non-positive record with null. For a positive record both keys
            // are equal and the second lookup is skipped. For a record of 0 both queries run, one
            // binding 0 and one binding null.
            consulta({g.id_registro_abate, e.tipo_peca, g.banda, g.codbar_etiqueta});
            const Numero registro =
                g.id_registro_abate && *g.id_registro_abate > 0 ? g.id_registro_abate : Numero();
            consulta({registro, e.tipo_peca, g.banda, g.codbar_etiqueta});
        }
        // The lot of each species of the labels, for the user.
        if (e.utiliza_rendimento == 1) {
            for (const EtiquetaGancheira& g : *e.etiquetasGancheira) {
                // With the species data hidden, every label uses the null species, so at most one
                // lot query runs.
                const Numero especie = e.dadosEspecieVisivel ? g.id_especie : Numero();
                if (f.loteDaEspecie(especie))
                    continue;
                db::Query lote(db);
                lote.setSQL(Q_Lote);
                lote.ParamByName(QStringLiteral("codigo_empresa")).setFloat(e.codigo_empresa);
                bindNumero(lote.ParamByName(QStringLiteral("id_especie_gado")), especie);
                lote.ParamByName(QStringLiteral("id_parametro_lote")).setFloat(e.id_parametro_lote);
                lote.ParamByName(QStringLiteral("usuario")).setString(f.usuario);
                bindNumero(lote.ParamByName(QStringLiteral("id_familia")), e.id_familia);
                lote.Open();
                // The lot counts as found when Q_Lote returned any row.
                f.lotesPorEspecie.emplace_back(especie, !lote.IsEmpty());
            }
        }
    } else if (e.id_lote_entrada == 0 || podeQuartear || (e.pecas > 1 && e.formaEntrada == 0)) {
        // The single lookup runs when no box is chosen yet, when quartering automatically, or in
        // entry mode 0 with more than one piece.
        consulta({e.id_registro_abate, e.tipo_peca, e.banda, e.CodBarra});
    }
    return f;
}

// The state is marked open before its values are set, and callers test only aberto, so the check
// is not repeated. A missing row sets quarteio_automatico to 0.
void AbreVerificaQuarteioAutomatico(QuarteioAutomatico& estado, const QString& codigoProduto, db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_VerificaQuarteioAutomatico);
    q.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setString(codigoProduto.trimmed());
    q.Open();
    estado.aberto = true;
    estado.temLinha = !q.IsEmpty();
    estado.quarteio_automatico = estado.temLinha ? q.FieldByName(QStringLiteral("quarteio_automatico")).AsFloat() : 0;
}

} // namespace recording
