-- Demo plant: sales orders and today's production planning tables with their order lines, in
-- every state of production control:
--   101 Desossa Traseiro      iniciada (entry and output active)    line 1 (D)
--   102 Desossa Dianteiro     iniciada, export to China              line 1 (D)
--   103 Desossa Ponta Agulha  programada (not started)               line 1 (D)
--   104 Desossa Traseiro T1   desativada and closed                  line 1 (D)
--   201 Moagem Retalho        iniciada                               line 2 (I)
--   202 Carne Moída Acém      desativada (entry stopped)             line 2 (I)
--   203 Hambúrguer            programada                             line 2 (I)
--   301 Tendal Quarteio       iniciada (receives automatic quarterings) line 3 (T)
-- The demo station DESOSSA01 has every order line released except 1005 (station DESOSSA02 only).

INSERT INTO korva_ven.ordem_venda (id_ordem_venda, codigo_empresa, nome_cliente, data_emissao, id_destino_abate)
VALUES
  (9001, 1, 'Shanghai Meat Trading Co. Ltd.', date_trunc('day', sysdate()) - interval '10 days', 2),
  (9002, 1, 'Fleischhandel Hamburg GmbH', date_trunc('day', sysdate()) - interval '8 days', 3);

INSERT INTO korva_ven.item_pedido
  (sequencial_item_pedido, id_ordem_venda, sequencial_produto, quantidade_pedida)
VALUES (90011, 9001, 2, 5000), (90021, 9002, 1, 3000);

INSERT INTO korva_pcp.tabela_pcp
  (id_tabela_pcp, codigo_empresa, id_linha_producao, descricao, data_programacao, origem, operacao,
   id_familia, prioridade, lote_abate_etiqueta, situacao, data_encerramento)
VALUES
  (101, 1, 1, 'Desossa Traseiro - Mercado Interno', date_trunc('day', sysdate()), 'P', 'C', 1, 1, 0, 'A', NULL),
  (102, 1, 1, 'Desossa Dianteiro - Exportação China', date_trunc('day', sysdate()), 'P', 'C', 3, 2, 1, 'A', NULL),
  (103, 1, 1, 'Desossa Ponta de Agulha', date_trunc('day', sysdate()), 'P', 'C', 2, 3, 0, 'A', NULL),
  (104, 1, 1, 'Desossa Traseiro - 1º Turno', date_trunc('day', sysdate()), 'P', 'C', 1, 4, 0, 'A',
   date_trunc('day', sysdate()) + interval '5 hours 40 minutes'),
  (201, 1, 2, 'Moagem Retalho 80/20', date_trunc('day', sysdate()), 'I', 'C', 4, 1, 0, 'A', NULL),
  (202, 1, 2, 'Carne Moída - Acém', date_trunc('day', sysdate()), 'I', 'C', 4, 2, 0, 'A', NULL),
  (203, 1, 2, 'Hambúrguer Bovino', date_trunc('day', sysdate()), 'I', 'C', 4, 3, 0, 'A', NULL),
  (301, 1, 3, 'Tendal - Quarteio Automático', date_trunc('day', sysdate()), 'T', 'C', NULL, 1, 0, 'A', NULL);

INSERT INTO korva_pcp.item_tabela_pcp
  (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda, sequencial_produto, id_idioma, quantidade)
VALUES
  (1011, 101, NULL, 1, 1, 2400),
  (1021, 102, 9001, 2, 2, 3000),
  (1031, 103, NULL, 3, 1, 40),
  (1041, 104, NULL, 1, 1, 1200),
  (2011, 201, NULL, 20, 1, 1500),
  (2021, 202, NULL, 20, 1, 800),
  (2031, 203, NULL, 20, 1, 600),
  (3011, 301, NULL, 1, 1, 1000);

-- Production control history: started this morning at 05:00; 104 stopped at 05:40 after the
-- first shift; 202 had its entry stopped at 09:00.
INSERT INTO korva_pcp.historico_horas_tabela_pcp
  (id_tabela_pcp, situacao, data_inicio, data_fim, usuario_inicio, usuario_fim, motivo)
VALUES
  (101, 'A', date_trunc('day', sysdate()) + interval '5 hours', NULL, 'SUPERVISOR', NULL, NULL),
  (102, 'A', date_trunc('day', sysdate()) + interval '5 hours', NULL, 'SUPERVISOR', NULL, NULL),
  (104, 'A', date_trunc('day', sysdate()) + interval '1 hour', date_trunc('day', sysdate()) + interval '5 hours 40 minutes',
   'SUPERVISOR', 'SUPERVISOR', 'Fim do 1º turno'),
  (104, 'D', date_trunc('day', sysdate()) + interval '5 hours 40 minutes', NULL, 'SUPERVISOR', NULL, NULL),
  (201, 'A', date_trunc('day', sysdate()) + interval '5 hours', NULL, 'SUPERVISOR', NULL, NULL),
  (202, 'A', date_trunc('day', sysdate()) + interval '5 hours', date_trunc('day', sysdate()) + interval '9 hours',
   'SUPERVISOR', 'SUPERVISOR', 'Produção Finalizada'),
  (202, 'S', date_trunc('day', sysdate()) + interval '9 hours', NULL, 'SUPERVISOR', NULL, NULL),
  (301, 'A', date_trunc('day', sysdate()) + interval '4 hours', NULL, 'SUPERVISOR', NULL, NULL);

