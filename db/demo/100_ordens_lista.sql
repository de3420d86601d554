-- Demo plant: the supervisor of the production order list. SUPERVISOR releases the manual closing
-- of orders (member of korva_supervisor); OPERADOR does not. The login itself is created with its
-- password after the load (scripts/db.sh); on a fresh cluster it is created here first, without a
-- login, so that the grant has a role to name.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'SUPERVISOR') THEN
    CREATE ROLE "SUPERVISOR" NOLOGIN;
  END IF;
  IF NOT pg_has_role('SUPERVISOR', 'korva_supervisor', 'MEMBER') THEN
    GRANT korva_supervisor TO "SUPERVISOR";
  END IF;
END $$;
