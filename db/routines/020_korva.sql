-- Stand-alone routines of schema KORVA.

-- KORVA.DIFERENCA_DATA_HORA(d1, d2): the time from d2 to d1.
CREATE FUNCTION korva.diferenca_data_hora(p_data_final timestamp, p_data_inicial timestamp)
RETURNS interval LANGUAGE sql IMMUTABLE AS $$
  SELECT p_data_final - p_data_inicial;
$$;

-- KORVA.HORAS(interval): the interval in hours, exact (24 hours and 30 minutes give 24.5).
CREATE FUNCTION korva.horas(p_intervalo interval) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
  SELECT extract(epoch FROM p_intervalo) / 3600;
$$;

-- KORVA.PERMISSAO_EMPRESA(company): 1 when the database user may work for the company
-- (a row of KORVA.USUARIO_EMPRESA), else 0. Users compare in upper case, as the suite stores them.
CREATE FUNCTION korva.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM korva.usuario_empresa u
                            WHERE upper(u.usuario) = upper(session_user::text)
                              AND u.codigo_empresa = p_codigo_empresa)
              THEN 1 ELSE 0 END::numeric;
$$;

-- A whole number written with a number mask: each "0" is a digit always written, each "#" a digit
-- written only when significant, other characters are copied; digits that do not fit the mask are
-- written in front of it ("00000000" with 1234 gives "00001234"). Box numbers use it.
CREATE FUNCTION korva.formata_numero(p_valor numeric, p_mascara text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_digitos text := trunc(abs(p_valor))::text;
  v_saida   text := '';
  v_c       text;
  i         integer;
BEGIN
  IF p_valor IS NULL THEN
    RETURN NULL;
  END IF;
  IF p_mascara IS NULL OR p_mascara = '' THEN
    RETURN trunc(p_valor)::text;
  END IF;
  IF v_digitos = '0' THEN
    v_digitos := '';
  END IF;
  FOR i IN REVERSE length(p_mascara) .. 1 LOOP
    v_c := substr(p_mascara, i, 1);
    IF v_c IN ('0', '#') THEN
      IF v_digitos <> '' THEN
        v_saida := right(v_digitos, 1) || v_saida;
        v_digitos := left(v_digitos, -1);
      ELSIF v_c = '0' THEN
        v_saida := '0' || v_saida;
      END IF;
    ELSE
      v_saida := v_c || v_saida;
    END IF;
  END LOOP;
  v_saida := v_digitos || v_saida;
  IF p_valor < 0 THEN
    v_saida := '-' || v_saida;
  END IF;
  RETURN v_saida;
END $$;
