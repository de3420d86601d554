-- Package PKG_GRAVACAO_PESAGEM: the recording of one weighed piece of the boning room (the weighing
-- screen's recording block Q_PrincipalGrava), called once per piece inside the confirmation's
-- transaction, with one argument per parameter of the block (NULL for a parameter the piece does
-- not assign).
CREATE SCHEMA pkg_gravacao_pesagem;

-- TRAVA_CAIXA(box, already consumed by this confirmation): locks a box that a piece takes out of
-- stock until the end of the transaction, so that two stations never consume the same box. A box
-- already cancelled or shipped is refused (SQLSTATE KV001, the text is the operator's message),
-- unless an earlier piece of the same confirmation consumed it. Nothing for an empty or unknown box.
CREATE FUNCTION pkg_gravacao_pesagem.trava_caixa(p_id_lote_entrada numeric, p_ja_consumida numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_caixa record;
BEGIN
  IF p_id_lote_entrada IS NULL THEN
    RETURN;
  END IF;
  SELECT l.numero_caixa, l.cancelado, l.expedido
    INTO v_caixa
    FROM korva_pcp.lote_entrada l
   WHERE l.id_lote_entrada = p_id_lote_entrada
     FOR UPDATE;
  IF NOT FOUND OR coalesce(p_ja_consumida, 0) = 1 THEN
    RETURN;
  END IF;
  IF v_caixa.expedido = 1 THEN
    RAISE EXCEPTION 'Caixa % já foi expedida!', coalesce(v_caixa.numero_caixa, p_id_lote_entrada::text)
      USING ERRCODE = 'KV001';
  END IF;
  IF v_caixa.cancelado = 1 THEN
    IF EXISTS (SELECT 1 FROM korva_pec.pesagem_desossa p WHERE p.id_lote_entrada = p_id_lote_entrada) THEN
      RAISE EXCEPTION 'Caixa % já foi consumida por outra pesagem!',
                      coalesce(v_caixa.numero_caixa, p_id_lote_entrada::text)
        USING ERRCODE = 'KV001';
    END IF;
    RAISE EXCEPTION 'Caixa % está cancelada!', coalesce(v_caixa.numero_caixa, p_id_lote_entrada::text)
      USING ERRCODE = 'KV001';
  END IF;
END $$;

-- GRAVA_PECA: one piece of a weighing.
--  0. Locks the boxes the piece consumes (TRAVA_CAIXA).
--  1. Composite product (p_produto_composto = 1): the composite box leaves stock with its
--     stock-account movement.
--  2. Automatic quartering (p_insere_quarteio = 1): the QUARTEIO row and its new box
--     p_id_lote_entrada, linked, then PKG_QUARTEIO.GERAR_QUARTEIO_AUTOMATICO. Otherwise, for a
--     piece of a hook rack (p_atualiza_tara_gancheira = 1), the box takes its share of the rack tare.
--  3. The weighing row (its trigger writes the stock-account movements).
--  4. The box consumed (p_id_lote_entrada) is cancelled with day and user, with the replication
--     mode on and PKG_LOTE_ENTRADA.V_SETANDO_EXPEDIDO_CANCELADO = 1 around the update; both are set
--     back also when the update fails.
CREATE FUNCTION pkg_gravacao_pesagem.grava_peca(
    p_produto_composto               numeric,
    p_id_lote_entrada_composto       numeric,
    p_especie_movimento_composicao   text,
    p_peso_composicao                numeric,
    p_sequencial_produto             numeric,
    p_tipo_movimento_composicao      numeric,
    p_numero_caixa_composicao        text,
    p_id_parametro_lote_composicao   numeric,
    p_quantidade_composicao          numeric,
    p_id_linha_producao_composicao   numeric,
    p_codigo_almoxarifado_composicao numeric,
    p_insere_quarteio                numeric,
    p_id_quarteio                    numeric,
    p_codigo_almoxarifado            numeric,
    p_id_endereco_almoxarifado_abate numeric,
    p_id_endereco_almoxarifado       numeric,
    p_id_carcaca_pesagem             numeric,
    p_peso                           numeric,
    p_tara                           numeric,
    p_id_linha_producao              numeric,
    p_forma_pesagem                  text,
    p_tipo_peca                      numeric,
    p_id_registro_abate              numeric,
    p_banda                          numeric,
    p_nome_terminal                  text,
    p_id_tabela_pcp_tendal           numeric,
    p_id_lote_entrada                numeric,
    p_numero_caixa                   text,
    p_tipo_movimento                 numeric,
    p_especie_movimento              text,
    p_data_validade                  timestamp,
    p_quantidade                     numeric,
    p_tipo_embalagem                 numeric,
    p_tara_total                     numeric,
    p_tara_embalagem                 numeric,
    p_tara_caixa                     numeric,
    p_codigo_sif                     numeric,
    p_atualiza_tara_gancheira        numeric,
    p_tara_gancheira                 numeric,
    p_numero                         numeric,
    p_id_pesagem_desossa             numeric,
    p_id_ordem_producao              numeric,
    p_id_qualidade_carcaca           numeric,
    p_id_tipificacao_gado            numeric,
    p_id_especie_gado                numeric,
    p_usuario                        text,
    p_id_parametro_lote              numeric,
    p_data_movimento                 timestamp,
    p_id_local_producao              numeric,
    p_forma_entrada                  text,
    p_etiqueta_rastreabilidade       text,
    p_tara_carretilha                numeric,
    p_tara_gancheira_produto         numeric,
    p_tara_carretilha_produto        numeric,
    p_id_recipiente_industrial       numeric,
    p_peso_recipiente                numeric,
    p_qtde_vara                      numeric,
    p_tara_total_vara                numeric,
    p_tara_balancim                  numeric,
    p_caixa_ja_consumida             numeric,
    p_composta_ja_consumida          numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  IF p_produto_composto = 1 THEN
    PERFORM pkg_gravacao_pesagem.trava_caixa(p_id_lote_entrada_composto, p_composta_ja_consumida);
  END IF;
  IF coalesce(p_insere_quarteio, 0) <> 1 THEN
    PERFORM pkg_gravacao_pesagem.trava_caixa(p_id_lote_entrada, p_caixa_ja_consumida);
  END IF;

  IF p_produto_composto = 1 THEN
    UPDATE korva_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = p_id_lote_entrada_composto;
    PERFORM pkg_lote_entrada.incluir_conta_corrente(
      compat.sysdate(), p_especie_movimento_composicao, p_id_lote_entrada_composto, p_peso_composicao,
      p_sequencial_produto, p_tipo_movimento_composicao, p_numero_caixa_composicao, 0, 0, 0,
      pkg_korva.get_empresa(), p_id_parametro_lote_composicao, p_quantidade_composicao,
      p_id_linha_producao_composicao, p_codigo_almoxarifado_composicao, 0, 0, 'S', NULL);
  END IF;

  IF p_insere_quarteio = 1 THEN
    INSERT INTO korva_pcp.quarteio /*PRG#5107*/
      (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto,
       id_carcaca_pesagem, data_movimentacao, peso, tara, usuario_criacao, id_linha_producao,
       forma_pesagem, tipo_peca, id_registro_abate, banda, origem, nome_terminal, id_tabela_pcp)
    VALUES
      (p_id_quarteio, p_codigo_almoxarifado,
       coalesce(p_id_endereco_almoxarifado_abate, p_id_endereco_almoxarifado), p_sequencial_produto,
       p_id_carcaca_pesagem, compat.sysdate(), p_peso, p_tara, trim(session_user), p_id_linha_producao,
       p_forma_pesagem, p_tipo_peca, p_id_registro_abate, p_banda, 'D', p_nome_terminal,
       p_id_tabela_pcp_tendal);
    INSERT INTO korva_pcp.lote_entrada /*PRG#5107*/
      (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
       especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao, producao,
       reprocessamento, tara_embalagem, tara_caixa, data_impressa, codigo_sif, codigo_almoxarifado,
       id_endereco_almoxarifado, quarteio, desossa, origem, data_etiqueta, nome_terminal,
       id_tabela_pcp, liberado)
    VALUES
      (p_id_lote_entrada, p_numero_caixa, date_trunc('day', compat.sysdate()), p_sequencial_produto,
       p_peso, p_tipo_movimento, p_especie_movimento, date_trunc('day', p_data_validade), p_quantidade,
       p_tipo_embalagem, p_tara_total, 0, 1, 0, p_tara_embalagem, p_tara_caixa,
       date_trunc('day', compat.sysdate()), p_codigo_sif, p_codigo_almoxarifado,
       coalesce(p_id_endereco_almoxarifado_abate, p_id_endereco_almoxarifado), 1, 1, 'QA',
       compat.sysdate(), p_nome_terminal, p_id_tabela_pcp_tendal, 0);
    UPDATE /*PRG#5107*/ korva_pcp.quarteio SET id_lote_entrada = p_id_lote_entrada
     WHERE id_quarteio = p_id_quarteio;
    PERFORM pkg_quarteio.gerar_quarteio_automatico(p_id_registro_abate, p_banda, p_id_quarteio,
                                                   p_sequencial_produto);
  ELSIF p_atualiza_tara_gancheira = 1 THEN
    UPDATE korva_pcp.lote_entrada SET tara_total = coalesce(p_tara_gancheira, 0)
     WHERE id_lote_entrada = p_id_lote_entrada;
  END IF;

  INSERT INTO /*PRG #5107*/ korva_pec.pesagem_desossa
    (numero, peso, id_pesagem_desossa, id_ordem_producao, id_qualidade_carcaca, id_tipificacao_gado,
     id_especie_gado, usuario, sequencial_produto, id_parametro_lote, data_movimento, id_local_producao,
     forma_entrada, id_lote_entrada, id_endereco_almoxarifado, id_registro_abate,
     etiqueta_rastreabilidade, banda, tara_gancheira, tara_carretilha, tara_gancheira_produto,
     tara_carretilha_produto, nome_terminal, id_recipiente_industrial, peso_recipiente, qtde_vara,
     tara_total_vara, tara_balancim)
  VALUES
    (p_numero, p_peso, p_id_pesagem_desossa, p_id_ordem_producao, p_id_qualidade_carcaca,
     p_id_tipificacao_gado, p_id_especie_gado, p_usuario, p_sequencial_produto, p_id_parametro_lote,
     p_data_movimento, p_id_local_producao, coalesce(p_forma_entrada, 'B'), p_id_lote_entrada,
     p_id_endereco_almoxarifado, p_id_registro_abate, p_etiqueta_rastreabilidade, p_banda,
     coalesce(p_tara_gancheira, 0), coalesce(p_tara_carretilha, 0), coalesce(p_tara_gancheira_produto, 0),
     coalesce(p_tara_carretilha_produto, 0), p_nome_terminal, p_id_recipiente_industrial,
     p_peso_recipiente, p_qtde_vara, p_tara_total_vara, p_tara_balancim);

  BEGIN
    PERFORM pkg_rpl.enable_replication_mode();
    PERFORM pkg_lote_entrada.v_setando_expedido_cancelado(1);
    UPDATE korva_pcp.lote_entrada l
       SET data_cancelamento = date_trunc('day', compat.sysdate()),
           usuario_cancelamento = trim(session_user),
           cancelado = 1
     WHERE l.id_lote_entrada = p_id_lote_entrada;
    PERFORM pkg_rpl.disable_replication_mode();
    PERFORM pkg_lote_entrada.v_setando_expedido_cancelado(0);
  EXCEPTION WHEN OTHERS THEN
    PERFORM pkg_rpl.disable_replication_mode();
    PERFORM pkg_lote_entrada.v_setando_expedido_cancelado(0);
    RAISE;
  END;
END $$;
