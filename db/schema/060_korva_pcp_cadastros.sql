-- Schema KORVA_PCP, registers: production lines and their processes, company parameters,
-- stations and scales, barcode layouts, lots and families, stop reasons, GRF packages.

CREATE TABLE korva_pcp.procedencia (
  id_procedencia  numeric(6)    CONSTRAINT procedencia_pk PRIMARY KEY,
  descricao       varchar(60)   NOT NULL
);

CREATE TABLE korva_pcp.processo (
  id_processo  numeric(6)    CONSTRAINT processo_pk PRIMARY KEY,
  descricao    varchar(60)   NOT NULL
);

CREATE TABLE korva_pcp.linha_producao (
  id_linha_producao               numeric(6)    CONSTRAINT linha_producao_pk PRIMARY KEY,
  codigo_empresa                  numeric(6)    NOT NULL,
  descricao                       varchar(60)   NOT NULL,
  ativa                           numeric(1)    NOT NULL DEFAULT 1,
  tipo_processo                   varchar(1)    NOT NULL,  -- 'D' deboning, 'T' Tendal, 'I' industrial, 'M'
  codigo_almoxarifado_producao    numeric(6),
  id_endereco_almoxarifado        numeric(10),
  forma_entrada_padrao            varchar(1),              -- 'B', 'M', 'L', 'A'
  codigo_fabrica                  numeric(3),              -- factory code: suffix of the box numbers
  utiliza_retorno_materia_prima   numeric(1)    DEFAULT 0,
  tp_mov_entrada_retorno_des      numeric(6),              -- movement type of return boxes
  possui_etapas_producao          numeric(1)    DEFAULT 0,
  localiza_op_said_prod_codbarra  numeric(1)    DEFAULT 0, -- print the line's label after a weighing
  id_layout_etq_entrada_desossa   numeric(10),
  gera_materia_prima_produto      numeric(1)    DEFAULT 0,
  exibir_qntd_prog_ent_prod       numeric(1)    DEFAULT 0,
  permitir_subst_mp_ent_prod      numeric(1)    DEFAULT 0,
  bloqueia_materia_prima_vencida  numeric(1)    DEFAULT 0,
  ativar_validacao_procedencia    numeric(1)    DEFAULT 0
);
CREATE INDEX linha_producao_empresa ON korva_pcp.linha_producao (codigo_empresa, tipo_processo);

CREATE TABLE korva_pcp.linha_producao_processo (
  id_linha_producao_processo  numeric(10)  CONSTRAINT linha_producao_processo_pk PRIMARY KEY,
  id_linha_producao           numeric(6)   NOT NULL,
  id_processo                 numeric(6)   NOT NULL,
  sequencia                   numeric(3)   NOT NULL,
  pesagem_entrada             varchar(1),  -- 'A' automatic, else manual
  pesagem_saida               varchar(1),
  agrupar                     varchar(1),
  imprimir_etiqueta           numeric(1)   DEFAULT 0
);
CREATE INDEX linha_producao_processo_linha ON korva_pcp.linha_producao_processo (id_linha_producao, sequencia);

-- Lines assigned to each database user.
CREATE TABLE korva_pcp.usuario_linha_producao (
  id_linha_producao  numeric(6)   NOT NULL,
  usuario            varchar(30)  NOT NULL,
  CONSTRAINT usuario_linha_producao_pk PRIMARY KEY (usuario, id_linha_producao)
);

CREATE TABLE korva_pcp.local_producao (
  id_local_producao  numeric(6)    CONSTRAINT local_producao_pk PRIMARY KEY,
  descricao          varchar(60)   NOT NULL
);

-- Production parameters of a company.
CREATE TABLE korva_pcp.parametros (
  id_parametros                   numeric(6)    CONSTRAINT parametros_pcp_pk PRIMARY KEY,
  codigo_empresa                  numeric(6)    NOT NULL CONSTRAINT parametros_pcp_empresa_uk UNIQUE,
  controla_producao_terminal      numeric(1)    DEFAULT 0, -- list only the orders released to the station
  reclas_produtos_entr_desossa    numeric(1)    DEFAULT 0,
  localiza_materia_prima_desossa  numeric(1)    DEFAULT 0,
  utiliza_controle_paradas        numeric(1)    DEFAULT 0,
  producao_por_local              numeric(1)    DEFAULT 0,
  exige_produto_materia_prima_op  numeric(1)    DEFAULT 0,
  utiliza_controle_producao       numeric(1)    DEFAULT 0,
  hora_inicio_dia                 timestamp(0),            -- start of the production day (time of day)
  limite_peso_minimo              numeric,                 -- % of the mean piece weight
  limite_peso_maximo              numeric,                 -- % above the mean piece weight
  pecas_maxima_gancheira          numeric(4),
  tipo_mov_quarteio_entrada       numeric(6),
  utiliza_quebra_frio_desossa     numeric(1)    DEFAULT 0,
  data_abate_mercado_destino      numeric(1)    DEFAULT 0,
  tara_fixa_desossa               numeric(1)    DEFAULT 0,
  tara_carretilha                 numeric,
  tara_gancheira                  numeric,
  tempo_ocioso_ctrl_paradas       numeric(4)               -- idle minutes before a stop opens
);

