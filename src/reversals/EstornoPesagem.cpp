/*
 * Reverses recorded deboning weighings and runs the look-ups that the F10 command and the label
 * reversal dialog need. LocalizaEtiqueta, LeUltimaPesagem and LocalizaGancheira run the SQL
 * statements below and turn a row into a TEtiqueta, UltimaPesagem or DadosGancheira.
 * estornarEtiquetas takes a confirmed TEtiqueta, empties the caller's copy, takes the order's
 * numbering lock, reads again which weighings will go and calls the server routine, all in one
 * unit of work. EstornaGancheira and EstornaUltimaPesagem call estornarEtiquetas once per box,
 * each box in its own unit of work, and stop at the first box that is not found or whose weighing
 * is gone.
 */
#include "EstornoPesagem.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Values.h"
#include "recording/AvisosPesagem.h"
#include "recording/GravacaoPesagem.h"
#include "session/SessionRoutines.h"

#include <QRegularExpression>

namespace reversals {

namespace {

// The columns of a label record, from a box l (outer-joined where the weighing may have none), its
// product p and material m, lot pl, quartering q, reception item irp and weighing pd.
#define COLUNAS_ETIQUETA                                                                             \
    "       l.numero_caixa, pd.etiqueta_rastreabilidade,",                                            \
    "       CASE WHEN irp.sequencial_produto_origem IS NULL THEN 0 ELSE 1 END produto_composto,",     \
    "       l.id_lote_entrada, l.especie_movimento, l.tipo_movimento, l.peso, l.id_parametro_lote,",  \
    "       l.quantidade, l.Id_Linha_Producao,",                                                      \
    "       COALESCE(l.codigo_almoxarifado, m.codigo_almoxarifado) codigo_almoxarifado,",            \
    "       l.sequencial_produto, l.desossa, q.id_quarteio, pd.id_pesagem_desossa, p.codigo_produto,", \
    "       p.descricao descricao_produto, pl.numero_lote, l.data_producao, l.data_validade,",        \
    "       l.peso + l.tara_total PESO_BRUTO, l.tara_total, l.id_gancheira"

// The weighing of a label in the order: by the weighing's traceability label (type "R") or by the
// box number (type "C"); boxes shipped or in a shipment are not found.
const db::Sql Q_Etiqueta{"reversals.Q_Etiqueta", {
    "select /*PRG# 4903*/",
    COLUNAS_ETIQUETA,
    "  from korva_pcp.lote_entrada l",
    "  join korva_ven.produto p on l.sequencial_produto = p.sequencial_produto",
    "  join korva_mat.material m on p.codigo_material = m.codigo_material",
    "  left join korva_pcp.parametro_lote pl on l.id_parametro_lote = pl.id_parametro_lote",
    "  join korva_pec.pesagem_desossa pd on pd.id_lote_entrada = l.id_lote_entrada",
    "  left join korva_pcp.quarteio q on q.id_lote_entrada = l.id_lote_entrada",
    "  left join korva_ven.item_recepcao_produto irp on l.id_item_recepcao_produto = irp.id_item_recepcao_produto",
    " where (:tipo_etiqueta::text <> 'R' or pd.etiqueta_rastreabilidade = :etiqueta)",
    "   and (:tipo_etiqueta = 'R' or l.numero_caixa = :etiqueta)",
    "   and pd.id_ordem_producao = :id_ordem_producao",
    "   and l.expedido = 0",
    "   and l.id_item_pedido_lote is null",
    " order by pd.id_pesagem_desossa desc"}};

// The order's last weighing at a production location (0: none), with the box it consumed (its own
// box, whatever its state: a consumed box is cancelled) and that box's quartering and rack.
const db::Sql Q_UltimoPeso{"reversals.Q_UltimoPeso", {
    "select /*PRG #5107*/ pd.numero, pd.sequencial_produto produto_pesagem,",
    COLUNAS_ETIQUETA,
    "  from korva_pec.pesagem_desossa pd",
    "  left join korva_pcp.lote_entrada l on l.id_lote_entrada = pd.id_lote_entrada",
    "  left join korva_pcp.quarteio q on l.id_lote_entrada = q.id_lote_entrada",
    "  left join korva_ven.produto p on p.sequencial_produto = COALESCE(l.sequencial_produto, pd.sequencial_produto)",
    "  left join korva_mat.material m on p.codigo_material = m.codigo_material",
    "  left join korva_pcp.parametro_lote pl on l.id_parametro_lote = pl.id_parametro_lote",
    "  left join korva_ven.item_recepcao_produto irp on l.id_item_recepcao_produto = irp.id_item_recepcao_produto",
    " where pd.id_ordem_producao = :Id_Ordem_Producao",
    "   and COALESCE(pd.id_local_producao,0) = :id_local_producao",
    "   and pd.numero = (select max(x.numero) from korva_pec.pesagem_desossa x",
    "                     where x.id_ordem_producao = :Id_Ordem_Producao",
    "                       and COALESCE(x.id_local_producao,0) = :id_local_producao)",
    " order by pd.id_pesagem_desossa desc"}};

#undef COLUNAS_ETIQUETA

// Any box row with this number that hangs on a rack. GancheiraDaCaixa keeps only the first row's
// rack, and with no ORDER BY the row chosen among duplicate box numbers is up to the database.
const db::Sql Q_VerificaEtqGancheira{"reversals.Q_VerificaEtqGancheira", {
    "SELECT ID_GANCHEIRA FROM KORVA_PCP.LOTE_ENTRADA",
    " WHERE NUMERO_CAIXA = :NUMERO_CAIXA AND ID_GANCHEIRA IS NOT NULL"}};

// Every box of the rack in box-number order, shipped or not. EstornaGancheira then looks each one
// up through Q_Etiqueta, which skips shipped boxes, so a shipped box on the rack stops the run.
const db::Sql Q_EtiquetasGancheira{"reversals.Q_EtiquetasGancheira", {
    "SELECT L.NUMERO_CAIXA FROM KORVA_PCP.LOTE_ENTRADA L",
    " WHERE L.ID_GANCHEIRA = :ID_GANCHEIRA",
    " ORDER BY L.NUMERO_CAIXA"}};

// The conditions on l in the WHERE clause drop the rows the left join adds with nulls, so a rack
// with no unshipped, unassigned box returns no row and LocalizaGancheira answers none. The
// COALESCE around sum(peso) + sum(tara_total) gives 0 when either sum is null.
const db::Sql Q_EtiquetaGancheira{"reversals.Q_EtiquetaGancheira", {
    "select g.id_gancheira, p.codigo_produto, p.descricao, g.data_criacao, sum(COALESCE(l.quantidade,0)) quantidade,",
    "       COALESCE(sum(l.peso) + sum(l.tara_total),0) peso_bruto, sum(COALESCE(l.tara_total,0)) tara_total,",
    "       sum(COALESCE(l.peso,0)) peso_liquido, g.usuario_criacao",
    "  from korva_pcp.gancheira g",
    "  join korva_ven.produto p on g.sequencial_produto = p.sequencial_produto",
    "  left join korva_pcp.lote_entrada l on g.id_gancheira = l.id_gancheira",
    " where g.id_gancheira = :etiqueta_gancheira",
    "   and l.expedido = 0",
    "   and l.id_item_pedido_lote is null",
    " group by g.id_gancheira, p.codigo_produto, p.descricao, g.data_criacao, g.usuario_criacao"}};

// The weighing's order, before its numbering is locked.
const db::Sql Q_OrdemDaPesagem{"reversals.OrdemDaPesagem", {
    "SELECT P.ID_ORDEM_PRODUCAO FROM KORVA_PEC.PESAGEM_DESOSSA P",
    " WHERE P.ID_PESAGEM_DESOSSA = :ID_PESAGEM_DESOSSA"}};

// Under the numbering lock: the weighing is still there, and the weighings the reversal deletes
// (this one and every weighing of the box it consumed).
const db::Sql Q_PesagensDoEstorno{"reversals.PesagensDoEstorno", {
    "SELECT X.ID_PESAGEM_DESOSSA, X.ID_ORDEM_PRODUCAO, X.SEQUENCIAL_PRODUTO, X.PESO, X.ID_LOTE_ENTRADA",
    "  FROM KORVA_PEC.PESAGEM_DESOSSA P, KORVA_PEC.PESAGEM_DESOSSA X",
    " WHERE P.ID_PESAGEM_DESOSSA = :ID_PESAGEM_DESOSSA",
    "   AND (X.ID_PESAGEM_DESOSSA = P.ID_PESAGEM_DESOSSA",
    "        OR (:ID_LOTE_ENTRADA::numeric <> 0 AND X.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA))",
    " ORDER BY X.ID_PESAGEM_DESOSSA"}};

// The reversal block: a server routine (the logins cannot delete weighings or movements).
const db::Sql Q_Estorno{"reversals.Estorno", {
    "SELECT pkg_estorno_pesagem.estornar_pesagem(:id_pesagem_desossa, :id_lote_entrada_composicao,",
    "         :produto_composto, :especie_movimento_composicao, :peso_composicao, :sequencial_produto,",
    "         :tipo_movimento_composicao, :numero_caixa_composicao, :id_parametro_lote_composicao,",
    "         :quantidade_composicao, :id_linha_producao_composicao, :codigo_almoxarifado_composicao,",
    "         :estorna_quarteio, :id_quarteio)"}};

// EstornaGancheira's stop message when a box of the rack has no weighing in the order.
const QString kEtiquetaGancheiraNaoEncontrada = QStringLiteral("Etiqueta de Gancheira não encontrada nessa Pesagem !");

// Reads a named column of the current row as text.
QString texto(db::Query& q, const char* campo) { return db::fieldValue(q, QLatin1String(campo)).toString(); }
// Reads a named column as a number through db::numberOf; ids and flags are all read this way.
double numero(db::Query& q, const char* campo) { return db::numberOf(db::fieldValue(q, QLatin1String(campo))); }

// The record from a row of Q_Etiqueta or Q_UltimoPeso.
TEtiqueta etiquetaDaLinha(db::Query& q)
{
    // Every id is held as a double. The columns data_validade and id_gancheira are selected but
    // not read here; LeUltimaPesagem reads id_gancheira itself.
    TEtiqueta e;
    e.CodigoBarras = texto(q, "etiqueta_rastreabilidade");
    // produto_composto comes from a CASE in the SQL, so it is always 0 or 1.
    e.flagProdutoComposto = int(numero(q, "produto_composto"));
    e.idLoteEntrada = numero(q, "id_lote_entrada");
    e.especieMovimento = texto(q, "especie_movimento");
    e.numeroCaixa = texto(q, "numero_caixa");
    e.tipoMovimento = texto(q, "tipo_movimento");
    e.peso = numero(q, "peso");
    e.idParametroLote = numero(q, "id_parametro_lote");
    e.quantidade = numero(q, "quantidade");
    e.idLinhaProducao = numero(q, "id_linha_producao");
    e.codigoAlmoxarifado = numero(q, "codigo_almoxarifado");
    e.sequencialProduto = numero(q, "sequencial_produto");
    e.flagDesossa = int(numero(q, "desossa"));
    e.idQuarteio = numero(q, "id_quarteio");
    e.idPesagemDesossa = numero(q, "id_pesagem_desossa");
    e.codigoProduto = texto(q, "codigo_produto");
    e.descricaoProduto = texto(q, "descricao_produto");
    e.numeroLote = texto(q, "numero_lote");
    // Only the date part of data_producao is kept.
    e.dataProducao = db::fieldValue(q, QStringLiteral("data_producao")).toDateTime().date();
    e.pesoBruto = numero(q, "peso_bruto");
    e.taraTotal = numero(q, "tara_total");
    return e;
}

// The automatic quartering of the box is reversed when the stock-control version is 1, the label's
// product is quartered automatically, and the piece came from a carcass label, a composite box or a
// deboning box; only a quartering that exists (the box's QUARTEIO row) can be.
bool estornaQuarteio(const TEtiqueta& e, db::Database& db)
{
    // The cheap checks run first and the database look-ups last. codigoProduto can be empty
    // because Q_UltimoPeso outer-joins the product.
    if (e.idQuarteio == 0 || e.codigoProduto.isEmpty())
        return false;
    // The traceability label is told by its leading "R", the same rule ReconheceCodigo uses.
    // Surrounding blanks are trimmed first.
    const bool rotuloOuCaixa = e.CodigoBarras.trimmed().startsWith(u'R') || e.flagProdutoComposto == 1
                               || e.flagDesossa == 1;
    if (!rotuloOuCaixa)
        return false;
    // A product with no automatic-quartering row (temLinha false) counts as not quartered
    // automatically.
    recording::QuarteioAutomatico qa;
    recording::AbreVerificaQuarteioAutomatico(qa, e.codigoProduto, db);
    if (!qa.temLinha || qa.quarteio_automatico != 1)
        return false;
    // The stock-control version is read from the configuration on every call; any value other than
    // 1 keeps the quartering.
    return db::numberOf(session::BuscaConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"), db)) == 1;
}

// Sends an empty text as a typed NULL, so the routine sees NULL and not ''. Numbers are bound as
// they are, 0 included.
void bindTexto(db::Param& p, const QString& v)
{
    if (v.isEmpty())
        p.setNull(db::ParamType::String);
    else
        p.setString(v);
}

} // namespace

// Assigning a default-constructed record also clears ConfimadoEstorno and resets tipoEstorno to
// ETIQUETA.
void LimparEtiqueta(TEtiqueta& etiqueta) { etiqueta = TEtiqueta{}; }

QString MensagemPesagemAusente(double idPesagemDesossa)
{
    // The id is formatted with db::numberText, so a whole id such as 1234 is shown as a number and
    // not as a raw double.
    return QStringLiteral("A pesagem %1 não existe mais: já foi estornada em outra estação. Nada foi estornado.")
        .arg(db::numberText(idPesagemDesossa));
}

ResultadoEstorno estornarEtiquetas(TEtiqueta& etiqueta, db::Database& db, recording::AvisosPesagem* avisos)
{
    ResultadoEstorno r;
    // An unconfirmed record is only emptied. The result stays NaoConfirmado, with order 0 and no
    // weighings.
    if (!etiqueta.ConfimadoEstorno) {
        LimparEtiqueta(etiqueta);
        return r;
    }
    // The caller's record is emptied before any database work. Even when a later statement throws,
    // the record is already empty and a repeated call does nothing.
    const TEtiqueta e = etiqueta;
    LimparEtiqueta(etiqueta);

    // Worked out before the unit of work opens, so its look-ups run outside it.
    const bool quarteio = estornaQuarteio(e, db);
    recording::PesagensEstornadas aviso;
    db::UnitOfWork trabalho(db);
    {
        // The order is read before the lock because the lock is taken per order. A weighing
        // already missing here gives order 0 and goes straight to PesagemAusente.
        db::Query q(db);
        q.setSQL(Q_OrdemDaPesagem);
        q.ParamByName(QStringLiteral("ID_PESAGEM_DESOSSA")).setFloat(e.idPesagemDesossa);
        q.Open();
        r.idOrdemProducao = q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
    }
    if (r.idOrdemProducao != 0) {
        // The recording holds this same lock while it writes. Another station reversing the same
        // weighing is serialised here, and the query run after the lock then finds no rows for a
        // weighing that station already deleted.
        recording::TravaNumeracao({r.idOrdemProducao}, db);
        db::Query q(db);
        q.setSQL(Q_PesagensDoEstorno);
        q.ParamByName(QStringLiteral("ID_PESAGEM_DESOSSA")).setFloat(e.idPesagemDesossa);
        // With box 0, the query's <> 0 guard keeps only the weighing itself. For example, weighing
        // 500 that consumed box 77, which weighings 498 and 499 also used, yields rows 498, 499
        // and 500 in that order. If weighing 500 itself is gone, no row comes back.
        q.ParamByName(QStringLiteral("ID_LOTE_ENTRADA")).setFloat(e.idLoteEntrada);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            // Each weighing is recorded twice: its id in the result, and its full row in the
            // notice.
            r.pesagens.push_back(q.Fields(0).AsFloat());
            recording::PesagemEstornada p;
            p.id_pesagem_desossa = q.Fields(0).AsFloat();
            p.id_ordem_producao = numero(q, "id_ordem_producao");
            p.sequencial_produto = numero(q, "sequencial_produto");
            p.peso = numero(q, "peso");
            // Kept as the raw field value, so a weighing without a box keeps its null.
            p.id_lote_entrada = db::fieldValue(q, QStringLiteral("id_lote_entrada"));
            aviso.pesagens.push_back(std::move(p));
        }
    }
    // No rows means the weighing is gone (or its order was unknown). The lock is released by the
    // rollback and nothing is done.
    if (r.pesagens.empty()) {
        trabalho.rollback();
        r.situacao = ResultadoEstorno::Situacao::PesagemAusente;
        r.mensagem = MensagemPesagemAusente(e.idPesagemDesossa);
        return r;
    }

