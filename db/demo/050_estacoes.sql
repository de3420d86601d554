-- Demo plant: scale types, the stations and their scales, barcode layouts.
--
-- The demo station DESOSSA01 (the run command sets ClientName=DESOSSA01):
--   scale "Balança Bancada" (default), generic parser, serial on COM1, 9600 8N1;
--   scale "Balança Trilho", the same protocol over TCP at 127.0.0.1:4001;
--   barcode reader on COM2, 9600 8N1, each code ended by a carriage return.
-- Scale packet: ends with a carriage return (13), no start character; character 1 the stability
-- mark ("S" stable, "M" moving), characters 3 to 9 the weight with three decimals, then "kg":
--   "S 012.345kg\r"  is 12.345 kg, stable.
-- The station DESOSSA02 has orders of its own (the demo station does not list them).

INSERT INTO korva_pcp.balanca
  (id_balanca, descricao, nome_modelo_balanca, rotina, forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES
  (1, 'Genérica (serial ou rede)', 'GENERICA', 'G', 0, NULL, NULL),
  (2, 'Toledo 9091', 'TOLEDO', 'F', 0, NULL, NULL),
  (3, 'Líder LD 2051', 'LIDER', 'F', 0, NULL, NULL),
  (4, 'Digitron UL', 'DIGITRON', 'F', 0, NULL, NULL);

INSERT INTO korva_pcp.parametro_balanca
  (id_parametro_balanca, codigo_empresa, estacao, nome_alias, balanca, resolucao_impressora_zebra,
   armazena_buffer, bits_dados, bits_parada, bits_segundos, caracter_estab, caracter_zerada,
   casas_decimais_arredonda_peso, controle_fluxo, fim_string, inicio_string, intervalo_peso,
   mascara_string_peso, numero_decimais, paridade, porta, posicoes_estab, posicoes_peso,
   quantidade_verificacao_peso, sleep, tamanho_string, utiliza_estabilizacao_balanca,
   variacao_verificacao_peso, utiliza_estabilizacao_balancao,
   porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor, bits_segundos_leitor,
   bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
   enviar_feedback_leitor_serial, ativa_leitor_2, utiliza_leitor_ph, equip_clas_utiliza,
   equip_clas_confirmacao_auto, usa_spool_impressao_etiqueta, terminal_sem_porta_serial, utiliza_rfid,
   trocar_prod_balanca_zerada, terminal_dif, porta_impressora_1, porta_impressora_2)
VALUES
  (1, 1, 'DESOSSA01', 'Desossa - Bancada 01', 'GENERICA', '1',
   0, 8, 1, 9600, 'S', 'Z', 3, 'NENHUM', 13, 0, 0, NULL, 3, 'NENHUM', 'COM1', 1, 3, 2, 0, 7, 1, 0.000, 1,
   'COM2', 'S', NULL, E'\r', 9600, 8, 1, 'NENHUM', 'NENHUM', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   'LPT1', NULL),
  (2, 1, 'DESOSSA02', 'Desossa - Bancada 02', 'TOLEDO', '2',
   0, 8, 1, 9600, 'S', 'Z', 3, 'NENHUM', 13, 2, 0, NULL, 3, 'NENHUM', 'COM3', 3, 5, 2, 0, 6, 1, 0.000, 1,
   NULL, 'L', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   'LPT1', NULL);

INSERT INTO korva_pcp.parametro_balanca_item
  (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao, padrao, comunicacao, ip, ip_porta,
   detectar_porta_serial, tamanho_buffer, comando_leitura_balanca, protocolo_captura_peso,
   armazena_buffer, bits_dados, bits_parada, bits_segundos, caracter_estab, caracter_zerada,
   casas_decimais_arredonda_peso, controle_fluxo, fim_string, inicio_string, intervalo_peso,
   mascara_string_peso, numero_decimais, paridade, porta, posicoes_estab, posicoes_peso,
   quantidade_verificacao_peso, sleep, tamanho_string, utiliza_estabilizacao_balanca, variacao_verificacao_peso)
VALUES
  (11, 1, 1, 'Balança Bancada', 1, 'S', NULL, NULL, 0, 0, NULL, 0,
   0, 8, 1, 9600, 'S', 'Z', 3, 'NENHUM', 13, 0, 0, NULL, 3, 'NENHUM', 'COM1', 1, 3, 2, 0, 7, 1, 0.000),
  (12, 1, 1, 'Balança Trilho (rede)', 0, 'I', '127.0.0.1', 4001, 0, 0, NULL, 0,
   0, NULL, NULL, NULL, 'S', 'Z', 3, NULL, 13, 0, 0, NULL, 3, NULL, NULL, 1, 3, 2, 0, 7, 1, 0.000),
  (21, 2, 2, 'Toledo Bancada', 1, 'S', NULL, NULL, 1, 0, NULL, 0,
   0, 8, 1, 9600, 'S', 'Z', 3, 'NENHUM', 13, 2, 0, NULL, 3, 'NENHUM', 'COM3', 3, 5, 2, 0, 6, 1, 0.000);

-- Barcode layouts by length of the code read: the plant's own labels with and without the
-- factory code, and the labels of the Serra Azul plant (box number in characters 11 to 22).
INSERT INTO korva_pcp.parametro_codigo_barras (id_parametro_codigo_barras, descricao, campo_chave) VALUES
  (1, 'Etiqueta própria com código da fábrica', 11),
  (2, 'Etiqueta própria sem código da fábrica', 8),
  (3, 'Etiqueta Frigorífico Serra Azul', 22);

INSERT INTO korva_pcp.item_parametro_codigo_barras
  (id_item_parametro_codigo_barras, id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES
  (1, 1, 'NUMERO_CAIXA', 1, 8),
  (2, 1, 'CODIGO_FABRICA', 9, 3),
  (3, 2, 'NUMERO_CAIXA', 1, 8),
  (4, 3, 'NUMERO_CAIXA', 11, 12);
