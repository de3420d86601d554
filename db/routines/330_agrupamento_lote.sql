-- Package PKG_AGRUPAMENTO_LOTE: the merges of a grouped-by-lot weighing (the weighing screen's
-- blocks Q_InsereLoteEntradaBackup and Q_InsereItemRecepcaoBackup), in the caller's transaction.
-- The covering boxes of the group (p_caixas, as the screen lists them) become one box of exactly the
-- weighed weight (p_novo_peso, with the id p_id_novo drawn by the caller) and, when they weighed
-- more, one remainder box; each new box gets a copy of the stock-account movement of the newest
-- covering box. The logins cannot delete boxes nor write movements by hand: these routines do it,
-- with their owner's rights, for a group they check (VERIFICA_GRUPO).
CREATE SCHEMA pkg_agrupamento_lote;

-- VERIFICA_GRUPO(boxes, weight, kind): locks the boxes and refuses (SQLSTATE KV006) a group that is
-- not one: no box; a box unknown, cancelled, shipped or already weighed; boxes of different
-- products, or (kind 'OP') of different planning tables, or (other kinds) of different receptions
-- or without a reception item; a weight not above zero or above the boxes' total.
CREATE FUNCTION pkg_agrupamento_lote.verifica_grupo(p_caixas numeric[], p_novo_peso numeric, p_tipo text)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v record;
BEGIN
  IF coalesce(cardinality(p_caixas), 0) = 0 THEN
    RAISE EXCEPTION 'Nenhuma caixa informada para o agrupamento!' USING ERRCODE = 'KV006';
  END IF;
  PERFORM 1 FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = ANY (p_caixas)
    ORDER BY l.id_lote_entrada FOR UPDATE;
  SELECT count(l.id_lote_entrada) AS caixas,
         count(*) FILTER (WHERE l.cancelado = 1 OR l.expedido = 1
                             OR EXISTS (SELECT 1 FROM korva_pec.pesagem_desossa p
                                         WHERE p.id_lote_entrada = l.id_lote_entrada)) AS fora,
         count(DISTINCT l.sequencial_produto) AS produtos,
         count(DISTINCT l.id_tabela_pcp) AS tabelas,
         count(*) FILTER (WHERE l.id_tabela_pcp IS NULL) AS sem_tabela,
         count(DISTINCT i.id_recepcao_produto) AS recepcoes,
         count(*) FILTER (WHERE i.id_item_recepcao_produto IS NULL) AS sem_item,
         sum(l.peso) AS total
    INTO v
    FROM korva_pcp.lote_entrada l
    LEFT JOIN korva_ven.item_recepcao_produto i ON i.id_item_recepcao_produto = l.id_item_recepcao_produto
   WHERE l.id_lote_entrada = ANY (p_caixas);
  IF v.caixas <> (SELECT count(DISTINCT c) FROM unnest(p_caixas) c) OR v.fora > 0 THEN
    RAISE EXCEPTION 'O agrupamento só junta caixas em estoque, não pesadas!' USING ERRCODE = 'KV006';
  END IF;
  IF v.produtos <> 1 OR (p_tipo = 'OP' AND (v.tabelas <> 1 OR v.sem_tabela > 0))
     OR (p_tipo <> 'OP' AND (v.recepcoes <> 1 OR v.sem_item > 0)) THEN
    RAISE EXCEPTION 'As caixas informadas não são de um mesmo grupo (%)!', p_tipo USING ERRCODE = 'KV006';
  END IF;
  IF coalesce(p_novo_peso, 0) <= 0 OR p_novo_peso > v.total THEN
    RAISE EXCEPTION 'O peso % não cabe nas caixas do grupo (% kg)!', p_novo_peso, v.total USING ERRCODE = 'KV006';
  END IF;
END $$;

-- PESOS(total, weight): the weights of the new boxes: the weighed one and, when the boxes weighed
-- more, the remainder.
CREATE FUNCTION pkg_agrupamento_lote.pesos(p_total numeric, p_novo_peso numeric)
RETURNS numeric[] LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_total > p_novo_peso THEN ARRAY[p_novo_peso, p_total - p_novo_peso] ELSE ARRAY[p_novo_peso] END;
$$;

