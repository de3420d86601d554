-- Demo plant: the company, its configuration, warehouses, movement types and basic registers.
-- Dates are relative to the server clock when the demo is loaded, so the plant is always "today".
-- The whole load is one transaction; its writes are no changes to replicate.
SELECT pkg_rpl.enable_replication_mode();

INSERT INTO korva_fis.empresa (codigo_empresa, razao_social, sif)
VALUES (1, 'Frigorífico Vale do Taquari Ltda', 2485);

INSERT INTO korva.config_korva
  (versao_controle_estoque, utiliza_rendimento, arquivo_balanca_desossa, imprimir_etq_quarteio, gerar_estoque_abate)
VALUES (1, 1, NULL, 1, 'X');

INSERT INTO korva.usuario_empresa (usuario, codigo_empresa)
VALUES ('KORVA', 1), ('OPERADOR', 1), ('SUPERVISOR', 1);

INSERT INTO korva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, devolucao) VALUES
  (10, 1, 'Câmara de Resfriados - Matéria-Prima', 0),
  (20, 1, 'Produção Desossa', 0),
  (30, 1, 'Produção Industrializados', 0),
  (90, 1, 'Devolução e Controle de Qualidade', 1);

INSERT INTO korva_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, busca) VALUES
  (101, 10, 'Câmara 01 - Rua A', 'C01A'),
  (102, 10, 'Câmara 01 - Rua B', 'C01B'),
  (103, 10, 'Câmara 02 - Trilho Tendal', 'C02T'),
  (201, 20, 'Desossa - Esteira 1', 'D01'),
  (202, 20, 'Desossa - Esteira 2', 'D02'),
  (301, 30, 'Industrializados - Mesa de Moagem', 'I01'),
  (901, 90, 'Controle de Qualidade - Gaiola 1', 'Q01');

INSERT INTO korva_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, especie_relacionada) VALUES
  (1, 'Entrada de Produção', 'ENP'),
  (2, 'Entrada por Quarteio', 'QUA'),
  (3, 'Retorno de Matéria-Prima da Desossa', 'RTD'),
  (4, 'Entrada por Recepção', 'REC'),
  (5, 'Devolução de Cliente', 'DEV');

INSERT INTO korva_mat.camara (id_camara, numero_camara, descricao) VALUES
  (1, 1, 'Resfriamento de Carcaças'),
  (2, 2, 'Maturação Sanitária');

INSERT INTO korva_pcp.procedencia (id_procedencia, descricao) VALUES
  (1, 'Abate Próprio'),
  (2, 'Transferência Filial Serra Azul'),
  (3, 'Compra de Terceiros');

INSERT INTO korva_pcp.processo (id_processo, descricao) VALUES
  (1, 'Desossa'),
  (2, 'Moagem'),
  (3, 'Formação de Hambúrguer');

INSERT INTO korva_pcp.local_producao (id_local_producao, descricao) VALUES
  (1, 'Sala de Desossa'),
  (2, 'Sala de Industrializados');

INSERT INTO korva_pec.especie_gado (id_especie_gado, descricao) VALUES
  (1, 'Bovino'),
  (2, 'Bubalino');

INSERT INTO korva_pec.tipificacao_gado (id_tipificacao_gado, descricao, sigla, desconto) VALUES
  (1, 'Macho Castrado', 'C', 0),
  (2, 'Macho Inteiro', 'M', 0),
  (3, 'Fêmea', 'F', 0.5);

INSERT INTO korva_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES
  (1, 'Padrão'),
  (2, 'Premium'),
  (3, 'Industrial');

INSERT INTO korva_pec.idade (id_idade, descricao, meses_inicio, meses_fim) VALUES
  (1, 'Até 24 meses', 0, 24),
  (2, 'De 25 a 36 meses', 25, 36),
  (3, 'Acima de 36 meses', 37, 120);

INSERT INTO korva_pec.dia (id_dia, numero_dia) VALUES
  (1, '2D'),
  (2, '4D');

-- Production parameters: orders by station, stop control off (10 idle minutes when turned on),
-- weight window from
-- 60 % below to 60 % above the mean piece weight, production day from 05:00.
INSERT INTO korva_pcp.parametros
  (id_parametros, codigo_empresa, controla_producao_terminal, reclas_produtos_entr_desossa,
   localiza_materia_prima_desossa, utiliza_controle_paradas, producao_por_local,
   exige_produto_materia_prima_op, utiliza_controle_producao, hora_inicio_dia, limite_peso_minimo,
   limite_peso_maximo, pecas_maxima_gancheira, tipo_mov_quarteio_entrada, utiliza_quebra_frio_desossa,
   data_abate_mercado_destino, tara_fixa_desossa, tara_carretilha, tara_gancheira,
   tempo_ocioso_ctrl_paradas)
VALUES (1, 1, 1, 0, 1, 0, 0, 1, 1, '1900-01-01 05:00:00', 40, 60, 6, 2, 0, 1, 0, 1.5, 2.8, 10);

INSERT INTO korva_pcp.local_producao_usuario (id_parametros, usuario, id_local_producao) VALUES
  (1, 'OPERADOR', 1),
  (1, 'SUPERVISOR', 1),
  (1, 'KORVA', 1);

INSERT INTO korva_pec.parametros (codigo_empresa, habilitado_ue) VALUES (1, 0);

INSERT INTO korva_ven.parametros (codigo_empresa, almoxarifado_devolucao) VALUES (1, 90);

-- Box numbers: eight digits followed by the factory code.
INSERT INTO korva_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa, formato_numero_caixa, codigo_fabrica)
VALUES (1, 1, NULL, 1);
