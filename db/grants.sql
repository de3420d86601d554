-- Privileges of the suite's logins (members of korva_user). Loaded last.
DO $$
DECLARE
  s text;
BEGIN
  FOR s IN SELECT nspname FROM pg_namespace
            WHERE nspname IN ('compat') OR nspname LIKE 'korva%' OR nspname LIKE 'pkg\_%'
  LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO korva_user', s);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO korva_user', s);
    EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO korva_user', s);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO korva_user', s);
  END LOOP;
END $$;