-- COPIA_MOVIMENTO(template, weight, box, number): a new box's copy of the template movement (when
-- there is one), with its weight, one piece, its number as the history and the session's user.
CREATE FUNCTION pkg_agrupamento_lote.copia_movimento(p_modelo korva_ven.conta_corrente_produto, p_peso numeric,
                                                    p_id_lote_entrada numeric, p_numero_caixa text)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF coalesce(p_modelo.sequencial_conta_corrente, 0) <= 0 THEN
    RETURN;
  END IF;
  p_modelo.sequencial_conta_corrente := nextval('korva_ven.sq_conta_corrente_produto');
  p_modelo.quantidade := p_peso;
  p_modelo.quantidade2 := 1;
  p_modelo.usuario := session_user;
  p_modelo.id_lote_entrada := p_id_lote_entrada;
  p_modelo.historico := p_numero_caixa;
  INSERT INTO korva_ven.conta_corrente_produto SELECT (p_modelo).*;
END $$;

-- MESCLA_CAIXAS(boxes, new id, weight): kind "OP", boxes of a planning table. The newest box is the
-- template of the new boxes (numbered by the table's line); the links of the covering boxes to the
-- weighings that produced them (PESAGEM_DESOSSA_SAIDA_AUTO) move to the new boxes in turn.
CREATE FUNCTION pkg_agrupamento_lote.mescla_caixas(p_caixas numeric[], p_id_novo numeric, p_novo_peso numeric)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_modelo     korva_pcp.lote_entrada%ROWTYPE;
  v_linha      numeric;
  v_total      numeric;
  v_mov        korva_ven.conta_corrente_produto%ROWTYPE;
  v_pesagens   numeric[];
  v_pesos      numeric[];
  v_id         numeric;
  v_numero     text;
BEGIN
  PERFORM pkg_agrupamento_lote.verifica_grupo(p_caixas, p_novo_peso, 'OP');
  SELECT * INTO v_modelo FROM korva_pcp.lote_entrada l
   WHERE l.id_lote_entrada = ANY (p_caixas) ORDER BY l.id_lote_entrada DESC LIMIT 1;
  SELECT t.id_linha_producao INTO v_linha FROM korva_pcp.tabela_pcp t WHERE t.id_tabela_pcp = v_modelo.id_tabela_pcp;
  SELECT sum(l.peso) INTO v_total FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = ANY (p_caixas);
  SELECT array_agg(x.id ORDER BY x.id) INTO v_pesagens
    FROM (SELECT DISTINCT pd.id_pesagem_desossa AS id
            FROM korva_pec.pesagem_desossa pd
            JOIN korva_pec.pesagem_desossa_saida_auto ps ON ps.id_pesagem_desossa = pd.id_pesagem_desossa
           WHERE ps.id_lote_entrada = ANY (p_caixas)) x;
  SELECT * INTO v_mov FROM korva_ven.conta_corrente_produto c
   WHERE c.id_lote_entrada = v_modelo.id_lote_entrada ORDER BY c.sequencial_conta_corrente LIMIT 1;

  -- the covering boxes' stock movements go with the boxes: the new boxes' copies stand for them,
  -- so the product's stock is the same before and after the merge
  DELETE FROM korva_ven.conta_corrente_produto WHERE id_lote_entrada = ANY (p_caixas);
  DELETE FROM korva_pec.pesagem_desossa_saida_auto WHERE id_lote_entrada = ANY (p_caixas);
  DELETE FROM korva_pcp.lote_entrada WHERE id_lote_entrada = ANY (p_caixas);

  v_pesos := pkg_agrupamento_lote.pesos(v_total, p_novo_peso);
  FOR n IN 1 .. cardinality(v_pesos) LOOP
    v_id := CASE WHEN n = 1 THEN p_id_novo ELSE nextval('korva_pcp.sq_lote_entrada') END;
    v_numero := pkg_lote_entrada.gera_numero_caixa(v_linha);
    v_modelo.id_lote_entrada := v_id;
    v_modelo.numero_caixa := v_numero;
    v_modelo.peso := v_pesos[n];
    v_modelo.quantidade := 1;
    v_modelo.usuario_criacao := session_user;
    INSERT INTO korva_pcp.lote_entrada SELECT (v_modelo).*;
    IF n <= coalesce(cardinality(v_pesagens), 0) THEN
      INSERT INTO korva_pec.pesagem_desossa_saida_auto (id_pesagem_desossa_saida_auto, id_pesagem_desossa, id_lote_entrada)
      VALUES (nextval('korva_pec.sq_pesagem_desossa_saida_auto'), v_pesagens[n], v_id);
    END IF;
    PERFORM pkg_agrupamento_lote.copia_movimento(v_mov, v_pesos[n], v_id, v_numero);
  END LOOP;
END $$;

-- MESCLA_ITENS_RECEPCAO(boxes, new item id, weight): other kinds, boxes of a reception's items.
-- The items of the covering boxes are deleted (each deleted item takes its untouched box; an item
-- taken back from a shipment, reception type 'X', leaves its order item, which is recounted); new
-- items copied from the newest one (numbered by the reception's company) make their boxes, and
-- each new box gets the copy of the movement.
CREATE FUNCTION pkg_agrupamento_lote.mescla_itens_recepcao(p_caixas numeric[], p_id_novo numeric,
                                                          p_novo_peso numeric)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_item       korva_ven.item_recepcao_produto%ROWTYPE;
  v_empresa    numeric;
  v_total      numeric;
  v_mov        korva_ven.conta_corrente_produto%ROWTYPE;
  v_x          record;
  v_pesos      numeric[];
  v_id         numeric;
  v_caixa      korva_pcp.lote_entrada%ROWTYPE;
BEGIN
  PERFORM pkg_agrupamento_lote.verifica_grupo(p_caixas, p_novo_peso, 'RP');
  SELECT i.* INTO v_item
    FROM korva_pcp.lote_entrada l
    JOIN korva_ven.item_recepcao_produto i ON i.id_item_recepcao_produto = l.id_item_recepcao_produto
   WHERE l.id_lote_entrada = ANY (p_caixas) ORDER BY l.id_lote_entrada DESC LIMIT 1;
  SELECT r.codigo_empresa INTO v_empresa FROM korva_ven.recepcao_produto r
   WHERE r.id_recepcao_produto = v_item.id_recepcao_produto;
  SELECT sum(l.peso) INTO v_total FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = ANY (p_caixas);
  SELECT * INTO v_mov FROM korva_ven.conta_corrente_produto c
   WHERE c.id_lote_entrada = (SELECT max(l.id_lote_entrada) FROM korva_pcp.lote_entrada l
                               WHERE l.id_lote_entrada = ANY (p_caixas))
   ORDER BY c.sequencial_conta_corrente LIMIT 1;
  -- the covering boxes' stock movements go with them (their items take the boxes): the new boxes'
  -- copies stand for them
  DELETE FROM korva_ven.conta_corrente_produto WHERE id_lote_entrada = ANY (p_caixas);

  FOR v_x IN SELECT l.id_item_recepcao_produto, l.id_item_pedido_lote, r.tipo_recepcao, ipl.sequencial_item_pedido
               FROM korva_pcp.lote_entrada l
               JOIN korva_ven.item_recepcao_produto i ON i.id_item_recepcao_produto = l.id_item_recepcao_produto
               JOIN korva_ven.recepcao_produto r ON r.id_recepcao_produto = i.id_recepcao_produto
               LEFT JOIN korva_ven.item_pedido_lote ipl ON ipl.id_item_pedido_lote = l.id_item_pedido_lote
              WHERE l.id_lote_entrada = ANY (p_caixas)
              ORDER BY l.id_lote_entrada DESC LOOP
    IF v_x.tipo_recepcao = 'X' AND v_x.id_item_pedido_lote IS NOT NULL THEN
      UPDATE korva_pcp.lote_entrada SET id_item_pedido_lote = NULL
       WHERE id_item_recepcao_produto = v_x.id_item_recepcao_produto;
      DELETE FROM korva_ven.item_pedido_lote WHERE id_item_pedido_lote = v_x.id_item_pedido_lote;
      PERFORM pkg_item_pedido_lote.atualiza_item_pedido(v_x.sequencial_item_pedido);
    END IF;
    DELETE FROM korva_ven.item_recepcao_produto WHERE id_item_recepcao_produto = v_x.id_item_recepcao_produto;
  END LOOP;

  v_pesos := pkg_agrupamento_lote.pesos(v_total, p_novo_peso);
  FOR n IN 1 .. cardinality(v_pesos) LOOP
    v_id := CASE WHEN n = 1 THEN p_id_novo ELSE nextval('korva_ven.sq_item_recepcao_produto') END;
    v_item.id_item_recepcao_produto := v_id;
    v_item.numero_caixa := pkg_item_recepcao_produto.gera_numero_caixa(v_empresa);
    v_item.peso := v_pesos[n];
    v_item.peso_bruto := v_pesos[n];
    v_item.usuario := session_user;
    INSERT INTO korva_ven.item_recepcao_produto SELECT (v_item).*;
    -- the box the database made for the item
    SELECT * INTO v_caixa FROM korva_pcp.lote_entrada l WHERE l.id_item_recepcao_produto = v_id
     ORDER BY l.id_lote_entrada DESC LIMIT 1;
    PERFORM pkg_agrupamento_lote.copia_movimento(v_mov, v_pesos[n], v_caixa.id_lote_entrada, v_caixa.numero_caixa);
  END LOOP;
END $$;
