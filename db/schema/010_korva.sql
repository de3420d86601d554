-- Schema KORVA: the suite's configuration, the host's session rows and the scratch lists.

CREATE TABLE korva.config_korva (
  versao_controle_estoque  numeric(2)  NOT NULL DEFAULT 1,
  utiliza_rendimento       numeric(1),
  arquivo_balanca_desossa  varchar(255),
  imprimir_etq_quarteio    numeric(1),
  gerar_estoque_abate      varchar(1)
);
-- one row at most
CREATE UNIQUE INDEX config_korva_uma_linha ON korva.config_korva ((true));

-- Keyed scratch list passed into SQL (CHAVE fixed per use). Each database session sees and
-- changes only its own rows: two stations clearing and filling key 33 at once never meet.
CREATE UNLOGGED TABLE korva.clausula_in_sessao (
  sessao    text      NOT NULL DEFAULT compat.sessao(),
  chave     integer   NOT NULL,
  numero    numeric,
  data      timestamp(0),
  caracter  varchar(4000)
);
CREATE INDEX clausula_in_sessao_chave ON korva.clausula_in_sessao (sessao, chave);

CREATE VIEW korva.clausula_in AS
  SELECT c.chave, c.numero, c.data, c.caracter
    FROM korva.clausula_in_sessao c
   WHERE c.sessao = compat.sessao();

-- Session rows through which the host hands its connection parameters to the module
-- (NAME = '*BDE*' + parameter, C_VALUE = value, N_VALUE = order). Private to the session, like
-- the scratch lists: the host and the module share the connection.
CREATE UNLOGGED TABLE korva.korva_session_dados (
  sessao   text          NOT NULL DEFAULT compat.sessao(),
  name     varchar(100)  NOT NULL,
  c_value  varchar(4000),
  n_value  numeric,
  d_value  timestamp(0)
);
CREATE INDEX korva_session_dados_sessao ON korva.korva_session_dados (sessao, name);

CREATE VIEW korva.korva_session AS
  SELECT s.name, s.c_value, s.n_value, s.d_value
    FROM korva.korva_session_dados s
   WHERE s.sessao = compat.sessao();

-- Rows of sessions that ended are of no use to anybody; whoever wants can purge them.
CREATE FUNCTION korva.purga_sessoes_encerradas() RETURNS void
LANGUAGE sql AS $$
  DELETE FROM korva.clausula_in_sessao c
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                      WHERE a.pid || '@' || extract(epoch FROM a.backend_start) = c.sessao);
  DELETE FROM korva.korva_session_dados s
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                      WHERE a.pid || '@' || extract(epoch FROM a.backend_start) = s.sessao);
$$;
