/*
 * Holds the texts of the statements declared in Consultas.h, each a db::Sql that pairs a name with
 * its lines. Q_RegistroAbate, declared with them, is defined in DestinoCarcaca.cpp beside the
 * carcass checks that use it.
 */
#include "Consultas.h"

namespace recording {

// Aggregates with no GROUP BY, so there is always exactly one row; COALESCE turns the no-rows case
// into 0. A destination with pH off adds 0 to the minimum and 99 to the maximum, so it never
// narrows the range. For example, two pH destinations with limits 5.4–5.8 and 5.5–6.0 combine to
// 5.5–5.8. The traceability letters become numbers (S 3, B 2, N 1), and MAX keeps the highest.
// ordem_exportacao counts the joined destination rows.
const db::Sql Q_VerificaDestino{"recording.Q_VerificaDestino", {
    "select /*PRG #5107*/ COALESCE(MAX(D.data_abate),0) data_abate,",
    "       COALESCE(MAX(D.ph),0) ph,",
    "       COALESCE(MAX(D.tempo_maturacao),0) tempo_maturacao,",
    "       COALESCE(MAX(D.classificado_abate),0) classificado_abate,",
    "       COALESCE(MAX(D.imprime_etiqueta),0) imprime_etiqueta,",
    "       COALESCE(MAX(O.data_abate), TIMESTAMP '1900-01-01 00:00:00') data_abate_op,",
    "       MAX(D.layout_etiqueta) layout,",
    "       COALESCE(MAX(D.quantidade_tempo),0) qtde_tempo_maturacao,",
    "       COALESCE(MAX(CASE D.modelo_rastreabilidade WHEN 'S' THEN 3 WHEN 'B' THEN 2 WHEN 'N' THEN 1 END),0) modelo_rastreabilidade,",
    "       COALESCE(MAX(D.exigencia_cronologia),0) exigencia_cronologia,",
    "       COALESCE(MAX(case when COALESCE(D.exigencia_cronologia,0) = 0 then 0 else D.mes_minino_cronologia end),0) mes_minino_cronologia,",
    "       COALESCE(MIN(case when COALESCE(D.exigencia_cronologia,0) = 0 then 99 else D.mes_maximo_cronologia end),0) mes_maximo_cronologia,",
    "       COALESCE(MAX(case when COALESCE(D.ph,0) = 0 then 0 else D.minimo_ph_maturado end),0) minimo_ph_maturado,",
    "       COALESCE(MIN(case when COALESCE(D.ph,0) = 0 then 99 else D.limite_ph_maturado end),0) maximo_ph_maturado,",
    "       COALESCE(MAX(case when COALESCE(D.ph,0) = 0 then 0 else D.minimo_ph end),0) minimo_ph,",
    "       COALESCE(MIN(case when COALESCE(D.ph,0) = 0 then 99 else D.limite_ph end),0) maximo_ph,",
    "       COALESCE(MAX(L.ativo),0) ativo,",
    "       count(1) ordem_exportacao",
    "  from korva_pcp.ordem_producao O,",
    "       korva_pcp.item_tabela_pcp I,",
    "       korva_ven.ordem_venda OV,",
    "       korva_pec.destino_abate D",
    "       LEFT JOIN korva_ven.layout_exp l ON d.layout_etiqueta = l.id_layout_exp",
    " where O.id_tabela_pcp = I.id_tabela_pcp",
    "   and O.id_ordem_producao = :id_ordem_producao",
    "   and I.id_ordem_venda = OV.id_ordem_venda",
    "   and OV.id_destino_abate = D.id_destino_abate"}};

// quantidade is a window count, so every row carries the total number of lots returned. The
// usuario parameter goes through LIKE, so any pattern characters in it take effect. With
// utiliza_rendimento 1 a lot must also belong to id_familia; with 0 the family is ignored.
const db::Sql Q_Lote{"recording.Q_Lote", {
    "SELECT /*PRG #5107*/ l.numero_lote, l.descricao, l.codigo_empresa, l.origem, l.operacao,",
    "       COUNT(1) over() as quantidade",
    "  FROM korva_pcp.parametro_lote l, korva.config_korva c",
    " WHERE l.codigo_empresa = :codigo_empresa",
    "   AND EXISTS (SELECT 1 FROM korva_pcp.parametro_lote_usuario u",
    "                WHERE u.Id_Parametro_Lote = l.Id_Parametro_Lote AND u.usuario LIKE :usuario)",
    "   AND EXISTS (SELECT 1 FROM korva_pcp.parametro_lote_especie e",
    "                WHERE e.Id_Parametro_Lote = l.Id_Parametro_Lote AND e.Id_Especie_Gado = :id_especie_gado)",
    "   AND l.id_parametro_lote = CASE WHEN :id_parametro_lote::numeric = 0 THEN l.id_parametro_lote",
    "                                  ELSE :id_parametro_lote END",
    "   AND ((c.utiliza_rendimento = 1",
    "         AND EXISTS (SELECT 1 FROM korva_pcp.familia_lote f",
    "                      WHERE f.id_parametro_lote = l.id_parametro_lote AND f.id_familia = :id_familia))",
    "        OR c.utiliza_rendimento = 0)"}};

// MAX with no GROUP BY yields one row, whose NUMERO is NULL when the order has no weighing.
const db::Sql Q_NumeroPesagem{"recording.Q_NumeroPesagem", {
    "SELECT /*PRG #5107*/ MAX(NUMERO) NUMERO",
    "  FROM KORVA_PEC.PESAGEM_DESOSSA",
    " WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO",
    " ORDER BY NUMERO "}};

// Open quarter boxes of a carcass piece (by the slaughter record, piece and side, or by the box
// number of the label).
const db::Sql Q_RegistroQuarteio{"recording.Q_RegistroQuarteio", {
    "SELECT S.NUMERO_CAIXA CodBarra, S.ID_LOTE_ENTRADA",
    "  FROM KORVA_PCP.QUARTEIO Q, KORVA_PCP.LOTE_ENTRADA L, KORVA_PCP.LOTE_ENTRADA S",
    " WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE",
    "   AND Q.TIPO_PECA = :TIPO_PECA",
    "   AND Q.BANDA = :BANDA",
    "   AND Q.DATA_ESTORNO IS NULL",
    "   AND L.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA",
    "   AND S.NUMERO_CAIXA = L.NUMERO_CAIXA",
    "   AND COALESCE(S.EXPEDIDO,0) = 0",
    "   AND COALESCE(S.CANCELADO,0) = 0",
    "UNION ALL",
    "SELECT S.NUMERO_CAIXA CodBarra, S.ID_LOTE_ENTRADA",
    "  FROM KORVA_PCP.QUARTEIO Q, KORVA_PCP.LOTE_ENTRADA L, KORVA_PCP.LOTE_ENTRADA S",
    " WHERE l.numero_caixa = :numero_caixa",
    "   AND Q.DATA_ESTORNO IS NULL",
    "   AND L.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA",
    "   AND S.NUMERO_CAIXA = L.NUMERO_CAIXA",
    "   AND q.tipo_peca is null",
    "   AND COALESCE(S.EXPEDIDO,0) = 0",
    "   AND COALESCE(S.CANCELADO,0) = 0"}};

} // namespace recording
