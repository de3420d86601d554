-- Supervisors: the group role whose members may release what needs a supervisor (closing a
-- production order by hand, accepting a refused weight). A release is a real login of the
-- supervisor (the module opens a connection with the typed name and password) and counts only for
-- members of this role. Roles are cluster-wide: created once, kept by later loads.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korva_supervisor') THEN
    CREATE ROLE korva_supervisor NOLOGIN;
  END IF;
END $$;
