-- Package PKG_GRAVACAO_PESAGEM: the recording of one weighed piece of the boning room (the weighing
-- screen's recording block Q_PrincipalGrava), called once per piece inside the confirmation's
-- transaction, with one argument per parameter of the block (NULL for a parameter the piece does
-- not assign).
--
-- The logins write weighings, stock movements and consumed boxes only through GRAVA_PECA, which
-- runs with its owner's rights (SECURITY DEFINER, fixed search_path) and checks what it is asked:
-- the order is open, the weighing is the connected user's, every box it takes out of stock is in
-- stock (or was taken by an earlier piece of this same transaction), a quartering is one the
-- plant's rules make. See db/README.md ("Privileges").
CREATE SCHEMA pkg_gravacao_pesagem;

-- ORDEM_ENCERRADA(order): true when the production order is closed for weighing: SITUACAO 'A'
-- while the company controls neither production (PARAMETROS.UTILIZA_CONTROLE_PRODUCAO) nor yields
-- (CONFIG_KORVA.UTILIZA_RENDIMENTO), the case in which the weighing screen refuses every weighing
-- of the order. NULL for an unknown order.
CREATE FUNCTION pkg_gravacao_pesagem.ordem_encerrada(p_id_ordem_producao numeric)
RETURNS boolean LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT o.situacao IS NOT DISTINCT FROM 'A'
         AND coalesce((SELECT p.utiliza_controle_producao FROM korva_pcp.parametros p
                        WHERE p.codigo_empresa = o.codigo_empresa), 0) <> 1
         AND coalesce((SELECT c.utiliza_rendimento FROM korva.config_korva c), 0) <> 1
    FROM korva_pcp.ordem_producao o
   WHERE o.id_ordem_producao = p_id_ordem_producao;
$$;

-- EXIGE_ORDEM_ABERTA(order): refuses (SQLSTATE KV002) an unknown order or one closed for weighing.
CREATE FUNCTION pkg_gravacao_pesagem.exige_ordem_aberta(p_id_ordem_producao numeric)
RETURNS void LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_encerrada boolean := pkg_gravacao_pesagem.ordem_encerrada(p_id_ordem_producao);
BEGIN
  IF v_encerrada IS NULL THEN
    RAISE EXCEPTION 'Ordem de Produção % não encontrada!', coalesce(p_id_ordem_producao::text, '(vazia)')
      USING ERRCODE = 'KV002';
  ELSIF v_encerrada THEN
    RAISE EXCEPTION 'Ordem de Produção % já encerrada: não aceita pesagens nem estornos!', p_id_ordem_producao
      USING ERRCODE = 'KV002';
  END IF;
END $$;

-- ESCRITA_NESTA_TRANSACAO(xmin): true when a row version the session sees was written by its own
-- transaction (or one of its savepoints): another transaction still in progress writes nothing
-- this session can see, so a visible row whose writer is in progress is ours.
CREATE FUNCTION pkg_gravacao_pesagem.escrita_nesta_transacao(p_xmin xid)
RETURNS boolean LANGUAGE sql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
  -- the writer's full (64-bit) id, from this transaction's own id and the distance to it (age:
  -- negative for the ids of its savepoints, which come later); nothing is ours before we write
  SELECT coalesce(x.completo > 0 AND pg_xact_status(x.completo::text::xid8) = 'in progress', false)
    FROM (SELECT pg_current_xact_id_if_assigned()::text::bigint - age(p_xmin) AS completo) x;
$$;

-- CONSUMIDA_NESTA_TRANSACAO(box): this transaction already took the box out of stock: it wrote the
-- box's stock exit ('S'), which only the recording writes (the logins cannot write movements).
CREATE FUNCTION pkg_gravacao_pesagem.consumida_nesta_transacao(p_id_lote_entrada numeric)
RETURNS boolean LANGUAGE sql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM korva_ven.conta_corrente_produto c
                  WHERE c.id_lote_entrada = p_id_lote_entrada AND c.operacao = 'S'
                    AND pkg_gravacao_pesagem.escrita_nesta_transacao(c.xmin));
