-- Schemas, extensions and the compatibility layer every statement of the module relies on.
-- Loaded into an empty database by scripts/db.sh (see db/README.md).

CREATE EXTENSION IF NOT EXISTS orafce;

-- The suite's schemas.
CREATE SCHEMA korva;
CREATE SCHEMA korva_fis;
CREATE SCHEMA korva_mat;
CREATE SCHEMA korva_pcp;
CREATE SCHEMA korva_pec;
CREATE SCHEMA korva_rh;
CREATE SCHEMA korva_ven;

-- Objects the statements use without a schema: sysdate(), all_users (dual comes from orafce).
CREATE SCHEMA compat;

DO $$
BEGIN
  EXECUTE format('ALTER DATABASE %I SET search_path = compat, oracle, public', current_database());
  EXECUTE format('ALTER DATABASE %I SET datestyle = ''ISO, DMY''', current_database());
END $$;
SET search_path = compat, oracle, public;
SET datestyle = 'ISO, DMY';

-- The group role every login of the suite belongs to; privileges are granted to it (db/grants.sql).
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_user') THEN
    CREATE ROLE korva_user NOLOGIN;
  END IF;
END $$;

-- A database the cluster owner marked as a test database (one row here; scripts/db.sh marks the
-- test templates, never the plant's nor the demo's database). Only the owner writes it.
CREATE TABLE compat.base_de_teste (
  marcada_em  timestamp(0) NOT NULL DEFAULT clock_timestamp()
);
CREATE UNIQUE INDEX base_de_teste_uma_linha ON compat.base_de_teste ((true));

-- The server clock. Every statement that means "now" calls sysdate(): the wall clock at the call,
-- in whole seconds, in the database's time zone (never the frozen start of the transaction).
-- Tests move it per session, in a test database only:
--   SET korva.agora = '2026-12-15 08:00:00'   the clock stands at that instant
--   SET korva.deslocamento = '-4 hours'       the clock runs, shifted by that interval
-- (RESET either to go back to the real clock.) Anywhere else a session that sets either gets an
-- error instead of a time (SQLSTATE 42501): any session may set such a setting, so it must never
-- move the clock of the plant's records. (The logins may read the mark; the real clock's path
-- reads no table, and the function runs with the caller's rights: it is called once per row.)
CREATE FUNCTION compat.sysdate() RETURNS timestamp(0) without time zone
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v_agora text := current_setting('korva.agora', true);
  v_desl  text := current_setting('korva.deslocamento', true);
BEGIN
  IF coalesce(v_agora, '') = '' AND coalesce(v_desl, '') = '' THEN
    RETURN clock_timestamp()::timestamp(0);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM compat.base_de_teste) THEN
    RAISE EXCEPTION 'O relógio do servidor só pode ser ajustado numa base de teste (korva.agora, korva.deslocamento)!'
      USING ERRCODE = '42501';
  END IF;
  IF coalesce(v_agora, '') <> '' THEN
    RETURN v_agora::timestamp(0);
  END IF;
  RETURN (clock_timestamp()::timestamp + v_desl::interval)::timestamp(0);
END $$;

-- Oracle's catalogue of users, as the verification login reads it.
CREATE VIEW compat.all_users AS
  SELECT r.oid::bigint AS user_id, r.rolname::text AS username
    FROM pg_roles r
   WHERE r.rolcanlogin;

-- Session-private rows. Some tables of the suite hold rows that only the database session that
-- wrote them may see (every station writes the same keys). Each such table is a view over a
-- table keyed by the session; sessao() names the current session uniquely for the life of the
-- cluster (process id and start time, so a reused process id never sees old rows). It is read
-- from the server each time, never from a setting a session could set to another session's name.
CREATE FUNCTION compat.sessao() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT a.pid || '@' || extract(epoch FROM a.backend_start)
    FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a;
$$;

-- TO_CHAR(number, mask, 'NLS_NUMERIC_CHARACTERS=''dg''') as the label layouts write it: the mask's D
-- and G print the decimal and group characters named by the third argument (Oracle's session
-- setting for one call). Without D or G in the mask, or without a usable third argument, the
-- result is the two-argument TO_CHAR's ("." and "," written in a mask print as they stand).
CREATE FUNCTION compat.to_char(p_valor numeric, p_mascara text, p_nls text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET lc_numeric = 'C' AS $$
DECLARE
  v_texto text := pg_catalog.to_char(p_valor, p_mascara);
  v_chars text := substring(p_nls from '(?i)NLS_NUMERIC_CHARACTERS\s*=\s*''(..)''');
BEGIN
  IF v_texto IS NULL OR v_chars IS NULL OR p_mascara !~* '[DG]' THEN
    RETURN v_texto;
  END IF;
  -- with lc_numeric C, D printed "." and G printed ","
  RETURN translate(v_texto, '.,', v_chars);
END $$;

CREATE FUNCTION compat.to_char(p_valor double precision, p_mascara text, p_nls text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT compat.to_char(p_valor::numeric, p_mascara, p_nls) $$;
