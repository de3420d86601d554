-- Schema KORVA_PEC: slaughter (lots, carcasses, destinations and their rules, chilling rooms) and
-- the deboning weighings.

CREATE TABLE korva_pec.especie_gado (
  id_especie_gado  numeric(6)    CONSTRAINT especie_gado_pk PRIMARY KEY,
  descricao        varchar(60)   NOT NULL
);

CREATE TABLE korva_pec.tipificacao_gado (
  id_tipificacao_gado  numeric(6)    CONSTRAINT tipificacao_gado_pk PRIMARY KEY,
  descricao            varchar(60)   NOT NULL,
  sigla                varchar(5),
  desconto             numeric
);

CREATE TABLE korva_pec.qualidade_carcaca (
  id_qualidade_carcaca  numeric(6)    CONSTRAINT qualidade_carcaca_pk PRIMARY KEY,
  descricao             varchar(60)   NOT NULL
);

-- Age bands of the animals (months).
CREATE TABLE korva_pec.idade (
  id_idade      numeric(6)    CONSTRAINT idade_pk PRIMARY KEY,
  descricao     varchar(60),
  meses_inicio  numeric(4),
  meses_fim     numeric(4)
);

-- Slaughter days (the day number replaces the ear tag on the labels).
CREATE TABLE korva_pec.dia (
  id_dia      numeric(6)    CONSTRAINT dia_pk PRIMARY KEY,
  numero_dia  varchar(20)   NOT NULL
);

-- Slaughter destinations (markets) and origins, with the rules a carcass must meet for them.
CREATE TABLE korva_pec.destino_abate (
  id_destino_abate         numeric(6)    CONSTRAINT destino_abate_pk PRIMARY KEY,
  sigla                    varchar(10)   NOT NULL,
  descricao                varchar(60)   NOT NULL,
  mercado_interno          numeric(1)    DEFAULT 0,
  tipo_destino             varchar(1),              -- 'D' destination, 'P' origin
  data_abate               numeric(1)    DEFAULT 0, -- slaughter dates must agree
  ph                       numeric(1)    DEFAULT 0, -- pH rule
  minimo_ph                numeric,
  limite_ph                numeric,
  minimo_ph_maturado       numeric,
  limite_ph_maturado       numeric,
  tempo_maturacao          numeric(1)    DEFAULT 0, -- maturation rule
  quantidade_tempo         numeric,                 -- required maturation hours
  classificado_abate       numeric(1)    DEFAULT 0, -- disqualification rule
  imprime_etiqueta         numeric(1)    DEFAULT 0, -- print the destination's label after a weighing
  layout_etiqueta          numeric(10),
  modelo_rastreabilidade   varchar(1),              -- 'S', 'B', 'N'
  exigencia_cronologia     numeric(1)    DEFAULT 0, -- age rule
  mes_minino_cronologia    numeric(4),
  mes_maximo_cronologia    numeric(4)
);

-- Origins each destination accepts, with the Chile classifications allowed ("A;B;C").
CREATE TABLE korva_pec.destino_abate_procedencia (
  id_destino_abate           numeric(6)    NOT NULL,
  id_destino_procedencia     numeric(6)    NOT NULL,
  permitir                   numeric(1)    DEFAULT 1,
  exige_classificacao_chile  numeric(1)    DEFAULT 0,
  classificacoes_permitidas  varchar(200),
  CONSTRAINT destino_abate_procedencia_pk PRIMARY KEY (id_destino_abate, id_destino_procedencia)
);

-- Disqualification reasons per destination.
CREATE TABLE korva_pec.destino_abate_motivo (
  id_destino_abate         numeric(6)    NOT NULL,
  motivo_desclassificacao  varchar(60)   NOT NULL,
  desclassifica            numeric(1)    DEFAULT 1,
  CONSTRAINT destino_abate_motivo_pk PRIMARY KEY (id_destino_abate, motivo_desclassificacao)
);

CREATE TABLE korva_pec.lote_abate (
  id_lote_abate     numeric(10)   CONSTRAINT lote_abate_pk PRIMARY KEY,
  codigo_empresa    numeric(6)    NOT NULL,
  numero_lote       numeric(10)   NOT NULL,
  sequencia         numeric(4)    NOT NULL,
  data_abate        timestamp(0)  NOT NULL,
  id_destino_abate  numeric(6),              -- destination / origin of the lot
  pecuarista        varchar(100)
);

-- Slaughter lots disqualified for a destination (KORVA_PEC.DESCLASSIFICA_DESTINO_ABATE).
CREATE TABLE korva_pec.desclassificacao_lote_abate (
  id_lote_abate     numeric(10)   NOT NULL,
  id_destino_abate  numeric(6)    NOT NULL,
  motivo            varchar(200),
  data              timestamp(0)  NOT NULL DEFAULT compat.sysdate(),
  usuario           varchar(30)   DEFAULT session_user,
  CONSTRAINT desclassificacao_lote_abate_pk PRIMARY KEY (id_lote_abate, id_destino_abate)
);

