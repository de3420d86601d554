-- Schema KORVA_FIS: companies and accounting.

CREATE TABLE korva_fis.empresa (
  codigo_empresa  numeric(6)    PRIMARY KEY,
  razao_social    varchar(120)  NOT NULL,
  logotipo        bytea,
  sif             numeric(6)
);

CREATE TABLE korva_fis.inconsistencia_contabilizacao (
  codigo_empresa  numeric(6) REFERENCES korva_fis.empresa,
  data            timestamp(0) NOT NULL DEFAULT compat.sysdate(),
  chave           varchar(100),
  especie         varchar(30),
  documento       varchar(60),
  descricao_erro  text
);
