-- Schema KORVA_VEN: products, label layouts, sales orders, receptions and the stock account.

CREATE TABLE korva_ven.linha (
  sequencial_linha  numeric(6)    CONSTRAINT linha_pk PRIMARY KEY,
  descricao         varchar(60)   NOT NULL,
  origem            varchar(1)              -- 'T': products of the hanging rail (Tendal)
);

CREATE TABLE korva_ven.embalagem (
  id_embalagem  numeric(6)    CONSTRAINT embalagem_pk PRIMARY KEY,
  descricao     varchar(60)   NOT NULL,
  peso          numeric                     -- weight of the empty box, kg
);

CREATE TABLE korva_ven.produto (
  sequencial_produto             numeric(10)   CONSTRAINT produto_pk PRIMARY KEY,
  codigo_produto                 numeric(14)   NOT NULL,  -- the code the operators type and labels carry
  descricao                      varchar(120)  NOT NULL,
  codigo_unidade_medida          varchar(5)    NOT NULL DEFAULT 'KG',
  peso_bruto                     numeric,                 -- mean piece weight, kg
  forma_movimentacao             varchar(1),              -- 'L' grouped-by-lot labels, 'S' no stock labels
  movimentacao_producao          varchar(1),
  codigo_material                numeric(10),
  dias_validade                  numeric(5),
  apuracao_quantidade_expedida   numeric(1)    NOT NULL DEFAULT 0,
  tipo_classificacao             varchar(10),
  utiliza_recipiente_industrial  numeric(1)    NOT NULL DEFAULT 0,
  tara_vara                      numeric,
  tara_carretilha                numeric,
  tara_gancheira                 numeric,
  tara_balancim                  numeric,
  utiliza_gancheira              numeric(1)    NOT NULL DEFAULT 0,
  embalagem_individual           numeric,                 -- packaging tare per piece, kg
  embalagem_coletiva             numeric,                 -- packaging tare per box, kg
  id_embalagem                   numeric(6),
  sequencial_linha               numeric(6),
  romaneio_composicao            numeric(1)    NOT NULL DEFAULT 0,
  id_ficha_tecnica               numeric(10),
  imprimir_etiqueta_producao     numeric(1)    NOT NULL DEFAULT 0,
  registro_rotulo                varchar(60),
  descricao_ministerio           varchar(200),
  quantidade_embalagem           numeric,
  sexo                           varchar(1)
);
CREATE UNIQUE INDEX produto_codigo ON korva_ven.produto (codigo_produto);
CREATE INDEX produto_material ON korva_ven.produto (codigo_material);

-- Composite products and their components.
CREATE TABLE korva_ven.composicao (
  sequencial_produto        numeric(10)  NOT NULL,
  sequencial_produto_filho  numeric(10)  NOT NULL,
  quantidade                numeric,
  CONSTRAINT composicao_pk PRIMARY KEY (sequencial_produto, sequencial_produto_filho)
);

-- Components of a product for traceability (which carcass pieces a product stands for).
CREATE TABLE korva_ven.composicao_rastreabilidade (
  sequencial_produto        numeric(10)  NOT NULL,
  sequencial_produto_filho  numeric(10)  NOT NULL,
  CONSTRAINT composicao_rastreabilidade_pk PRIMARY KEY (sequencial_produto, sequencial_produto_filho)
);

-- Label and export layouts. New kind (NOVO_LAYOUT = 1): SQL plus ZPL templates per printer
-- resolution. Old kind: SQL plus records and fields (LAYOUT_EXP_REGISTRO, LAYOUT_EXP_CAMPO).
-- SQL holds a PostgreSQL SELECT with named parameters (:NAME).
CREATE TABLE korva_ven.layout_exp (
  id_layout_exp           numeric(10)   CONSTRAINT layout_exp_pk PRIMARY KEY,
  descricao               varchar(100)  NOT NULL,
  ativo                   numeric(1)    NOT NULL DEFAULT 1,
  sql                     text,
  novo_layout             numeric(1)    DEFAULT 0,
  layout_etiqueta         text,         -- ZPL, 203 dpi
  layout_etiqueta_300dpi  text,
  layout_etiqueta_600dpi  text,
  prefixo                 varchar(20),
  extensao                varchar(10),
  tipo                    varchar(10),
  id_idioma               numeric(3),
  data_ultima_utilizacao  timestamp(0)  -- stamped by PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO
);

