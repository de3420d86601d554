-- Routines of schema KORVA_PEC.

-- The destinations a production order serves: those of the sales orders of its planning table's
-- items, and the domestic market (MERCADO_INTERNO = 1, TIPO_DESTINO 'D') when an item has no sales
-- order.
CREATE FUNCTION korva_pec.destinos_ordem_producao(p_id_ordem_producao numeric)
RETURNS SETOF numeric LANGUAGE sql STABLE AS $$
  SELECT ov.id_destino_abate
    FROM korva_pcp.ordem_producao o
    JOIN korva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = o.id_tabela_pcp
    JOIN korva_ven.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda
   WHERE o.id_ordem_producao = p_id_ordem_producao
  UNION
  SELECT d.id_destino_abate
    FROM korva_pec.destino_abate d
   WHERE d.mercado_interno = 1 AND d.tipo_destino = 'D'
     AND EXISTS (SELECT 1 FROM korva_pcp.ordem_producao o
                   JOIN korva_pcp.item_tabela_pcp i ON i.id_tabela_pcp = o.id_tabela_pcp
                  WHERE o.id_ordem_producao = p_id_ordem_producao AND i.id_ordem_venda IS NULL);
$$;

-- KORVA_PEC.DESCLASSIFICA_DESTINO_ABATE(slaughter lot, order): the codes (SIGLA, separated by
-- ", ") of the order's destinations for which the lot is disqualified
-- (KORVA_PEC.DESCLASSIFICACAO_LOTE_ABATE); NULL when there is none.
CREATE FUNCTION korva_pec.desclassifica_destino_abate(p_id_lote_abate numeric, p_id_ordem_producao numeric)
RETURNS text LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
  SELECT string_agg(trim(d.sigla), ', ' ORDER BY trim(d.sigla))
    FROM korva_pec.desclassificacao_lote_abate x
    JOIN korva_pec.destino_abate d ON d.id_destino_abate = x.id_destino_abate
   WHERE x.id_lote_abate = p_id_lote_abate
     AND x.id_destino_abate IN (SELECT korva_pec.destinos_ordem_producao(p_id_ordem_producao));
$$;
