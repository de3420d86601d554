-- Demo plant: raw material in stock. Own boxes (label = 8-digit number + factory code 001), a
-- pallet, a pallet dismantled automatically when read, an expired box, a blocked box, a box in the
-- returns store, hindquarters quartered at slaughter hanging on a hook rack, a group of boxes of
-- one planning table (grouped-by-lot label "OP"), a reception from the Serra Azul plant (its items
-- make their boxes), and the first two weighings of order 2001 today.

INSERT INTO korva_pcp.setor_industria (codigo_setor, descricao) VALUES
  (1, 'Controle de Qualidade'),
  (2, 'Inspeção Federal (SIF)');

INSERT INTO korva_pcp.motivo_bloqueio (codigo_motivo_bloqueio, descricao) VALUES
  (1, 'Temperatura acima do limite'),
  (2, 'Aguardando análise laboratorial');

INSERT INTO korva_pcp.pallet (id_pallet, desmontar_automatico, data_montagem, usuario_montagem) VALUES
  (900001, 0, date_trunc('day', sysdate()) - interval '1 day' + interval '16 hours', 'OPERADOR'),
  (900002, 1, date_trunc('day', sysdate()) - interval '1 day' + interval '16 hours', 'OPERADOR');

INSERT INTO korva_pcp.gancheira (id_gancheira, sequencial_produto, data_criacao, usuario_criacao)
VALUES (100000000000001, 1, date_trunc('day', sysdate()) - interval '1 day' + interval '10 hours', 'OPERADOR');

-- Boxes made by the deboning line yesterday (and before).
INSERT INTO korva_pcp.lote_entrada
  (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, data_producao, data_validade,
   data_impressa, data_etiqueta, tipo_movimento, especie_movimento, tipo_embalagem, tara_total,
   tara_embalagem, tara_caixa, codigo_sif, codigo_almoxarifado, id_endereco_almoxarifado,
   id_parametro_lote, id_tabela_pcp, id_linha_producao, id_pallet, procedencia, origem, nome_terminal,
   usuario_criacao, id_idioma, producao, desossa, bloqueado, data_abate)
SELECT v.id, v.numero, v.produto, v.peso, 1,
       date_trunc('day', sysdate()) - v.dias * interval '1 day',
       date_trunc('day', sysdate()) - v.dias * interval '1 day' + p.dias_validade * interval '1 day',
       date_trunc('day', sysdate()) - v.dias * interval '1 day',
       date_trunc('day', sysdate()) - v.dias * interval '1 day' + interval '14 hours',
       1, 'ENP', 1, 1.200, 0.250, 0.950, 2485, v.almox, v.endereco,
       3, v.tabela, 1, v.pallet, 10, 'P', 'DESOSSA02', 'OPERADOR', 1, 1, 1, v.bloqueado,
       date_trunc('day', sysdate()) - (v.dias + 1) * interval '1 day'
  FROM (VALUES
    (500001, '00052001001', 10, 24.850, 1, 10, 101, NULL::numeric, NULL::numeric, 0),
    (500002, '00052002001', 10, 25.320, 1, 10, 101, NULL, NULL, 0),
    (500003, '00052003001', 10, 26.140, 1, 10, 102, NULL, 900001, 0),
    (500004, '00052004001', 10, 24.510, 1, 10, 102, NULL, 900001, 0),
    (500005, '00052005001', 10, 25.040, 1, 10, 102, NULL, 900001, 0),
    (500006, '00052006001', 10, 23.920, 1, 10, 101, NULL, NULL, 0),
    (500007, '00052007001', 10, 25.480, 1, 10, 101, NULL, NULL, 0),
    (500008, '00052008001', 10, 24.700, 8, 10, 101, NULL, NULL, 0),   -- expired yesterday
    (500009, '00052009001', 10, 25.110, 1, 10, 101, NULL, NULL, 1),   -- blocked
    (500010, '00052010001', 10, 24.990, 1, 90, 901, NULL, NULL, 0),   -- in the returns store
    (500021, '00052021001', 11, 19.870, 1, 10, 102, NULL, 900002, 0),
    (500022, '00052022001', 11, 20.340, 1, 10, 102, NULL, 900002, 0),
    (500023, '00052023001', 11, 20.120, 1, 10, 101, NULL, NULL, 0),
    (500031, '00052031001', 12, 19.500, 0, 10, 101, 104, NULL, 0),    -- group "OP" of table 104
    (500032, '00052032001', 12, 20.100, 0, 10, 101, 104, NULL, 0),
    (500033, '00052033001', 12, 18.750, 0, 10, 101, 104, NULL, 0)
  ) AS v(id, numero, produto, peso, dias, almox, endereco, tabela, pallet, bloqueado)
  JOIN korva_ven.produto p ON p.sequencial_produto = v.produto;

INSERT INTO korva_pcp.historico_bloqueio_lote_entrada
  (id_lote_entrada, codigo_setor, codigo_motivo_bloqueio, data_bloqueio, usuario_bloqueio)
VALUES (500009, 1, 1, date_trunc('day', sysdate()) - interval '1 day' + interval '18 hours', 'SUPERVISOR');

