-- Demo plant: materials and products (the raw materials weighed into the boning room), their
-- weight windows (mean weight, PESO_BRUTO) and tares, families, automatic quartering, technical
-- sheets and industrial containers.

INSERT INTO korva_ven.linha (sequencial_linha, descricao, origem) VALUES
  (1, 'Bovinos - Desossa', 'D'),
  (2, 'Bovinos - Tendal', 'T'),
  (3, 'Industrializados', 'I');

INSERT INTO korva_ven.embalagem (id_embalagem, descricao, peso) VALUES
  (1, 'Caixa de Papelão 27 kg', 0.950),
  (2, 'Caixa Plástica Retornável', 1.800),
  (3, 'Saco Tubular para Quartos', 0.120);

INSERT INTO korva_mat.material (codigo_material, descricao, codigo_almoxarifado, id_layout_exp) VALUES
  (1001, 'Traseiro Bovino Especial', 10, 10),
  (1002, 'Dianteiro Bovino com 5 Costelas', 10, 10),
  (1003, 'Ponta de Agulha Bovina', 10, 10),
  (2001, 'Retalho Bovino 80/20', 10, 30),
  (2002, 'Acém Bovino Resfriado', 10, 30),
  (2003, 'Gordura Bovina Industrial', 10, 30),
  (3001, 'Carne Moída Bovina Congelada 1 kg', 30, 10);

INSERT INTO korva_ven.produto
  (sequencial_produto, codigo_produto, descricao, codigo_unidade_medida, peso_bruto,
   forma_movimentacao, movimentacao_producao, codigo_material, dias_validade,
   apuracao_quantidade_expedida, tipo_classificacao, utiliza_recipiente_industrial, tara_vara,
   tara_carretilha, tara_gancheira, tara_balancim, utiliza_gancheira, embalagem_individual,
   embalagem_coletiva, id_embalagem, sequencial_linha, id_ficha_tecnica, imprimir_etiqueta_producao,
   registro_rotulo, descricao_ministerio, quantidade_embalagem, sexo)
VALUES
  (1, 1001, 'Traseiro Bovino Especial', 'KG', 52.000, NULL, NULL, 1001, 10, 0, 'CSO', 0, NULL,
   1.200, 2.500, 0.800, 1, 0.120, 0, 3, 1, NULL, 1, '0011/2485', 'Traseiro bovino especial resfriado', 1, NULL),
  (2, 1002, 'Dianteiro Bovino com 5 Costelas', 'KG', 60.000, NULL, NULL, 1002, 10, 0, 'CSO', 0, NULL,
   1.200, 2.500, 0.800, 1, 0.120, 0, 3, 1, NULL, 1, '0012/2485', 'Dianteiro bovino com 5 costelas resfriado', 1, NULL),
  (3, 1003, 'Ponta de Agulha Bovina', 'KG', 18.000, NULL, NULL, 1003, 10, 0, 'CSO', 0, NULL,
   1.200, 2.500, NULL, 1, 0.120, 0, 3, 1, NULL, 1, '0013/2485', 'Ponta de agulha bovina resfriada', 1, NULL),
  (10, 2001, 'Retalho Bovino 80/20', 'KG', 25.000, NULL, NULL, 2001, 7, 1, 'CSO', 1, 0.900,
   NULL, NULL, NULL, 0, 0.050, 0.200, 1, 3, NULL, 1, '0021/2485', 'Retalho bovino 80/20 resfriado', 1, NULL),
  (11, 2002, 'Acém Bovino Resfriado', 'KG', 20.000, NULL, NULL, 2002, 10, 1, 'CSO', 0, NULL,
   NULL, NULL, NULL, 0, 0.050, 0.200, 1, 3, NULL, 1, '0022/2485', 'Acém bovino resfriado', 1, NULL),
  (12, 2003, 'Gordura Bovina Industrial', 'KG', 20.000, 'L', NULL, 2003, 5, 1, 'CSO', 0, NULL,
   NULL, NULL, NULL, 0, 0, 0.200, 2, 3, NULL, 0, '0023/2485', 'Gordura bovina industrial', 1, NULL),
  (20, 3001, 'Carne Moída Bovina Congelada 1 kg', 'UN', 1.000, 'S', 'M', 3001, 180, 0, 'CSO', 0, NULL,
   NULL, NULL, NULL, 0, 0.010, 0.300, 1, 3, 500, 1, '0031/2485', 'Carne moída bovina congelada', 12, NULL);

-- Families of raw material: the carcass piece each stands for.
INSERT INTO korva_pcp.familia (id_familia, descricao, referencia_rastreabilidade) VALUES
  (1, 'Traseiro', 1),
  (2, 'Ponta de Agulha', 2),
  (3, 'Dianteiro', 3),
  (4, 'Matéria-Prima Industrial', NULL);

INSERT INTO korva_pcp.familia_materia_prima (id_familia, codigo_material) VALUES
  (1, 1001), (2, 1003), (3, 1002), (4, 2001), (4, 2002), (4, 2003);

-- Quarters of the hanging rail are quartered into stock automatically when weighed.
INSERT INTO korva_pcp.regra_quarteio_automatico (id_regra_quarteio_automatico, sequencial_produto, ativa) VALUES
  (1, 1, 1),
  (2, 2, 1);

-- Ground beef: made of 80/20 trimmings, which acém may replace in production.
INSERT INTO korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, codigo_material, alteracao_producao)
VALUES (5001, 500, 2001, 1);
INSERT INTO korva_pcp.ficha_tecnica_item_sub (id_ficha_tecnica_item, codigo_material) VALUES (5001, 2002);

INSERT INTO korva_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso) VALUES
  (1, 10, 'Carrinho Inox 200 L', 38.500),
  (2, 20, 'Caixa Plástica Vazada', 2.100),
  (3, 30, 'Carrinho de Tendal', 45.000);
