/*
 * Implements raw-material returns from the deboning line to stock. A read code is normalized
 * (NormalizaCodigoRetorno, CompletaCodigoDigitado) and then checked by ValidaEtiquetaRetorno,
 * which finds the box in the order and requires its planning table to be active. ConfirmaRetorno
 * first runs the local checks of RecusaSemConsulta. Then, inside one unit of work, it draws the
 * lot and return ids and a box number and calls the server recording routine; the label print is
 * deferred until after the commit. RetornosDaOrdem and LocalizaEtiquetaRetorno list and pick
 * recorded returns. EstornaRetorno reverses one under the line's company and then restores the
 * session's company.
 */
#include "RetornoMateriaPrima.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Values.h"
#include "reading/EtiquetaCaixa.h"
#include "session/SessionRoutines.h"

#include "app/NumberFormat.h"

#include <cmath>

namespace returns {

// Pushed at font 16 by ValidaEtiquetaRetorno when the code matches no box weighed in the order.
const QString kMsgEtiquetaInvalida = QStringLiteral("\rEtiqueta inválida, ou não Efetuada a Entrada na Desossa!");
// Pushed at font 16 whenever the box's planning table id is 0, which includes the case where no
// box was found at all.
const QString kMsgOrdemNaoEncontrada = QStringLiteral("\rNão foi encontrada a Ordem de Produção para a Etiqueta Lida!");
// Set by LocalizaEtiquetaRetorno whenever it chooses no return.
const QString kMsgEtiquetaInexistente =
    QStringLiteral("Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !");

// Bound with :id_tabela_pcp by the product search; DISTINCT collapses the many weighings of one
// product into a single row, and the quoted aliases give the display names.
const db::Sql Q_PesquisaProdutoRetorno{"returns.Q_PesquisaProdutoRetorno", {
    "SELECT DISTINCT pr.codigo_produto \"Código\", pr.descricao \"Descrição\"",
    "  FROM korva_pec.pesagem_desossa pd, korva_ven.produto pr, korva_pcp.ordem_producao op",
    " WHERE pr.sequencial_produto = pd.sequencial_produto",
    "   AND op.id_ordem_producao = pd.id_ordem_producao",
    "   AND op.id_tabela_pcp = :id_tabela_pcp"}};

// One row per box of the product weighed in the order. The correlated subquery sums what was
// already returned against that box (ID_LOTE_ENTRADA_LIDO), and COALESCE makes a box with no
// returns show 0 instead of null.
const db::Sql Q_PesquisaEtiquetaRetorno{"returns.Q_PesquisaEtiquetaRetorno", {
    "SELECT LE.NUMERO_CAIXA \"Serial\", LE.DATA_PRODUCAO \"Data Produção\", LE.DATA_VALIDADE \"Data Validade\",",
    "       PD.PESO \"Peso\",",
    "       COALESCE((SELECT SUM(E.PESO_RETORNO) FROM KORVA_PEC.ENTRADA_DESOSSA_RETORNO E",
    "                  WHERE E.ID_LOTE_ENTRADA_LIDO = LE.ID_LOTE_ENTRADA), 0) \"Peso Retornado\"",
    "  FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_PEC.PESAGEM_DESOSSA PD, KORVA_VEN.PRODUTO PR",
    " WHERE LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA",
    "   AND PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO",
    "   AND PR.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO",
    "   AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO"}};

namespace {

// Inner joins to the planning table and line mean an order missing either yields no row; the LEFT
// JOIN keeps the order even without a product, with a null product code.
const db::Sql Q_OrdemRetorno{"returns.OrdemRetorno", {
    "SELECT O.ID_ORDEM_PRODUCAO, O.ID_TABELA_PCP, T.ID_LINHA_PRODUCAO, LI.CODIGO_EMPRESA,",
    "       PR.CODIGO_PRODUTO, LI.DESCRICAO DESCRICAO_LINHA",
    "  FROM KORVA_PCP.ORDEM_PRODUCAO O",
    "  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP",
    "  JOIN KORVA_PCP.LINHA_PRODUCAO LI ON LI.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO",
    "  LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO",
    " WHERE O.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"}};

// The box read, as weighed in the order.
const db::Sql Q_DadosEtiqueta{"returns.Q_DadosEtiqueta", {
    "SELECT L.ID_LOTE_ENTRADA, L.SEQUENCIAL_PRODUTO, L.DATA_VALIDADE, L.DATA_PRODUCAO, L.TIPO_EMBALAGEM, L.ORIGEM,",
    "       NVL(L.ID_ITEM_RECEPCAO_PRODUTO, EDR.ID_ITEM_RECEPCAO_PRODUTO) ID_ITEM_RECEPCAO_PRODUTO, L.ID_IDIOMA,",
    "       PR.DESCRICAO, PR.CODIGO_PRODUTO, PR.SEXO, M.ID_LAYOUT_EXP, LI.DESCRICAO DESCRICAO_LINHA,",
    "       T.DATA_PROGRAMACAO, PD.PESO PESO_DESOSSA, T.ID_TABELA_PCP ID_TABELA_PCP_PRODUCAO,",
    "       (SELECT MIN(I.ID_IDIOMA) FROM KORVA_PCP.ITEM_TABELA_PCP I WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP) ID_IDIOMA_PCP,",
    "       SUM(L.PESO) OVER() PESO_ENTRADA_DESOSSA, L.CODIGO_SIF, L.DATA_IMPRESSA",
    "  FROM KORVA_PCP.LOTE_ENTRADA L",
    "  LEFT JOIN KORVA_PEC.ENTRADA_DESOSSA_RETORNO EDR ON EDR.ID_LOTE_ENTRADA_RETORNO = L.ID_LOTE_ENTRADA",
    "  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL",
    "  JOIN KORVA_PEC.PESAGEM_DESOSSA PD ON PD.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA",
    "  JOIN KORVA_PCP.ORDEM_PRODUCAO ODP ON ODP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO",
    "  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = ODP.ID_TABELA_PCP",
    "  JOIN KORVA_PCP.LINHA_PRODUCAO LI ON LI.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO",
    " WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA",
    "   AND PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO",
    " ORDER BY L.ID_LOTE_ENTRADA DESC"}};

// The planning table is active in production control.
const db::Sql Q_TabelaAtiva{"returns.TabelaAtiva", {
    " SELECT distinct h.id_tabela_pcp",
    "   FROM korva_pcp.historico_horas_tabela_pcp h, korva_pcp.tabela_pcp t",
    "  WHERE t.id_tabela_pcp = h.id_tabela_pcp",
    "    AND h.situacao IN ('A' ,'E' )",
    "    AND h.data_fim is null",
    "    AND h.id_tabela_pcp = :id_tabela_pcp"}};

// Ordered by order id, so the first row, the only one LocalizaProdutoRetorno reads, is the lowest
// order of the planning table that weighed the product.
const db::Sql Q_ProdutoRetorno{"returns.ProdutoRetorno", {
    "SELECT DISTINCT pr.codigo_produto, pr.descricao, pd.id_ordem_producao",
    "  FROM korva_pec.pesagem_desossa pd, korva_ven.produto pr, korva_pcp.ordem_producao op",
    " WHERE pr.sequencial_produto = pd.sequencial_produto",
    "   AND op.id_ordem_producao = pd.id_ordem_producao",
    "   AND op.id_tabela_pcp = :id_tabela_pcp",
    "   AND pr.codigo_produto = :codigo_produto",
    " ORDER BY pd.id_ordem_producao"}};

const db::Sql Q_ImprimirEtiqueta{"returns.ImprimirEtiqueta", {
    "SELECT IMPRIMIR_ETIQUETA_PRODUCAO FROM KORVA_VEN.PRODUTO",
    "WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"}};

// Asks the server for the next box number of the line; GeraNumeroCaixaRetorno turns a missing or
// blank result into an error.
const db::Sql Q_GeraNumeroCaixa{"returns.GeraNumeroCaixaRetorno", {
    "SELECT /*PRG #8214*/ pkg_lote_entrada.gera_numero_caixa(:id_linha_producao) numero_caixa"}};

// The recording: the new box and the return row, by the server (the logins make no boxes by hand).
const db::Sql Q_GravaRetorno{"returns.GravaRetorno", {
    "SELECT /*PRG#5107*/ pkg_retorno_desossa.grava_retorno(:id_entrada_desossa_retorno, :id_ordem_producao,",
    "         :id_lote_entrada_lido, :peso_retorno, :qtde_pecas_retorno, :tara_total,",
    "         :id_lote_entrada_retorno, :numero_caixa, :nome_terminal)"}};

// The order's returns with their boxes, newest first.
const db::Sql Q_PesagemRetorno{"returns.Q_PesagemRetorno", {
    "SELECT E.ID_ENTRADA_DESOSSA_RETORNO, E.ID_ORDEM_PRODUCAO, E.ID_LOTE_ENTRADA_LIDO, E.PESO_RETORNO,",
    "       E.QTDE_PECAS_RETORNO, E.ID_LOTE_ENTRADA_RETORNO,",
    "       substr(PR.CODIGO_PRODUTO || ' - ' || PR.DESCRICAO, 1, 250) DESCRICAO_PRODUTO, PR.CODIGO_PRODUTO,",
    "       LE.NUMERO_CAIXA, LE.PESO, LE.DATA_PRODUCAO, LE.DATA_VALIDADE, LE.QUANTIDADE, LE.EXPEDIDO,",
    "       LE.CANCELADO, M.ID_LAYOUT_EXP,",
    "       COALESCE(LE.ID_IDIOMA, (SELECT MIN(I.ID_IDIOMA) FROM KORVA_PCP.ITEM_TABELA_PCP I",
    "                                WHERE I.ID_TABELA_PCP = LE.ID_TABELA_PCP)) ID_IDIOMA",
    "  FROM KORVA_PEC.ENTRADA_DESOSSA_RETORNO E",
    "  JOIN KORVA_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = E.ID_LOTE_ENTRADA_RETORNO",
    "  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO",
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL",
    " WHERE E.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO",
    " ORDER BY E.ID_ENTRADA_DESOSSA_RETORNO DESC"}};

// Read before a reversal so EstornaRetorno can restore the session's company afterwards.
const db::Sql Q_EmpresaSessao{"returns.EmpresaSessao", {
    "SELECT pkg_korva.get_empresa() codigo_empresa"}};

// Called twice by EstornaRetorno: once with the line's company before the reversal, then with the
// saved session company.
const db::Sql Q_SetEmpresa{"returns.SetEmpresa", {
    "SELECT pkg_korva.set_empresa(:codigo_empresa)"}};

// The reversal: the return row and its box, by the server, which locks both and checks the box
// again (shipped, cancelled or consumed: refused).
const db::Sql Q_EstornaRetorno{"returns.EstornaRetorno", {
    "SELECT pkg_retorno_desossa.estorna_retorno(:id_entrada_desossa_retorno)"}};

// The sqlState that ConfirmaRetorno and EstornaRetorno treat as a refusal from the server rather
// than a failure.
const QString kRecusaRetorno = QStringLiteral("KV005");

// Column readers by name. numero goes through db::numberOf, texto converts to a string, valor
// keeps the raw variant so a null stays null, and data converts to QDateTime.
double numero(db::Query& q, const char* campo) { return db::numberOf(db::fieldValue(q, QLatin1String(campo))); }
QString texto(db::Query& q, const char* campo) { return db::fieldValue(q, QLatin1String(campo)).toString(); }
QVariant valor(db::Query& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).AsVariant(); }
QDateTime data(db::Query& q, const char* campo) { return q.FieldByName(QLatin1String(campo)).AsDateTime(); }

bool soDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// Kilograms to the gram, as the return is recorded.
double aoGrama(double kg) { return std::round(kg * 1000.0) / 1000.0; }

} // namespace

