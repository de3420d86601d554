-- Package PKG_RETORNO_DESOSSA: raw material returned from the boning line (the return screen's
-- confirmation and its reversal), in the caller's transaction; the caller commits. The logins
-- cannot make or delete stock boxes by hand: these routines do it, with their owner's rights, for
-- the return they check.
CREATE SCHEMA pkg_retorno_desossa;

-- GRAVA_RETORNO: one return of raw material weighed against the box read (p_id_lote_entrada_lido),
-- which a weighing of the order consumed. It makes the return's new box p_id_lote_entrada_retorno
-- numbered p_numero_caixa (ids and number drawn by the caller: SQ_LOTE_ENTRADA,
-- SQ_ENTRADA_DESOSSA_RETORNO, SQ_NUMERO_CAIXA) and the ENTRADA_DESOSSA_RETORNO row that ties it to
-- the box read and the order. The new box takes, as the screen's statement does, the label's
-- product, days, packaging, origin, SIF and reception item (the box read's, or through an earlier
-- return that return's) and the line's return movement type and production warehouse and address.
-- Refused (SQLSTATE KV005): an order closed for weighing; a box not weighed in the order; a weight
-- not above zero or a negative tare; a weight that would take the returns of the box above what the
-- order weighed of it. Weights count to the gram (the return is recorded rounded to grams), and the
-- box read stays locked until the caller's transaction ends, so returns of two stations against
-- one box are summed one after the other.
CREATE FUNCTION pkg_retorno_desossa.grava_retorno(
    p_id_entrada_desossa_retorno numeric,
    p_id_ordem_producao          numeric,
    p_id_lote_entrada_lido       numeric,
    p_peso_retorno               numeric,
    p_qtde_pecas_retorno         numeric,
    p_tara_total                 numeric,
    p_id_lote_entrada_retorno    numeric,
    p_numero_caixa               text,
    p_nome_terminal              text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_lida       korva_pcp.lote_entrada%ROWTYPE;
  v_linha      record;
  v_desossa    numeric;
  v_retornado  numeric;
  v_item       numeric;
  v_peso       numeric := round(p_peso_retorno, 3);
BEGIN
  PERFORM pkg_gravacao_pesagem.exige_ordem_aberta(p_id_ordem_producao);
  SELECT * INTO v_lida FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = p_id_lote_entrada_lido FOR UPDATE;
  SELECT sum(p.peso) INTO v_desossa FROM korva_pec.pesagem_desossa p
   WHERE p.id_lote_entrada = p_id_lote_entrada_lido AND p.id_ordem_producao = p_id_ordem_producao;
  IF v_lida.id_lote_entrada IS NULL OR v_desossa IS NULL THEN
    RAISE EXCEPTION 'Etiqueta inválida, ou não Efetuada a Entrada na Desossa!' USING ERRCODE = 'KV005';
  END IF;
  IF coalesce(v_peso, 0) <= 0 THEN
    RAISE EXCEPTION 'Peso Zerado(0)! Peso Inválido!!' USING ERRCODE = 'KV005';
  END IF;
  IF coalesce(p_tara_total, 0) < 0 THEN
    RAISE EXCEPTION 'Valor Tara (%) não pode ser menor que zero!', p_tara_total USING ERRCODE = 'KV005';
  END IF;
  SELECT coalesce(sum(e.peso_retorno), 0) INTO v_retornado
    FROM korva_pec.entrada_desossa_retorno e WHERE e.id_lote_entrada_lido = p_id_lote_entrada_lido;
  IF round(v_retornado + v_peso, 3) > round(v_desossa, 3) THEN
    RAISE EXCEPTION 'Atenção! O Peso da Etiqueta Lida: % é Menor que o Peso de Retorno: % ! ',
                    to_char(v_desossa, 'FM9999999990.000'), to_char(v_retornado + v_peso, 'FM9999999990.000')
      USING ERRCODE = 'KV005';
  END IF;

  SELECT t.id_tabela_pcp, l.tp_mov_entrada_retorno_des, tm.especie_relacionada,
         l.codigo_almoxarifado_producao, l.id_endereco_almoxarifado
    INTO v_linha
    FROM korva_pcp.ordem_producao o
    JOIN korva_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
    JOIN korva_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao
    LEFT JOIN korva_mat.tipo_movimentacao tm ON tm.codigo_tipo_movimentacao = l.tp_mov_entrada_retorno_des
   WHERE o.id_ordem_producao = p_id_ordem_producao;
  v_item := coalesce(v_lida.id_item_recepcao_produto,
                     (SELECT max(e.id_item_recepcao_produto) FROM korva_pec.entrada_desossa_retorno e
                       WHERE e.id_lote_entrada_retorno = p_id_lote_entrada_lido));

  INSERT INTO korva_pcp.lote_entrada /*PRG#5107*/
    (id_lote_entrada, numero_caixa, data_producao, data_validade, sequencial_produto, peso, tipo_movimento,
     especie_movimento, quantidade, tipo_embalagem, tara_total, tara_embalagem, tara_caixa, reimpressao,
     reprocessamento, producao, quarteio, desossa, data_impressa, codigo_sif, codigo_almoxarifado,
     id_endereco_almoxarifado, origem, data_etiqueta, nome_terminal, id_tabela_pcp, id_item_recepcao_produto)
  VALUES
    (p_id_lote_entrada_retorno, p_numero_caixa, v_lida.data_producao, date_trunc('day', v_lida.data_validade),
     v_lida.sequencial_produto, v_peso, v_linha.tp_mov_entrada_retorno_des, v_linha.especie_relacionada,
     p_qtde_pecas_retorno, v_lida.tipo_embalagem, coalesce(p_tara_total, 0), 0, 0, 0, 0, 1, 1, 1,
     v_lida.data_impressa, v_lida.codigo_sif, v_linha.codigo_almoxarifado_producao,
     v_linha.id_endereco_almoxarifado, v_lida.origem, compat.sysdate(), p_nome_terminal,
     v_linha.id_tabela_pcp, v_item);
  INSERT INTO korva_pec.entrada_desossa_retorno
    (id_entrada_desossa_retorno, id_ordem_producao, id_lote_entrada_lido, peso_retorno, qtde_pecas_retorno,
     id_lote_entrada_retorno, id_item_recepcao_produto)
  VALUES
    (p_id_entrada_desossa_retorno, p_id_ordem_producao, p_id_lote_entrada_lido, v_peso,
     p_qtde_pecas_retorno, p_id_lote_entrada_retorno, v_item);
END $$;

-- ESTORNA_RETORNO(return): deletes the return row and the box it made, provided that box is still
-- in stock: a shipped or cancelled (consumed) box is refused with the dialog's messages (SQLSTATE
-- KV005) and nothing is deleted.
CREATE FUNCTION pkg_retorno_desossa.estorna_retorno(p_id_entrada_desossa_retorno numeric)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_retorno  korva_pec.entrada_desossa_retorno%ROWTYPE;
  v_caixa    korva_pcp.lote_entrada%ROWTYPE;
BEGIN
  SELECT * INTO v_retorno FROM korva_pec.entrada_desossa_retorno e
   WHERE e.id_entrada_desossa_retorno = p_id_entrada_desossa_retorno FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !' USING ERRCODE = 'KV005';
  END IF;
  SELECT * INTO v_caixa FROM korva_pcp.lote_entrada l
   WHERE l.id_lote_entrada = v_retorno.id_lote_entrada_retorno FOR UPDATE;
  IF v_caixa.expedido = 1 THEN
    RAISE EXCEPTION 'Operação não permitida! Esta Etiqueta já foi baixada no estoque!' USING ERRCODE = 'KV005';
  END IF;
  IF v_caixa.cancelado = 1
     OR EXISTS (SELECT 1 FROM korva_pec.pesagem_desossa p WHERE p.id_lote_entrada = v_caixa.id_lote_entrada) THEN
    RAISE EXCEPTION 'Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!'
      USING ERRCODE = 'KV005';
  END IF;
  DELETE FROM korva_pec.entrada_desossa_retorno WHERE id_entrada_desossa_retorno = p_id_entrada_desossa_retorno;
  DELETE FROM korva_pcp.lote_entrada WHERE id_lote_entrada = v_retorno.id_lote_entrada_retorno;
END $$;