-- Slaughter records, one per carcass (13-digit id, printed on the traceability labels "R").
-- A1..B3: the piece of side A or B (1 hindquarter, 2 "PA", 3 forequarter) was read or quartered.
CREATE TABLE korva_pec.registro_abate (
  id_registro_abate         numeric(13)   CONSTRAINT registro_abate_pk PRIMARY KEY,
  codigo_empresa            numeric(6)    NOT NULL,
  id_lote_abate             numeric(10),
  id_carcaca_pesagem        numeric(12),
  data_abate                timestamp(0)  NOT NULL,
  sequencia_abate           numeric(5),
  numero_brinco             varchar(20),
  id_dia                    numeric(6),
  id_idade                  numeric(6),
  id_especie                numeric(6),
  id_tipificacao            numeric(6),
  id_qualidade              numeric(6),
  id_endereco_almoxarifado  numeric(10),
  procedencia_final         numeric(6),   -- final origin of side A
  procedencia_final_b       numeric(6),   -- final origin of side B
  classificacao_chile_a     varchar(5),
  classificacao_chile_b     varchar(5),
  resultado_classificacao   varchar(2),   -- pH: 'EX', 'NE', 'NR'
  peso_banda_a              numeric,
  peso_banda_b              numeric,
  a1 numeric(1) DEFAULT 0, a2 numeric(1) DEFAULT 0, a3 numeric(1) DEFAULT 0,
  b1 numeric(1) DEFAULT 0, b2 numeric(1) DEFAULT 0, b3 numeric(1) DEFAULT 0,
  cracha                    varchar(20),  -- carcass tag
  imprimiu                  numeric(1)    DEFAULT 0,
  segunda_via               numeric(1)    DEFAULT 0,
  usuario_segunda_via       varchar(30)
);
CREATE INDEX registro_abate_carcaca ON korva_pec.registro_abate (id_carcaca_pesagem);
CREATE INDEX registro_abate_lote ON korva_pec.registro_abate (id_lote_abate);

-- Anomalies found on carcasses (BANDA 'AB' both sides, or 'A' / 'B').
CREATE TABLE korva_pec.historico_anomalia (
  id_historico_anomalia    bigint GENERATED BY DEFAULT AS IDENTITY
                           CONSTRAINT historico_anomalia_pk PRIMARY KEY,
  id_registro_abate        numeric(13)   NOT NULL,
  banda                    varchar(2)    NOT NULL,
  motivo_desclassificacao  varchar(60)   NOT NULL,
  data                     timestamp(0)  DEFAULT compat.sysdate()
);
CREATE INDEX historico_anomalia_registro ON korva_pec.historico_anomalia (id_registro_abate);

-- Chilling-room openings and the pH readings of their carcasses.
CREATE TABLE korva_pec.historico_abertura_camara (
  id_historico_abertura_camara  numeric(10)   CONSTRAINT historico_abertura_camara_pk PRIMARY KEY,
  id_camara                     numeric(6)    NOT NULL,
  data_fechamento_camara        timestamp(0),
  data_abertura_camara          timestamp(0),
  maturacao                     numeric(1)    DEFAULT 0
);

CREATE TABLE korva_pec.historico_abertura_camara_item (
  id_historico_abertura_camara  numeric(10)   NOT NULL,
  id_registro_abate             numeric(13)   NOT NULL,
  data_abate                    timestamp(0),  -- the carcass's slaughter date
  resultado_classificacao       varchar(2),    -- 'EX', 'NE', 'NR'
  valor_ph                      numeric,
  CONSTRAINT historico_abertura_camara_item_pk PRIMARY KEY (id_historico_abertura_camara, id_registro_abate)
);
CREATE INDEX historico_abertura_camara_item_registro
  ON korva_pec.historico_abertura_camara_item (id_registro_abate);

-- Slaughter parameters of a company.
CREATE TABLE korva_pec.parametros (
  codigo_empresa  numeric(6)  CONSTRAINT parametros_pec_pk PRIMARY KEY,
  habilitado_ue   numeric(1)  DEFAULT 0   -- EU-style origin and pH rules
);

