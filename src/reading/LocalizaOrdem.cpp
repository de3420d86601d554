/*
 * Looks up the production order a read label belongs to, and checks the carcass's slaughter
 * destination against that order. Each look-up opens its own query on the given database, binds
 * its parameters by name and reads only the first row or walks all rows. Results go back as an
 * OrdemLocalizada, an OrdemTendal or an optional RecusaLeitura built with the RecusaLeitura.h
 * helpers, so nothing is shown to the operator here. ContextoLeitura supplies the line, the
 * deboning date, the terminal and the switches that decide which checks run and whether a failed
 * look-up becomes a refusal.
 */
#include "LocalizaOrdem.h"

#include "recording/Consultas.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Values.h"

#include <QStringList>

namespace reading {

const QString kMsgBuscaSemProduto = QStringLiteral("Atenção! É necessário informar o produto. ");

namespace {

// No row for the record leaves DataAbateRegistro with an invalid date, which LocalizaOrdemPorAbate
// treats as a mismatch.
const db::Sql Q_DataAbateRegistro{"reading.DataAbateRegistro", {
    " select r.data_abate ",
    "   from korva_pec.registro_abate r",
    "  where r.id_registro_abate = :id_registro_abate"}};

// Both columns come back as text through to_char, so LocalizaOrdemPorAbate can paste them straight
// into its refusal message.
const db::Sql Q_LoteAbateRegistro{"reading.LoteAbateRegistro", {
    "SELECT to_char(la.numero_lote) numero_lote, to_char(la.sequencia) sequencia",
    "  FROM korva_pec.registro_abate ra, korva_pec.lote_abate la",
    " WHERE ra.id_lote_abate = la.id_lote_abate",
    "   AND ra.id_registro_abate = :id_registro_abate"}};

// The EXISTS filters by terminal only when CONTROLA_PRODUCAO_TERMINAL is 1: the order must then
// have a terminal whose scale parameter has ESTACAO equal to TERMINAL. When it is 0, the UNION
// branch always yields a row and the terminal is ignored. bindEstacao binds exactly one of these
// two values. Rows are ordered by order id, so with several matches the caller takes the lowest
// id.
const db::Sql Q_OrdemPorAbate{"reading.OrdemPorAbate", {
    "SELECT ordp.id_ordem_producao ",
    "  FROM korva_pcp.ordem_producao_lote opl, korva_pcp.ordem_producao ordp, korva_pec.registro_abate ra",
    " WHERE opl.id_ordem_producao = ordp.id_ordem_producao",
    "   AND opl.id_lote_abate = ra.id_lote_abate",
    "   AND ra.id_registro_abate = :id_registro_abate",
    "   AND ordp.sequencial_produto = :sequencial_produto",
    "   AND ordp.data = :data_desossa",
    "   AND EXISTS (SELECT 1 FROM KORVA_PCP.ORDEM_PRODUCAO_TERMINAL OPT",
    "                 JOIN KORVA_PCP.PARAMETRO_BALANCA PB ON OPT.ID_PARAMETRO_BALANCA = PB.ID_PARAMETRO_BALANCA",
    "                WHERE OPT.ID_ORDEM_PRODUCAO = ORDP.ID_ORDEM_PRODUCAO",
    "                  AND PB.ESTACAO = :TERMINAL",
    "                  AND :CONTROLA_PRODUCAO_TERMINAL::numeric = 1",
    "               UNION",
    "               SELECT 1 FROM DUAL WHERE :CONTROLA_PRODUCAO_TERMINAL = 0)",
    " ORDER BY ordp.id_ordem_producao"}};

// The started orders of the line's day for a raw material.
const db::Sql Q_OrdensIniciadas{"reading.OrdensIniciadasMateriaPrima", {
    "SELECT T.*",
    "  FROM (SELECT X.*,",
    "               CASE WHEN X.D_SITUACAO_TABELA_PCP = 'Iniciada' AND X.SITUACAO_HISTORICO NOT IN ('A', 'E')",
    "                    THEN 'Programada' ELSE X.D_SITUACAO_TABELA_PCP END SITUACAO_TABELA_PCP",
    "          FROM (SELECT concat('O.P: ', T.ID_TABELA_PCP, ' - ', T.DESCRICAO, ', Matéria-Prima: ', PR.DESCRICAO) DESCRICAO,",
    "                       T.ID_TABELA_PCP, PR.SEQUENCIAL_PRODUTO, ORDP.ID_ORDEM_PRODUCAO,",
    "                       SUBSTR(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(ORDP.ID_TABELA_PCP),1,30) D_SITUACAO_TABELA_PCP,",
    "                       SUBSTR(pkg_historico_horas_tabela_pcp.situacao_historico(ORDP.ID_TABELA_PCP),1,1) SITUACAO_HISTORICO,",
    "                       PR.CODIGO_PRODUTO",
    "                  FROM KORVA_PCP.ORDEM_PRODUCAO ORDP, KORVA_PCP.TABELA_PCP T, KORVA_VEN.PRODUTO PR,",
    "                       KORVA_PCP.LINHA_PRODUCAO L, KORVA_PCP.PARAMETROS P",
    "                 WHERE P.CODIGO_EMPRESA = L.CODIGO_EMPRESA",
    "                   AND ORDP.ID_TABELA_PCP = T.ID_TABELA_PCP",
    "                   AND PR.SEQUENCIAL_PRODUTO = ORDP.SEQUENCIAL_PRODUTO",
    "                   AND L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO",
    "                   AND ((L.TIPO_PROCESSO = 'T' AND T.OPERACAO = 'R') OR L.TIPO_PROCESSO <> 'T')",
    "                   AND L.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
    "                   AND ORDP.DATA = :DATA_DESOSSA",
    "                   AND ORDP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) X) T",
    " WHERE T.SITUACAO_TABELA_PCP = 'Iniciada'",
    " ORDER BY T.ID_ORDEM_PRODUCAO"}};

const db::Sql Q_ValidacaoProcedenciaAtiva{"reading.ValidacaoProcedenciaAtiva", {
    "SELECT ATIVAR_VALIDACAO_PROCEDENCIA FROM KORVA_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"}};

const db::Sql Q_ProcedenciaPermitida{"reading.ProcedenciaPermitida", {
    "SELECT 1 FROM KORVA_PCP.ORDEM_PRODUCAO_PROCEDENCIA",
    " WHERE ID_DESTINO_ABATE = :ID_DESTINO_ABATE AND ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"}};

const db::Sql Q_SiglaDestinoAbate{"reading.SiglaDestinoAbate", {
    "SELECT TRIM(SIGLA) SIGLA FROM KORVA_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE = :ID_DESTINO_ABATE"}};

const db::Sql Q_ProcedenciasPermitidas{"reading.ProcedenciasPermitidas", {
    "SELECT PP.ID_DESTINO_ABATE, TRIM(DA.SIGLA) SIGLA",
    "  FROM KORVA_PCP.ORDEM_PRODUCAO_PROCEDENCIA PP, KORVA_PEC.DESTINO_ABATE DA",
    " WHERE DA.ID_DESTINO_ABATE = PP.ID_DESTINO_ABATE AND PP.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO",
    " ORDER BY PP.ID_DESTINO_ABATE"}};

// Keeps Tendal-origin planning tables with an active history entry that has no end date. It
// collapses duplicate history rows per table and sorts by descending id, so the first row is the
// highest such table id of the company.
const db::Sql Q_OrdemTendal{"reading.BuscaOrdemTendal", {
    " SELECT h.id_tabela_pcp",
    "   FROM korva_pcp.historico_horas_tabela_pcp h, korva_pcp.tabela_pcp t, korva_pcp.linha_producao l",
    "  WHERE t.id_tabela_pcp = h.id_tabela_pcp",
    "    AND l.id_linha_producao = t.id_linha_producao",
    "    AND t.origem = 'T'",
    "    AND h.situacao = 'A'",
    "    AND l.codigo_empresa = :codigo_empresa",
    "    AND h.data_fim IS NULL",
    "  GROUP BY h.id_tabela_pcp",
    "  ORDER BY h.id_tabela_pcp DESC"}};

// No decimals, rounded: 1234.0 gives "1234" and 12.6 gives "13". The ids come as doubles and would
// otherwise print in a form not meant for the messages.
QString numeroTexto(double v)
{
    return QString::number(v, 'f', 0);
}

// The order list's "CommaText" of texts: a text holding a blank, a comma or a quote is quoted.
QString listaVirgulas(const QStringList& itens)
{
    QStringList out;
    for (const QString& s : itens) {
        // Example: {"SIF", "A B", "x\"y"} gives SIF,"A B","x""y". Inner quotes are doubled inside
        // a quoted item, and an empty item stays bare.
        if (s.contains(u' ') || s.contains(u',') || s.contains(u'"'))
            out << u'"' + QString(s).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            out << s;
    }
    return out.join(u',');
}

void bindEstacao(db::Query& q, const ContextoLeitura& ctx)
{
    q.ParamByName(QStringLiteral("TERMINAL")).setString(ctx.nomeTerminal);
    // Any value other than 1 binds 0, for example 2 or -1, so one of the two branches of the
    // EXISTS in Q_OrdemPorAbate always applies.
    q.ParamByName(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).setInteger(ctx.controlaProducaoTerminal == 1 ? 1 : 0);
}

} // namespace

// It lists stock entries that are not cancelled, not shipped, not tied to an order item and not
// already weighed in deboning, for products moved by lot. They are grouped by planning table (OP)
// or by reception (RP) and production date. The label is the prefix, the id padded to 9 digits and
// the product code padded to 8 digits. Table 123 with product 45 gives OP00000012300000045; TRIM
// removes the sign blank TO_CHAR puts in front.
const db::Sql Q_BuscaGruposEtiqueta{"reading.BuscaGruposEtiqueta", {
    "SELECT TMP.* FROM (",
    "SELECT LE.ID_TABELA_PCP \"OP/RP\", LE.DATA_PRODUCAO \"Data Produção\",",
    "       TO_CHAR(SUM(LE.PESO), 'FM999G999D000') \"Peso\",",
    "       'OP' || TRIM(TO_CHAR(LE.ID_TABELA_PCP, '000000000')) || TRIM(TO_CHAR(PR.CODIGO_PRODUTO, '00000000')) \"Etiqueta\"",
    "  FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR",
    " WHERE PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO",
    "   AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO",
    "   AND LE.ID_ITEM_PEDIDO_LOTE IS NULL",
    "   AND LE.CANCELADO = 0",
    "   AND LE.EXPEDIDO = 0",
    "   AND LE.ID_TABELA_PCP IS NOT NULL",
    "   AND PR.FORMA_MOVIMENTACAO = 'L'",
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.PESAGEM_DESOSSA PD WHERE PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)",
    " GROUP BY LE.ID_TABELA_PCP, LE.DATA_PRODUCAO, PR.CODIGO_PRODUTO",
    "UNION ALL",
    "SELECT IRP.ID_RECEPCAO_PRODUTO \"OP/RP\", LE.DATA_PRODUCAO \"Data Produção\",",
    "       TO_CHAR(SUM(LE.PESO), 'FM999G999D000') \"Peso\",",
    "       'RP' || TRIM(TO_CHAR(IRP.ID_RECEPCAO_PRODUTO, '000000000')) || TRIM(TO_CHAR(PR.CODIGO_PRODUTO, '00000000')) \"Etiqueta\"",
    "  FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR, KORVA_VEN.ITEM_RECEPCAO_PRODUTO IRP",
    " WHERE IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO",
    "   AND PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO",
    "   AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO",
    "   AND LE.ID_ITEM_PEDIDO_LOTE IS NULL",
    "   AND LE.CANCELADO = 0",
    "   AND LE.EXPEDIDO = 0",
    "   AND PR.FORMA_MOVIMENTACAO = 'L'",
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.PESAGEM_DESOSSA PD WHERE PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)",
    " GROUP BY IRP.ID_RECEPCAO_PRODUTO, LE.DATA_PRODUCAO, PR.CODIGO_PRODUTO",
    ") TMP ORDER BY 1, 2"}};

