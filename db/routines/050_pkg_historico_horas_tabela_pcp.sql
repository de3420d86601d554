-- Package KORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP: the state of a planning table in production
-- control, kept as periods in KORVA_PCP.HISTORICO_HORAS_TABELA_PCP. SITUACAO of a period:
--   'A' entry and output active   'E' only the production entry active
--   'S' only the output active    'D' both stopped
-- The newest period is the current one.
CREATE SCHEMA pkg_historico_horas_tabela_pcp;

-- State of the planning table: 'Programada' until production control starts it (no period yet),
-- 'Iniciada' once started, 'Concluída' when the table is concluded (SITUACAO 'C'); NULL for an
-- unknown table.
CREATE FUNCTION pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(p_id_tabela_pcp numeric)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN t.situacao = 'C' THEN 'Concluída'
           WHEN EXISTS (SELECT 1 FROM korva_pcp.historico_horas_tabela_pcp h
                         WHERE h.id_tabela_pcp = t.id_tabela_pcp) THEN 'Iniciada'
           ELSE 'Programada'
         END
    FROM korva_pcp.tabela_pcp t
   WHERE t.id_tabela_pcp = p_id_tabela_pcp;
$$;

-- Letter of the current period ('A', 'E', 'S', 'D'), NULL without history.
CREATE FUNCTION pkg_historico_horas_tabela_pcp.situacao_historico(p_id_tabela_pcp numeric)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT h.situacao
    FROM korva_pcp.historico_horas_tabela_pcp h
   WHERE h.id_tabela_pcp = p_id_tabela_pcp
   ORDER BY h.id_historico_horas_tabela_pcp DESC
   LIMIT 1;
$$;

-- Switches the production entry ('E'), the output ('S') or both ('A') of the planning table: an
-- active one is stopped, a stopped one is activated. The current period ends (with the reason) and
-- a new one starts with the resulting state. A table never started starts here.
CREATE FUNCTION pkg_historico_horas_tabela_pcp.ativa_desativa(p_id_tabela_pcp numeric,
                                                              p_motivo text,
                                                              p_tipo text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, compat, oracle, pg_temp AS $$
DECLARE
  v_atual  korva_pcp.historico_horas_tabela_pcp%ROWTYPE;
  v_sit    text;
  v_nova   text;
  v_tipo   text := upper(trim(p_tipo));
BEGIN
  PERFORM 1 FROM korva_pcp.tabela_pcp t WHERE t.id_tabela_pcp = p_id_tabela_pcp FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordem de Produção % não encontrada!', p_id_tabela_pcp;
  END IF;
  SELECT * INTO v_atual
    FROM korva_pcp.historico_horas_tabela_pcp h
   WHERE h.id_tabela_pcp = p_id_tabela_pcp
   ORDER BY h.id_historico_horas_tabela_pcp DESC
   LIMIT 1;
  v_sit := coalesce(v_atual.situacao, 'D');
  v_nova := CASE v_tipo
              WHEN 'E' THEN CASE v_sit WHEN 'A' THEN 'S' WHEN 'E' THEN 'D' WHEN 'S' THEN 'A' ELSE 'E' END
              WHEN 'S' THEN CASE v_sit WHEN 'A' THEN 'E' WHEN 'S' THEN 'D' WHEN 'E' THEN 'A' ELSE 'S' END
              WHEN 'A' THEN CASE v_sit WHEN 'A' THEN 'D' ELSE 'A' END
            END;
  IF v_nova IS NULL THEN
    RAISE EXCEPTION 'Tipo de ativação inválido: % (use E, S ou A)!', p_tipo;
  END IF;
  IF v_atual.id_historico_horas_tabela_pcp IS NOT NULL AND v_atual.data_fim IS NULL THEN
    UPDATE korva_pcp.historico_horas_tabela_pcp
       SET data_fim = compat.sysdate(), usuario_fim = session_user, motivo = p_motivo
     WHERE id_historico_horas_tabela_pcp = v_atual.id_historico_horas_tabela_pcp;
  END IF;
  INSERT INTO korva_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao)
  VALUES (p_id_tabela_pcp, v_nova);
END $$;

-- Package KORVA_PCP.PKG_LINHA_PRODUCAO.
CREATE SCHEMA pkg_linha_producao;

-- VISUALIZAOPTURNO(table, line, program): 1 or NULL when the order is visible in the current
-- shift. The plant keeps no shift rule: every order is visible (NULL).
CREATE FUNCTION pkg_linha_producao.visualizaopturno(p_id_tabela_pcp numeric,
                                                    p_id_linha_producao numeric,
                                                    p_programa text)
RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT NULL::numeric $$;