-- Production location of each user, per company parameter row.
CREATE TABLE korva_pcp.local_producao_usuario (
  id_parametros      numeric(6)   NOT NULL,
  usuario            varchar(30)  NOT NULL,
  id_local_producao  numeric(6)   NOT NULL,
  CONSTRAINT local_producao_usuario_pk PRIMARY KEY (id_parametros, usuario)
);

-- Box-number format of a company's labels.
CREATE TABLE korva_pcp.parametro_numero_etiqueta (
  codigo_empresa        numeric(6)    CONSTRAINT parametro_numero_etiqueta_pk PRIMARY KEY,
  imprime_empresa       numeric(1)    DEFAULT 0,  -- 1: the box number is followed by the factory code
  formato_numero_caixa  varchar(20),              -- number mask; empty: "00000000"
  codigo_fabrica        numeric(3)                -- factory code of boxes made outside a line
);

-- Barcode layouts: one per length of the code read (CAMPO_CHAVE), with the position and length of
-- each field (COLUNA_RELACIONADA: NUMERO_CAIXA, CODIGO_FABRICA).
CREATE TABLE korva_pcp.parametro_codigo_barras (
  id_parametro_codigo_barras  numeric(6)    CONSTRAINT parametro_codigo_barras_pk PRIMARY KEY,
  descricao                   varchar(60)   NOT NULL,
  campo_chave                 numeric(4)    NOT NULL CONSTRAINT parametro_codigo_barras_uk UNIQUE
);

CREATE TABLE korva_pcp.item_parametro_codigo_barras (
  id_item_parametro_codigo_barras  numeric(8)   CONSTRAINT item_parametro_codigo_barras_pk PRIMARY KEY,
  id_parametro_codigo_barras       numeric(6)   NOT NULL,
  coluna_relacionada               varchar(30)  NOT NULL,
  posicao                          numeric(4)   NOT NULL,  -- 1-based
  qtd_digitos                      numeric(4)   NOT NULL,
  CONSTRAINT item_parametro_codigo_barras_uk UNIQUE (id_parametro_codigo_barras, coluna_relacionada)
);

-- Scale types.
CREATE TABLE korva_pcp.balanca (
  id_balanca                  numeric(6)   CONSTRAINT balanca_pk PRIMARY KEY,
  descricao                   varchar(60)  NOT NULL,
  nome_modelo_balanca         varchar(30),  -- "TOLEDO", "LIDER", "DIGITRON", ...
  rotina                      varchar(1),   -- 'G' generic parser, other: fixed model
  forma_envio_peso            numeric(2),
  posicao_inicio_seq_pesagem  numeric(3),
  tamanho_seq_pesagem         numeric(3)
);