-- Hindquarters of carcass 1000000000003 quartered at slaughter, hanging on rack 100000000000001.
INSERT INTO korva_pcp.lote_entrada
  (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, data_producao, data_validade,
   data_impressa, data_etiqueta, tipo_movimento, especie_movimento, tipo_embalagem, tara_total,
   tara_embalagem, tara_caixa, codigo_sif, codigo_almoxarifado, id_endereco_almoxarifado,
   id_parametro_lote, id_linha_producao, id_gancheira, procedencia, origem, nome_terminal,
   usuario_criacao, id_idioma, producao, quarteio, data_abate)
SELECT v.id, v.numero, 1, v.peso, 1, date_trunc('day', sysdate()) - interval '1 day',
       date_trunc('day', sysdate()) + interval '9 days', date_trunc('day', sysdate()) - interval '1 day',
       date_trunc('day', sysdate()) - interval '1 day' + interval '10 hours', 2, 'QUA', 1, 0.120, 0.120, 0,
       2485, 10, 103, 1, 3, 100000000000001, 10, 'A', 'ABATE01', 'OPERADOR', 1, 1, 1,
       date_trunc('day', sysdate()) - interval '1 day'
  FROM (VALUES (500101, '00053101001', 56.420), (500102, '00053102001', 55.890)) AS v(id, numero, peso);

INSERT INTO korva_pcp.quarteio
  (id_quarteio, id_lote_entrada, id_registro_abate, banda, tipo_peca, id_carcaca_pesagem,
   sequencial_produto, codigo_almoxarifado, id_endereco_almoxarifado, data_movimentacao, peso, tara,
   usuario_criacao, id_linha_producao, forma_pesagem, nome_terminal, origem)
VALUES
  (7001, 500101, 1000000000003, 1, 1, 70003, 1, 10, 103,
   date_trunc('day', sysdate()) - interval '1 day' + interval '10 hours', 56.420, 0.120, 'OPERADOR', 3, 'Q', 'ABATE01', 'A'),
  (7002, 500102, 1000000000003, 2, 1, 70003, 1, 10, 103,
   date_trunc('day', sysdate()) - interval '1 day' + interval '10 hours', 55.890, 0.120, 'OPERADOR', 3, 'Q', 'ABATE01', 'A');

-- Reception of raw material from the Serra Azul plant; each item gets its box (labels of 22
-- characters with the box number in characters 11 to 22).
INSERT INTO korva_ven.recepcao_produto
  (id_recepcao_produto, codigo_empresa, tipo_recepcao, id_destino_abate, data_recepcao, fornecedor, numero_nota)
VALUES (7001, 1, 'R', 11, date_trunc('day', sysdate()) - interval '1 day' + interval '7 hours',
        'Frigorífico Serra Azul S/A', '000123456');

INSERT INTO korva_ven.item_recepcao_produto
  (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, id_recepcao_item_rastreado,
   numero_caixa, codigo_almoxarifado, quantidade, forma_entrada, data_producao, peso, peso_bruto,
   tara_total, tara_embalagem, tara_caixa, id_idioma, data_abate, data_validade, numero_lote, sif,
   etiqueta_fornecedor, numero_nota_entrada, nome_terminal, usuario)
SELECT v.id, 7001, v.produto, 1, v.numero, 10, 1, 'L', date_trunc('day', sysdate()) - interval '2 days',
       v.peso, v.peso + 1.15, 1.150, 0.200, 0.950, 1, date_trunc('day', sysdate()) - interval '2 days',
       date_trunc('day', sysdate()) + interval '5 days', 88, 3120,
       '0107891234' || v.numero, '000123456', 'RECEPCAO01', 'SUPERVISOR'
  FROM (VALUES (70011, 10, '730000012345', 25.200), (70012, 10, '730000012346', 24.600),
               (70013, 12, '730000012350', 20.000), (70014, 12, '730000012351', 19.400))
       AS v(id, produto, numero, peso);

-- Today's first weighings of order 2001 (boxes read in "Leitor" mode): the boxes were consumed.
SELECT pkg_lote_entrada.v_setando_expedido_cancelado(1);
UPDATE korva_pcp.lote_entrada
   SET cancelado = 1,
       data_cancelamento = date_trunc('day', sysdate()),
       usuario_cancelamento = 'OPERADOR'
 WHERE id_lote_entrada IN (500006, 500007);
SELECT pkg_lote_entrada.v_setando_expedido_cancelado(0);

INSERT INTO korva_pec.pesagem_desossa
  (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto, id_lote_entrada,
   data_movimento, forma_entrada, etiqueta_rastreabilidade, id_especie_gado, id_tipificacao_gado,
   id_qualidade_carcaca, id_parametro_lote, id_endereco_almoxarifado, usuario, nome_terminal,
   tara_gancheira, tara_carretilha, tara_balancim, tara_gancheira_produto, tara_carretilha_produto)
VALUES
  (800001, 2001, 1, 23.920, 10, 500006, date_trunc('day', sysdate()) + interval '7 hours 12 minutes',
   'L', '00052006001', 1, 1, 1, 3, 301, 'OPERADOR', 'DESOSSA01', 0, 0, 0, 0, 0),
  (800002, 2001, 2, 25.480, 10, 500007, date_trunc('day', sysdate()) + interval '7 hours 15 minutes',
   'L', '00052007001', 1, 1, 1, 3, 301, 'OPERADOR', 'DESOSSA01', 0, 0, 0, 0, 0);

UPDATE korva_ven.conta_corrente_produto SET usuario = 'OPERADOR' WHERE id_pesagem_desossa IN (800001, 800002);
