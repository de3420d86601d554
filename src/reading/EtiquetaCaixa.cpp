/*
 * Validates a read box label against stock: the box number is cut from the code by the barcode
 * layout of the code's length, the company's stock row for that number is read, and a chain of
 * checks turns it into either a refusal or the values the weighing screen fills in.
 * VerificaEtiquetaEstoque is the short, general check that a stock label runs before it is routed;
 * ValidaEtiquetaCaixa is the full box validation, which ends in an action for the screen. Both
 * take an optional MemoLeitura that caches cuts and stock rows by code or number plus company.
 * Dismantling a pallet empties the cached stock rows. Refusals are returned as RecusaLeitura
 * values built by RejeitaLeitura, RecusaMensagem or RecusaPainel; nothing is thrown.
 */
#include "EtiquetaCaixa.h"

#include "recording/Consultas.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Values.h"

namespace reading {

// Refusal texts shared by the checks below. kMsgCodigoInvalido is the refusal given when the code
// is shorter than the length its layout asks for.
const QString kMsgCodigoInvalido = QStringLiteral("Código de Barras Inválido!");
const QString kMsgEtiquetaInexistente = QStringLiteral("Etiqueta Inexistente!");
const QString kMsgJaLidaDesossa = QStringLiteral("Etiqueta já lida na Desossa!");
const QString kMsgNaoLocalizadaEstoque = QStringLiteral("Etiqueta não localizada no estoque!");
const QString kMsgPesoZero = QStringLiteral("Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!");
const QString kMsgNaoLocalizadaSistema = QStringLiteral("A Etiqueta lida não foi localizada no sistema!");

// The box read and the barcode layout items, shared with the weighing screen.
const db::Sql Q_LoteEntrada{"reading.Q_LoteEntrada", {
    "SELECT l.id_lote_entrada, l.numero_caixa, l.data_producao, l.sequencial_produto, l.peso, l.tipo_movimento,",
    "       l.especie_movimento, l.id_item_pedido_lote, l.data_validade,",
    "       CASE WHEN (p.apuracao_quantidade_expedida = 1) THEN l.quantidade ELSE 1 END quantidade,",
    "       p.apuracao_quantidade_expedida, l.tipo_embalagem, l.tara_total, l.exclui_estoque, l.estorno,",
    "       l.segunda_via, l.reprocessamento, l.reimpressao, l.producao, l.liberado, l.codigo_almoxarifado,",
    "       l.id_endereco_almoxarifado, l.id_parametro_lote, l.tara_embalagem, l.tara_caixa, l.id_tabela_pcp,",
    "       l.id_pallet, l.id_item_recepcao_produto, l.data_etiqueta, l.usuario_criacao, l.id_idioma,",
    "       l.id_item_tabela_pcp, l.data_impressa, l.id_camara, l.id_lote_anterior, l.cancelado,",
    "       COALESCE(l.bloqueado, 0) bloqueado, l.data_abate, l.data_congelamento, l.sexo, l.codigo_sif,",
    "       l.tipo_documento, l.numero_documento, l.id_local_producao, l.data_montagem_pallet,",
    "       l.id_linha_producao, l.data_cancelamento, l.usuario_cancelamento, l.quarteio, l.expedido,",
    "       l.id_requisicao_produto_item, l.usuario_conferencia_pallet, l.data_conferencia_pallet,",
    "       l.id_motivo_estorno, l.id_ordem_venda, l.id_item_lote_devolucao, l.corte_menor, l.desossa,",
    "       l.item_pedido_lote_armazenagem, l.expedicao, l.quarteio_sem_corte_menor, p.tipo_classificacao,",
    "       p.codigo_produto, p.descricao desc_produto,",
    "       CASE WHEN irp.sequencial_produto_origem IS NULL THEN 0 ELSE 1 END produto_composto, q.id_quarteio,",
    "       COALESCE(pa.desmontar_automatico, 0) desmontar_automatico, pa.id_pallet id_pallet_1,",
    "       irp.id_recepcao_produto, l.id_rastreio_origem, p.forma_movimentacao, p.movimentacao_producao",
    "  FROM korva_pcp.lote_entrada l",
    "  JOIN korva_ven.produto p ON l.sequencial_produto = p.sequencial_produto",
    "  JOIN korva_mat.almoxarifado a ON l.codigo_almoxarifado = a.codigo_almoxarifado",
    "  LEFT JOIN korva_pcp.quarteio q ON l.id_lote_entrada = q.id_lote_entrada",
    "  LEFT JOIN korva_ven.item_recepcao_produto irp ON l.id_item_recepcao_produto = irp.id_item_recepcao_produto",
    "  LEFT JOIN korva_pcp.pallet pa ON pa.id_pallet = l.id_pallet",
    " WHERE a.codigo_empresa = :codigo_empresa",
    "   AND l.numero_caixa = :numero_caixa",
    "   AND l.cancelado = 0",
    "   AND l.expedido = 0",
    "   AND l.id_item_pedido_lote IS NULL",
    " ORDER BY l.expedido, l.id_lote_entrada DESC"}};

// Items of the barcode layouts whose key field equals :campo_chave, which LocalizaParametros fills
// with the code's length. A null or empty :coluna_relacionada makes the CASE yield the row's own
// column, so it matches every item of the layout.
const db::Sql Q_ParametoCodigoBarras{"reading.Q_ParametoCodigoBarras", {
    "SELECT /*PRG #7843*/ i.*",
    "  FROM korva_pcp.item_parametro_codigo_barras i, korva_pcp.parametro_codigo_barras p",
    " WHERE i.id_parametro_codigo_barras = p.id_parametro_codigo_barras",
    "   AND p.campo_chave = :campo_chave",
    "   AND i.coluna_relacionada = CASE WHEN COALESCE(:coluna_relacionada::text, '') = '' THEN i.coluna_relacionada",
    "                                   ELSE :coluna_relacionada END"}};

namespace {

// Line break used inside multi-line refusal texts.
const QString kQuebra = QStringLiteral("\r\n");
const QString kAspas = QStringLiteral("\"");

// ---- Statements ---------------------------------------------------------------------------------

const db::Sql Q_ImprimeEmpresa{"reading.ImprimeEmpresa", {
    "select /*PRG #7843*/ imprime_empresa from korva_pcp.parametro_numero_etiqueta ",
    " where codigo_empresa = :codigo_empresa "}};

// Looks only at the box number, with no company, cancel or shipped filter, so any stock row of
// that number hung on a rack counts.
const db::Sql Q_VerificaEtqGancheira{"reading.Q_VerificaEtqGancheira", {
    "SELECT ID_GANCHEIRA FROM KORVA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = :NUMERO_CAIXA AND ID_GANCHEIRA IS NOT NULL"}};

// The inspection number (sif) of the selected order line. It is found only when that line belongs
// to the order-list table passed with it.
const db::Sql Q_SifOrdem{"reading.SifOrdem", {
    " SELECT /*PRG #5107*/ lmp.sif codigo_sif",
    "   FROM korva_pcp.ordem_producao lmp, korva_pcp.tabela_pcp op",
    "  WHERE op.id_tabela_pcp = lmp.id_tabela_pcp",
    "    AND lmp.id_ordem_producao = :id_ordem_producao",
    "    AND op.id_tabela_pcp = :id_tabela_pcp"}};

// Any deboning weighing already tied to the stock row means the label has already been read.
const db::Sql Q_VerificaPesagem{"reading.Q_VerificaPesagem", {
    "SELECT p.* FROM korva_pec.pesagem_desossa p WHERE p.id_lote_entrada = :id_lote_entrada"}};

// Builds both refusal texts from the block history view; the caller picks the pallet wording or
// the single-box wording.
const db::Sql Q_HistoricoBloqueioLoteEntrada{"reading.Q_HistoricoBloqueioLoteEntrada", {
    "SELECT V.CODIGO_SETOR, V.DESCRICAO_SETOR_INDUSTRIA, V.CODIGO_MOTIVO_BLOQUEIO, V.DESCRICAO_MOTIVO_BLOQUEIO,",
    "       concat('Operação não permitida! Esse produto foi bloqueado pelo Setor: ', V.CODIGO_SETOR, '-',",
    "              V.DESCRICAO_SETOR_INDUSTRIA, '! Pelo motivo: ', V.CODIGO_MOTIVO_BLOQUEIO, '-',",
    "              V.DESCRICAO_MOTIVO_BLOQUEIO, '! Verifique!') MENSAGEM_ERRO,",
    "       concat('Operação não permitida! Existem etiquetas bloqueadas pelo Setor: ', V.CODIGO_SETOR, '-',",
    "              V.DESCRICAO_SETOR_INDUSTRIA, '! Pelo motivo: ', V.CODIGO_MOTIVO_BLOQUEIO, '-',",
    "              V.DESCRICAO_MOTIVO_BLOQUEIO, ' dentro deste Pallet! Verifique!') MENSAGEM_ERRO_PALLET",
    "  FROM KORVA_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA V",
    " WHERE V.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"}};

// Looked up by box number only. Quartering and lot parameters are left-joined, so a box without a
// quartering still yields a row, with carcass 0, a null side and leftover flag 0.
const db::Sql Q_QuarteioCaixa{"reading.QuarteioDaCaixa", {
    "SELECT /*PRG#7794*/ L.id_lote_entrada, COALESCE(Q.id_carcaca_pesagem,0) id_carcaca_pesagem, q.banda,",
    "       COALESCE(P.sobra_producao,0) sobra_producao ",
    "  FROM korva_pcp.Lote_Entrada L",
    "  LEFT JOIN korva_pcp.Quarteio Q ON Q.id_lote_entrada = L.id_lote_entrada",
    "  LEFT JOIN korva_pcp.parametro_lote P ON P.id_parametro_lote = L.id_parametro_lote",
    " WHERE L.numero_caixa = :numero_caixa"}};

// The reception kind of the stock row's tracked reception item. There is no row when the box did
// not come through a tracked reception.
const db::Sql Q_TipoRecepcao{"reading.TipoRecepcao", {
    "SELECT re.tipo_recepcao",
    "  FROM korva_pcp.recepcao_item_rastreado r, korva_ven.item_recepcao_produto i,",
    "       korva_ven.recepcao_produto re, korva_pcp.lote_entrada e",
    " WHERE r.id_recepcao_item_rastreado = i.id_recepcao_item_rastreado",
    "   AND re.id_recepcao_produto = i.id_recepcao_produto",
    "   AND e.id_item_recepcao_produto = i.id_item_recepcao_produto",
    "   AND e.id_lote_entrada = :p_id_lote_entrada"}};

// An open table ('A') of the line on the deboning day that has an order for the product. When the
// company uses production control, the table must also be 'Iniciada' and its hour history must be
// in 'A' or 'E'; with no parameters row the control counts as off.
const db::Sql Q_ProdutoEmOrdemAtiva{"reading.ProdutoEmOrdemAtiva", {
    "SELECT 1",
    "  FROM korva_pcp.tabela_pcp t",
    "  JOIN korva_pcp.ordem_producao op ON op.id_tabela_pcp = t.id_tabela_pcp",
    "  JOIN korva_ven.produto pr ON op.sequencial_produto = pr.sequencial_produto",
    "  JOIN korva_pcp.linha_producao lp ON t.id_linha_producao = lp.id_linha_producao",
    "  LEFT JOIN korva_pcp.parametros p ON lp.codigo_empresa = p.codigo_empresa",
    " WHERE t.situacao = 'A'",
    "   AND t.id_linha_producao = :id_linha_producao",
    "   AND op.data = :data",
    "   AND pr.codigo_produto = :codigo_produto",
    "   AND (COALESCE(p.utiliza_controle_producao,0) = 0",
    "        OR (p.utiliza_controle_producao = 1",
    "            AND pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada'",
    "            AND pkg_historico_horas_tabela_pcp.situacao_historico(t.id_tabela_pcp) IN ('A', 'E')))"}};

// Whether the order of the table for this product is marked as a production leftover.
const db::Sql Q_ProdutoSobra{"reading.ProdutoSobra", {
    "SELECT op.sobra",
    "  FROM korva_pcp.ordem_producao op,",
    "       korva_ven.produto p",
    " WHERE op.sequencial_produto = p.sequencial_produto",
    "   AND op.id_tabela_pcp      = :ID_TABELA_PCP",
    "   AND p.codigo_produto      = :CODIGO_PRODUTO"}};

// Runs the database's pallet-dismantling function as a select; its result is not read.
const db::Sql Q_DesmontaPallet{"reading.DesmontaPallet", {
    "SELECT pkg_pallet.desmontar_pallet(:ID_PALLET , 1)"}};

// ---- Helpers ------------------------------------------------------------------------------------

QString numeroTexto(double v)
{
    // Fixed notation with no decimals, rounding any fraction: 1234.0 gives "1234" and 12.6 gives
    // "13".
    return QString::number(v, 'f', 0);
}

// A null value gives an empty text. A numeric text such as "1234.50" is re-rendered with up to 15
// significant digits as "1234.5". Any other text is returned unchanged.
QString numeroTexto(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : v.toString();
}

QString textoData(const QDateTime& d)
{
    // An invalid date gives an empty text instead of a formatted placeholder.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString campoTexto(db::Query& q, const char* nome)
{
    return q.FieldByName(QLatin1String(nome)).AsString();
}

double campoNumero(db::Query& q, const char* nome)
{
    return db::numberOf(q.FieldByName(QLatin1String(nome)).AsVariant());
}

bool existe(db::Query& q)
{
    // Opens the query, so the caller can read fields of its first row right after a true result.
    q.Open();
    return !q.IsEmpty();
}

} // namespace

// ---- Stock row and layout -------------------------------------------------------------------------

namespace {

// Q_LoteEntrada keeps only the company's rows (through the storeroom) that are not cancelled, not
// shipped and not tied to an order lot item, ordered newest id first; only that first row is read.
// quantidade is the row's quantity only for products counted by shipped quantity, otherwise 1.
// id_pallet comes from the joined pallet (id_pallet_1), so it is null when no pallet row exists.
std::optional<CaixaEstoque> leCaixa(db::Database& db, const QString& numeroCaixa, double codigoEmpresa)
{
    db::Query q(db);
    q.setSQL(Q_LoteEntrada);
    q.ParamByName(QStringLiteral("codigo_empresa")).setFloat(codigoEmpresa);
    q.ParamByName(QStringLiteral("numero_caixa")).setString(numeroCaixa);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    CaixaEstoque c;
    c.id_lote_entrada = campoNumero(q, "id_lote_entrada");
    c.numero_caixa = campoTexto(q, "numero_caixa");
    c.sequencial_produto = campoNumero(q, "sequencial_produto");
    c.codigo_produto = campoTexto(q, "codigo_produto");
    c.desc_produto = campoTexto(q, "desc_produto");
    c.peso = campoNumero(q, "peso");
    c.quantidade = campoNumero(q, "quantidade");
    c.data_validade = q.FieldByName(QStringLiteral("data_validade")).AsDateTime();
    c.data_abate = q.FieldByName(QStringLiteral("data_abate")).AsDateTime();
    c.bloqueado = int(campoNumero(q, "bloqueado"));
    c.codigo_almoxarifado = campoNumero(q, "codigo_almoxarifado");
    c.id_endereco_almoxarifado = campoNumero(q, "id_endereco_almoxarifado");
    c.id_item_tabela_pcp = q.FieldByName(QStringLiteral("id_item_tabela_pcp")).AsVariant();
    c.id_item_recepcao_produto = q.FieldByName(QStringLiteral("id_item_recepcao_produto")).AsVariant();
    c.id_quarteio = q.FieldByName(QStringLiteral("id_quarteio")).AsVariant();
    c.desmontar_automatico = int(campoNumero(q, "desmontar_automatico"));
    c.id_pallet = q.FieldByName(QStringLiteral("id_pallet_1")).AsVariant();
    c.id_recepcao_produto = campoNumero(q, "id_recepcao_produto");
    c.id_rastreio_origem = campoNumero(q, "id_rastreio_origem");
    c.forma_movimentacao = campoTexto(q, "forma_movimentacao");
    c.movimentacao_producao = campoTexto(q, "movimentacao_producao");
    c.especie_movimento = campoTexto(q, "especie_movimento");
    c.liberado = int(campoNumero(q, "liberado"));
    c.codigo_sif = q.FieldByName(QStringLiteral("codigo_sif")).AsVariant();
    c.apuracao_quantidade_expedida = int(campoNumero(q, "apuracao_quantidade_expedida"));
    c.tipo_classificacao = campoTexto(q, "tipo_classificacao");
    c.produto_composto = int(campoNumero(q, "produto_composto"));
    return c;
}

} // namespace

// A blank number, which is what a length without layout produces, is a miss without querying. With
// a memo, the result is cached under (number, company), misses included, so a repeated unknown box
// is not queried again until esqueceCaixas runs.
std::optional<CaixaEstoque> LeCaixaEstoque(db::Database& db, const QString& numeroCaixa, double codigoEmpresa,
                                           MemoLeitura* memo)
{
    if (numeroCaixa.trimmed().isEmpty())
        return std::nullopt;
    if (!memo)
        return leCaixa(db, numeroCaixa, codigoEmpresa);
    const auto chave = std::make_pair(numeroCaixa, codigoEmpresa);
    if (const auto lida = memo->caixas.find(chave); lida != memo->caixas.end())
        return lida->second;
    return memo->caixas[chave] = leCaixa(db, numeroCaixa, codigoEmpresa);
}

// Passes the code's length as the key field. An empty result gives {0, 0}, which CortaNumeroCaixa
// treats as no layout; when several items match, only the first row is used.
ItemLayout LocalizaParametros(db::Database& db, const QString& colunaRelacionada, int campoChave)
{
    db::Query q(db);
    q.setSQL(Q_ParametoCodigoBarras);
    q.ParamByName(QStringLiteral("campo_chave")).setInteger(campoChave);
    q.ParamByName(QStringLiteral("coluna_relacionada")).setString(colunaRelacionada);
    q.Open();
    if (q.IsEmpty())
        return {};
    return {int(campoNumero(q, "posicao")), int(campoNumero(q, "qtd_digitos"))};
}

// A company with no label-number parameters row is treated as not printing its code.
bool ImprimeEmpresa(db::Database& db, double codigoEmpresa)
{
    db::Query q(db);
    q.setSQL(Q_ImprimeEmpresa);
    q.ParamByName(QStringLiteral("codigo_empresa")).setFloat(codigoEmpresa);
    q.Open();
    return !q.IsEmpty() && campoNumero(q, "imprime_empresa") == 1;
}

// With a memo, the cut is cached under the trimmed code and company, and the recursive call
// without memo computes it. The callers here pass codes they have already trimmed.
CorteCaixa CorteDaEtiqueta(db::Database& db, const QString& codigo, double codigoEmpresa, MemoLeitura* memo)
{
    if (memo) {
        const auto chave = std::make_pair(codigo.trimmed(), codigoEmpresa);
        if (const auto feito = memo->cortes.find(chave); feito != memo->cortes.end())
            return feito->second;
        return memo->cortes[chave] = CorteDaEtiqueta(db, codigo, codigoEmpresa);
    }
    // The trimmed length picks the layout: a 30-character code asks for the items whose key field
    // is 30.
    const int comprimento = int(codigo.trimmed().size());
    const ItemLayout caixa = LocalizaParametros(db, QStringLiteral("NUMERO_CAIXA"), comprimento);
    const bool imprime = ImprimeEmpresa(db, codigoEmpresa);
    // The factory item is looked up only when the company prints it; otherwise a zero item is
    // passed along with imprime false.
    const ItemLayout fabrica = imprime ? LocalizaParametros(db, QStringLiteral("CODIGO_FABRICA"), comprimento)
                                       : ItemLayout{};
    return CortaNumeroCaixa(codigo, caixa, fabrica, imprime);
}

// Fires the dismantling and ignores whatever the function returns.
void DesmontaPallet(db::Database& db, double idPallet)
{
    db::Query q(db);
    q.setSQL(Q_DesmontaPallet);
    q.ParamByName(QStringLiteral("ID_PALLET")).setFloat(idPallet);
    q.Open();
}

// ---- Checks shared by the intake and the validations ------------------------------------------------

std::optional<RecusaLeitura> VerificaMovimentacaoEtiqueta(const CaixaEstoque& caixa)
{
    // A product set to move by label ("S") whose production movement is "M" is refused.
    if (caixa.forma_movimentacao == u"S" && caixa.movimentacao_producao == u"M")
        return RejeicaoEntrada(QStringLiteral(
            "Operação não permitida! Produto não configurado para utilizar movimentação da produção com Etiqueta!"));
    return std::nullopt;
}

std::optional<RecusaLeitura> VerificaOrigemEtiqueta(const CaixaEstoque& caixa, const ContextoLeitura& ctx)
{
    // A box from a return ("DEV") cannot leave while that return is still open (liberado 0).
    if (caixa.especie_movimento == u"DEV" && caixa.liberado == 0)
        return RejeicaoEntrada(QStringLiteral(
            "Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em aberto! "
            "É necessário concluir a Devolução para efetuar a saida desta etiqueta!"));
    // The tracing checks apply only when the selected order line has a tracked reception item.
    if (ctx.id_recepcao_item_rastreado != 0) {
        // A box without tracing is told so (compared first, it would read as a different tracing 0).
        if (caixa.id_rastreio_origem == 0)
            return RejeicaoEntrada(QStringLiteral("Operação não permitida! Etiqueta lida não possui o Rastreio informado !"));
        // The refusal text shows the box's tracing, so the operator can compare it with the
        // order's.
        if (caixa.id_rastreio_origem != ctx.id_recepcao_item_rastreado)
            return RejeicaoEntrada(
                QStringLiteral("Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( ")
                + numeroTexto(caixa.id_rastreio_origem) + QStringLiteral(" ) !"));
    }
    return std::nullopt;
}

std::optional<RecusaLeitura> VerificaValidadeBloqueio(db::Database& db, const CaixaEstoque& caixa,
                                                      const ContextoLeitura& ctx, bool rejeitaLeitura)
{
    // rejeitaLeitura picks between a rejection of the read and a plain message box; both use size
    // 20 and sound.
    auto recusa = [&](const QString& texto) {
        RecusaLeitura r = rejeitaLeitura ? RejeitaLeitura(texto, 20) : RecusaMensagem(texto, 20, true, false);
        r.som = true;
        return r;
    };
    // Expiry is checked only when the line blocks expired raw material and the box has a validity
    // date. The date must be strictly past: a box that expires today still passes.
    if (ctx.bloqueiaMateriaPrimaVencida == 1 && caixa.data_validade.isValid()
        && ctx.hoje > caixa.data_validade.date()) {
        const QString data = textoData(caixa.data_validade);
        return recusa(ctx.vLendoPallet
                          ? QStringLiteral("Operação não permitida! Produto com data validade vencida (") + data
                                + QStringLiteral(") dentro deste Pallet! Verifique!")
                          : QStringLiteral("Operação não permitida! Produto com data validade vencida (") + data
                                + QStringLiteral(")! Verifique!"));
    }
    // A blocked box takes the block history's text, pallet or single-box wording by vLendoPallet.
    // The fixed text is used when the view has no row for it.
    if (caixa.bloqueado == 1) {
        db::Query q(db);
        q.setSQL(Q_HistoricoBloqueioLoteEntrada);
        q.ParamByName(QStringLiteral("ID_LOTE_ENTRADA")).setFloat(caixa.id_lote_entrada);
        q.Open();
        QString texto;
        if (!q.IsEmpty())
            texto = campoTexto(q, ctx.vLendoPallet ? "MENSAGEM_ERRO_PALLET" : "MENSAGEM_ERRO");
        else
            texto = QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção dentro deste Pallet! Verifique!");
        RecusaLeitura r = recusa(texto);
        // Only the rejecting form clears the label field; the message form keeps it.
        if (rejeitaLeitura)
            r.limpeza = LimpezaLeitura::Etiqueta;
        return r;
    }
    return std::nullopt;
}

// There is no refusal when the order has no inspection number, there is no box, the box has none,
// or both are numerically equal. A missing box is refused later by its own check.
std::optional<RecusaLeitura> VerificaSifOrdem(db::Database& db, const ContextoLeitura& ctx,
                                              const std::optional<CaixaEstoque>& caixa)
{
    db::Query q(db);
    q.setSQL(Q_SifOrdem);
    q.ParamByName(QStringLiteral("id_ordem_producao")).setFloat(ctx.id_ordem_producao);
    q.ParamByName(QStringLiteral("id_tabela_pcp")).setFloat(ctx.id_tabela_pcp);
    q.Open();
    // An order that is not found counts as having no inspection number.
    const QVariant sifOrdem = q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("codigo_sif")).AsVariant();
    if (sifOrdem.isNull() || !caixa || caixa->codigo_sif.isNull()
        || db::numberOf(sifOrdem) == db::numberOf(caixa->codigo_sif))
        return std::nullopt;
    // The text names the box's number, the raw-material lot of the list row, the order table and
    // the order's number. It rearms the reader and clears nothing, so the code stays on screen.
    RecusaLeitura x = RecusaMensagem(
        QStringLiteral("Não é permitido gravar o SIF ") + numeroTexto(caixa->codigo_sif) + QStringLiteral("!") + kQuebra
            + QStringLiteral("O lote de Matéria-Prima ") + numeroTexto(ctx.id_ordem_producao_lista)
            + QStringLiteral(", da Ordem de Produção ") + numeroTexto(ctx.id_tabela_pcp)
            + QStringLiteral(" pertence ao SIF ") + numeroTexto(sifOrdem) + QStringLiteral("!"),
        25, true, false);
    x.som = true;
    x.rearmaLeitor = true;
    x.limpeza = LimpezaLeitura::Nenhuma;
    return x;
}

// Empty when the stock row has no tracked reception.
QString TipoRecepcao(db::Database& db, double idLoteEntrada)
{
    db::Query q(db);
    q.setSQL(Q_TipoRecepcao);
    q.ParamByName(QStringLiteral("p_id_lote_entrada")).setFloat(idLoteEntrada);
    q.Open();
    return q.IsEmpty() ? QString() : campoTexto(q, "tipo_recepcao");
}

// ---- General branch -------------------------------------------------------------------------------

EtiquetaEstoque VerificaEtiquetaEstoque(db::Database& db, const ContextoLeitura& ctx, const QString& codigo,
                                        bool quarteioAutomatico, MemoLeitura* memo)
{
    // The cut, the stock row and the route are all filled in before any check, so the caller gets
    // the route even when the label is refused.
    EtiquetaEstoque r;
    const QString c = codigo.trimmed();
    r.corte = CorteDaEtiqueta(db, c, ctx.codigo_empresa, memo);
    r.caixa = LeCaixaEstoque(db, r.corte.numero_caixa, ctx.codigo_empresa, memo);
    r.validacao = RoteiaEtiquetaEstoque(ctx.versaoControleEstoque, ctx.modo, ctx.operacao, c);

    // No stock row: the reader modes refuse it unless automatic quartering is under way. Version 1
    // without reclassification, with a product typed, gives the product refusal with no product in
    // its text. Otherwise r returns without box or refusal and the caller decides.
    if (!r.caixa) {
        if ((ctx.modo == meLeitor || ctx.modo == meLeitorBalanca) && !quarteioAutomatico)
            r.recusa = RejeitaLeitura(kMsgNaoLocalizadaEstoque, 27);
        else if (ctx.versaoControleEstoque == 1 && ctx.reclasProdutosEntrDesossa == 0
                 && !ctx.produto.trimmed().isEmpty()) {
            RecusaLeitura x = RejeitaLeitura(
                QStringLiteral("Etiqueta não pertence ao produto selecionado! Etiqueta do produto  - "), 18);
            x.encerraPesando = true;
            x.abortaLeitura = true;
            r.recusa = x;
        }
        return r;
    }
    const CaixaEstoque& cx = *r.caixa;
    // Runs in rejecting mode, so a blocked box also clears the label.
    if (auto recusa = VerificaValidadeBloqueio(db, cx, ctx, true)) {
        r.recusa = recusa;
        return r;
    }
    // Refused only when returns control is on (devolucao 1) and the box sits in the nonzero
    // returns store.
    if (ctx.almoxarifadoDevolucao != 0 && cx.codigo_almoxarifado != 0
        && ctx.almoxarifadoDevolucao == cx.codigo_almoxarifado && ctx.devolucao == 1) {
        r.recusa = RejeitaLeitura(
            QStringLiteral("Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: ") + kAspas
                + ctx.descricaoAlmoxarifadoDevolucao + kAspas + QStringLiteral(".") + kQuebra
                + QStringLiteral(" É Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o Almoxarifado de Produção!"),
            18);
        return r;
    }
    // A pallet marked for automatic dismantling is taken apart as soon as one of its boxes is
    // read, before the product check, so this happens even when that check then refuses. The
    // memo's boxes are dropped because their pallet data has changed; r.caixa still holds the
    // values read before.
    if (cx.desmontar_automatico == 1 && !cx.id_pallet.isNull()) {
        DesmontaPallet(db, db::numberOf(cx.id_pallet));
        r.desmontouPallet = true;
        if (memo)
            memo->esqueceCaixas();
    }
    // In version 1 without reclassification the box's product must equal the typed one. This is
    // the last check, so it sets the refusal without returning early.
    if (ctx.versaoControleEstoque == 1 && ctx.reclasProdutosEntrDesossa == 0
        && cx.codigo_produto != ctx.produto.trimmed()) {
        RecusaLeitura x = RejeitaLeitura(QStringLiteral("Etiqueta não pertence ao produto selecionado! Etiqueta do produto ")
                                             + cx.codigo_produto + QStringLiteral(" - ") + cx.desc_produto,
                                         18);
        x.encerraPesando = true;
        x.abortaLeitura = true;
        r.recusa = x;
    }
    return r;
}

// ---- ValidaEtiquetaCaixa ------------------------------------------------------------------------------

CaixaValidada ValidaEtiquetaCaixa(db::Database& db, const ContextoLeitura& ctx, const QString& codigo, MemoLeitura* memo)
{
    // Runs the checks in a fixed order and stops at the first refusal. Each exit goes through fim,
    // which picks the screen's next action.
    CaixaValidada r;
    const QString c = codigo.trimmed();
    const bool leitorMode = ctx.modo == meLeitor || ctx.modo == meLeitorBalanca;

    // The way out of every refusal that leaves the read good, and of every success: in reader and
    // scale mode, without manual weighing, the weighing opens.
    auto fim = [&](AcaoLeitura acao) -> CaixaValidada& {
        // In reader-and-scale mode without manual weighing, a result that r.erro() does not flag
        // opens the weighing, whatever action was asked for. For example, a version-2 leftover
        // refusal made with its last flag true ends in AbrePesagem there, but in Nenhuma in reader
        // mode. A flagged result always gets Nenhuma.
        if (ctx.modo == meLeitorBalanca && !ctx.pesagemManual && !r.erro())
            r.acao = AcaoLeitura::AbrePesagem;
        else
            r.acao = r.erro() ? AcaoLeitura::Nenhuma : acao;
        return r;
    };
    // Stores the refusal, then leaves through fim, so refusals get the same action rule as
    // successes.
    auto recusa = [&](RecusaLeitura x) -> CaixaValidada& {
        r.recusa = std::move(x);
        return fim(AcaoLeitura::Nenhuma);
    };

    // The box number by the layout of the code's length.
    const CorteCaixa corte = CorteDaEtiqueta(db, c, ctx.codigo_empresa, memo);
    // The number is stored before any check, so it is on the result even when the code is then
    // refused as too short. In the reader modes, an "R" code with a digit at position 16 also
    // gives its piece type.
    r.numero_caixa = corte.numero_caixa;

    // The piece type of a traceability code read in the reader modes.
    if (leitorMode && c.startsWith(u'R') && c.size() >= 16 && c.at(15).isDigit() && c.at(15) <= u'9')
        r.tipo_peca = c.at(15).unicode() - u'0';

    // A box of a hook rack is read with its rack only.
    if (!ctx.lendo_gancheira && !r.numero_caixa.isEmpty()) {
        // Only while no hook rack is being read, and only when the layout produced a number.
        db::Query q(db);
        q.setSQL(Q_VerificaEtqGancheira);
        q.ParamByName(QStringLiteral("NUMERO_CAIXA")).setString(r.numero_caixa);
        // existe opened the query, so the rack id is read from its first row.
        if (existe(q))
            return recusa(RecusaPainel(QStringLiteral("Operação não permitida.\r A Etiqueta lida pertence à Gancheira ")
                                           + numeroTexto(q.FieldByName(QStringLiteral("ID_GANCHEIRA")).AsVariant())
                                           + QStringLiteral(" !"),
                                       24));
    }

    // A code too short for its layout.
    if (!corte.valido())
        return recusa(RecusaPainel(kMsgCodigoInvalido, 24));

    // 5, 6. The box; its return and tracing.
    r.caixa = LeCaixaEstoque(db, r.numero_caixa, ctx.codigo_empresa, memo);
    // Tracing and return checks need the box. A missing box passes here and is refused as
    // nonexistent after the inspection-number check.
    if (r.caixa)
        if (auto x = VerificaOrigemEtiqueta(*r.caixa, ctx))
            return recusa(*x);

    // Quarterings are weighed with the scale.
    if (ctx.utilizaQuebraFrioDesossa == 1 && ctx.modo == meLeitor && r.caixa && !r.caixa->id_quarteio.isNull()
        && ctx.versaoControleEstoque == 1) {
        // With cold-break control in version 1, a quartered box cannot be read in plain reader
        // mode. The reader rule is not applied, and the reader is rearmed only for a
        // keyboard-wedge reader typing by hand.
        RecusaLeitura x = RecusaPainel(QStringLiteral("Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!"), 18);
        x.regraLeitor = false;
        x.rearmaLeitor = ctx.leituraManual && ctx.tipoLeitor == u"L";
        return recusa(x);
    }

    // The inspection number of the order against the box's.
    if (auto x = VerificaSifOrdem(db, ctx, r.caixa))
        return recusa(*x);

    // 9, 10. What the box is; no box.
    if (!r.caixa)
        return recusa(RecusaPainel(kMsgEtiquetaInexistente, 24));
    // From here on the box is known to exist.
    const CaixaEstoque& cx = *r.caixa;
    // These fields are copied before the later checks, so the caller sees them even on a later
    // refusal.
    r.v_apuracao_quantidade_expedida = cx.apuracao_quantidade_expedida;
    r.v_tipo_classificacao = cx.tipo_classificacao;
    r.LeuProdutoCompostoBalanca = cx.produto_composto == 1;

    // Already weighed.
    {
        // A box that already has a deboning weighing is refused as read.
        db::Query q(db);
        q.setSQL(Q_VerificaPesagem);
        q.ParamByName(QStringLiteral("id_lote_entrada")).setFloat(cx.id_lote_entrada);
        if (existe(q))
            return recusa(RecusaPainel(kMsgJaLidaDesossa, 24));
    }

    // 12, 13. Expiry and block.
    if (auto x = VerificaValidadeBloqueio(db, cx, ctx, false))
        return recusa(*x);

    // The physical reception of the order.
    if (ctx.id_recepcao_produto_ordem != 0 && ctx.id_recepcao_produto_ordem != cx.id_recepcao_produto) {
        // An order line tied to a physical reception accepts only boxes of that reception. The
        // text differs when the box has no reception at all (its id is 0).
        const QString ordem = numeroTexto(ctx.id_recepcao_produto_ordem);
        return recusa(RecusaPainel(
            cx.id_recepcao_produto != 0
                ? QStringLiteral("Esta etiqueta possui entrada de Recepção Física (") + numeroTexto(cx.id_recepcao_produto)
                      + QStringLiteral(") e a matéria-prima Informada está com à ( ") + ordem + QStringLiteral(") ")
                : QStringLiteral("Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a Recepção ( ")
                      + ordem + QStringLiteral(") "),
            12));
    }

    // With reclassification on and a product typed, the typed product (trimmed) replaces the
    // box's. With reclassification 0, the box's product code is always used.
    const bool mantemProduto = ctx.reclasProdutosEntrDesossa != 0 && !ctx.produto.trimmed().isEmpty();
    const QString produto = mantemProduto ? ctx.produto.trimmed() : cx.codigo_produto;

    // Boxes of a planning table's reception, of operation "R", or of products moved by label:
    // filled straight from the box.
    if (ctx.operacao == u"R" || ctx.vFormaMovimentacao == u"S"
        || (!cx.id_item_tabela_pcp.isNull() && !cx.id_item_recepcao_produto.isNull())) {
        // Short path: no quartering lookup, weight check, version-2 checks, maximum pieces or
        // carcass data. The weight is left for the scale in reader-and-scale mode.
        r.id_lote_entrada = cx.id_lote_entrada;
        r.id_endereco_almoxarifado = cx.id_endereco_almoxarifado;
        r.produto = produto;
        r.descricaoProduto = cx.desc_produto;
        if (ctx.modo != meLeitorBalanca)
            r.peso = cx.peso;
        r.pecasGancheira = int(cx.quantidade);
        return fim(AcaoLeitura::Confirma);
    }

    // 16, 17. The quartering that made the box.
    {
        // The quartering row is required. Its carcass and side feed the carcass lookup below, and
        // its leftover flag feeds the version-2 check.
        db::Query q(db);
        q.setSQL(Q_QuarteioCaixa);
        q.ParamByName(QStringLiteral("numero_caixa")).setString(cx.numero_caixa);
        if (!existe(q))
            return recusa(RecusaPainel(kMsgNaoLocalizadaSistema, 24));
        r.id_lote_entrada = cx.id_lote_entrada;
        r.id_endereco_almoxarifado = cx.id_endereco_almoxarifado;
        r.id_carcaca_pesagem = campoNumero(q, "id_carcaca_pesagem");
        r.produto = produto;
        r.banda = campoNumero(q, "banda");
        r.descricaoProduto = cx.desc_produto;
        r.sobraProducao = campoNumero(q, "sobra_producao");
    }

    // 18, 19. The weight.
    if (cx.peso <= 0)
        return recusa(RecusaMensagem(kMsgPesoZero, 20, true, false));
    // Zero or negative weights were refused just above. The label's weight is taken except in
    // reader-and-scale mode, where the scale gives it.
    if (ctx.modo != meLeitorBalanca)
        r.peso = cx.peso;

    // Version 2: the product is raw material of an active order, and leftovers where the order
    // says so. These refusals leave the read good.
    if (ctx.versaoControleEstoque == 2) {
        // Code and description are joined with no separator for the refusal texts.
        const QString nomeProduto = produto + cx.desc_produto;
        db::Query q(db);
        q.setSQL(Q_ProdutoEmOrdemAtiva);
        q.ParamByName(QStringLiteral("id_linha_producao")).setFloat(ctx.id_linha_producao);
        q.ParamByName(QStringLiteral("data")).setDateTime(ctx.data_desossa);
        db::bindTypedNumber(q.ParamByName(QStringLiteral("codigo_produto")), produto);
        if (!existe(q))
            return recusa(RecusaMensagem(
                QStringLiteral("Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! Verifique!"), 20,
                false, true));
        db::Query s(db);
        s.setSQL(Q_ProdutoSobra);
        s.ParamByName(QStringLiteral("ID_TABELA_PCP")).setFloat(ctx.id_tabela_pcp);
        db::bindTypedNumber(s.ParamByName(QStringLiteral("CODIGO_PRODUTO")), produto);
        s.Open();
        // The order requires a leftover only when its row exists with sobra 1; with no row, normal
        // production is expected. An order with sobra 1 and a box with 0 is refused, and so is an
        // order with no row and a box with 1.
        const bool exigeSobra = !s.IsEmpty() && campoNumero(s, "sobra") == 1;
        const QString tabela = numeroTexto(ctx.id_tabela_pcp);
        if (exigeSobra && r.sobraProducao != 1)
            return recusa(RecusaMensagem(QStringLiteral("Operação não permitida! Na OP ") + tabela
                                             + QStringLiteral(" foi indicado que a Materia-Prima ") + nomeProduto
                                             + QStringLiteral(" precisa ser do tipo sobra de produção!"),
                                         20, false, true));
        if (!exigeSobra && r.sobraProducao == 1)
            return recusa(RecusaMensagem(
                QStringLiteral("Operação não permitida! A etiqueta lida é de sobra de produção e na OP ") + tabela
                    + QStringLiteral(" foi indicado que a Materia-Prima ") + nomeProduto
                    + QStringLiteral(" deve ser de produção normal!"),
                20, false, true));
        // Set only after both order checks pass, telling the caller to apply the order's flags.
        r.aplicaFlagsOrdem = true;
    }

    // Pieces on the hook rack (an unset maximum limits nothing).
    if (!ctx.pecasMaximaGancheira.isNull() && cx.quantidade > db::numberOf(ctx.pecasMaximaGancheira))
        return recusa(RecusaMensagem(
            QStringLiteral("Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade Máxima Configurada nos Parâmetros da Produção."),
            20, true, true));
    // Pieces come from the stock quantity, truncated to an int. That quantity is 1 unless the
    // product is counted by shipped quantity.
    r.pecasGancheira = int(cx.quantidade);

    // A product is needed.
    if (produto.trimmed().isEmpty()) {
        // Shown as information with no sound and no reader rule, and focus goes to the product
        // field so the operator can type it.
        RecusaLeitura x;
        x.mensagem = QStringLiteral("É necessário informar o produto!");
        x.forma = FormaRecusa::Informacao;
        x.som = false;
        x.regraLeitor = false;
        x.foco = FocoRecusa::Produto;
        return recusa(x);
    }

    // The kind of the box's tracked reception.
    r.v_tipo_recepcao = TipoRecepcao(db, cx.id_lote_entrada);
    // A tracked reception ("R") has no quartering carcass, so id_carcaca_pesagem is set to 1 just
    // to run the slaughter lookup by stock row. It is reset to 0 afterwards on every path out of
    // that block.
    const bool recepcaoRastreada = r.v_tipo_recepcao == u"R";
    if (recepcaoRastreada)
        r.id_carcaca_pesagem = 1;

    // The carcass: species, typification, quality, age, and its slaughter date.
    if (r.id_carcaca_pesagem != 0) {
        db::Query q(db);
        // The stock row is bound only for tracked receptions; otherwise it is null and the carcass
        // id alone drives the query. The side is always passed null.
        q.setSQL(recording::Q_RegistroAbate);
        q.ParamByName(QStringLiteral("id_carcaca_pesagem")).setFloat(r.id_carcaca_pesagem);
        if (recepcaoRastreada)
            q.ParamByName(QStringLiteral("id_lote_entrada")).setFloat(cx.id_lote_entrada);
        else
            q.ParamByName(QStringLiteral("id_lote_entrada")).setNull(db::ParamType::Float);
        q.ParamByName(QStringLiteral("banda")).setNull(db::ParamType::String);
        q.Open();
        if (!q.IsEmpty()) {
            // Species, typification and quality are kept as variants, so nulls from the record
            // pass through unchanged.
            r.carcaca = CaixaValidada::Carcaca{q.FieldByName(QStringLiteral("id_especie")).AsVariant(),
                                               q.FieldByName(QStringLiteral("id_tipificacao")).AsVariant(),
                                               q.FieldByName(QStringLiteral("id_qualidade")).AsVariant()};
            r.id_registro_abate = campoNumero(q, "id_registro_abate");
            r.minimoMesesCronologia = campoNumero(q, "idade_minima");
            r.maximoMesesCronologia = campoNumero(q, "idade_maxima");
            const QDateTime abate = q.FieldByName(QStringLiteral("data_abate")).AsDateTime();
            const QDateTime abateOrdem = ctx.data_abate.toDateTime();
            // A differing slaughter day refuses only when both dates are valid and the callback is
            // set and returns true. The callback is asked last, so it runs only when the days
            // actually differ.
            if (abateOrdem.isValid() && abate.isValid() && abate.date() != abateOrdem.date()
                && ctx.exigeDataAbateDestino && ctx.exigeDataAbateDestino()) {
                if (recepcaoRastreada)
                    r.id_carcaca_pesagem = 0;
                return recusa(RecusaPainel(QStringLiteral("Data de Abate lido(") + textoData(abate)
                                               + QStringLiteral(") diferente da Matéria-Prima Informada na OP!"),
                                           15));
            }
        }
        // Clears the placeholder carcass when the slaughter record was not found or the dates
        // agreed.
        if (recepcaoRastreada)
            r.id_carcaca_pesagem = 0;
    }

    // Opened or confirmed.
    return fim(AcaoLeitura::Confirma);
}

} // namespace reading