// Only the first row is read; nullopt when the id matches no order, or when the order's planning
// table or line is missing.
std::optional<OrdemRetorno> LeOrdemRetorno(db::Database& db, double idOrdemProducao)
{
    db::Query q(db);
    q.setSQL(Q_OrdemRetorno);
    q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(idOrdemProducao);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    OrdemRetorno o;
    o.id_ordem_producao = numero(q, "id_ordem_producao");
    o.id_tabela_pcp = numero(q, "id_tabela_pcp");
    o.id_linha_producao = numero(q, "id_linha_producao");
    o.codigo_empresa = numero(q, "codigo_empresa");
    o.codigo_produto = texto(q, "codigo_produto");
    o.descricao_linha = texto(q, "descricao_linha");
    return o;
}

// Pads a short code to 16 characters. Example: "123" (size 3) gives qtd_dig 13 and, without an R/A
// prefix, becomes "R" + 12 zeros + "123" = 16. "A45" keeps its letter and becomes "A" + 13 zeros +
// "45" = 16. Empty codes and codes of 16 or more characters come back unchanged.
QString CompletaCodigoDigitado(const QString& codigo)
{
    const qsizetype tamanho = codigo.size();
    if (tamanho >= 16 || tamanho == 0)
        return codigo;
    const int qtd_dig = int(16 - tamanho);
    if (!codigo.startsWith(u'R') && !codigo.startsWith(u'A'))
        return QStringLiteral("R") + QString(qtd_dig - 1, u'0') + codigo;
    return codigo.left(1) + QString(qtd_dig, u'0') + codigo.mid(1);
}