void BindBuscaGruposEtiqueta(db::Query& q, const QString& codigoProduto)
{
    // A code that is no number finds nothing, and never becomes part of the statement.
    db::bindTypedNumber(q.ParamByName(QStringLiteral("CODIGO_PRODUTO")), codigoProduto);
}

QDateTime DataAbateRegistro(db::Database& db, double idRegistroAbate)
{
    db::Query q(db);
    q.setSQL(Q_DataAbateRegistro);
    q.ParamByName(QStringLiteral("id_registro_abate")).setFloat(idRegistroAbate);
    q.Open();
    // The date and time of the first row, or an invalid QDateTime when the record does not exist.
    return q.IsEmpty() ? QDateTime() : q.Fields(0).AsDateTime();
}

OrdemLocalizada LocalizaOrdemPorAbate(db::Database& db, const ContextoLeitura& ctx, double sequencialProduto,
                                      double idRegistroAbate)
{
    OrdemLocalizada r;
    // The date check runs only when the list's lot is read from labels, exigeDataAbateDestino is
    // set and it returns true. Testing the callable before calling it keeps an empty one from
    // being invoked.
    if (ctx.lote_abate_etiqueta != 0 && ctx.exigeDataAbateDestino && ctx.exigeDataAbateDestino()) {
        const QDateTime lido = DataAbateRegistro(db, idRegistroAbate);
        const QDateTime ordem = ctx.data_abate.toDateTime();
        // A record that does not exist reads as the date 0 (30/12/1899), never equal.
        const QDate diaLido = lido.isValid() ? lido.date() : QDate(1899, 12, 30);
        // Only calendar days are compared, so differing times of day still match. An order without
        // a valid slaughter date is always refused.
        if (!ordem.isValid() || ordem.date() != diaLido) {
            RecusaLeitura x = RecusaPainel(QStringLiteral("Data de Abate lido(") + diaLido.toString(QStringLiteral("dd/MM/yyyy"))
                                               + QStringLiteral(") diferente da Matéria-Prima Informada na OP!"),
                                           15);
            r.recusa = x;
            return r;
        }
    }
    // These values are only used in the refusal message below. When the record has no lot, both
    // stay empty and the message shows blanks.
    db::Query lote(db);
    lote.setSQL(Q_LoteAbateRegistro);
    lote.ParamByName(QStringLiteral("id_registro_abate")).setFloat(idRegistroAbate);
    lote.Open();
    const QString numeroLote = lote.IsEmpty() ? QString() : lote.FieldByName(QStringLiteral("numero_lote")).AsString();
    const QString sequencia = lote.IsEmpty() ? QString() : lote.FieldByName(QStringLiteral("sequencia")).AsString();

    db::Query q(db);
    q.setSQL(Q_OrdemPorAbate);
    q.ParamByName(QStringLiteral("id_registro_abate")).setFloat(idRegistroAbate);
    q.ParamByName(QStringLiteral("sequencial_produto")).setFloat(sequencialProduto);
    q.ParamByName(QStringLiteral("data_desossa")).setDateTime(ctx.data_desossa);
    bindEstacao(q, ctx);
    q.Open();
    // A match ends the look-up without refusal even while a pallet is validated; in that case no
    // id is returned, so the screen's selection stays.
    if (!q.IsEmpty()) {
        if (!ctx.validandoPallet)
            r.id_ordem_producao = q.Fields(0).AsFloat();
        return r;
    }
    // No matching order is a refusal only under stock control version 2 and while the reader is
    // not being re-armed. Otherwise the result is empty, with neither an order nor a refusal.
    if (ctx.versaoControleEstoque == 2 && !ctx.erroUSB)
        r.recusa = RejeicaoEntrada(QStringLiteral("O Lote (") + numeroLote + QStringLiteral(") Sequência ( ") + sequencia
                                   + QStringLiteral(" ) deste Produto não está cadastrado na Matéria-Prima da OP ")
                                   + numeroTexto(ctx.id_tabela_pcp_ordem) + QStringLiteral("! Verifique!"));
    return r;
}

