-- Package KORVA.PKG_RPL: the replication mode. While it is on, writes are not recorded for
-- replication to the other sites (KORVA.REPLICACAO_PENDENTE). The mode is the setting
-- korva.replication_mode of the current transaction: it ends with the transaction at the latest,
-- so a failed block never leaves it on.
CREATE SCHEMA pkg_rpl;

CREATE FUNCTION pkg_rpl.enable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('korva.replication_mode', '1', true) $$;

CREATE FUNCTION pkg_rpl.disable_replication_mode() RETURNS void
LANGUAGE sql AS $$ SELECT set_config('korva.replication_mode', '0', true) $$;

CREATE FUNCTION pkg_rpl.replication_mode() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce(current_setting('korva.replication_mode', true), '') = '1';
$$;

-- Trigger: records a change of a row for replication unless the replication mode is on.
-- Argument: the name of the key column.
CREATE FUNCTION pkg_rpl.registra_alteracao() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_linha jsonb;
BEGIN
  IF pkg_rpl.replication_mode() THEN
    RETURN NULL;
  END IF;
  v_linha := to_jsonb(CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END);
  INSERT INTO korva.replicacao_pendente (tabela, chave, operacao)
  VALUES (upper(TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME), v_linha ->> TG_ARGV[0], left(TG_OP, 1));
  RETURN NULL;
END $$;

CREATE TRIGGER lote_entrada_replicacao
  AFTER INSERT OR UPDATE OR DELETE ON korva_pcp.lote_entrada
  FOR EACH ROW EXECUTE FUNCTION pkg_rpl.registra_alteracao('id_lote_entrada');