QString NormalizaCodigoRetorno(db::Database& db, const QString& texto, bool manual)
{
    const QString codigo = texto.trimmed();
    // Scanned codes, "PA", empty text and codes of 16 or more characters are only trimmed; just
    // short codes typed by hand go on to the layout check.
    if (codigo.isEmpty() || codigo == u"PA" || !manual || codigo.size() >= 16)
        return codigo;
    db::Query q(db);
    q.setSQL(reading::Q_ParametoCodigoBarras);
    // The barcode-parameter statement is keyed by the code's length, so any row means a layout
    // reads codes of exactly that length.
    q.ParamByName(QStringLiteral("campo_chave")).setInteger(codigo.size());
    q.ParamByName(QStringLiteral("coluna_relacionada")).setString(QString());
    q.Open();
    if (!q.IsEmpty())
        return codigo;   // a layout reads codes of this length
    return CompletaCodigoDigitado(codigo);
}

// Collects every message in display order rather than stopping at the first. Example: a code not
// in the order adds kMsgEtiquetaInvalida, and then, because its table counts as 0,
// kMsgOrdemNaoEncontrada too, with erro set.
ValidacaoEtiquetaRetorno ValidaEtiquetaRetorno(db::Database& db, const QString& codigo, double idOrdemProducao)
{
    ValidacaoEtiquetaRetorno v;
    {
        db::Query q(db);
        q.setSQL(Q_DadosEtiqueta);
        q.ParamByName(QStringLiteral("NUMERO_CAIXA")).setString(codigo.trimmed());
        q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(idOrdemProducao);
        q.Open();
        // Only the first row is used, and Q_DadosEtiqueta sorts by ID_LOTE_ENTRADA descending, so
        // the newest lot of that box number wins. PESO_ENTRADA_DESOSSA is a window SUM over all
        // matching rows, not just this one.
        if (!q.IsEmpty()) {
            DadosEtiquetaRetorno d;
            d.id_lote_entrada = numero(q, "id_lote_entrada");
            d.sequencial_produto = numero(q, "sequencial_produto");
            d.data_validade = data(q, "data_validade");
            d.data_producao = data(q, "data_producao");
            d.tipo_embalagem = valor(q, "tipo_embalagem");
            d.origem = texto(q, "origem");
            d.id_item_recepcao_produto = valor(q, "id_item_recepcao_produto");
            d.id_idioma = valor(q, "id_idioma");
            d.descricao = texto(q, "descricao");
            d.codigo_produto = texto(q, "codigo_produto");
            d.id_layout_exp = valor(q, "id_layout_exp");
            d.descricao_linha = texto(q, "descricao_linha");
            d.data_programacao = data(q, "data_programacao");
            d.peso_desossa = numero(q, "peso_desossa");
            d.id_tabela_pcp_producao = numero(q, "id_tabela_pcp_producao");
            d.id_idioma_pcp = valor(q, "id_idioma_pcp");
            d.peso_entrada_desossa = numero(q, "peso_entrada_desossa");
            d.codigo_sif = valor(q, "codigo_sif");
            d.data_impressa = data(q, "data_impressa");
            v.dados = d;
        }
    }
    if (!v.dados) {
        v.mensagens.push_back({MensagemRetorno::Forma::Mensagem, kMsgEtiquetaInvalida, 16});
        v.erro = true;
    }
    // A found box whose planning table id is 0 takes the same path as a missing box.
    const double tabela = v.dados ? v.dados->id_tabela_pcp_producao : 0;
    if (tabela != 0) {
        db::Query q(db);
        q.setSQL(Q_TabelaAtiva);
        q.ParamByName(QStringLiteral("id_tabela_pcp")).setFloat(tabela);
        q.Open();
        // No open history period in situation A or E: the table id, line and programming date go
        // into a standard-form message at font 24.
        if (q.IsEmpty()) {
            v.mensagens.push_back({MensagemRetorno::Forma::Padrao,
                                   QStringLiteral("Atenção! \rA Ordem de Produção ") + db::numberText(tabela)
                                       + QStringLiteral(" Linha: ") + v.dados->descricao_linha
                                       + QStringLiteral(" Data: ")
                                       + v.dados->data_programacao.toString(QStringLiteral("dd/MM/yyyy"))
                                       + QStringLiteral("\r") + QStringLiteral(" , não esta ativa no Controle de Produção!"),
                                   24});
            v.erro = true;
        }
    } else {
        v.mensagens.push_back({MensagemRetorno::Forma::Mensagem, kMsgOrdemNaoEncontrada, 16});
        v.erro = true;
    }
    return v;
}