    // The routine does every delete and the quartering reversal. Its return value is not read; a
    // refusal comes back as an error from Open.
    db::Query q(db);
    q.setSQL(Q_Estorno);
    q.ParamByName(QStringLiteral("id_pesagem_desossa")).setFloat(e.idPesagemDesossa);
    q.ParamByName(QStringLiteral("id_lote_entrada_composicao")).setFloat(e.idLoteEntrada);
    q.ParamByName(QStringLiteral("produto_composto")).setInteger(e.flagProdutoComposto);
    bindTexto(q.ParamByName(QStringLiteral("especie_movimento_composicao")), e.especieMovimento);
    q.ParamByName(QStringLiteral("peso_composicao")).setFloat(e.peso);
    q.ParamByName(QStringLiteral("sequencial_produto")).setFloat(e.sequencialProduto);
    bindTexto(q.ParamByName(QStringLiteral("tipo_movimento_composicao")), e.tipoMovimento);
    bindTexto(q.ParamByName(QStringLiteral("numero_caixa_composicao")), e.numeroCaixa);
    q.ParamByName(QStringLiteral("id_parametro_lote_composicao")).setFloat(e.idParametroLote);
    q.ParamByName(QStringLiteral("quantidade_composicao")).setFloat(e.quantidade);
    q.ParamByName(QStringLiteral("id_linha_producao_composicao")).setFloat(e.idLinhaProducao);
    q.ParamByName(QStringLiteral("codigo_almoxarifado_composicao")).setFloat(e.codigoAlmoxarifado);
    q.ParamByName(QStringLiteral("estorna_quarteio")).setInteger(quarteio ? 1 : 0);
    q.ParamByName(QStringLiteral("id_quarteio")).setFloat(e.idQuarteio);
    q.Open();
    // announced once this unit of work is committed (dropped with it when it is undone)
    if (avisos) {
        aviso.id_ordem_producao = r.idOrdemProducao;
        // Box 0 means the weighing consumed no box, so no box is listed as returned.
        if (e.idLoteEntrada != 0)
            aviso.caixasDevolvidas.push_back(e.idLoteEntrada);
        avisos->publica(db, std::move(aviso));
    }
    // r.idOrdemProducao and r.pesagens were filled before the commit; only the situation is set
    // afterwards.
    trabalho.commit();
    r.situacao = ResultadoEstorno::Situacao::Estornado;
    return r;
}

std::optional<UltimaPesagem> LeUltimaPesagem(double idOrdemProducao, double idLocalProducao, db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_UltimoPeso);
    q.ParamByName(QStringLiteral("Id_Ordem_Producao")).setFloat(idOrdemProducao);
    q.ParamByName(QStringLiteral("id_local_producao")).setFloat(idLocalProducao);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    UltimaPesagem u;
    u.etiqueta = etiquetaDaLinha(q);
    // Marked as a last-weighing reversal and already confirmed, so estornarEtiquetas acts on it
    // directly. The operator's confirmation is asked by the caller before this.
    u.etiqueta.tipoEstorno.Estono = TTipoEstorno::ULTIMA_PESAGEM;
    u.etiqueta.ConfimadoEstorno = true;
    // The weighing's number in the order, from the same row whose number is the order's maximum at
    // this location.
    u.numero = numero(q, "numero");
    // The rack comes straight from the weighing's own box. It stays empty when there is no box or
    // no rack.
    u.idGancheira = texto(q, "id_gancheira");
    // a weighing read from a rack label carries the box number as its label
    if (u.idGancheira.isEmpty() && !u.etiqueta.CodigoBarras.trimmed().isEmpty())
        u.idGancheira = GancheiraDaCaixa(u.etiqueta.CodigoBarras.trimmed(), db);
    return u;
}

