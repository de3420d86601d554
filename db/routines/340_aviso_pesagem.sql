-- The live view of an order's weighings: every weighing written or deleted is announced on the
-- channel of its order's planning table, "korva_pesagens_<ID_TABELA_PCP>" (the "O.P." the
-- weighing screen shows), delivered by the server after the commit that keeps it. The stations
-- showing that order LISTEN on it and read only the new rows (a deletion makes them read the
-- order again), without polling. Payload: the operation ('I' written, 'E' deleted), the weighing's
-- order, the weighing, and the writing transaction (pg_current_xact_id), which tells a station
-- whether its last full reading already saw the weighing.
--
-- The function writes nothing and needs no rights of its own (the triggers of a table run without
-- an EXECUTE check): no login is granted it.
CREATE FUNCTION pkg_pesagem_desossa.trg_aviso() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_ordem numeric;
  v_pesagem numeric;
  v_tabela numeric;
BEGIN
  IF TG_OP = 'DELETE' THEN
    v_ordem := OLD.id_ordem_producao;
    v_pesagem := OLD.id_pesagem_desossa;
  ELSE
    v_ordem := NEW.id_ordem_producao;
    v_pesagem := NEW.id_pesagem_desossa;
  END IF;
  SELECT o.id_tabela_pcp INTO v_tabela FROM korva_pcp.ordem_producao o WHERE o.id_ordem_producao = v_ordem;
  IF v_tabela IS NOT NULL THEN
    PERFORM pg_catalog.pg_notify('korva_pesagens_' || v_tabela::text,
                                 CASE TG_OP WHEN 'DELETE' THEN 'E' ELSE 'I' END || ' ' || v_ordem::text || ' '
                                 || v_pesagem::text || ' ' || pg_catalog.pg_current_xact_id()::text);
  END IF;
  RETURN NULL;
END $$;

CREATE TRIGGER pesagem_desossa_aviso
  AFTER INSERT OR DELETE ON korva_pec.pesagem_desossa
  FOR EACH ROW EXECUTE FUNCTION pkg_pesagem_desossa.trg_aviso();