-- One row per station (name as NomeEstacao gives it, upper case) and company: readers, pH meter,
-- carcass classifier, printers, and the station-level scale settings.
CREATE TABLE korva_pcp.parametro_balanca (
  id_parametro_balanca            numeric(8)    CONSTRAINT parametro_balanca_pk PRIMARY KEY,
  codigo_empresa                  numeric(6)    NOT NULL,
  estacao                         varchar(60)   NOT NULL,
  nome_alias                      varchar(60),
  balanca                         varchar(30),  -- model name when the item has no scale type
  resolucao_impressora_zebra      varchar(1),   -- '1' 203, '2' 300, '3' 600 dpi
  -- scale settings, also per item (PARAMETRO_BALANCA_ITEM, same types)
  armazena_buffer                 numeric(1),
  bits_dados                      numeric(2),
  bits_parada                     numeric(3,1),
  bits_segundos                   numeric(6),
  caracter_estab                  varchar(5),
  caracter_zerada                 varchar(5),
  casas_decimais_arredonda_peso   numeric(2),
  controle_fluxo                  varchar(20),
  fim_string                      numeric(3),   -- character code ending a packet, 0 none
  inicio_string                   numeric(3),
  intervalo_peso                  numeric(6),
  mascara_string_peso             varchar(50),
  numero_decimais                 numeric(2),
  paridade                        varchar(20),  -- "NENHUM", "PAR", "ÍMPAR", "MARCA"
  porta                           varchar(100),
  posicoes_estab                  numeric(3),
  posicoes_peso                   numeric(3),
  quantidade_verificacao_peso     numeric(3),
  sleep                           numeric(6),
  tamanho_string                  numeric(3),
  utiliza_estabilizacao_balanca   numeric(1),
  variacao_verificacao_peso       numeric(10,3),
  utiliza_estabilizacao_balancao  numeric(1),
  -- ms without a packet after which the scale has no signal (NULL: 1000; 0: no check, for a
  -- scale that sends only on change); also per item
  tempo_sem_sinal                 numeric(6)    CONSTRAINT parametro_balanca_tempo_sem_sinal_ck CHECK (tempo_sem_sinal >= 0),
  -- kg: the largest weight typed by hand and the limit of a tare (NULL: 1000)
  peso_maximo_manual              numeric(10,3) CONSTRAINT parametro_balanca_peso_maximo_manual_ck CHECK (peso_maximo_manual > 0),
  -- barcode reader
  porta_leitor                    varchar(100),
  tipo_leitor                     varchar(1),   -- 'S' serial, 'L' keyboard wedge
  string_inicio_leitor            varchar(20),
  string_fim_leitor               varchar(20),
  bits_segundos_leitor            numeric(6),
  bits_dados_leitor               numeric(2),
  bits_parada_leitor              numeric(3,1),
  paridade_leitor                 varchar(20),
  controle_fluxo_leitor           varchar(20),
  enviar_feedback_leitor_serial   numeric(1),
  -- second reader
  ativa_leitor_2                  numeric(1),
  tipo_leitor_2                   varchar(1),
  porta_leitor_2                  varchar(100),
  bits_segundos_leitor_2          numeric(6),
  bits_dados_leitor_2             numeric(2),
  paridade_leitor_2               varchar(20),
  bits_parada_leitor_2            numeric(3,1),
  controle_fluxo_leitor_2         varchar(20),
  tamanho_string_leitor_2         numeric(4),
  string_inicio_leitor_2          varchar(20),
  string_fim_leitor_2             varchar(20),
  env_feedback_leitor_serial_2    numeric(1),
  -- pH meter
  utiliza_leitor_ph               numeric(1),
  porta_leitor_ph                 varchar(100),
  tipo_leitor_ph                  varchar(1),
  bits_segundos_leitor_ph         numeric(6),
  bits_dados_leitor_ph            numeric(2),
  bits_parada_leitor_ph           numeric(3,1),
  paridade_leitor_ph              varchar(20),
  controle_fluxo_leitor_ph        varchar(20),
  string_inicio_leitor_ph         varchar(20),
  string_fim_leitor_ph            varchar(20),
  tamanho_string_leitor_ph        numeric(4),
  tamanho_medicao_ph              numeric(4),
  posicao_inicio_medicao_ph       numeric(4),
  numero_decimais_medicao_ph      numeric(2),
  -- carcass classifier
  equip_clas_utiliza              numeric(1),
  equip_clas_confirmacao_auto     numeric(1),
  equip_clas_carc_ini_str         varchar(20),
  equip_clas_carc_fim_str         varchar(20),
  equip_clas_porta                varchar(100),
  equip_clas_bits_segundos        numeric(6),
  equip_clas_bits_dados           numeric(2),
  equip_clas_paridade             varchar(20),
  equip_clas_bits_parada          numeric(3,1),
  equip_clas_controle_fluxo       varchar(20),
  equip_clas_inicio_toucinho      numeric(4),
  equip_clas_tamanho_toucinho     numeric(4),
  equip_clas_inicio_lombo         numeric(4),
  equip_clas_tamanho_lombo        numeric(4),
  equip_clas_inicio_pcm           numeric(4),
  equip_clas_tamanho_pcm          numeric(4),
  -- station flags and printers
  usa_spool_impressao_etiqueta    numeric(1),
  terminal_sem_porta_serial       numeric(1),
  utiliza_rfid                    numeric(1),
  trocar_prod_balanca_zerada      numeric(1),
  terminal_dif                    numeric(1),
  porta_impressora_1              varchar(100),
  porta_impressora_2              varchar(100),
  CONSTRAINT parametro_balanca_estacao_uk UNIQUE (estacao, codigo_empresa)
);
CREATE INDEX parametro_balanca_estacao_upper ON korva_pcp.parametro_balanca (upper(estacao));