QString GancheiraDaCaixa(const QString& numeroCaixa, db::Database& db)
{
    // Only the first row's rack is returned; it is empty when no box with that number hangs on a
    // rack.
    db::Query q(db);
    q.setSQL(Q_VerificaEtqGancheira);
    q.ParamByName(QStringLiteral("NUMERO_CAIXA")).setString(numeroCaixa);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

QString PerguntaGancheira(const QString& idGancheira)
{
    // The "\r" splits the question into two lines in the dialog.
    return QStringLiteral("Esta etiqueta está na gancheira ") + idGancheira
           + QStringLiteral(". Serão estornadas todas as etiquetas desta gancheira.") + QStringLiteral("\r")
           + QStringLiteral("Deseja continuar?");
}

ResultadoGancheira EstornaGancheira(const QString& idGancheira, double idOrdemProducao, db::Database& db,
                                    recording::AvisosPesagem* avisos)
{
    ResultadoGancheira r;
    // All box numbers are read before any reversal. Each estornarEtiquetas call commits its own
    // unit of work, so a stop leaves the earlier boxes reversed.
    QStringList caixas;
    {
        db::Query q(db);
        q.setSQL(Q_EtiquetasGancheira);
        q.ParamByName(QStringLiteral("ID_GANCHEIRA")).setString(idGancheira);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            caixas << q.Fields(0).AsString();
    }
    for (const QString& caixa : caixas) {
        // Looked up by box number ('C'). A shipped box, or one the order did not weigh, is not
        // found and ends the run. For example, with boxes A, B and C where B is not found,
        // estornos holds only A's result.
        std::optional<TEtiqueta> e = LocalizaEtiqueta(u'C', caixa, idOrdemProducao, db);
        if (!e) {
            r.interrompido = true;
            r.mensagem = kEtiquetaGancheiraNaoEncontrada;
            return r;
        }
        // The rack's single confirmation stands for every box.
        e->ConfimadoEstorno = true;
        ResultadoEstorno um = estornarEtiquetas(*e, db, avisos);
        const bool ausente = um.situacao == ResultadoEstorno::Situacao::PesagemAusente;
        // The message is copied before the result is moved into the list.
        const QString mensagem = um.mensagem;
        r.estornos.push_back(std::move(um));
        if (ausente) {
            r.interrompido = true;
            r.mensagem = mensagem;
            return r;
        }
    }
    return r;
}

ResultadoUltimaPesagem EstornaUltimaPesagem(double idOrdemProducao, double idLocalProducao,
                                            const std::function<bool(const QString&)>& confirmaGancheira,
                                            db::Database& db, recording::AvisosPesagem* avisos)
{
    ResultadoUltimaPesagem r;
    std::optional<UltimaPesagem> u = LeUltimaPesagem(idOrdemProducao, idLocalProducao, db);
    // No weighing at this location leaves the result SemPesagem.
    if (!u)
        return r;
    if (!u->idGancheira.isEmpty()) {
        // A missing callback counts as a no: the rack is not reversed and nothing else is either.
        if (!confirmaGancheira || !confirmaGancheira(PerguntaGancheira(u->idGancheira))) {
            r.situacao = ResultadoUltimaPesagem::Situacao::Recusado;
            return r;
        }
        // Each box is reversed from the weighing Q_Etiqueta finds for its box number, not from the
        // weighing read above.
        const ResultadoGancheira g = EstornaGancheira(u->idGancheira, idOrdemProducao, db, avisos);
        // Collects the weighings of every box reversed, including those reversed before an
        // interruption.
        for (const ResultadoEstorno& e : g.estornos)
            r.pesagens.insert(r.pesagens.end(), e.pesagens.begin(), e.pesagens.end());
        r.situacao = g.interrompido ? ResultadoUltimaPesagem::Situacao::Interrompido
                                    : ResultadoUltimaPesagem::Situacao::Estornado;
        r.mensagem = g.mensagem;
        return r;
    }
    // The record from LeUltimaPesagem is already confirmed, so NaoConfirmado cannot come back;
    // every result other than PesagemAusente maps to Estornado.
    const ResultadoEstorno e = estornarEtiquetas(u->etiqueta, db, avisos);
    r.pesagens = e.pesagens;
    r.situacao = e.situacao == ResultadoEstorno::Situacao::PesagemAusente
                     ? ResultadoUltimaPesagem::Situacao::PesagemAusente
                     : ResultadoUltimaPesagem::Situacao::Estornado;
    r.mensagem = e.mensagem;
    return r;
}

std::optional<TEtiqueta> LocalizaEtiqueta(QChar tipo, const QString& etiqueta, double idOrdemProducao,
                                          db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_Etiqueta);
    // Any tipo other than 'R' is matched by box number. The tipo is sent as one-character text.
    q.ParamByName(QStringLiteral("tipo_etiqueta")).setString(QString(tipo));
    q.ParamByName(QStringLiteral("etiqueta")).setString(etiqueta);
    q.ParamByName(QStringLiteral("id_ordem_producao")).setFloat(idOrdemProducao);
    q.Open();
    // The statement orders by weighing id descending, so the record is built from the latest
    // weighing of the label.
    if (q.IsEmpty())
        return std::nullopt;
    TEtiqueta e = etiquetaDaLinha(q);
    // ConfimadoEstorno stays false. estornarEtiquetas only empties this record until the caller
    // confirms it.
    e.tipoEstorno.Estono = TTipoEstorno::ETIQUETA;
    return e;
}

