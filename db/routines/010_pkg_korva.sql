-- Package KORVA.PKG_KORVA: the company of the database session and the editing permissions.
CREATE SCHEMA pkg_korva;

-- The company in force for the rest of the session. Like every setting, it is undone when the
-- transaction that set it rolls back; set outside a transaction (or committed) it stays.
CREATE FUNCTION pkg_korva.set_empresa(p_empresa numeric) RETURNS void
LANGUAGE sql AS $$
  SELECT set_config('korva.empresa', coalesce(p_empresa::text, ''), false);
$$;

CREATE FUNCTION pkg_korva.get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT nullif(current_setting('korva.empresa', true), '')::numeric;
$$;

CREATE FUNCTION pkg_korva.get_no_insert() RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT 0::numeric $$;
CREATE FUNCTION pkg_korva.get_no_update() RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT 0::numeric $$;
CREATE FUNCTION pkg_korva.get_no_delete() RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT 0::numeric $$;

-- KORVA.SET_NLS_PARAMETERS: the session formats the suite's statements assume.
CREATE FUNCTION korva.set_nls_parameters() RETURNS void
LANGUAGE sql AS $$
  SELECT set_config('datestyle', 'ISO, DMY', false);
$$;
