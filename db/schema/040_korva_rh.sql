-- Schema KORVA_RH: staff and their permissions on the boning-room stations.

CREATE TABLE korva_rh.funcionario (
  id_funcionario                  numeric(10)  CONSTRAINT funcionario_pk PRIMARY KEY,
  nome                            varchar(100) NOT NULL,
  username                        varchar(30),            -- database login, upper case
  permite_pesagem_desossa_manual  numeric(1)   NOT NULL DEFAULT 0,  -- may switch to manual weighing
  pesagem_desossa_manual          numeric(1)   NOT NULL DEFAULT 0,  -- manual weighing enabled
  permitir_pesagem_desossa_aut    numeric(1)   NOT NULL DEFAULT 0,  -- automatic weighing allowed
  pesagem_desossa_leitor          numeric(1)   NOT NULL DEFAULT 0,  -- typed weight in reader mode
  permite_impressao_2_via         numeric(1)   NOT NULL DEFAULT 0   -- may print second copies
);
CREATE UNIQUE INDEX funcionario_username ON korva_rh.funcionario (username);
