-- Packages KORVA_PCP.PKG_PALLET, KORVA_PCP.PKG_PARAMETRO_BALANCA_ITEM and KORVA_VEN.PKG_LAYOUT_EXP.
CREATE SCHEMA pkg_pallet;
CREATE SCHEMA pkg_parametro_balanca_item;
CREATE SCHEMA pkg_layout_exp;

-- DESMONTAR_PALLET(pallet, option): the pallet is marked dismantled (date and user) and, with
-- option 1, its boxes are released from it (LOTE_ENTRADA.ID_PALLET emptied), so that the pallet
-- label no longer finds them.
CREATE FUNCTION pkg_pallet.desmontar_pallet(p_id_pallet numeric, p_liberar_caixas numeric)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
BEGIN
  UPDATE korva_pcp.pallet
     SET data_desmontagem = compat.sysdate(), usuario_desmontagem = session_user
   WHERE id_pallet = p_id_pallet;
  IF p_liberar_caixas = 1 THEN
    UPDATE korva_pcp.lote_entrada SET id_pallet = NULL WHERE id_pallet = p_id_pallet;
  END IF;
END $$;

-- SETAR_PORTA_SERIAL_BALANCA(item, port): stores the port found for a station's scale item (upper
-- case; an empty name clears it).
CREATE FUNCTION pkg_parametro_balanca_item.setar_porta_serial_balanca(p_id_parametro_balanca_item numeric,
                                                                      p_porta text)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
  UPDATE korva_pcp.parametro_balanca_item
     SET porta = nullif(upper(trim(p_porta)), '')
   WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
$$;

-- SETAR_DATA_UTILIZACAO(layout): stamps the layout's date of last use.
CREATE FUNCTION pkg_layout_exp.setar_data_utilizacao(p_id_layout_exp numeric)
RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
  UPDATE korva_ven.layout_exp
     SET data_ultima_utilizacao = compat.sysdate()
   WHERE id_layout_exp = p_id_layout_exp;
$$;