INSERT INTO korva_pcp.ordem_producao
  (id_ordem_producao, id_tabela_pcp, sequencial_produto, codigo_empresa, data, data_abate, quantidade,
   codigo_unidade_medida, situacao, id_procedencia, placa, observacao, id_lote_abate, id_parametro_lote,
   id_processo, id_recepcao_produto, id_recepcao_item_rastreado, ignora_leitura_etiqueta,
   ignora_pesagem_conferencia, sif, sobra, numero_certificado)
VALUES
  (1001, 101, 1, 1, date_trunc('day', sysdate()), date_trunc('day', sysdate()) - interval '1 day', 2400, 'KG', 'P',
   1, 'IJK4E21', 'Priorizar as carcaças do lote 1520.', 1, 1, NULL, NULL, 0, 0, 0, 2485, 0, 'CSN 2024/0871'),
  (1002, 102, 2, 1, date_trunc('day', sysdate()), date_trunc('day', sysdate()) - interval '1 day', 3000, 'KG', NULL,
   1, 'MKT7H03', 'Exportação China: conferir cronologia e pH.', 2, 2, NULL, NULL, 0, 0, 0, 2485, 0, 'CSI 2024/0114'),
  (1003, 103, 3, 1, date_trunc('day', sysdate()), date_trunc('day', sysdate()) - interval '1 day', 40, 'UN', NULL,
   1, 'IJK4E21', NULL, 1, 1, NULL, NULL, 0, 0, 0, 2485, 0, NULL),
  (1004, 104, 1, 1, date_trunc('day', sysdate()), date_trunc('day', sysdate()) - interval '3 days', 1200, 'KG', 'A',
   1, 'QRS2B55', 'Encerrada pelo supervisor.', 3, 1, NULL, NULL, 0, 0, 0, 2485, 0, NULL),
  (1005, 101, 3, 1, date_trunc('day', sysdate()), date_trunc('day', sysdate()) - interval '1 day', 20, 'UN', NULL,
   1, 'IJK4E21', 'Somente na bancada 02.', 1, 1, NULL, NULL, 0, 0, 0, 2485, 0, NULL),
  (2001, 201, 10, 1, date_trunc('day', sysdate()), NULL, 1500, 'KG', 'P',
   2, NULL, NULL, NULL, 3, 2, NULL, 0, 0, 1, NULL, 0, NULL),
  (2002, 202, 11, 1, date_trunc('day', sysdate()), NULL, 800, 'KG', NULL,
   1, NULL, NULL, NULL, 3, 2, NULL, 0, 0, 1, NULL, 0, NULL),
  (2003, 203, 10, 1, date_trunc('day', sysdate()), NULL, 600, 'KG', NULL,
   1, NULL, NULL, NULL, 3, 3, NULL, 0, 0, 0, NULL, 0, NULL),
  (2004, 201, 12, 1, date_trunc('day', sysdate()), NULL, 300, 'KG', NULL,
   3, NULL, 'Gordura em grupos por lote.', NULL, 3, 2, NULL, 0, 0, 0, NULL, 0, NULL),
  (3001, 301, 1, 1, date_trunc('day', sysdate()), date_trunc('day', sysdate()) - interval '1 day', 1000, 'KG', NULL,
   1, NULL, NULL, 1, 1, NULL, NULL, 0, 0, 0, 2485, 0, NULL);

INSERT INTO korva_pcp.ordem_producao_terminal (id_ordem_producao, id_parametro_balanca) VALUES
  (1001, 1), (1002, 1), (1003, 1), (1004, 1), (2001, 1), (2002, 1), (2003, 1), (2004, 1),
  (1001, 2), (1005, 2);

INSERT INTO korva_pcp.ordem_producao_lote (id_ordem_producao, id_lote_abate) VALUES
  (1001, 1), (1002, 2), (1003, 1), (1004, 3), (3001, 1);

INSERT INTO korva_pcp.ordem_producao_procedencia (id_ordem_producao, id_destino_abate) VALUES
  (1001, 10), (1001, 11), (1001, 12), (1002, 10), (1002, 11), (1003, 10), (1003, 11);
