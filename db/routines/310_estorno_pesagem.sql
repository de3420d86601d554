-- Package PKG_ESTORNO_PESAGEM: the reversal of a recorded weighing (the weighing screen's reversal
-- block, "estorno"), in the caller's transaction; the caller commits. The logins cannot delete
-- weighings or stock movements nor bring a consumed box back by hand: this routine does it, with
-- its owner's rights, for one weighing it checks.
CREATE SCHEMA pkg_estorno_pesagem;

-- ESTORNAR_PESAGEM: undoes one weighing of an open order (EXIGE_ORDEM_ABERTA) and what it did:
--  1. Composite product (p_produto_composto = 1, not for a traceability label "R..."): the box goes
--     back to stock with a stock-account entry ('E') of the values given, mirroring the exit the
--     recording wrote.
--  2. The weighings to delete: this one and, when it consumed a box, every weighing that consumed
--     the same box. Their stock-account links are cleared and their movements deleted (exits,
--     then entries); then the weighings.
--  3. Automatic quartering (p_estorna_quarteio = 1): the quartering p_id_quarteio of the box is
--     marked reversed (day and user of the server) unless it came from another program
--     (ORIGEM 'H', 'A', 'P'), and PKG_QUARTEIO.ESTORNAR_QUARTEIO_AUTOMATICO unmarks the pieces of
--     its slaughter record and side.
--  4. The consumed box goes back to stock (CANCELADO 0, cancellation day and user cleared).
-- p_id_lote_entrada is the box the weighing consumed (NULL or 0: none); any other box is refused,
-- so a reversal never deletes the weighings of a box that merely has the same number.
CREATE FUNCTION pkg_estorno_pesagem.estornar_pesagem(
    p_id_pesagem_desossa             numeric,
    p_id_lote_entrada                numeric,
    p_produto_composto               numeric,
    p_especie_movimento_composicao   text,
    p_peso_composicao                numeric,
    p_sequencial_produto             numeric,
    p_tipo_movimento_composicao      numeric,
    p_numero_caixa_composicao        text,
    p_id_parametro_lote_composicao   numeric,
    p_quantidade_composicao          numeric,
    p_id_linha_producao_composicao   numeric,
    p_codigo_almoxarifado_composicao numeric,
    p_estorna_quarteio               numeric,
    p_id_quarteio                    numeric)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_pesagem   korva_pec.pesagem_desossa%ROWTYPE;
  v_caixa     numeric := nullif(p_id_lote_entrada, 0);
  v_quarteio  korva_pcp.quarteio%ROWTYPE;
  v_pesagens  numeric[];
BEGIN
  SELECT * INTO v_pesagem FROM korva_pec.pesagem_desossa p
   WHERE p.id_pesagem_desossa = p_id_pesagem_desossa FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pesagem % não encontrada!', coalesce(p_id_pesagem_desossa::text, '(vazia)')
      USING ERRCODE = 'KV004';
  END IF;
  PERFORM pkg_gravacao_pesagem.exige_ordem_aberta(v_pesagem.id_ordem_producao);
  IF v_caixa IS NOT NULL AND v_caixa IS DISTINCT FROM v_pesagem.id_lote_entrada THEN
    RAISE EXCEPTION 'A caixa % não foi consumida pela pesagem %!', v_caixa, p_id_pesagem_desossa
      USING ERRCODE = 'KV004';
  END IF;
  IF v_caixa IS NOT NULL THEN
    PERFORM 1 FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = v_caixa FOR UPDATE;
  END IF;
  IF p_estorna_quarteio = 1 THEN
    SELECT * INTO v_quarteio FROM korva_pcp.quarteio q WHERE q.id_quarteio = p_id_quarteio FOR UPDATE;
    IF NOT FOUND OR v_caixa IS NULL OR v_quarteio.id_lote_entrada IS DISTINCT FROM v_caixa THEN
      RAISE EXCEPTION 'O quarteio % não é o da caixa consumida pela pesagem %!',
                      coalesce(p_id_quarteio::text, '(vazio)'), p_id_pesagem_desossa USING ERRCODE = 'KV004';
    END IF;
  END IF;

  IF p_produto_composto = 1 AND upper(left(trim(coalesce(v_pesagem.etiqueta_rastreabilidade, '')), 1)) <> 'R' THEN
    IF v_caixa IS NULL THEN
      RAISE EXCEPTION 'A pesagem % não consumiu caixa de produto composto!', p_id_pesagem_desossa
        USING ERRCODE = 'KV004';
    END IF;
    UPDATE korva_pcp.lote_entrada SET cancelado = 0 WHERE id_lote_entrada = v_caixa;
    PERFORM pkg_lote_entrada.incluir_conta_corrente(
      compat.sysdate(), p_especie_movimento_composicao, v_caixa, p_peso_composicao, p_sequencial_produto,
      p_tipo_movimento_composicao, p_numero_caixa_composicao, 0, 0, 0, pkg_korva.get_empresa(),
      p_id_parametro_lote_composicao, p_quantidade_composicao, p_id_linha_producao_composicao,
      p_codigo_almoxarifado_composicao, 0, 0, 'E', NULL);
  END IF;

  SELECT array_agg(p.id_pesagem_desossa) INTO v_pesagens
    FROM korva_pec.pesagem_desossa p
   WHERE p.id_pesagem_desossa = p_id_pesagem_desossa
      OR (v_caixa IS NOT NULL AND p.id_lote_entrada = v_caixa);
  UPDATE korva_pec.pesagem_desossa
     SET sq_conta_corrente_entrada = NULL, sq_conta_corrente_saida = NULL
   WHERE id_pesagem_desossa = ANY (v_pesagens)
     AND (sq_conta_corrente_saida IS NOT NULL OR sq_conta_corrente_entrada IS NOT NULL);
  DELETE /*PRG #5107*/ FROM korva_ven.conta_corrente_produto
   WHERE id_pesagem_desossa = ANY (v_pesagens) AND operacao = 'S';
  DELETE /*PRG #5107*/ FROM korva_ven.conta_corrente_produto
   WHERE id_pesagem_desossa = ANY (v_pesagens) AND operacao = 'E';
  DELETE /*PRG #5107*/ FROM korva_pec.pesagem_desossa WHERE id_pesagem_desossa = ANY (v_pesagens);

  IF p_estorna_quarteio = 1 THEN
    UPDATE /*PRG#5107*/ korva_pcp.quarteio
       SET data_estorno = compat.sysdate(), usuario_estorno = trim(session_user)
     WHERE id_quarteio = p_id_quarteio
       AND origem NOT IN ('H', 'A', 'P');
    PERFORM pkg_quarteio.estornar_quarteio_automatico(v_quarteio.id_registro_abate, v_quarteio.banda);
  END IF;

  IF v_caixa IS NOT NULL THEN
    UPDATE korva_pcp.lote_entrada
       SET cancelado = 0, data_cancelamento = NULL, usuario_cancelamento = NULL
     WHERE id_lote_entrada = v_caixa;
  END IF;
END $$;