CREATE TABLE korva_ven.layout_exp_registro (
  id_layout_exp_registro  numeric(10)  CONSTRAINT layout_exp_registro_pk PRIMARY KEY,
  id_layout_exp           numeric(10)  NOT NULL,
  ordem                   numeric(3)   NOT NULL,
  fixo                    numeric(1)   NOT NULL DEFAULT 0   -- 1: fixed-width line
);
CREATE INDEX layout_exp_registro_layout ON korva_ven.layout_exp_registro (id_layout_exp, ordem);

CREATE TABLE korva_ven.layout_exp_campo (
  id_layout_exp_campo     numeric(10)    CONSTRAINT layout_exp_campo_pk PRIMARY KEY,
  id_layout_exp_registro  numeric(10)    NOT NULL,
  ordem                   numeric(3)     NOT NULL,
  tipo                    varchar(1),    -- 'V' column, 'U' column in hexadecimal UTF-16, else constant
  formato                 varchar(60),   -- TO_CHAR mask of a number or date column
  tamanho                 numeric(4),
  conteudo                varchar(4000), -- column name of the layout's SELECT, or the constant text
  nome                    varchar(60),
  elimina_espaco_vazio    numeric(1)     NOT NULL DEFAULT 0
);
CREATE INDEX layout_exp_campo_registro ON korva_ven.layout_exp_campo (id_layout_exp_registro, ordem);

-- GRF graphics packages a layout needs in the printer's memory.
CREATE TABLE korva_ven.layout_exp_grf (
  id_layout_exp  numeric(10)  NOT NULL,
  id_pacote_grf  numeric(10)  NOT NULL,
  CONSTRAINT layout_exp_grf_pk PRIMARY KEY (id_layout_exp, id_pacote_grf)
);

CREATE TABLE korva_ven.ordem_venda (
  id_ordem_venda    numeric(10)   CONSTRAINT ordem_venda_pk PRIMARY KEY,
  codigo_empresa    numeric(6)    NOT NULL,
  nome_cliente      varchar(100)  NOT NULL,
  data_emissao      timestamp(0)  NOT NULL,
  id_destino_abate  numeric(6)              -- destination market
);

CREATE TABLE korva_ven.item_pedido (
  sequencial_item_pedido  numeric(10)  CONSTRAINT item_pedido_pk PRIMARY KEY,
  id_ordem_venda          numeric(10)  NOT NULL,
  sequencial_produto      numeric(10)  NOT NULL,
  quantidade_pedida       numeric,
  quantidade_atendida     numeric      NOT NULL DEFAULT 0,  -- boxes attached (ATUALIZA_ITEM_PEDIDO)
  peso_atendido           numeric      NOT NULL DEFAULT 0
);

-- Boxes attached to the items of sales orders (LOTE_ENTRADA.ID_ITEM_PEDIDO_LOTE).
CREATE TABLE korva_ven.item_pedido_lote (
  id_item_pedido_lote     numeric(10)  CONSTRAINT item_pedido_lote_pk PRIMARY KEY,
  sequencial_item_pedido  numeric(10)  NOT NULL
);
CREATE INDEX item_pedido_lote_item ON korva_ven.item_pedido_lote (sequencial_item_pedido);

CREATE TABLE korva_ven.parametros (
  codigo_empresa          numeric(6)  CONSTRAINT parametros_ven_pk PRIMARY KEY,
  almoxarifado_devolucao  numeric(6)            -- returns / quality-control store
);

-- Physical receptions of raw material (own transfers and other producers).
CREATE TABLE korva_ven.recepcao_produto (
  id_recepcao_produto  numeric(10)   CONSTRAINT recepcao_produto_pk PRIMARY KEY,
  codigo_empresa       numeric(6)    NOT NULL,
  tipo_recepcao        varchar(1),   -- 'R', 'E', 'C', 'X' (item taken back from its shipment)
  id_destino_abate     numeric(6),   -- origin of the received carcasses
  data_recepcao        timestamp(0)  NOT NULL,
  fornecedor           varchar(100),
  numero_nota          varchar(20)
);

