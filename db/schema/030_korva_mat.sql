-- Schema KORVA_MAT: warehouses, storage addresses, materials, movement types, chilling rooms.

CREATE TABLE korva_mat.almoxarifado (
  codigo_almoxarifado  numeric(6)    CONSTRAINT almoxarifado_pk PRIMARY KEY,
  codigo_empresa       numeric(6)    NOT NULL,
  nome                 varchar(60)   NOT NULL,
  devolucao            numeric(1)    NOT NULL DEFAULT 0   -- 1: returns / quality-control store
);

CREATE TABLE korva_mat.endereco_almoxarifado (
  id_endereco_almoxarifado  numeric(10)   CONSTRAINT endereco_almoxarifado_pk PRIMARY KEY,
  codigo_almoxarifado       numeric(6)    NOT NULL,
  descricao                 varchar(60)   NOT NULL,
  busca                     varchar(60)              -- sort key of the address lists
);
CREATE INDEX endereco_almoxarifado_almox ON korva_mat.endereco_almoxarifado (codigo_almoxarifado);

CREATE TABLE korva_mat.tipo_movimentacao (
  codigo_tipo_movimentacao  numeric(6)    CONSTRAINT tipo_movimentacao_pk PRIMARY KEY,
  descricao                 varchar(60)   NOT NULL,
  especie_relacionada       varchar(5)               -- movement species of the boxes it makes
);

-- Materials behind the products (one material per product at least).
CREATE TABLE korva_mat.material (
  codigo_material      numeric(10)   CONSTRAINT material_pk PRIMARY KEY,
  descricao            varchar(100)  NOT NULL,
  codigo_almoxarifado  numeric(6),             -- default warehouse
  id_layout_exp        numeric(10)             -- the material's own box label
);

CREATE TABLE korva_mat.camara (
  id_camara      numeric(6)    CONSTRAINT camara_pk PRIMARY KEY,
  numero_camara  numeric(4)    NOT NULL,
  descricao      varchar(60)   NOT NULL
);
