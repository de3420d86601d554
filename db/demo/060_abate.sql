-- Demo plant: slaughter destinations and their rules, origins, slaughter lots, carcasses with their
-- traceability (label "R" + 13-digit record + side + piece, e.g. R100000000000111), pH readings of
-- the chilling rooms and anomalies.

-- Destinations (TIPO_DESTINO 'D') and origins ('P').
INSERT INTO korva_pec.destino_abate
  (id_destino_abate, sigla, descricao, mercado_interno, tipo_destino, data_abate, ph, minimo_ph, limite_ph,
   minimo_ph_maturado, limite_ph_maturado, tempo_maturacao, quantidade_tempo, classificado_abate,
   imprime_etiqueta, layout_etiqueta, modelo_rastreabilidade, exigencia_cronologia,
   mes_minino_cronologia, mes_maximo_cronologia)
VALUES
  (1, 'MI', 'Mercado Interno', 1, 'D', 0, 0, NULL, NULL, NULL, NULL, 0, NULL, 0, 0, NULL, 'N', 0, NULL, NULL),
  (2, 'CN', 'China', 0, 'D', 1, 1, 5.4, 6.0, 5.4, 6.2, 0, NULL, 1, 1, 20, 'B', 1, 0, 30),
  (3, 'UE', 'União Europeia', 0, 'D', 1, 1, 5.5, 5.8, 5.5, 6.0, 1, 24, 1, 1, 20, 'S', 1, 0, 30),
  (4, 'CHL', 'Chile', 0, 'D', 0, 0, NULL, NULL, NULL, NULL, 0, NULL, 0, 0, NULL, 'B', 0, NULL, NULL),
  (10, 'HUE', 'Habilitado Lista Traces (UE)', 0, 'P', 0, 0, NULL, NULL, NULL, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL),
  (11, 'HCN', 'Habilitado China', 0, 'P', 0, 0, NULL, NULL, NULL, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL),
  (12, 'NHB', 'Não Habilitado para Exportação', 0, 'P', 0, 0, NULL, NULL, NULL, NULL, 0, NULL, 0, 0, NULL, NULL, 0, NULL, NULL);

INSERT INTO korva_pec.destino_abate_procedencia
  (id_destino_abate, id_destino_procedencia, permitir, exige_classificacao_chile, classificacoes_permitidas)
VALUES
  (1, 10, 1, 0, NULL), (1, 11, 1, 0, NULL), (1, 12, 1, 0, NULL),
  (2, 10, 1, 0, NULL), (2, 11, 1, 0, NULL), (2, 12, 0, 0, NULL),
  (3, 10, 1, 0, NULL), (3, 11, 0, 0, NULL), (3, 12, 0, 0, NULL),
  (4, 10, 1, 1, 'V;U;N'), (4, 11, 1, 1, 'V;U');

INSERT INTO korva_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica) VALUES
  (1, 'Contusão', 0),
  (2, 'Contusão', 1),
  (2, 'Hematoma Grave', 1),
  (3, 'Abscesso', 1),
  (3, 'Contusão', 1),
  (3, 'Hematoma Grave', 1);

INSERT INTO korva_pec.lote_abate
  (id_lote_abate, codigo_empresa, numero_lote, sequencia, data_abate, id_destino_abate, pecuarista)
VALUES
  (1, 1, 1520, 1, date_trunc('day', sysdate()) - interval '1 day', 10, 'Fazenda Santa Clara'),
  (2, 1, 1521, 2, date_trunc('day', sysdate()) - interval '1 day', 11, 'Agropecuária Boa Vista'),
  (3, 1, 1518, 1, date_trunc('day', sysdate()) - interval '3 days', 12, 'Sítio Três Irmãos');

-- Lot 1518 has no traceability: disqualified for China.
INSERT INTO korva_pec.desclassificacao_lote_abate (id_lote_abate, id_destino_abate, motivo)
VALUES (3, 2, 'Lote sem rastreabilidade individual');

-- Carcasses 1000000000001 to 1000000000008. Record 3 was quartered at slaughter (its hindquarters
-- hang on the hook rack of the stock), so its pieces A1 and B1 are read.
INSERT INTO korva_pec.registro_abate
  (id_registro_abate, codigo_empresa, id_lote_abate, id_carcaca_pesagem, data_abate, sequencia_abate,
   numero_brinco, id_dia, id_idade, id_especie, id_tipificacao, id_qualidade, id_endereco_almoxarifado,
   procedencia_final, procedencia_final_b, classificacao_chile_a, classificacao_chile_b,
   resultado_classificacao, peso_banda_a, peso_banda_b, a1, b1, cracha)