// Product codes are bound as numbers, so only all-digit codes of up to 14 characters are tried;
// "00123" is searched as 123. The result pairs the product with the lowest order of the planning
// table that weighed it.
std::optional<ProdutoRetorno> LocalizaProdutoRetorno(db::Database& db, const QString& codigoProduto, double idTabelaPcp)
{
    const QString codigo = codigoProduto.trimmed();
    if (!soDigitos(codigo) || codigo.size() > 14)
        return std::nullopt;
    db::Query q(db);
    q.setSQL(Q_ProdutoRetorno);
    q.ParamByName(QStringLiteral("id_tabela_pcp")).setFloat(idTabelaPcp);
    q.ParamByName(QStringLiteral("codigo_produto")).setFloat(codigo.toDouble());
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return ProdutoRetorno{texto(q, "codigo_produto"), texto(q, "descricao"), numero(q, "id_ordem_producao")};
}

// Same digit rule as LocalizaProdutoRetorno; false for a rejected code, an unknown product, or any
// flag value other than 1.
bool ImprimirEtiqueta(db::Database& db, const QString& codigoProduto)
{
    const QString codigo = codigoProduto.trimmed();
    if (!soDigitos(codigo) || codigo.size() > 14)
        return false;
    db::Query q(db);
    q.setSQL(Q_ImprimirEtiqueta);
    q.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setFloat(codigo.toDouble());
    q.Open();
    return !q.IsEmpty() && q.Fields(0).AsFloat() == 1;
}