-- The scales of a station, serial ('S') or network ('I'); PADRAO = 1 marks the default one.
CREATE TABLE korva_pcp.parametro_balanca_item (
  id_parametro_balanca_item      numeric(8)    CONSTRAINT parametro_balanca_item_pk PRIMARY KEY,
  id_parametro_balanca           numeric(8)    NOT NULL,
  id_balanca                     numeric(6),
  descricao                      varchar(60),
  padrao                         numeric(1),
  comunicacao                    varchar(1),   -- 'S' serial, 'I' network
  ip                             varchar(60),
  ip_porta                       numeric(5),
  detectar_porta_serial          numeric(1),
  tamanho_buffer                 numeric(5),
  comando_leitura_balanca        numeric(3),   -- character code asking a Prix scale for a weight
  protocolo_captura_peso         numeric(1),   -- 1: one packet per weighing (Prix)
  forma_envio_peso               numeric(2),
  posicao_inicio_seq_pesagem     numeric(3),
  tamanho_seq_pesagem            numeric(3),
  armazena_buffer                numeric(1),
  bits_dados                     numeric(2),
  bits_parada                    numeric(3,1),
  bits_segundos                  numeric(6),
  caracter_estab                 varchar(5),
  caracter_zerada                varchar(5),
  casas_decimais_arredonda_peso  numeric(2),
  controle_fluxo                 varchar(20),
  fim_string                     numeric(3),
  inicio_string                  numeric(3),
  intervalo_peso                 numeric(6),
  mascara_string_peso            varchar(50),
  numero_decimais                numeric(2),
  paridade                       varchar(20),
  porta                          varchar(100),
  posicoes_estab                 numeric(3),
  posicoes_peso                  numeric(3),
  quantidade_verificacao_peso    numeric(3),
  sleep                          numeric(6),
  tamanho_string                 numeric(3),
  utiliza_estabilizacao_balanca  numeric(1),
  variacao_verificacao_peso      numeric(10,3),
  tempo_sem_sinal                numeric(6)    CONSTRAINT parametro_balanca_item_tempo_sem_sinal_ck CHECK (tempo_sem_sinal >= 0)
);
CREATE INDEX parametro_balanca_item_estacao ON korva_pcp.parametro_balanca_item (id_parametro_balanca);

-- Raw-material families (REFERENCIA_RASTREABILIDADE: the carcass piece they stand for:
-- 1 hindquarter, 2 "PA", 3 forequarter).
CREATE TABLE korva_pcp.familia (
  id_familia                  numeric(6)    CONSTRAINT familia_pk PRIMARY KEY,
  descricao                   varchar(60)   NOT NULL,
  referencia_rastreabilidade  numeric(1)
);

CREATE TABLE korva_pcp.familia_materia_prima (
  id_familia       numeric(6)   NOT NULL,
  codigo_material  numeric(10)  NOT NULL,
  CONSTRAINT familia_materia_prima_pk PRIMARY KEY (id_familia, codigo_material)
);
CREATE INDEX familia_materia_prima_material ON korva_pcp.familia_materia_prima (codigo_material);

-- Lots (yield control): the users, species and families that may use each.
CREATE TABLE korva_pcp.parametro_lote (
  id_parametro_lote  numeric(10)   CONSTRAINT parametro_lote_pk PRIMARY KEY,
  codigo_empresa     numeric(6)    NOT NULL,
  numero_lote        numeric(10)   NOT NULL,
  descricao          varchar(100)  NOT NULL,
  origem             varchar(30),
  operacao           varchar(30),
  sobra_producao     numeric(1)    DEFAULT 0,
  CONSTRAINT parametro_lote_numero_uk UNIQUE (codigo_empresa, numero_lote)
);

CREATE TABLE korva_pcp.parametro_lote_usuario (
  id_parametro_lote  numeric(10)  NOT NULL,
  usuario            varchar(30)  NOT NULL,  -- compared with LIKE: may hold a pattern
  CONSTRAINT parametro_lote_usuario_pk PRIMARY KEY (id_parametro_lote, usuario)
);

CREATE TABLE korva_pcp.parametro_lote_especie (
  id_parametro_lote  numeric(10)  NOT NULL,
  id_especie_gado    numeric(6)   NOT NULL,
  CONSTRAINT parametro_lote_especie_pk PRIMARY KEY (id_parametro_lote, id_especie_gado)
);

