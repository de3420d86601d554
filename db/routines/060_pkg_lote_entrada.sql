-- Package KORVA_PCP.PKG_LOTE_ENTRADA: stock boxes and their stock-account movements.
CREATE SCHEMA pkg_lote_entrada;

-- Package variables, as settings of the current transaction read by the box triggers:
--   pkg_lote_entrada.v_setando_expedido_cancelado  1: the statement sets the cancellation (or
--                                                  shipping) columns itself; the trigger keeps them
--   pkg_lote_entrada.v_cancelando_impressao        1: boxes deleted now are boxes whose label could
--                                                  not be printed (logged with the reason below)
--   pkg_lote_entrada.v_motivo_nao_impressao        that reason
-- Each has a setter (one argument) and a getter (none) named like the variable. They must be set in
-- the transaction of the writes they govern; they end with it.
CREATE FUNCTION pkg_lote_entrada.v_setando_expedido_cancelado(p_valor numeric) RETURNS void
LANGUAGE sql AS $$
  SELECT set_config('pkg_lote_entrada.v_setando_expedido_cancelado', coalesce(p_valor, 0)::text, true);
$$;
CREATE FUNCTION pkg_lote_entrada.v_setando_expedido_cancelado() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('pkg_lote_entrada.v_setando_expedido_cancelado', true), ''), '0')::numeric;
$$;

CREATE FUNCTION pkg_lote_entrada.v_cancelando_impressao(p_valor numeric) RETURNS void
LANGUAGE sql AS $$
  SELECT set_config('pkg_lote_entrada.v_cancelando_impressao', coalesce(p_valor, 0)::text, true);
$$;
CREATE FUNCTION pkg_lote_entrada.v_cancelando_impressao() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('pkg_lote_entrada.v_cancelando_impressao', true), ''), '0')::numeric;
$$;

CREATE FUNCTION pkg_lote_entrada.v_motivo_nao_impressao(p_valor text) RETURNS void
LANGUAGE sql AS $$
  SELECT set_config('pkg_lote_entrada.v_motivo_nao_impressao', coalesce(p_valor, ''), true);
$$;
CREATE FUNCTION pkg_lote_entrada.v_motivo_nao_impressao() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT nullif(current_setting('pkg_lote_entrada.v_motivo_nao_impressao', true), '');
$$;