$$;

-- TRAVA_CAIXA(box, already consumed by this confirmation): locks a box that a piece takes out of
-- stock until the end of the transaction, so that two stations never consume the same box. A box
-- already cancelled or shipped is refused (SQLSTATE KV001, the text is the operator's message),
-- unless an earlier piece of the same confirmation consumed it: the caller says so, and the server
-- believes it only when this transaction did consume the box. Nothing for an empty or unknown box.
CREATE FUNCTION pkg_gravacao_pesagem.trava_caixa(p_id_lote_entrada numeric, p_ja_consumida numeric)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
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
  IF NOT FOUND OR (coalesce(p_ja_consumida, 0) = 1
                   AND pkg_gravacao_pesagem.consumida_nesta_transacao(p_id_lote_entrada)) THEN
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
--  0. Checks: the order is open (EXIGE_ORDEM_ABERTA); the weighing's user is the connected user
--     (an empty one is taken as such); a composite product names its box; a quartering is of a
--     product an active automatic-quartering rule names. Locks the boxes the piece consumes
--     (TRAVA_CAIXA).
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
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_usuario text := coalesce(p_usuario, trim(session_user));
BEGIN
  PERFORM pkg_gravacao_pesagem.exige_ordem_aberta(p_id_ordem_producao);
  IF upper(trim(v_usuario)) <> upper(trim(session_user)) THEN
    RAISE EXCEPTION 'A pesagem só pode ser gravada em nome do usuário conectado (%), não de %!',
                    trim(session_user), v_usuario USING ERRCODE = '42501';
  END IF;
  IF p_produto_composto = 1 THEN
    IF NOT EXISTS (SELECT 1 FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = p_id_lote_entrada_composto) THEN
      RAISE EXCEPTION 'Caixa do produto composto % não encontrada!', coalesce(p_id_lote_entrada_composto::text, '(vazia)')
        USING ERRCODE = 'KV001';
    END IF;
    PERFORM pkg_gravacao_pesagem.trava_caixa(p_id_lote_entrada_composto, p_composta_ja_consumida);
  END IF;
  IF p_insere_quarteio = 1
     AND pkg_regra_quarteio_automatico.produto_quarteio_automatico(p_sequencial_produto) <> 1 THEN
    RAISE EXCEPTION 'O produto % não tem regra de quarteio automático ativa!', p_sequencial_produto
      USING ERRCODE = 'KV003';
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
     p_id_tipificacao_gado, p_id_especie_gado, v_usuario, p_sequencial_produto, p_id_parametro_lote,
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

-- Trigger: a login changes an order's SITUACAO only as the module does: 'A' closes the order, 'P'
-- marks it as being weighed; an order closed for weighing (ORDEM_ENCERRADA) is never reopened by a
-- login. The cluster owner (a superuser) is not bound by it.
CREATE FUNCTION pkg_gravacao_pesagem.trg_situacao_ordem() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
BEGIN
  IF NEW.situacao IS NOT DISTINCT FROM OLD.situacao
     OR (SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = session_user) THEN
    RETURN NEW;
  END IF;
  IF NEW.situacao IS NULL OR NEW.situacao NOT IN ('A', 'P') THEN
    RAISE EXCEPTION 'Situação "%" não permitida para a Ordem de Produção % (use A ou P)!',
                    coalesce(NEW.situacao, ''), OLD.id_ordem_producao USING ERRCODE = '42501';
  END IF;
  IF pkg_gravacao_pesagem.ordem_encerrada(OLD.id_ordem_producao) THEN
    RAISE EXCEPTION 'Ordem de Produção % já encerrada: não aceita pesagens nem estornos!', OLD.id_ordem_producao
      USING ERRCODE = 'KV002';
  END IF;
  RETURN NEW;
END $$;

CREATE TRIGGER ordem_producao_situacao
  BEFORE UPDATE OF situacao ON korva_pcp.ordem_producao
  FOR EACH ROW EXECUTE FUNCTION pkg_gravacao_pesagem.trg_situacao_ordem();