// Throws db::DbError when the server returns no row or only blanks; inside ConfirmaRetorno that
// reaches its catch with the unit of work not yet committed.
QString GeraNumeroCaixaRetorno(db::Database& db, double idLinhaProducao)
{
    db::Query q(db);
    q.setSQL(Q_GeraNumeroCaixa);
    q.ParamByName(QStringLiteral("id_linha_producao")).setFloat(idLinhaProducao);
    q.Open();
    const QString numero = q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
    if (numero.isEmpty())
        throw db::DbError(QStringLiteral("Não foi possível gerar o número da caixa de retorno!"));
    return numero;
}

// ConfirmaRetorno passes the weight already rounded to the gram, so this text matches what was
// recorded.
QString TextoSucesso(const QString& codigoBarras, double pesoLiquido)
{
    return QStringLiteral("Etiqueta : ") + codigoBarras + QStringLiteral(". Peso Liquido: ")
           + korva::app::FormatFloat(QStringLiteral("0.00"), pesoLiquido) + QStringLiteral(", Gravada com Sucesso");
}

// Runs the checks in a fixed order and returns the first failure: negative tare, blank barcode,
// blank product, then the weight rounded to the gram. Example: 0.0004 kg rounds to 0.000 and is
// refused as zero, while 0.0006 rounds to 0.001 and passes. Only the weight refusal leaves
// erroCodigoBarras false; nullopt means all four passed.
std::optional<ResultadoRetorno> RecusaSemConsulta(const PedidoRetorno& pedido)
{
    auto recusa = [](QString texto, bool codigo) {
        ResultadoRetorno r;
        r.situacao = ResultadoRetorno::Situacao::Recusado;
        r.mensagem = std::move(texto);
        r.erroCodigoBarras = codigo;
        return r;
    };
    if (pedido.tara < 0)
        return recusa(QStringLiteral("Valor Tara (") + korva::app::FormatFloat(QStringLiteral("###,###,##0.00"), pedido.tara)
                          + QStringLiteral(") não pode ser menor que zero!"),
                      true);
    if (pedido.codigoBarras.trimmed().isEmpty())
        return recusa(QStringLiteral("É necessário informar o Código de Barras!"), true);
    if (pedido.codigoProduto.trimmed().isEmpty())
        return recusa(QStringLiteral("É necessário informar o Código do Produto!"), true);
    if (aoGrama(pedido.pesoLiquido) <= 0)
        return recusa(QStringLiteral("Peso Zerado(0)!\rPeso Inválido!!"), false);
    return std::nullopt;
}