-- INCLUIR_CONTA_CORRENTE: writes one stock-account movement and returns its number
-- (KORVA_VEN.SQ_CONTA_CORRENTE_PRODUTO). Arguments in the suite's order: date, movement species,
-- box, quantity (kg), product, movement type, history text (the box number), unit value, total
-- value, document, company, lot, second quantity (pieces), line, warehouse, sales order, client,
-- operation ('E' entry, 'S' exit), weighing. A box's missing product, warehouse, line and lot are
-- taken from the box; a missing company is the session's.
CREATE FUNCTION pkg_lote_entrada.incluir_conta_corrente(
    p_data_movimento      timestamp,
    p_especie_movimento   text,
    p_id_lote_entrada     numeric,
    p_quantidade          numeric,
    p_sequencial_produto  numeric,
    p_tipo_movimento      numeric,
    p_historico           text,
    p_valor_unitario      numeric,
    p_valor_total         numeric,
    p_id_documento        numeric,
    p_codigo_empresa      numeric,
    p_id_parametro_lote   numeric,
    p_quantidade2         numeric,
    p_id_linha_producao   numeric,
    p_codigo_almoxarifado numeric,
    p_id_ordem_venda      numeric,
    p_id_cliente          numeric,
    p_operacao            text,
    p_id_pesagem_desossa  numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
  v_caixa  korva_pcp.lote_entrada%ROWTYPE;
  v_id     numeric := nextval('korva_ven.sq_conta_corrente_produto');
BEGIN
  IF upper(coalesce(p_operacao, '')) NOT IN ('E', 'S') THEN
    RAISE EXCEPTION 'Operação de conta corrente inválida: "%" (use E ou S)!', coalesce(p_operacao, '');
  END IF;
  IF p_id_lote_entrada IS NOT NULL THEN
    SELECT * INTO v_caixa FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = p_id_lote_entrada;
  END IF;
  INSERT INTO korva_ven.conta_corrente_produto
    (sequencial_conta_corrente, data_movimento, codigo_empresa, operacao, especie_movimento,
     tipo_movimento, sequencial_produto, id_lote_entrada, quantidade, quantidade2, valor_unitario,
     valor_total, id_documento, id_parametro_lote, id_linha_producao, codigo_almoxarifado,
     id_ordem_venda, id_cliente, id_pesagem_desossa, historico)
  VALUES
    (v_id, coalesce(p_data_movimento, compat.sysdate()),
     coalesce(p_codigo_empresa, pkg_korva.get_empresa()), upper(p_operacao),
     coalesce(p_especie_movimento, v_caixa.especie_movimento),
     coalesce(p_tipo_movimento, v_caixa.tipo_movimento),
     coalesce(p_sequencial_produto, v_caixa.sequencial_produto), p_id_lote_entrada,
     p_quantidade, p_quantidade2, p_valor_unitario, p_valor_total, p_id_documento,
     coalesce(p_id_parametro_lote, v_caixa.id_parametro_lote),
     coalesce(p_id_linha_producao, v_caixa.id_linha_producao),
     coalesce(p_codigo_almoxarifado, v_caixa.codigo_almoxarifado),
     p_id_ordem_venda, p_id_cliente, p_id_pesagem_desossa,
     coalesce(p_historico, v_caixa.numero_caixa));
  RETURN v_id;
END $$;

-- A new box number (KORVA_PCP.SQ_NUMERO_CAIXA) with the company's mask ("00000000" when none),
-- followed by a three-digit factory code when the company prints it (IMPRIME_EMPRESA = 1).
CREATE FUNCTION pkg_lote_entrada.numero_caixa(p_codigo_empresa numeric, p_codigo_fabrica numeric)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_param  korva_pcp.parametro_numero_etiqueta%ROWTYPE;
  v_numero text;
BEGIN
  SELECT * INTO v_param FROM korva_pcp.parametro_numero_etiqueta p
   WHERE p.codigo_empresa = p_codigo_empresa;
  v_numero := korva.formata_numero(nextval('korva_pcp.sq_numero_caixa'),
                                   coalesce(nullif(v_param.formato_numero_caixa, ''), '00000000'));
  IF v_param.imprime_empresa = 1 THEN
    v_numero := v_numero || korva.formata_numero(coalesce(p_codigo_fabrica, 0), '000');
  END IF;
  RETURN v_numero;
END $$;

-- GERA_NUMERO_CAIXA(line): a new box number for a box made on the line (the line's company and
-- factory code; the line's id when it has no factory code).
CREATE FUNCTION pkg_lote_entrada.gera_numero_caixa(p_id_linha_producao numeric)
RETURNS text LANGUAGE plpgsql AS $$
DECLARE
  v_linha korva_pcp.linha_producao%ROWTYPE;
BEGIN
  SELECT * INTO v_linha FROM korva_pcp.linha_producao l WHERE l.id_linha_producao = p_id_linha_producao;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Linha de produção % não encontrada!', p_id_linha_producao;
  END IF;
  RETURN pkg_lote_entrada.numero_caixa(v_linha.codigo_empresa,
                                       coalesce(v_linha.codigo_fabrica, v_linha.id_linha_producao));
END $$;

-- Trigger: a change of CANCELADO stamps the cancellation (day and user, cleared when the box comes
-- back), unless the statement sets those columns itself (v_setando_expedido_cancelado = 1).
CREATE FUNCTION pkg_lote_entrada.trg_cancelamento() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.cancelado IS DISTINCT FROM OLD.cancelado
     AND pkg_lote_entrada.v_setando_expedido_cancelado() <> 1 THEN
    IF NEW.cancelado = 1 THEN
      NEW.data_cancelamento := date_trunc('day', compat.sysdate());
      NEW.usuario_cancelamento := session_user;
    ELSE
      NEW.data_cancelamento := NULL;
      NEW.usuario_cancelamento := NULL;
    END IF;
  END IF;
  RETURN NEW;
END $$;

CREATE TRIGGER lote_entrada_cancelamento
  BEFORE UPDATE OF cancelado ON korva_pcp.lote_entrada
  FOR EACH ROW EXECUTE FUNCTION pkg_lote_entrada.trg_cancelamento();

-- Trigger: a box deleted while its label's printing is being undone is logged with the reason.
CREATE FUNCTION pkg_lote_entrada.trg_exclusao() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
BEGIN
  IF pkg_lote_entrada.v_cancelando_impressao() = 1 THEN
    INSERT INTO korva_pcp.lote_entrada_nao_impresso (id_lote_entrada, numero_caixa, motivo)
    VALUES (OLD.id_lote_entrada, OLD.numero_caixa, left(pkg_lote_entrada.v_motivo_nao_impressao(), 250));
  END IF;
  RETURN OLD;
END $$;

CREATE TRIGGER lote_entrada_exclusao
  BEFORE DELETE ON korva_pcp.lote_entrada
  FOR EACH ROW EXECUTE FUNCTION pkg_lote_entrada.trg_exclusao();