OrdemLocalizada LocalizaOrdemPorMateriaPrima(db::Database& db, const ContextoLeitura& ctx, double sequencialProduto)
{
    OrdemLocalizada r;
    // With the setting off, the result is empty and no query runs.
    if (ctx.localizaMateriaPrimaDesossa != 1)
        return r;
    db::Query q(db);
    q.setSQL(Q_OrdensIniciadas);
    q.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(ctx.id_linha_producao);
    q.ParamByName(QStringLiteral("DATA_DESOSSA")).setDateTime(ctx.data_desossa);
    q.ParamByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setFloat(sequencialProduto);
    q.Open();
    // Zero or one started order is never refused. The id is taken only when the field value is not
    // null and no pallet is being validated.
    if (q.RecordCount() <= 1) {
        const QVariant id = db::fieldValue(q, QStringLiteral("ID_ORDEM_PRODUCAO"));
        if (!id.isNull() && !ctx.validandoPallet)
            r.id_ordem_producao = db::numberOf(id);
        return r;
    }
    // Two or more started orders are refused, one description per line, unless the reader is being
    // re-armed. For orders 10 and 11 the message lists "O.P: 10 - …" and "O.P: 11 - …" separated
    // by ",\r\n".
    if (!ctx.erroUSB) {
        QStringList descricoes;
        for (q.First(); !q.Eof(); q.Next())
            descricoes << q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
        r.recusa = RejeicaoEntrada(QStringLiteral("Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima ")
                                   + descricoes.join(QStringLiteral(",\r\n")));
    }
    return r;
}

