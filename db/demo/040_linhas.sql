-- Demo plant: production lines (deboning 'D', industrial 'I', and the hanging rail 'T' whose
-- planning table receives the automatic quarterings), the users' lines and the lots.

INSERT INTO korva_pcp.linha_producao
  (id_linha_producao, codigo_empresa, descricao, ativa, tipo_processo, codigo_almoxarifado_producao,
   id_endereco_almoxarifado, forma_entrada_padrao, codigo_fabrica, utiliza_retorno_materia_prima,
   tp_mov_entrada_retorno_des, possui_etapas_producao, localiza_op_said_prod_codbarra,
   id_layout_etq_entrada_desossa, gera_materia_prima_produto, exibir_qntd_prog_ent_prod,
   permitir_subst_mp_ent_prod, bloqueia_materia_prima_vencida, ativar_validacao_procedencia)
VALUES
  (1, 1, 'Desossa Bovinos', 1, 'D', 20, 201, 'A', 1, 1, 3, 0, 0, 21, 0, 1, 0, 1, 0),
  (2, 1, 'Industrializados', 1, 'I', 30, 301, 'L', 2, 1, 3, 1, 1, 21, 1, 1, 1, 1, 0),
  (3, 1, 'Tendal Bovinos', 1, 'T', 20, 103, 'A', 3, 0, 3, 0, 0, NULL, 0, 0, 0, 0, 0);

INSERT INTO korva_pcp.linha_producao_processo
  (id_linha_producao_processo, id_linha_producao, id_processo, sequencia, pesagem_entrada,
   pesagem_saida, agrupar, imprimir_etiqueta)
VALUES
  (1, 2, 2, 1, 'A', 'M', 'N', 1),
  (2, 2, 3, 2, 'M', 'M', 'S', 1);

INSERT INTO korva_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES
  (1, 'OPERADOR'), (2, 'OPERADOR'),
  (1, 'SUPERVISOR'), (2, 'SUPERVISOR'),
  (1, 'KORVA'), (2, 'KORVA');

-- Lots: the export lot is reserved to the supervisor.
INSERT INTO korva_pcp.parametro_lote
  (id_parametro_lote, codigo_empresa, numero_lote, descricao, origem, operacao, sobra_producao)
VALUES
  (1, 1, 101, 'Desossa Mercado Interno', 'Abate Próprio', 'Desossa', 0),
  (2, 1, 102, 'Desossa Exportação', 'Abate Próprio', 'Desossa', 0),
  (3, 1, 201, 'Industrializados', 'Desossa', 'Moagem', 0),
  (4, 1, 150, 'Sobra de Produção', 'Desossa', 'Reaproveitamento', 1);

INSERT INTO korva_pcp.parametro_lote_usuario (id_parametro_lote, usuario) VALUES
  (1, 'OPERADOR'), (1, 'SUPERVISOR'), (1, 'KORVA'),
  (2, 'SUPERVISOR'), (2, 'KORVA'),
  (3, 'OPERADOR'), (3, 'SUPERVISOR'), (3, 'KORVA'),
  (4, 'OPERADOR'), (4, 'SUPERVISOR'), (4, 'KORVA');

INSERT INTO korva_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado) VALUES
  (1, 1), (2, 1), (3, 1), (3, 2), (4, 1);

INSERT INTO korva_pcp.familia_lote (id_parametro_lote, id_familia) VALUES
  (1, 1), (1, 2), (1, 3),
  (2, 1), (2, 2), (2, 3),
  (3, 4),
  (4, 4);