std::optional<DadosGancheira> LocalizaGancheira(const QString& idGancheira, db::Database& db)
{
    // a rack's code is a number: anything else is no rack (and must not fail the statement)
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,15}$"));
    // Only 1 to 15 digits pass. For example, "12A" or an empty text returns none without running
    // the statement, while "0012" is sent as it is.
    if (!digitos.match(idGancheira).hasMatch())
        return std::nullopt;
    db::Query q(db);
    q.setSQL(Q_EtiquetaGancheira);
    q.ParamByName(QStringLiteral("etiqueta_gancheira")).setString(idGancheira);
    q.Open();
    // No row also covers a rack that exists but has no unshipped, unassigned box.
    if (q.IsEmpty())
        return std::nullopt;
    DadosGancheira g;
    g.idGancheira = texto(q, "id_gancheira");
    g.codigoProduto = texto(q, "codigo_produto");
    g.descricao = texto(q, "descricao");
    // Only the date part of data_criacao is kept.
    g.dataCriacao = db::fieldValue(q, QStringLiteral("data_criacao")).toDateTime().date();
    g.quantidade = numero(q, "quantidade");
    g.pesoBruto = numero(q, "peso_bruto");
    g.taraTotal = numero(q, "tara_total");
    g.pesoLiquido = numero(q, "peso_liquido");
    return g;
}

} // namespace reversals
