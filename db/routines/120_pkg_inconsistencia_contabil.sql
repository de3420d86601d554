-- Package KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL: the accounting inconsistencies that the error
-- form lists after a failure of the online accounting.
CREATE SCHEMA pkg_inconsistencia_contabil;

-- GRAVA_INCONSISTENCIA: the accounting routines of the suite write their inconsistencies to
-- KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO themselves as they find them; nothing of this module
-- keeps inconsistencies pending, so there is nothing more to record here.
CREATE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS void
LANGUAGE sql AS $$ SELECT $$;

-- ZERA_INCONSISTENCIA: clears the inconsistencies of the session's company (all of them when no
-- company is set).
CREATE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS void
LANGUAGE sql AS $$
  DELETE FROM korva_fis.inconsistencia_contabilizacao i
   WHERE pkg_korva.get_empresa() IS NULL OR i.codigo_empresa = pkg_korva.get_empresa();
$$;
