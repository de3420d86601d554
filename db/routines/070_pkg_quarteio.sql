-- Packages KORVA_PCP.PKG_REGRA_QUARTEIO_AUTOMATICO and KORVA_PCP.PKG_QUARTEIO: automatic quartering
-- of carcass pieces into stock boxes, and the marks of the pieces read on the slaughter record.
CREATE SCHEMA pkg_regra_quarteio_automatico;
CREATE SCHEMA pkg_quarteio;

-- PRODUTO_QUARTEIO_AUTOMATICO(product): 1 when an active rule quarters the product automatically.
CREATE FUNCTION pkg_regra_quarteio_automatico.produto_quarteio_automatico(p_sequencial_produto numeric)
RETURNS numeric LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM korva_pcp.regra_quarteio_automatico r
                            WHERE r.sequencial_produto = p_sequencial_produto AND r.ativa = 1)
              THEN 1 ELSE 0 END::numeric;
$$;

-- The mark A1..B3 of one piece (side 1 = A, 2 = B; piece 1, 2, 3) on the slaughter record: 1 while
-- a valid quartering or a deboning weighing of that piece exists, else 0. Other sides and pieces
-- are not touched.
CREATE FUNCTION pkg_quarteio.atualiza_peca_lida(p_id_registro_abate numeric, p_banda numeric,
                                                p_tipo_peca numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_lida   numeric;
  v_coluna text;
BEGIN
  IF p_id_registro_abate IS NULL OR coalesce(p_banda, 0) NOT IN (1, 2)
     OR coalesce(p_tipo_peca, 0) NOT IN (1, 2, 3) THEN
    RETURN;
  END IF;
  v_coluna := CASE p_banda WHEN 1 THEN 'a' ELSE 'b' END || p_tipo_peca::integer;
  SELECT CASE WHEN EXISTS (SELECT 1 FROM korva_pcp.quarteio q
                            WHERE q.id_registro_abate = p_id_registro_abate
                              AND q.banda = p_banda AND q.tipo_peca = p_tipo_peca
                              AND q.data_estorno IS NULL)
                OR EXISTS (SELECT 1 FROM korva_pec.pesagem_desossa p
                            WHERE p.id_registro_abate = p_id_registro_abate
                              AND p.banda = p_banda
                              AND length(p.etiqueta_rastreabilidade) = 16
                              AND substr(p.etiqueta_rastreabilidade, 16, 1) = p_tipo_peca::integer::text)
              THEN 1 ELSE 0 END
    INTO v_lida;
  EXECUTE format('UPDATE korva_pec.registro_abate SET %I = $1 WHERE id_registro_abate = $2 AND %I IS DISTINCT FROM $1',
                 v_coluna, v_coluna)
    USING v_lida, p_id_registro_abate;
END $$;

-- GERAR_QUARTEIO_AUTOMATICO(slaughter record, side, quartering, product), called after the
-- QUARTEIO row and its box were inserted: checks that the piece has no other valid quartering,
-- completes the quartering's product, marks the piece on the slaughter record and writes the
-- box's stock entry.
CREATE FUNCTION pkg_quarteio.gerar_quarteio_automatico(p_id_registro_abate numeric,
                                                       p_banda numeric,
                                                       p_id_quarteio numeric,
                                                       p_sequencial_produto numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_q      korva_pcp.quarteio%ROWTYPE;
  v_caixa  korva_pcp.lote_entrada%ROWTYPE;
BEGIN
  SELECT * INTO v_q FROM korva_pcp.quarteio q WHERE q.id_quarteio = p_id_quarteio FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Quarteio % não encontrado!', p_id_quarteio;
  END IF;
  IF v_q.tipo_peca IS NOT NULL AND EXISTS (
       SELECT 1 FROM korva_pcp.quarteio q
        WHERE q.id_registro_abate = p_id_registro_abate AND q.banda = p_banda
          AND q.tipo_peca = v_q.tipo_peca AND q.data_estorno IS NULL
          AND q.id_quarteio <> p_id_quarteio) THEN
    RAISE EXCEPTION 'Já existe quarteio da peça % da banda % do registro de abate %!',
                    v_q.tipo_peca, p_banda, p_id_registro_abate;
  END IF;
  UPDATE korva_pcp.quarteio
     SET sequencial_produto = coalesce(sequencial_produto, p_sequencial_produto),
         id_registro_abate = coalesce(id_registro_abate, p_id_registro_abate),
         banda = coalesce(banda, p_banda)
   WHERE id_quarteio = p_id_quarteio;
  PERFORM pkg_quarteio.atualiza_peca_lida(p_id_registro_abate, p_banda, v_q.tipo_peca);
  IF v_q.id_lote_entrada IS NOT NULL THEN
    SELECT * INTO v_caixa FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = v_q.id_lote_entrada;
    IF FOUND THEN
      PERFORM pkg_lote_entrada.incluir_conta_corrente(
        compat.sysdate(), v_caixa.especie_movimento, v_caixa.id_lote_entrada, v_caixa.peso,
        v_caixa.sequencial_produto, v_caixa.tipo_movimento, v_caixa.numero_caixa, 0, 0, 0,
        (SELECT a.codigo_empresa FROM korva_mat.almoxarifado a
          WHERE a.codigo_almoxarifado = v_caixa.codigo_almoxarifado),
        v_caixa.id_parametro_lote, v_caixa.quantidade, v_caixa.id_linha_producao,
        v_caixa.codigo_almoxarifado, NULL, NULL, 'E', NULL);
    END IF;
  END IF;
END $$;

-- ESTORNAR_QUARTEIO_AUTOMATICO(slaughter record, side), called after the quarterings were marked
-- reversed (DATA_ESTORNO): the pieces of that side left without a valid quartering or weighing are
-- no longer marked as read.
CREATE FUNCTION pkg_quarteio.estornar_quarteio_automatico(p_id_registro_abate numeric, p_banda numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_peca integer;
BEGIN
  FOR v_peca IN 1 .. 3 LOOP
    PERFORM pkg_quarteio.atualiza_peca_lida(p_id_registro_abate, p_banda, v_peca);
  END LOOP;
END $$;