bool ValidacaoProcedenciaAtiva(db::Database& db, double idLinhaProducao)
{
    db::Query q(db);
    q.setSQL(Q_ValidacaoProcedenciaAtiva);
    q.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(idLinhaProducao);
    q.Open();
    // Only a row whose value is exactly 1 turns validation on; a missing line or any other value
    // leaves it off.
    return !q.IsEmpty() && db::numberOf(q.Fields(0).AsVariant()) == 1;
}

QString SiglaDestinoAbate(db::Database& db, double idDestinoAbate)
{
    db::Query q(db);
    q.setSQL(Q_SiglaDestinoAbate);
    q.ParamByName(QStringLiteral("ID_DESTINO_ABATE")).setFloat(idDestinoAbate);
    q.Open();
    // An empty string when the destination does not exist.
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

QString ProcedenciasPermitidas(db::Database& db, double idOrdemProducao)
{
    db::Query q(db);
    q.setSQL(Q_ProcedenciasPermitidas);
    q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(idOrdemProducao);
    q.Open();
    // With no permitted destinations, the result is a sentence instead of a list.
    // ProcedenciaPermitida puts whatever comes back inside its parentheses.
    if (q.IsEmpty())
        return QStringLiteral("Nenhuma Procêdencia permitida para essa Ordem de Produção! Por favor, verifique.");
    QStringList siglas;
    for (q.First(); !q.Eof(); q.Next())
        siglas << q.FieldByName(QStringLiteral("SIGLA")).AsString();
    // The abbreviations follow ascending destination id and are joined without blanks, for example
    // SIF,"A B".
    return listaVirgulas(siglas);
}

std::optional<RecusaLeitura> ProcedenciaPermitida(db::Database& db, double idOrdemProducao, double idDestinoAbate)
{
    db::Query q(db);
    q.setSQL(Q_ProcedenciaPermitida);
    q.ParamByName(QStringLiteral("ID_DESTINO_ABATE")).setFloat(idDestinoAbate);
    q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(idOrdemProducao);
    q.Open();
    // Any row means the order permits the destination. The two look-ups that build the message run
    // only on refusal.
    if (!q.IsEmpty())
        return std::nullopt;
    RecusaLeitura r;
    r.mensagem = QStringLiteral("Não é possível fazer a Entrada dessa MP, a procedência da mesma é \"")
                 + SiglaDestinoAbate(db, idDestinoAbate).trimmed()
                 + QStringLiteral("\" e não está permitida para esta Ordem de Produção! ")
                 + QStringLiteral("Procedências permitidas: (") + ProcedenciasPermitidas(db, idOrdemProducao).trimmed()
                 + QStringLiteral(")!");
    // An error dialog with no error sound that does not re-arm the reader and moves attention to
    // the panel. The cleanup stays Nenhuma unless the caller changes it, as ValidaProcedencia
    // does.
    r.forma = FormaRecusa::Erro;
    r.som = false;
    r.regraLeitor = false;
    r.foco = FocoRecusa::Painel;
    return r;
}

std::optional<RecusaLeitura> ValidaProcedencia(db::Database& db, const ContextoLeitura& ctx, double idCarcacaPesagem,
                                               std::optional<double> idLoteEntrada)
{
    if (!ValidacaoProcedenciaAtiva(db, ctx.id_linha_producao))
        return std::nullopt;
    db::Query q(db);
    // The slaughter record is found by the carcass weighing and, when given, the stock entry.
    // banda is always bound as a null string.
    q.setSQL(recording::Q_RegistroAbate);
    q.ParamByName(QStringLiteral("id_carcaca_pesagem")).setFloat(idCarcacaPesagem);
    if (idLoteEntrada)
        q.ParamByName(QStringLiteral("id_lote_entrada")).setFloat(*idLoteEntrada);
    else
        q.ParamByName(QStringLiteral("id_lote_entrada")).setNull(db::ParamType::Float);
    q.ParamByName(QStringLiteral("banda")).setNull(db::ParamType::String);
    q.Open();
    // A piece without a slaughter record has no destination to hold against the order.
    if (q.IsEmpty())
        return std::nullopt;
    const double destino = db::numberOf(q.FieldByName(QStringLiteral("ID_DESTINO_PROCEDENCIA")).AsVariant());
    // The destination is checked against the order selected in the context, not one found by this
    // call.
    auto recusa = ProcedenciaPermitida(db, ctx.id_ordem_producao, destino);
    // A refusal from here ends the read at once and resets the label field.
    if (recusa) {
        recusa->abortaLeitura = true;
        recusa->limpeza = LimpezaLeitura::Etiqueta;
    }
    return recusa;
}

OrdemTendal BuscaOrdemTendal(db::Database& db, double codigoEmpresa)
{
    OrdemTendal r;
    db::Query q(db);
    q.setSQL(Q_OrdemTendal);
    q.ParamByName(QStringLiteral("codigo_empresa")).setFloat(codigoEmpresa);
    q.Open();
    if (!q.IsEmpty()) {
        // The first row holds the highest qualifying table id.
        r.id_tabela_pcp_tendal = double(q.Fields(0).AsInteger());
        return r;
    }
    // Without an active Tendal table, id_tabela_pcp_tendal stays 0 and the refusal uses a larger
    // font without re-arming the reader.
    RecusaLeitura x;
    x.mensagem = QStringLiteral("Não é possível iniciar/estornar a pesagem! \rNão existe Ordem de Produção Tendal ativa  para a empresa ")
                 + numeroTexto(codigoEmpresa) + QStringLiteral(" !");
    x.tamanhoFonte = 27;
    x.regraLeitor = false;
    r.recusa = x;
    return r;
}

} // namespace reading