ResultadoRetorno ConfirmaRetorno(db::Database& db, const PedidoRetorno& pedido, const DadosEtiquetaRetorno& dados,
                                 const std::function<void(const labels::TEtiqueta&)>& imprime,
                                 recording::AvisosPesagem* avisos)
{
    // A local refusal returns before any statement runs.
    if (std::optional<ResultadoRetorno> recusa = RecusaSemConsulta(pedido))
        return *recusa;

    ResultadoRetorno r;
    // The gram-rounded weight is what gets recorded, put in the notice and shown, so all three
    // agree.
    const double peso = aoGrama(pedido.pesoLiquido);
    try {
        // The order is read before the unit of work opens; a missing order becomes a DbError
        // caught below, so the caller gets a result, not an exception.
        const std::optional<OrdemRetorno> ordem = LeOrdemRetorno(db, pedido.id_ordem_producao);
        if (!ordem)
            throw db::DbError(QStringLiteral("Ordem de Produção %1 não encontrada!")
                                  .arg(db::numberText(pedido.id_ordem_producao)));
        // Everything up to commit belongs to this unit of work; any throw before commit leaves it
        // uncommitted.
        db::UnitOfWork trabalho(db);
        // Lot id, box number and return id are all drawn before the recording call, which receives
        // them as parameters; the same values then fill the label and the notice.
        const double idLote = session::ProximoSequencial(QStringLiteral("KORVA_PCP.SQ_LOTE_ENTRADA"), db);
        const QString numeroCaixa = GeraNumeroCaixaRetorno(db, ordem->id_linha_producao);
        const double idRetorno = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_ENTRADA_DESOSSA_RETORNO"), db);
        {
            db::Query q(db);
            q.setSQL(Q_GravaRetorno);
            q.ParamByName(QStringLiteral("id_entrada_desossa_retorno")).setFloat(idRetorno);
            q.ParamByName(QStringLiteral("id_ordem_producao")).setFloat(pedido.id_ordem_producao);
            q.ParamByName(QStringLiteral("id_lote_entrada_lido")).setFloat(dados.id_lote_entrada);
            q.ParamByName(QStringLiteral("peso_retorno")).setFloat(peso);
            q.ParamByName(QStringLiteral("qtde_pecas_retorno")).setFloat(pedido.pecas);
            q.ParamByName(QStringLiteral("tara_total")).setFloat(pedido.tara);
            q.ParamByName(QStringLiteral("id_lote_entrada_retorno")).setFloat(idLote);
            q.ParamByName(QStringLiteral("numero_caixa")).setString(numeroCaixa);
            q.ParamByName(QStringLiteral("nome_terminal")).setString(pedido.nomeTerminal);
            // The server routine does the recording; a refusal arrives here as a DbError carrying
            // kRecusaRetorno.
            q.Open();
        }

        labels::TEtiqueta etq;
        etq.geraLoteEntrada = false;
        etq.validaTesteira = false;
        etq.atualizaPrateleira = false;
        // One more query inside the unit of work decides whether the product label prints.
        etq.imprimeTesteira = ImprimirEtiqueta(db, dados.codigo_produto);
        etq.seta2ViaImpressa = false;
        etq.nomeTerminal = pedido.nomeTerminal;
        etq.qtdEtiquetas = 1;
        etq.usaSpoolImpressora = false;
        etq.numeroCaixa = numeroCaixa;
        etq.idLoteEntrada = idLote;
        etq.portaImpressora = pedido.portaImpressora.trimmed();
        etq.idLayoutImpressao = db::numberOf(dados.id_layout_exp);
        // The box's own language if set, otherwise the planning table's lowest language taken from
        // Q_DadosEtiqueta.
        etq.idIdioma = dados.id_idioma.isNull() ? dados.id_idioma_pcp : dados.id_idioma;
        etq.idLinhaProducao = ordem->id_linha_producao;
        etq.codigoEmpresa = ordem->codigo_empresa;

        recording::RetornoGravado aviso;
        aviso.id_ordem_producao = pedido.id_ordem_producao;
        aviso.id_entrada_desossa_retorno = idRetorno;
        aviso.id_lote_entrada_lido = dados.id_lote_entrada;
        aviso.id_lote_entrada_retorno = idLote;
        aviso.numero_caixa_retorno = numeroCaixa;
        aviso.peso_retorno = peso;
        aviso.pecas = pedido.pecas;

        // after the commit only: a rollback drops both
        if (imprime)
            db.aposEfetivar([imprime, etq] { imprime(etq); });
        if (avisos)
            avisos->publica(db, aviso);
        trabalho.commit();

        r.situacao = ResultadoRetorno::Situacao::Gravado;
        r.retorno = aviso;
        r.etiqueta = etq;
        r.textoSucesso = TextoSucesso(pedido.codigoBarras, peso);
    } catch (const db::DbError& x) {
        // Only kRecusaRetorno counts as a refusal and sends the focus back to the label field; any
        // other DbError is Falhou. Exceptions of other types are not caught here. The server's
        // primary text is preferred, and the full message is used only when it is empty.
        r.situacao = x.sqlState() == kRecusaRetorno ? ResultadoRetorno::Situacao::Recusado
                                                    : ResultadoRetorno::Situacao::Falhou;
        r.erroCodigoBarras = r.situacao == ResultadoRetorno::Situacao::Recusado;
        r.mensagem = x.primary().isEmpty() ? x.message() : x.primary();
    }
    return r;
}