VALUES
  (1000000000001, 1, 1, 70001, date_trunc('day', sysdate()) - interval '1 day', 1, '105300000123451', NULL, 1, 1, 1, 2, 101, 10, 10, 'V', 'V', 'EX', 131.400, 129.800, 0, 0, 'C0010001'),
  (1000000000002, 1, 1, 70002, date_trunc('day', sysdate()) - interval '1 day', 2, '105300000123452', NULL, 1, 1, 1, 1, 101, 10, 10, 'V', 'U', 'EX', 128.200, 127.600, 0, 0, 'C0010002'),
  (1000000000003, 1, 1, 70003, date_trunc('day', sysdate()) - interval '1 day', 3, '105300000123453', NULL, 2, 1, 3, 1, 101, 10, 10, 'U', 'U', 'EX', 118.900, 119.300, 1, 1, 'C0010003'),
  (1000000000004, 1, 1, 70004, date_trunc('day', sysdate()) - interval '1 day', 4, '105300000123454', NULL, 2, 1, 2, 1, 101, 10, 10, 'N', 'N', 'NE', 140.100, 139.500, 0, 0, 'C0010004'),
  (1000000000005, 1, 2, 70005, date_trunc('day', sysdate()) - interval '1 day', 1, '105300000223455', NULL, 1, 1, 1, 2, 102, 11, 11, 'V', 'V', 'EX', 125.700, 126.000, 0, 0, 'C0020005'),
  (1000000000006, 1, 2, 70006, date_trunc('day', sysdate()) - interval '1 day', 2, '105300000223456', NULL, 3, 1, 3, 1, 102, 11, 11, 'U', 'V', 'EX', 122.300, 121.900, 0, 0, 'C0020006'),
  (1000000000007, 1, 3, 70007, date_trunc('day', sysdate()) - interval '3 days', 1, NULL, 1, 2, 1, 1, 3, 102, 12, 12, NULL, NULL, 'NR', 115.000, 114.600, 0, 0, 'C0030007'),
  (1000000000008, 1, 3, 70008, date_trunc('day', sysdate()) - interval '3 days', 2, NULL, 2, 3, 2, 2, 3, 102, 12, 12, NULL, NULL, 'NR', 109.800, 110.200, 0, 0, 'C0030008');

-- Chilling-room openings with the pH of each carcass: the maturation room closed last evening and
-- opened this morning (12 hours).
INSERT INTO korva_pec.historico_abertura_camara
  (id_historico_abertura_camara, id_camara, data_fechamento_camara, data_abertura_camara, maturacao)
VALUES
  (1, 2, date_trunc('day', sysdate()) - interval '6 hours', date_trunc('day', sysdate()) + interval '6 hours', 1),
  (2, 1, date_trunc('day', sysdate()) - interval '3 days' + interval '20 hours',
         date_trunc('day', sysdate()) - interval '1 day' + interval '6 hours', 0);

INSERT INTO korva_pec.historico_abertura_camara_item
  (id_historico_abertura_camara, id_registro_abate, data_abate, resultado_classificacao, valor_ph)
VALUES
  (1, 1000000000001, date_trunc('day', sysdate()) - interval '1 day', 'EX', 5.62),
  (1, 1000000000002, date_trunc('day', sysdate()) - interval '1 day', 'EX', 5.71),
  (1, 1000000000003, date_trunc('day', sysdate()) - interval '1 day', 'EX', 5.58),
  (1, 1000000000004, date_trunc('day', sysdate()) - interval '1 day', 'NE', 6.35),
  (1, 1000000000005, date_trunc('day', sysdate()) - interval '1 day', 'EX', 5.66),
  (1, 1000000000006, date_trunc('day', sysdate()) - interval '1 day', 'EX', 5.79),
  (2, 1000000000007, date_trunc('day', sysdate()) - interval '3 days', 'NR', 5.95),
  (2, 1000000000008, date_trunc('day', sysdate()) - interval '3 days', 'NR', 6.05);

INSERT INTO korva_pec.historico_anomalia (id_registro_abate, banda, motivo_desclassificacao) VALUES
  (1000000000004, 'AB', 'Contusão'),
  (1000000000006, 'A', 'Hematoma Grave');

-- Carcasses received from the Serra Azul plant.
INSERT INTO korva_pcp.recepcao_item_rastreado
  (id_recepcao_item_rastreado, descricao, data_abate, maturacao_sanitaria, valor_ph)
VALUES (1, 'Carcaças Serra Azul - Lote 88', date_trunc('day', sysdate()) - interval '2 days', 36, 5.70);
