-- Package KORVA.PKG_ERRO: the text shown to the operator for an error the module did not explain.
CREATE SCHEMA pkg_erro;

-- The table a constraint or index belongs to, as the suite writes it (KORVA_PCP.LOTE_ENTRADA);
-- the given name in upper case when there is none.
CREATE FUNCTION pkg_erro.tabela_da_restricao(p_restricao text, p_referenciada boolean DEFAULT false)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT upper(coalesce(
    (SELECT (CASE WHEN p_referenciada THEN c.confrelid ELSE c.conrelid END)::regclass::text
       FROM pg_catalog.pg_constraint c
      WHERE c.conname = p_restricao AND c.conrelid <> 0
      ORDER BY c.oid LIMIT 1),
    (SELECT i.indrelid::regclass::text
       FROM pg_catalog.pg_class ic JOIN pg_catalog.pg_index i ON i.indexrelid = ic.oid
      WHERE ic.relname = p_restricao
      ORDER BY ic.oid LIMIT 1),
    p_restricao));
$$;

-- KORVA.PKG_ERRO.MENSAGEM_ERRO(text): the server's text as the client library formats it
-- ("ERROR:  <message>" and lines DETAIL, HINT, CONTEXT ...) becomes the text for the user:
--   - the severity prefix and the trailing lines go;
--   - unique, foreign-key, not-null and check violations become plain Portuguese texts naming
--     the table, the columns and the values involved;
--   - any other text (the application's own messages, RAISE EXCEPTION '...') passes unchanged.
CREATE FUNCTION pkg_erro.mensagem_erro(p_texto text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_texto    text;
  v_msg      text;
  v_detalhe  text;
  v_corte    integer;
  m          text[];
  d          text[];
  v_tabela   text;
  v_ref      text;
  v_regra    text;
BEGIN
  IF p_texto IS NULL THEN
    RETURN NULL;
  END IF;
  v_texto := replace(p_texto, E'\r\n', E'\n');
  -- severity prefix of the server's text
  v_texto := regexp_replace(v_texto, '^\s*(ERROR|FATAL|PANIC|ERRO|WARNING):\s+', '');
  -- the message ends where the server's extra lines begin
  v_corte := regexp_instr(v_texto,
                          '\n(DETAIL|HINT|CONTEXT|QUERY|STATEMENT|LOCATION|WHERE|LINE [0-9]+):');
  IF v_corte > 0 THEN
    v_msg := substr(v_texto, 1, v_corte - 1);
  ELSE
    v_msg := v_texto;
  END IF;
  v_msg := rtrim(v_msg, E' \n\t');
  v_detalhe := substring(v_texto from '\nDETAIL:\s+([^\n]*)');

  -- duplicate key
  m := regexp_match(v_msg, '^duplicate key value violates unique constraint "([^"]+)"$');
  IF m IS NOT NULL THEN
    v_tabela := pkg_erro.tabela_da_restricao(m[1]);
    d := regexp_match(coalesce(v_detalhe, ''), '^Key \((.*)\)=\((.*)\) already exists\.$');
    IF d IS NOT NULL THEN
      RETURN format('Registro duplicado em %s: já existe um registro com %s = %s.',
                    v_tabela, upper(d[1]), d[2]);
    END IF;
    RETURN format('Registro duplicado em %s: a chave informada já existe.', v_tabela);
  END IF;

  -- a reference to a row that does not exist
  m := regexp_match(v_msg, '^insert or update on table "([^"]+)" violates foreign key constraint "([^"]+)"$');
  IF m IS NOT NULL THEN
    v_tabela := pkg_erro.tabela_da_restricao(m[2]);
    v_ref := pkg_erro.tabela_da_restricao(m[2], true);
    d := regexp_match(coalesce(v_detalhe, ''), '^Key \((.*)\)=\((.*)\) is not present in table "([^"]+)"\.$');
    IF d IS NOT NULL THEN
      RETURN format('Registro não encontrado: %s = %s, informado em %s, não existe em %s.',
                    upper(d[1]), d[2], v_tabela, v_ref);
    END IF;
    RETURN format('Registro não encontrado: um valor informado em %s não existe em %s.', v_tabela, v_ref);
  END IF;

  -- a row still referenced by others
  m := regexp_match(v_msg, '^update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"$');
  IF m IS NOT NULL THEN
    v_tabela := pkg_erro.tabela_da_restricao(m[2]);
    v_ref := pkg_erro.tabela_da_restricao(m[2], true);
    d := regexp_match(coalesce(v_detalhe, ''), '^Key \((.*)\)=\((.*)\) is still referenced from table "([^"]+)"\.$');
    IF d IS NOT NULL THEN
      RETURN format('Registro em uso: %s com %s = %s ainda é referenciado em %s e não pode ser excluído nem alterado.',
                    v_ref, upper(d[1]), d[2], v_tabela);
    END IF;
    RETURN format('Registro em uso: o registro de %s ainda é referenciado em %s e não pode ser excluído nem alterado.',
                  v_ref, v_tabela);
  END IF;

  -- a required column left empty
  m := regexp_match(v_msg, '^null value in column "([^"]+)" of relation "([^"]+)" violates not-null constraint$');
  IF m IS NOT NULL THEN
    SELECT upper(c.oid::regclass::text) INTO v_tabela
      FROM pg_catalog.pg_class c JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid
     WHERE c.relname = m[2] AND a.attname = m[1] AND a.attnotnull
     ORDER BY c.oid LIMIT 1;
    RETURN format('Campo obrigatório não informado: %s de %s.', upper(m[1]), coalesce(v_tabela, upper(m[2])));
  END IF;

  -- a value outside a rule of the table
  m := regexp_match(v_msg, '^new row for relation "([^"]+)" violates check constraint "([^"]+)"$');
  IF m IS NOT NULL THEN
    v_tabela := pkg_erro.tabela_da_restricao(m[2]);
    SELECT obj_description(c.oid, 'pg_constraint') INTO v_regra
      FROM pg_catalog.pg_constraint c WHERE c.conname = m[2] ORDER BY c.oid LIMIT 1;
    RETURN format('Valor não permitido em %s: %s.', v_tabela,
                  coalesce(v_regra, 'a regra ' || upper(m[2]) || ' não foi atendida'));
  END IF;

  RETURN v_msg;
END $$;