namespace {

// Maps one Q_PesagemRetorno row; expedido and cancelado are read as numbers and truncated to int
// so EstornaRetorno can compare them with 1.
RetornoRegistrado retornoDaLinha(db::Query& q)
{
    RetornoRegistrado r;
    r.id_entrada_desossa_retorno = numero(q, "id_entrada_desossa_retorno");
    r.id_ordem_producao = numero(q, "id_ordem_producao");
    r.id_lote_entrada_lido = numero(q, "id_lote_entrada_lido");
    r.peso_retorno = numero(q, "peso_retorno");
    r.qtde_pecas_retorno = numero(q, "qtde_pecas_retorno");
    r.id_lote_entrada_retorno = numero(q, "id_lote_entrada_retorno");
    r.descricao_produto = texto(q, "descricao_produto");
    r.codigo_produto = texto(q, "codigo_produto");
    r.numero_caixa = texto(q, "numero_caixa");
    r.peso = numero(q, "peso");
    r.data_producao = data(q, "data_producao");
    r.data_validade = data(q, "data_validade");
    r.quantidade = numero(q, "quantidade");
    r.expedido = int(numero(q, "expedido"));
    r.cancelado = int(numero(q, "cancelado"));
    r.id_layout_exp = valor(q, "id_layout_exp");
    r.id_idioma = valor(q, "id_idioma");
    return r;
}

} // namespace

// Every row of the order, in the statement's newest-first order.
std::vector<RetornoRegistrado> RetornosDaOrdem(db::Database& db, double idOrdemProducao)
{
    std::vector<RetornoRegistrado> v;
    db::Query q(db);
    q.setSQL(Q_PesagemRetorno);
    q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(idOrdemProducao);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        v.push_back(retornoDaLinha(q));
    return v;
}

