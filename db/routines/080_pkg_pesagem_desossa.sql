-- Package KORVA_PEC.PKG_PESAGEM_DESOSSA and the server side of the deboning weighings.
CREATE SCHEMA pkg_pesagem_desossa;

-- INSERIR_REGISTRO_CAPOTE(weighing): the carcass-linked record of a weighing that carries a
-- slaughter record (KORVA_PEC.REGISTRO_CAPOTE); nothing for other weighings. Writing it twice
-- refreshes it.
CREATE FUNCTION pkg_pesagem_desossa.inserir_registro_capote(p_id_pesagem_desossa numeric)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
  INSERT INTO korva_pec.registro_capote
    (id_pesagem_desossa, id_registro_abate, banda, sequencial_produto, peso, data_movimento)
  SELECT p.id_pesagem_desossa, p.id_registro_abate, p.banda, p.sequencial_produto, p.peso,
         p.data_movimento
    FROM korva_pec.pesagem_desossa p
   WHERE p.id_pesagem_desossa = p_id_pesagem_desossa
     AND p.id_registro_abate IS NOT NULL
  ON CONFLICT (id_pesagem_desossa) DO UPDATE
     SET id_registro_abate = EXCLUDED.id_registro_abate, banda = EXCLUDED.banda,
         sequencial_produto = EXCLUDED.sequencial_produto, peso = EXCLUDED.peso,
         data_movimento = EXCLUDED.data_movimento;
$$;

-- Trigger: the stock-account movements of a new weighing. The weighed product enters production
-- ('E', the line's production warehouse) and the box it consumed leaves stock ('S', the weighed
-- weight); both carry the weighing's id and their numbers go to SQ_CONTA_CORRENTE_ENTRADA and
-- SQ_CONTA_CORRENTE_SAIDA. A traceability label's piece is marked read on its slaughter record.
CREATE FUNCTION pkg_pesagem_desossa.trg_movimentos() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_ordem    record;
  v_caixa    korva_pcp.lote_entrada%ROWTYPE;
  v_entrada  numeric;
  v_saida    numeric;
BEGIN
  SELECT o.codigo_empresa, o.id_tabela_pcp, t.id_linha_producao, l.codigo_almoxarifado_producao
    INTO v_ordem
    FROM korva_pcp.ordem_producao o
    JOIN korva_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
    JOIN korva_pcp.linha_producao l ON l.id_linha_producao = t.id_linha_producao
   WHERE o.id_ordem_producao = NEW.id_ordem_producao;

  v_entrada := pkg_lote_entrada.incluir_conta_corrente(
    NEW.data_movimento, NULL, NULL, NEW.peso, NEW.sequencial_produto, NULL,
    format('Pesagem %s da O.P. %s', NEW.numero, v_ordem.id_tabela_pcp), 0, 0, 0,
    v_ordem.codigo_empresa, NEW.id_parametro_lote, 1, v_ordem.id_linha_producao,
    v_ordem.codigo_almoxarifado_producao, NULL, NULL, 'E', NEW.id_pesagem_desossa);

  IF NEW.id_lote_entrada IS NOT NULL THEN
    SELECT * INTO v_caixa FROM korva_pcp.lote_entrada l WHERE l.id_lote_entrada = NEW.id_lote_entrada;
    v_saida := pkg_lote_entrada.incluir_conta_corrente(
      NEW.data_movimento, v_caixa.especie_movimento, v_caixa.id_lote_entrada, NEW.peso,
      v_caixa.sequencial_produto, v_caixa.tipo_movimento, v_caixa.numero_caixa, 0, 0, 0,
      v_ordem.codigo_empresa, v_caixa.id_parametro_lote, 1, v_caixa.id_linha_producao,
      v_caixa.codigo_almoxarifado, NULL, NULL, 'S', NEW.id_pesagem_desossa);
  END IF;

  UPDATE korva_pec.pesagem_desossa
     SET sq_conta_corrente_entrada = v_entrada, sq_conta_corrente_saida = v_saida
   WHERE id_pesagem_desossa = NEW.id_pesagem_desossa;

  IF NEW.id_registro_abate IS NOT NULL AND length(NEW.etiqueta_rastreabilidade) = 16
     AND substr(NEW.etiqueta_rastreabilidade, 16, 1) IN ('1', '2', '3') THEN
    PERFORM pkg_quarteio.atualiza_peca_lida(NEW.id_registro_abate, NEW.banda,
                                            substr(NEW.etiqueta_rastreabilidade, 16, 1)::numeric);
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER pesagem_desossa_movimentos
  AFTER INSERT ON korva_pec.pesagem_desossa
  FOR EACH ROW EXECUTE FUNCTION pkg_pesagem_desossa.trg_movimentos();

-- Trigger: a deleted weighing's piece is no longer marked read unless something else holds it.
CREATE FUNCTION pkg_pesagem_desossa.trg_exclusao() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
BEGIN
  IF OLD.id_registro_abate IS NOT NULL AND length(OLD.etiqueta_rastreabilidade) = 16
     AND substr(OLD.etiqueta_rastreabilidade, 16, 1) IN ('1', '2', '3') THEN
    PERFORM pkg_quarteio.atualiza_peca_lida(OLD.id_registro_abate, OLD.banda,
                                            substr(OLD.etiqueta_rastreabilidade, 16, 1)::numeric);
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER pesagem_desossa_exclusao
  AFTER DELETE ON korva_pec.pesagem_desossa
  FOR EACH ROW EXECUTE FUNCTION pkg_pesagem_desossa.trg_exclusao();