-- Deboning weighings, one row per piece. SQ_CONTA_CORRENTE_ENTRADA / _SAIDA: the stock-account
-- movements the server wrote for the weighing.
CREATE TABLE korva_pec.pesagem_desossa (
  id_pesagem_desossa             numeric(12)   CONSTRAINT pesagem_desossa_pk PRIMARY KEY,
  id_ordem_producao              numeric(10)   NOT NULL,
  numero                         numeric(6)    NOT NULL,  -- weighing number in the order
  peso                           numeric       NOT NULL,  -- kg
  sequencial_produto             numeric(10)   NOT NULL,
  id_lote_entrada                numeric(12),             -- box consumed
  id_local_producao              numeric(6),
  data_movimento                 timestamp(0)  NOT NULL,
  forma_entrada                  varchar(1),              -- 'B', 'M', 'L', 'A'
  etiqueta_rastreabilidade       varchar(50),
  id_registro_abate              numeric(13),
  banda                          numeric(1),
  id_especie_gado                numeric(6),
  id_tipificacao_gado            numeric(6),
  id_qualidade_carcaca           numeric(6),
  id_parametro_lote              numeric(10),
  id_endereco_almoxarifado       numeric(10),
  usuario                        varchar(30),
  nome_terminal                  varchar(60),
  tara_gancheira                 numeric,
  tara_carretilha                numeric,
  tara_balancim                  numeric,
  tara_gancheira_produto         numeric,
  tara_carretilha_produto        numeric,
  id_recipiente_industrial       numeric(6),
  peso_recipiente                numeric,
  qtde_vara                      numeric(4),
  tara_total_vara                numeric,
  sq_conta_corrente_entrada      numeric(12),
  sq_conta_corrente_saida        numeric(12),
  pesagem_gerada_processo_autom  numeric(1)    DEFAULT 0
);
CREATE INDEX pesagem_desossa_ordem ON korva_pec.pesagem_desossa (id_ordem_producao, numero);
CREATE INDEX pesagem_desossa_lote_entrada ON korva_pec.pesagem_desossa (id_lote_entrada);
CREATE INDEX pesagem_desossa_etiqueta ON korva_pec.pesagem_desossa (etiqueta_rastreabilidade);
CREATE INDEX pesagem_desossa_terminal ON korva_pec.pesagem_desossa (nome_terminal, data_movimento);

-- Log of refused weighings and manual closings (ID_PESAGEM_DESOSSA 0 for a closing).
CREATE TABLE korva_pec.pesagem_desossa_log (
  id_pesagem_desossa_log  numeric(12)   CONSTRAINT pesagem_desossa_log_pk PRIMARY KEY,
  id_pesagem_desossa      numeric(12),
  data                    timestamp(0)  NOT NULL,
  username                varchar(30),
  descricao               varchar(250),
  liberacao               numeric(1),   -- 0 manual closing, 1 weight refusal
  id_ordem_producao       numeric(10)
);
CREATE INDEX pesagem_desossa_log_ordem ON korva_pec.pesagem_desossa_log (id_ordem_producao);

-- Weighings linked to boxes produced automatically.
CREATE TABLE korva_pec.pesagem_desossa_saida_auto (
  id_pesagem_desossa_saida_auto  numeric(12)  CONSTRAINT pesagem_desossa_saida_auto_pk PRIMARY KEY,
  id_pesagem_desossa             numeric(12)  NOT NULL,
  id_lote_entrada                numeric(12)  NOT NULL
);
CREATE INDEX pesagem_desossa_saida_auto_lote ON korva_pec.pesagem_desossa_saida_auto (id_lote_entrada);
CREATE INDEX pesagem_desossa_saida_auto_pesagem ON korva_pec.pesagem_desossa_saida_auto (id_pesagem_desossa);

-- Carcass-linked record of a weighing (PKG_PESAGEM_DESOSSA.INSERIR_REGISTRO_CAPOTE).
CREATE TABLE korva_pec.registro_capote (
  id_pesagem_desossa  numeric(12)   CONSTRAINT registro_capote_pk PRIMARY KEY,
  id_registro_abate   numeric(13)   NOT NULL,
  banda               numeric(1),
  sequencial_produto  numeric(10),
  peso                numeric,
  data_movimento      timestamp(0),
  usuario             varchar(30)   DEFAULT session_user
);
CREATE INDEX registro_capote_registro ON korva_pec.registro_capote (id_registro_abate);

-- Raw material returned from the line: the box read and the new box made for the return.
CREATE TABLE korva_pec.entrada_desossa_retorno (
  id_entrada_desossa_retorno  numeric(12)  CONSTRAINT entrada_desossa_retorno_pk PRIMARY KEY,
  id_ordem_producao           numeric(10)  NOT NULL,
  id_lote_entrada_lido        numeric(12)  NOT NULL,
  peso_retorno                numeric      NOT NULL,
  qtde_pecas_retorno          numeric(6),
  id_lote_entrada_retorno     numeric(12)  NOT NULL,
  id_item_recepcao_produto    numeric(10)
);
CREATE INDEX entrada_desossa_retorno_ordem ON korva_pec.entrada_desossa_retorno (id_ordem_producao);
CREATE INDEX entrada_desossa_retorno_lido ON korva_pec.entrada_desossa_retorno (id_lote_entrada_lido);