// An empty code takes the first, newest return. Otherwise both sides are trimmed before comparing
// and the first match wins, so " 0001 " matches a box stored as "0001 ".
LocalizacaoRetorno LocalizaEtiquetaRetorno(db::Database& db, double idOrdemProducao, const QString& codigo)
{
    LocalizacaoRetorno l;
    const std::vector<RetornoRegistrado> retornos = RetornosDaOrdem(db, idOrdemProducao);
    const QString procurado = codigo.trimmed();
    if (procurado.isEmpty()) {
        if (!retornos.empty())
            l.retorno = retornos.front();
    } else {
        for (const RetornoRegistrado& r : retornos)
            if (r.numero_caixa.trimmed() == procurado) {
                l.retorno = r;
                break;
            }
    }
    // Covers both ways of finding nothing, including an order with no returns at all.
    if (!l.retorno)
        l.mensagem = kMsgEtiquetaInexistente;
    return l;
}

ResultadoEstornoRetorno EstornaRetorno(db::Database& db, const RetornoRegistrado& retorno, double codigoEmpresa,
                                       recording::AvisosPesagem* avisos)
{
    static const QString kExpedido = QStringLiteral("Operação não permitida! Esta Etiqueta já foi baixada no estoque!");
    static const QString kCancelado =
        QStringLiteral("Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!");
    ResultadoEstornoRetorno r;
    // The flags of the row passed in refuse the reversal without opening a transaction or touching
    // the database.
    if (retorno.expedido == 1) {
        r.mensagem = kExpedido;
        return r;
    }
    if (retorno.cancelado == 1) {
        r.mensagem = kCancelado;
        return r;
    }
    try {
        db::UnitOfWork trabalho(db);
        // The session's company is saved inside the unit of work so it can be put back after the
        // reversal runs under codigoEmpresa.
        QVariant empresaSessao;
        {
            db::Query q(db);
            q.setSQL(Q_EmpresaSessao);
            q.Open();
            empresaSessao = q.Fields(0).AsVariant();
        }
        // A null company is bound as a typed null Float, so a session that had no company gets
        // null back rather than 0.
        auto defineEmpresa = [&db](const QVariant& empresa) {
            db::Query q(db);
            q.setSQL(Q_SetEmpresa);
            if (empresa.isNull())
                q.ParamByName(QStringLiteral("codigo_empresa")).setNull(db::ParamType::Float);
            else
                q.ParamByName(QStringLiteral("codigo_empresa")).setFloat(db::numberOf(empresa));
            q.Open();
        };
        // The double converts to a non-null QVariant, so the reversal always runs with the line's
        // company.
        defineEmpresa(codigoEmpresa);
        {
            db::Query q(db);
            q.setSQL(Q_EstornaRetorno);
            q.ParamByName(QStringLiteral("id_entrada_desossa_retorno")).setFloat(retorno.id_entrada_desossa_retorno);
            q.Open();
        }
        // Reached only when the reversal succeeded; a throw from it goes straight to the catch
        // with the unit of work uncommitted.
        defineEmpresa(empresaSessao);
        recording::RetornoGravado aviso;
        aviso.id_ordem_producao = retorno.id_ordem_producao;
        aviso.id_entrada_desossa_retorno = retorno.id_entrada_desossa_retorno;
        aviso.id_lote_entrada_lido = retorno.id_lote_entrada_lido;
        aviso.id_lote_entrada_retorno = retorno.id_lote_entrada_retorno;
        aviso.numero_caixa_retorno = retorno.numero_caixa;
        aviso.peso_retorno = retorno.peso_retorno;
        aviso.pecas = retorno.qtde_pecas_retorno;
        // Marks the notice as the reversal of the same return row and box, with the recorded
        // weight and pieces.
        aviso.estorno = true;
        if (avisos)
            avisos->publica(db, aviso);
        trabalho.commit();
        r.estornado = true;
        r.mensagem = QStringLiteral("Estorno realizado com sucesso!");
    } catch (const db::DbError& x) {
        // Only a refusal becomes a message; any other database error propagates to the caller,
        // unlike ConfirmaRetorno, which turns failures into a result.
        if (x.sqlState() != kRecusaRetorno)
            throw;
        r.mensagem = x.primary();
    }
    return r;
}

} // namespace returns
