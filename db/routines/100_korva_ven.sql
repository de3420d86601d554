-- Routines of schema KORVA_VEN: packaging tare, reception items and their boxes, order items.
CREATE SCHEMA pkg_item_recepcao_produto;
CREATE SCHEMA pkg_item_pedido_lote;

-- KORVA_VEN.PESO_BRUTO_PRODUTO(product, net weight, pieces, boxes): the gross weight of that
-- quantity of the product: the net weight plus the individual packaging of each piece plus, per
-- box, the collective packaging and the empty box. With a net weight 0 it is the packaging tare.
-- NULL for an unknown product.
CREATE FUNCTION korva_ven.peso_bruto_produto(p_sequencial_produto numeric, p_peso_liquido numeric,
                                             p_quantidade_pecas numeric, p_quantidade_caixas numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT coalesce(p_peso_liquido, 0)
         + coalesce(p.embalagem_individual, 0) * coalesce(p_quantidade_pecas, 0)
         + (coalesce(p.embalagem_coletiva, 0) + coalesce(e.peso, 0)) * coalesce(p_quantidade_caixas, 0)
    FROM korva_ven.produto p
    LEFT JOIN korva_ven.embalagem e ON e.id_embalagem = p.id_embalagem
   WHERE p.sequencial_produto = p_sequencial_produto;
$$;

-- GERA_NUMERO_CAIXA(company): a new box number for a reception item of the company (the company's
-- mask and, when it prints one, its factory code).
CREATE FUNCTION pkg_item_recepcao_produto.gera_numero_caixa(p_codigo_empresa numeric)
RETURNS text LANGUAGE sql AS $$
  SELECT pkg_lote_entrada.numero_caixa(
           p_codigo_empresa,
           (SELECT p.codigo_fabrica FROM korva_pcp.parametro_numero_etiqueta p
             WHERE p.codigo_empresa = p_codigo_empresa));
$$;

-- Trigger: every reception item gets its stock box (KORVA_PCP.LOTE_ENTRADA), numbered with the
-- item's NUMERO_CAIXA or, when it has none, a new number of the reception's company.
CREATE FUNCTION pkg_item_recepcao_produto.trg_gera_caixa() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_rec korva_ven.recepcao_produto%ROWTYPE;
BEGIN
  SELECT * INTO v_rec FROM korva_ven.recepcao_produto r WHERE r.id_recepcao_produto = NEW.id_recepcao_produto;
  IF NEW.numero_caixa IS NULL THEN
    NEW.numero_caixa := pkg_item_recepcao_produto.gera_numero_caixa(v_rec.codigo_empresa);
  END IF;
  INSERT INTO korva_pcp.lote_entrada
    (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, data_producao,
     data_validade, data_abate, data_etiqueta, tara_total, tara_embalagem, tara_caixa, codigo_sif,
     codigo_almoxarifado, id_item_recepcao_produto, id_pallet, id_gancheira, id_idioma,
     procedencia, nome_terminal, usuario_criacao, id_rastreio_origem)
  VALUES
    (nextval('korva_pcp.sq_lote_entrada'), NEW.numero_caixa, NEW.sequencial_produto, NEW.peso,
     NEW.quantidade, NEW.data_producao, NEW.data_validade, NEW.data_abate, compat.sysdate(),
     NEW.tara_total, NEW.tara_embalagem, NEW.tara_caixa, NEW.sif, NEW.codigo_almoxarifado,
     NEW.id_item_recepcao_produto, NEW.id_pallet, NEW.id_gancheira, NEW.id_idioma,
     v_rec.id_destino_abate, NEW.nome_terminal, coalesce(NEW.usuario, session_user),
     NEW.id_recepcao_item_rastreado);
  RETURN NEW;
END $$;

CREATE TRIGGER item_recepcao_produto_caixa
  BEFORE INSERT ON korva_ven.item_recepcao_produto
  FOR EACH ROW EXECUTE FUNCTION pkg_item_recepcao_produto.trg_gera_caixa();

-- Trigger: a deleted reception item takes its boxes that are still untouched in stock (not
-- cancelled, not shipped, never weighed) with it.
CREATE FUNCTION pkg_item_recepcao_produto.trg_exclui_caixa() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
BEGIN
  DELETE FROM korva_pcp.lote_entrada l
   WHERE l.id_item_recepcao_produto = OLD.id_item_recepcao_produto
     AND l.cancelado = 0 AND l.expedido = 0
     AND NOT EXISTS (SELECT 1 FROM korva_pec.pesagem_desossa p WHERE p.id_lote_entrada = l.id_lote_entrada);
  RETURN OLD;
END $$;

CREATE TRIGGER item_recepcao_produto_exclusao
  BEFORE DELETE ON korva_ven.item_recepcao_produto
  FOR EACH ROW EXECUTE FUNCTION pkg_item_recepcao_produto.trg_exclui_caixa();

-- ATUALIZA_ITEM_PEDIDO(order item): recounts the boxes attached to the item (quantity and weight
-- of the boxes not cancelled).
CREATE FUNCTION pkg_item_pedido_lote.atualiza_item_pedido(p_sequencial_item_pedido numeric)
RETURNS void LANGUAGE sql AS $$
  UPDATE korva_ven.item_pedido ip
     SET quantidade_atendida = t.caixas, peso_atendido = t.peso
    FROM (SELECT count(l.id_lote_entrada) AS caixas, coalesce(sum(l.peso), 0) AS peso
            FROM korva_ven.item_pedido_lote ipl
            JOIN korva_pcp.lote_entrada l ON l.id_item_pedido_lote = ipl.id_item_pedido_lote
           WHERE ipl.sequencial_item_pedido = p_sequencial_item_pedido
             AND l.cancelado = 0) t
   WHERE ip.sequencial_item_pedido = p_sequencial_item_pedido;
$$;