-- Items of a reception; the database creates one stock box (KORVA_PCP.LOTE_ENTRADA) per item.
CREATE TABLE korva_ven.item_recepcao_produto (
  id_item_recepcao_produto     numeric(10)   CONSTRAINT item_recepcao_produto_pk PRIMARY KEY,
  id_recepcao_produto          numeric(10)   NOT NULL,
  sequencial_produto           numeric(10)   NOT NULL,
  sequencial_produto_origem    numeric(10),  -- not null: composite product
  id_recepcao_item_rastreado   numeric(10),
  numero_caixa                 varchar(50),  -- number of the box made for the item
  codigo_almoxarifado          numeric(6),
  quantidade                   numeric,
  forma_entrada                varchar(1),
  data_producao                timestamp(0),
  id_destino_recepcao_produto  numeric(10),
  peso                         numeric,
  peso_bruto                   numeric,
  tara_total                   numeric,
  tara_embalagem               numeric,
  tara_caixa                   numeric,
  id_idioma                    numeric(3),
  sequencia_rastreabilidade    numeric(10),
  banda                        numeric(1),
  data_abate                   timestamp(0),
  data_validade                timestamp(0),
  numero_lote                  numeric(10),
  id_gancheira                 numeric(15),
  sif                          numeric(6),
  quantidade_gancheira         numeric(4),
  etiqueta_fornecedor          varchar(100),
  id_ordem_transferencia_item  numeric(10),
  id_pallet                    numeric(10),
  numero_nota_entrada          varchar(20),
  nome_terminal                varchar(60),
  usuario                      varchar(30)
);
CREATE INDEX item_recepcao_produto_recepcao ON korva_ven.item_recepcao_produto (id_recepcao_produto);

CREATE TABLE korva_ven.item_recepcao_material (
  id_recepcao_produto  numeric(10)  NOT NULL,
  codigo_material      numeric(10)  NOT NULL,
  quantidade           numeric,
  CONSTRAINT item_recepcao_material_pk PRIMARY KEY (id_recepcao_produto, codigo_material)
);

-- Stock-account movements: 'E' entry, 'S' exit. A journal: rows keep the ids of boxes and
-- weighings that may later be merged or reversed.
CREATE TABLE korva_ven.conta_corrente_produto (
  sequencial_conta_corrente  numeric(12)   CONSTRAINT conta_corrente_produto_pk PRIMARY KEY,
  data_movimento             timestamp(0)  NOT NULL,
  codigo_empresa             numeric(6),
  operacao                   varchar(1)    NOT NULL CONSTRAINT conta_corrente_produto_operacao_ck
                                           CHECK (operacao IN ('E', 'S')),
  especie_movimento          varchar(5),
  tipo_movimento             numeric(6),
  sequencial_produto         numeric(10),
  id_lote_entrada            numeric(12),
  quantidade                 numeric,      -- kg
  quantidade2                numeric,      -- pieces
  valor_unitario             numeric,
  valor_total                numeric,
  id_documento               numeric(12),
  id_parametro_lote          numeric(10),
  id_linha_producao          numeric(6),
  codigo_almoxarifado        numeric(6),
  id_ordem_venda             numeric(10),
  id_cliente                 numeric(10),
  id_pesagem_desossa         numeric(12),
  historico                  varchar(200),
  usuario                    varchar(30)   DEFAULT session_user
);
COMMENT ON CONSTRAINT conta_corrente_produto_operacao_ck ON korva_ven.conta_corrente_produto
  IS 'a operação deve ser E (entrada) ou S (saída)';
CREATE INDEX conta_corrente_produto_lote ON korva_ven.conta_corrente_produto (id_lote_entrada);
CREATE INDEX conta_corrente_produto_pesagem ON korva_ven.conta_corrente_produto (id_pesagem_desossa);