CREATE TABLE korva_pcp.familia_lote (
  id_parametro_lote  numeric(10)  NOT NULL,
  id_familia         numeric(6)   NOT NULL,
  CONSTRAINT familia_lote_pk PRIMARY KEY (id_parametro_lote, id_familia)
);

-- Technical sheets: raw materials of a finished product and their allowed substitutes.
CREATE TABLE korva_pcp.ficha_tecnica_item (
  id_ficha_tecnica_item  numeric(10)  CONSTRAINT ficha_tecnica_item_pk PRIMARY KEY,
  id_ficha_tecnica       numeric(10)  NOT NULL,
  codigo_material        numeric(10)  NOT NULL,
  alteracao_producao     numeric(1)   DEFAULT 0  -- 1: may be substituted in production
);

CREATE TABLE korva_pcp.ficha_tecnica_item_sub (
  id_ficha_tecnica_item  numeric(10)  NOT NULL,
  codigo_material        numeric(10)  NOT NULL,
  CONSTRAINT ficha_tecnica_item_sub_pk PRIMARY KEY (id_ficha_tecnica_item, codigo_material)
);

CREATE TABLE korva_pcp.recipiente_industrial (
  id_recipiente_industrial  numeric(6)    CONSTRAINT recipiente_industrial_pk PRIMARY KEY,
  codigo                    numeric(6)    NOT NULL,
  descricao                 varchar(60)   NOT NULL,
  peso                      numeric       NOT NULL   -- tare of the container, kg
);

-- Products quartered automatically when their carcass quarter is weighed.
CREATE TABLE korva_pcp.regra_quarteio_automatico (
  id_regra_quarteio_automatico  numeric(6)   CONSTRAINT regra_quarteio_automatico_pk PRIMARY KEY,
  sequencial_produto            numeric(10)  NOT NULL,
  ativa                         numeric(1)   NOT NULL DEFAULT 1
);
CREATE INDEX regra_quarteio_automatico_produto ON korva_pcp.regra_quarteio_automatico (sequencial_produto);

CREATE TABLE korva_pcp.categoria_parada (
  id_categoria_parada  numeric(6)    CONSTRAINT categoria_parada_pk PRIMARY KEY,
  descricao            varchar(60)   NOT NULL
);

CREATE TABLE korva_pcp.categoria_parada_motivo (
  id_categoria_parada_motivo  numeric(6)    CONSTRAINT categoria_parada_motivo_pk PRIMARY KEY,
  id_categoria_parada         numeric(6)    NOT NULL,
  descricao                   varchar(60)   NOT NULL
);

CREATE TABLE korva_pcp.motivo_segunda_via (
  id_motivo_segunda_via  numeric(6)    CONSTRAINT motivo_segunda_via_pk PRIMARY KEY,
  descricao              varchar(60)   NOT NULL
);

-- Blocking of boxes by the plant's sectors (KORVA_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA).
CREATE TABLE korva_pcp.setor_industria (
  codigo_setor  numeric(6)    CONSTRAINT setor_industria_pk PRIMARY KEY,
  descricao     varchar(60)   NOT NULL
);

CREATE TABLE korva_pcp.motivo_bloqueio (
  codigo_motivo_bloqueio  numeric(6)    CONSTRAINT motivo_bloqueio_pk PRIMARY KEY,
  descricao               varchar(60)   NOT NULL
);

-- GRF graphics files sent to the label printers.
CREATE TABLE korva_pcp.pacote_grf (
  id_pacote_grf  numeric(10)   CONSTRAINT pacote_grf_pk PRIMARY KEY,
  descricao      varchar(100)  NOT NULL
);

CREATE TABLE korva_pcp.arquivos_grf (
  id_arquivos_grf  numeric(10)   CONSTRAINT arquivos_grf_pk PRIMARY KEY,
  id_pacote_grf    numeric(10)   NOT NULL,
  nome_arquivo     varchar(100)  NOT NULL,
  arquivo          text                      -- the file's text, sent unchanged
);
CREATE INDEX arquivos_grf_pacote ON korva_pcp.arquivos_grf (id_pacote_grf);

CREATE TABLE korva_pcp.prateleira (
  id_prateleira    numeric(6)    CONSTRAINT prateleira_pk PRIMARY KEY,
  descricao        varchar(60)   NOT NULL,
  tipo_prateleira  varchar(10)
);
