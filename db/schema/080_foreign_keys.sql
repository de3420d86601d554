-- Foreign keys, added once every table exists. Named <table>_<column>_fk (PARAMETROS of each
-- schema with its suffix, long names shortened) so that the error translation
-- (pkg_erro.mensagem_erro) finds the tables involved.
--
-- Deliberately without a foreign key (the module's own statements would break it, or the column
-- keeps history): LOTE_ENTRADA.ID_ITEM_RECEPCAO_PRODUTO and ID_ITEM_PEDIDO_LOTE (the grouped-by-lot
-- merge deletes reception items and order attachments before their boxes), LOTE_ENTRADA.ID_PALLET
-- and ID_GANCHEIRA (pallets and racks of other plants), QUARTEIO.ID_LOTE_ENTRADA,
-- SEGUNDA_VIA.ID_LOTE_ENTRADA, HISTORICO_BLOQUEIO_LOTE_ENTRADA.ID_LOTE_ENTRADA and
-- CONTA_CORRENTE_PRODUTO.ID_LOTE_ENTRADA (boxes are merged and deleted; the logs stay),
-- PESAGEM_DESOSSA_LOG.ID_PESAGEM_DESOSSA (0 for a manual closing),
-- ORDEM_PRODUCAO.ID_RECEPCAO_ITEM_RASTREADO (0 = any), ENTRADA_DESOSSA_RETORNO
-- .ID_ITEM_RECEPCAO_PRODUTO, PESAGEM_DESOSSA.SQ_CONTA_CORRENTE_* (set by the weighing's trigger;
-- the reversal clears them and deletes the movements).

ALTER TABLE korva.usuario_empresa ADD CONSTRAINT usuario_empresa_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_mat.almoxarifado ADD CONSTRAINT almoxarifado_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_mat.endereco_almoxarifado ADD CONSTRAINT endereco_almoxarifado_codigo_almoxarifado_fk
  FOREIGN KEY (codigo_almoxarifado) REFERENCES korva_mat.almoxarifado (codigo_almoxarifado);
ALTER TABLE korva_mat.material ADD CONSTRAINT material_codigo_almoxarifado_fk
  FOREIGN KEY (codigo_almoxarifado) REFERENCES korva_mat.almoxarifado (codigo_almoxarifado);
ALTER TABLE korva_mat.material ADD CONSTRAINT material_id_layout_exp_fk
  FOREIGN KEY (id_layout_exp) REFERENCES korva_ven.layout_exp (id_layout_exp);
ALTER TABLE korva_ven.produto ADD CONSTRAINT produto_codigo_material_fk
  FOREIGN KEY (codigo_material) REFERENCES korva_mat.material (codigo_material);
ALTER TABLE korva_ven.produto ADD CONSTRAINT produto_id_embalagem_fk
  FOREIGN KEY (id_embalagem) REFERENCES korva_ven.embalagem (id_embalagem);
ALTER TABLE korva_ven.produto ADD CONSTRAINT produto_sequencial_linha_fk
  FOREIGN KEY (sequencial_linha) REFERENCES korva_ven.linha (sequencial_linha);
ALTER TABLE korva_ven.composicao ADD CONSTRAINT composicao_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto) ON DELETE CASCADE;
ALTER TABLE korva_ven.composicao ADD CONSTRAINT composicao_sequencial_produto_filho_fk
  FOREIGN KEY (sequencial_produto_filho) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_ven.composicao_rastreabilidade ADD CONSTRAINT composicao_rastreabilidade_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto) ON DELETE CASCADE;
ALTER TABLE korva_ven.composicao_rastreabilidade ADD CONSTRAINT composicao_rastreabilidade_sequencial_produto_filho_fk
  FOREIGN KEY (sequencial_produto_filho) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_ven.layout_exp_registro ADD CONSTRAINT layout_exp_registro_id_layout_exp_fk
  FOREIGN KEY (id_layout_exp) REFERENCES korva_ven.layout_exp (id_layout_exp) ON DELETE CASCADE;
ALTER TABLE korva_ven.layout_exp_campo ADD CONSTRAINT layout_exp_campo_id_layout_exp_registro_fk
  FOREIGN KEY (id_layout_exp_registro) REFERENCES korva_ven.layout_exp_registro (id_layout_exp_registro) ON DELETE CASCADE;
ALTER TABLE korva_ven.layout_exp_grf ADD CONSTRAINT layout_exp_grf_id_layout_exp_fk
  FOREIGN KEY (id_layout_exp) REFERENCES korva_ven.layout_exp (id_layout_exp) ON DELETE CASCADE;
ALTER TABLE korva_ven.layout_exp_grf ADD CONSTRAINT layout_exp_grf_id_pacote_grf_fk
  FOREIGN KEY (id_pacote_grf) REFERENCES korva_pcp.pacote_grf (id_pacote_grf);
ALTER TABLE korva_ven.ordem_venda ADD CONSTRAINT ordem_venda_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_ven.ordem_venda ADD CONSTRAINT ordem_venda_id_destino_abate_fk
  FOREIGN KEY (id_destino_abate) REFERENCES korva_pec.destino_abate (id_destino_abate);
ALTER TABLE korva_ven.item_pedido ADD CONSTRAINT item_pedido_id_ordem_venda_fk
  FOREIGN KEY (id_ordem_venda) REFERENCES korva_ven.ordem_venda (id_ordem_venda) ON DELETE CASCADE;
ALTER TABLE korva_ven.item_pedido ADD CONSTRAINT item_pedido_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_ven.item_pedido_lote ADD CONSTRAINT item_pedido_lote_sequencial_item_pedido_fk
  FOREIGN KEY (sequencial_item_pedido) REFERENCES korva_ven.item_pedido (sequencial_item_pedido);
ALTER TABLE korva_ven.parametros ADD CONSTRAINT parametros_ven_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_ven.parametros ADD CONSTRAINT parametros_ven_almoxarifado_devolucao_fk
  FOREIGN KEY (almoxarifado_devolucao) REFERENCES korva_mat.almoxarifado (codigo_almoxarifado);
ALTER TABLE korva_ven.recepcao_produto ADD CONSTRAINT recepcao_produto_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_ven.recepcao_produto ADD CONSTRAINT recepcao_produto_id_destino_abate_fk
  FOREIGN KEY (id_destino_abate) REFERENCES korva_pec.destino_abate (id_destino_abate);
ALTER TABLE korva_ven.item_recepcao_produto ADD CONSTRAINT item_recepcao_produto_id_recepcao_produto_fk
  FOREIGN KEY (id_recepcao_produto) REFERENCES korva_ven.recepcao_produto (id_recepcao_produto);
ALTER TABLE korva_ven.item_recepcao_produto ADD CONSTRAINT item_recepcao_produto_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_ven.item_recepcao_produto ADD CONSTRAINT item_recepcao_produto_id_recepcao_item_rastreado_fk
  FOREIGN KEY (id_recepcao_item_rastreado) REFERENCES korva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado);
ALTER TABLE korva_ven.item_recepcao_material ADD CONSTRAINT item_recepcao_material_id_recepcao_produto_fk
  FOREIGN KEY (id_recepcao_produto) REFERENCES korva_ven.recepcao_produto (id_recepcao_produto) ON DELETE CASCADE;
ALTER TABLE korva_ven.item_recepcao_material ADD CONSTRAINT item_recepcao_material_codigo_material_fk
  FOREIGN KEY (codigo_material) REFERENCES korva_mat.material (codigo_material);
ALTER TABLE korva_ven.conta_corrente_produto ADD CONSTRAINT conta_corrente_produto_id_pesagem_desossa_fk
  FOREIGN KEY (id_pesagem_desossa) REFERENCES korva_pec.pesagem_desossa (id_pesagem_desossa) ON DELETE CASCADE;
ALTER TABLE korva_pcp.linha_producao ADD CONSTRAINT linha_producao_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pcp.linha_producao ADD CONSTRAINT linha_producao_codigo_almoxarifado_producao_fk
  FOREIGN KEY (codigo_almoxarifado_producao) REFERENCES korva_mat.almoxarifado (codigo_almoxarifado);
ALTER TABLE korva_pcp.linha_producao ADD CONSTRAINT linha_producao_id_endereco_almoxarifado_fk
  FOREIGN KEY (id_endereco_almoxarifado) REFERENCES korva_mat.endereco_almoxarifado (id_endereco_almoxarifado);
ALTER TABLE korva_pcp.linha_producao ADD CONSTRAINT linha_producao_tp_mov_entrada_retorno_des_fk
  FOREIGN KEY (tp_mov_entrada_retorno_des) REFERENCES korva_mat.tipo_movimentacao (codigo_tipo_movimentacao);
ALTER TABLE korva_pcp.linha_producao ADD CONSTRAINT linha_producao_id_layout_etq_entrada_desossa_fk
  FOREIGN KEY (id_layout_etq_entrada_desossa) REFERENCES korva_ven.layout_exp (id_layout_exp);
ALTER TABLE korva_pcp.linha_producao_processo ADD CONSTRAINT linha_producao_processo_id_linha_producao_fk
  FOREIGN KEY (id_linha_producao) REFERENCES korva_pcp.linha_producao (id_linha_producao) ON DELETE CASCADE;
ALTER TABLE korva_pcp.linha_producao_processo ADD CONSTRAINT linha_producao_processo_id_processo_fk
  FOREIGN KEY (id_processo) REFERENCES korva_pcp.processo (id_processo);
ALTER TABLE korva_pcp.usuario_linha_producao ADD CONSTRAINT usuario_linha_producao_id_linha_producao_fk
  FOREIGN KEY (id_linha_producao) REFERENCES korva_pcp.linha_producao (id_linha_producao) ON DELETE CASCADE;
ALTER TABLE korva_pcp.parametros ADD CONSTRAINT parametros_pcp_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pcp.parametros ADD CONSTRAINT parametros_pcp_tipo_mov_quarteio_entrada_fk
  FOREIGN KEY (tipo_mov_quarteio_entrada) REFERENCES korva_mat.tipo_movimentacao (codigo_tipo_movimentacao);
ALTER TABLE korva_pcp.local_producao_usuario ADD CONSTRAINT local_producao_usuario_id_parametros_fk
  FOREIGN KEY (id_parametros) REFERENCES korva_pcp.parametros (id_parametros) ON DELETE CASCADE;
ALTER TABLE korva_pcp.local_producao_usuario ADD CONSTRAINT local_producao_usuario_id_local_producao_fk
  FOREIGN KEY (id_local_producao) REFERENCES korva_pcp.local_producao (id_local_producao);
ALTER TABLE korva_pcp.parametro_numero_etiqueta ADD CONSTRAINT parametro_numero_etiqueta_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pcp.item_parametro_codigo_barras ADD CONSTRAINT item_parametro_codigo_barras_id_parametro_codigo_barras_fk
  FOREIGN KEY (id_parametro_codigo_barras) REFERENCES korva_pcp.parametro_codigo_barras (id_parametro_codigo_barras) ON DELETE CASCADE;
ALTER TABLE korva_pcp.parametro_balanca ADD CONSTRAINT parametro_balanca_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pcp.parametro_balanca_item ADD CONSTRAINT parametro_balanca_item_id_parametro_balanca_fk
  FOREIGN KEY (id_parametro_balanca) REFERENCES korva_pcp.parametro_balanca (id_parametro_balanca) ON DELETE CASCADE;
ALTER TABLE korva_pcp.parametro_balanca_item ADD CONSTRAINT parametro_balanca_item_id_balanca_fk
  FOREIGN KEY (id_balanca) REFERENCES korva_pcp.balanca (id_balanca);
ALTER TABLE korva_pcp.familia_materia_prima ADD CONSTRAINT familia_materia_prima_id_familia_fk
  FOREIGN KEY (id_familia) REFERENCES korva_pcp.familia (id_familia) ON DELETE CASCADE;
ALTER TABLE korva_pcp.familia_materia_prima ADD CONSTRAINT familia_materia_prima_codigo_material_fk
  FOREIGN KEY (codigo_material) REFERENCES korva_mat.material (codigo_material);
ALTER TABLE korva_pcp.parametro_lote ADD CONSTRAINT parametro_lote_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pcp.parametro_lote_usuario ADD CONSTRAINT parametro_lote_usuario_id_parametro_lote_fk
  FOREIGN KEY (id_parametro_lote) REFERENCES korva_pcp.parametro_lote (id_parametro_lote) ON DELETE CASCADE;
ALTER TABLE korva_pcp.parametro_lote_especie ADD CONSTRAINT parametro_lote_especie_id_parametro_lote_fk
  FOREIGN KEY (id_parametro_lote) REFERENCES korva_pcp.parametro_lote (id_parametro_lote) ON DELETE CASCADE;
ALTER TABLE korva_pcp.parametro_lote_especie ADD CONSTRAINT parametro_lote_especie_id_especie_gado_fk
  FOREIGN KEY (id_especie_gado) REFERENCES korva_pec.especie_gado (id_especie_gado);
ALTER TABLE korva_pcp.familia_lote ADD CONSTRAINT familia_lote_id_parametro_lote_fk
  FOREIGN KEY (id_parametro_lote) REFERENCES korva_pcp.parametro_lote (id_parametro_lote) ON DELETE CASCADE;
ALTER TABLE korva_pcp.familia_lote ADD CONSTRAINT familia_lote_id_familia_fk
  FOREIGN KEY (id_familia) REFERENCES korva_pcp.familia (id_familia);
ALTER TABLE korva_pcp.ficha_tecnica_item ADD CONSTRAINT ficha_tecnica_item_codigo_material_fk
  FOREIGN KEY (codigo_material) REFERENCES korva_mat.material (codigo_material);
ALTER TABLE korva_pcp.ficha_tecnica_item_sub ADD CONSTRAINT ficha_tecnica_item_sub_id_ficha_tecnica_item_fk
  FOREIGN KEY (id_ficha_tecnica_item) REFERENCES korva_pcp.ficha_tecnica_item (id_ficha_tecnica_item) ON DELETE CASCADE;
ALTER TABLE korva_pcp.ficha_tecnica_item_sub ADD CONSTRAINT ficha_tecnica_item_sub_codigo_material_fk
  FOREIGN KEY (codigo_material) REFERENCES korva_mat.material (codigo_material);
ALTER TABLE korva_pcp.regra_quarteio_automatico ADD CONSTRAINT regra_quarteio_automatico_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto) ON DELETE CASCADE;
ALTER TABLE korva_pcp.categoria_parada_motivo ADD CONSTRAINT categoria_parada_motivo_id_categoria_parada_fk
  FOREIGN KEY (id_categoria_parada) REFERENCES korva_pcp.categoria_parada (id_categoria_parada);
ALTER TABLE korva_pcp.arquivos_grf ADD CONSTRAINT arquivos_grf_id_pacote_grf_fk
  FOREIGN KEY (id_pacote_grf) REFERENCES korva_pcp.pacote_grf (id_pacote_grf) ON DELETE CASCADE;
ALTER TABLE korva_pcp.tabela_pcp ADD CONSTRAINT tabela_pcp_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pcp.tabela_pcp ADD CONSTRAINT tabela_pcp_id_linha_producao_fk
  FOREIGN KEY (id_linha_producao) REFERENCES korva_pcp.linha_producao (id_linha_producao);
ALTER TABLE korva_pcp.tabela_pcp ADD CONSTRAINT tabela_pcp_id_familia_fk
  FOREIGN KEY (id_familia) REFERENCES korva_pcp.familia (id_familia);
ALTER TABLE korva_pcp.item_tabela_pcp ADD CONSTRAINT item_tabela_pcp_id_tabela_pcp_fk
  FOREIGN KEY (id_tabela_pcp) REFERENCES korva_pcp.tabela_pcp (id_tabela_pcp) ON DELETE CASCADE;
ALTER TABLE korva_pcp.item_tabela_pcp ADD CONSTRAINT item_tabela_pcp_id_ordem_venda_fk
  FOREIGN KEY (id_ordem_venda) REFERENCES korva_ven.ordem_venda (id_ordem_venda);
ALTER TABLE korva_pcp.item_tabela_pcp ADD CONSTRAINT item_tabela_pcp_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_pcp.historico_horas_tabela_pcp ADD CONSTRAINT historico_horas_tabela_pcp_id_tabela_pcp_fk
  FOREIGN KEY (id_tabela_pcp) REFERENCES korva_pcp.tabela_pcp (id_tabela_pcp) ON DELETE CASCADE;
ALTER TABLE korva_pcp.ordem_producao ADD CONSTRAINT ordem_producao_id_tabela_pcp_fk
  FOREIGN KEY (id_tabela_pcp) REFERENCES korva_pcp.tabela_pcp (id_tabela_pcp);
ALTER TABLE korva_pcp.ordem_producao ADD CONSTRAINT ordem_producao_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_pcp.ordem_producao ADD CONSTRAINT ordem_producao_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pcp.ordem_producao ADD CONSTRAINT ordem_producao_id_procedencia_fk
  FOREIGN KEY (id_procedencia) REFERENCES korva_pcp.procedencia (id_procedencia);
ALTER TABLE korva_pcp.ordem_producao ADD CONSTRAINT ordem_producao_id_lote_abate_fk
  FOREIGN KEY (id_lote_abate) REFERENCES korva_pec.lote_abate (id_lote_abate);
ALTER TABLE korva_pcp.ordem_producao ADD CONSTRAINT ordem_producao_id_parametro_lote_fk
  FOREIGN KEY (id_parametro_lote) REFERENCES korva_pcp.parametro_lote (id_parametro_lote);
ALTER TABLE korva_pcp.ordem_producao ADD CONSTRAINT ordem_producao_id_processo_fk
  FOREIGN KEY (id_processo) REFERENCES korva_pcp.processo (id_processo);
ALTER TABLE korva_pcp.ordem_producao ADD CONSTRAINT ordem_producao_id_recepcao_produto_fk
  FOREIGN KEY (id_recepcao_produto) REFERENCES korva_ven.recepcao_produto (id_recepcao_produto);
ALTER TABLE korva_pcp.ordem_producao_terminal ADD CONSTRAINT ordem_producao_terminal_id_ordem_producao_fk
  FOREIGN KEY (id_ordem_producao) REFERENCES korva_pcp.ordem_producao (id_ordem_producao) ON DELETE CASCADE;
ALTER TABLE korva_pcp.ordem_producao_terminal ADD CONSTRAINT ordem_producao_terminal_id_parametro_balanca_fk
  FOREIGN KEY (id_parametro_balanca) REFERENCES korva_pcp.parametro_balanca (id_parametro_balanca) ON DELETE CASCADE;
ALTER TABLE korva_pcp.ordem_producao_lote ADD CONSTRAINT ordem_producao_lote_id_ordem_producao_fk
  FOREIGN KEY (id_ordem_producao) REFERENCES korva_pcp.ordem_producao (id_ordem_producao) ON DELETE CASCADE;
ALTER TABLE korva_pcp.ordem_producao_lote ADD CONSTRAINT ordem_producao_lote_id_lote_abate_fk
  FOREIGN KEY (id_lote_abate) REFERENCES korva_pec.lote_abate (id_lote_abate);
ALTER TABLE korva_pcp.ordem_producao_procedencia ADD CONSTRAINT ordem_producao_procedencia_id_ordem_producao_fk
  FOREIGN KEY (id_ordem_producao) REFERENCES korva_pcp.ordem_producao (id_ordem_producao) ON DELETE CASCADE;
ALTER TABLE korva_pcp.ordem_producao_procedencia ADD CONSTRAINT ordem_producao_procedencia_id_destino_abate_fk
  FOREIGN KEY (id_destino_abate) REFERENCES korva_pec.destino_abate (id_destino_abate);
ALTER TABLE korva_pcp.gancheira ADD CONSTRAINT gancheira_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_pcp.lote_entrada ADD CONSTRAINT lote_entrada_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_pcp.lote_entrada ADD CONSTRAINT lote_entrada_codigo_almoxarifado_fk
  FOREIGN KEY (codigo_almoxarifado) REFERENCES korva_mat.almoxarifado (codigo_almoxarifado);
ALTER TABLE korva_pcp.lote_entrada ADD CONSTRAINT lote_entrada_id_endereco_almoxarifado_fk
  FOREIGN KEY (id_endereco_almoxarifado) REFERENCES korva_mat.endereco_almoxarifado (id_endereco_almoxarifado);
ALTER TABLE korva_pcp.lote_entrada ADD CONSTRAINT lote_entrada_tipo_movimento_fk
  FOREIGN KEY (tipo_movimento) REFERENCES korva_mat.tipo_movimentacao (codigo_tipo_movimentacao);
ALTER TABLE korva_pcp.lote_entrada ADD CONSTRAINT lote_entrada_id_linha_producao_fk
  FOREIGN KEY (id_linha_producao) REFERENCES korva_pcp.linha_producao (id_linha_producao);
ALTER TABLE korva_pcp.lote_entrada ADD CONSTRAINT lote_entrada_id_tabela_pcp_fk
  FOREIGN KEY (id_tabela_pcp) REFERENCES korva_pcp.tabela_pcp (id_tabela_pcp);
ALTER TABLE korva_pcp.lote_entrada ADD CONSTRAINT lote_entrada_id_parametro_lote_fk
  FOREIGN KEY (id_parametro_lote) REFERENCES korva_pcp.parametro_lote (id_parametro_lote);
ALTER TABLE korva_pcp.quarteio ADD CONSTRAINT quarteio_id_registro_abate_fk
  FOREIGN KEY (id_registro_abate) REFERENCES korva_pec.registro_abate (id_registro_abate);
ALTER TABLE korva_pcp.quarteio ADD CONSTRAINT quarteio_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_pcp.quarteio ADD CONSTRAINT quarteio_id_linha_producao_fk
  FOREIGN KEY (id_linha_producao) REFERENCES korva_pcp.linha_producao (id_linha_producao);
ALTER TABLE korva_pcp.controle_parada_producao ADD CONSTRAINT controle_parada_producao_id_linha_producao_fk
  FOREIGN KEY (id_linha_producao) REFERENCES korva_pcp.linha_producao (id_linha_producao);
ALTER TABLE korva_pcp.controle_parada_producao ADD CONSTRAINT controle_parada_producao_id_tabela_pcp_fk
  FOREIGN KEY (id_tabela_pcp) REFERENCES korva_pcp.tabela_pcp (id_tabela_pcp);
ALTER TABLE korva_pcp.controle_parada_producao ADD CONSTRAINT controle_parada_producao_id_categoria_parada_motivo_fk
  FOREIGN KEY (id_categoria_parada_motivo) REFERENCES korva_pcp.categoria_parada_motivo (id_categoria_parada_motivo);
ALTER TABLE korva_pcp.historico_bloqueio_lote_entrada ADD CONSTRAINT historico_bloqueio_lote_entrada_codigo_setor_fk
  FOREIGN KEY (codigo_setor) REFERENCES korva_pcp.setor_industria (codigo_setor);
ALTER TABLE korva_pcp.historico_bloqueio_lote_entrada ADD CONSTRAINT historico_bloqueio_lote_entrada_codigo_motivo_bloqueio_fk
  FOREIGN KEY (codigo_motivo_bloqueio) REFERENCES korva_pcp.motivo_bloqueio (codigo_motivo_bloqueio);
ALTER TABLE korva_pcp.item_prateleira ADD CONSTRAINT item_prateleira_id_prateleira_fk
  FOREIGN KEY (id_prateleira) REFERENCES korva_pcp.prateleira (id_prateleira) ON DELETE CASCADE;
ALTER TABLE korva_pec.destino_abate ADD CONSTRAINT destino_abate_layout_etiqueta_fk
  FOREIGN KEY (layout_etiqueta) REFERENCES korva_ven.layout_exp (id_layout_exp);
ALTER TABLE korva_pec.destino_abate_procedencia ADD CONSTRAINT destino_abate_procedencia_id_destino_abate_fk
  FOREIGN KEY (id_destino_abate) REFERENCES korva_pec.destino_abate (id_destino_abate) ON DELETE CASCADE;
ALTER TABLE korva_pec.destino_abate_procedencia ADD CONSTRAINT destino_abate_procedencia_id_destino_procedencia_fk
  FOREIGN KEY (id_destino_procedencia) REFERENCES korva_pec.destino_abate (id_destino_abate);
ALTER TABLE korva_pec.destino_abate_motivo ADD CONSTRAINT destino_abate_motivo_id_destino_abate_fk
  FOREIGN KEY (id_destino_abate) REFERENCES korva_pec.destino_abate (id_destino_abate) ON DELETE CASCADE;
ALTER TABLE korva_pec.lote_abate ADD CONSTRAINT lote_abate_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pec.lote_abate ADD CONSTRAINT lote_abate_id_destino_abate_fk
  FOREIGN KEY (id_destino_abate) REFERENCES korva_pec.destino_abate (id_destino_abate);
ALTER TABLE korva_pec.desclassificacao_lote_abate ADD CONSTRAINT desclassificacao_lote_abate_id_lote_abate_fk
  FOREIGN KEY (id_lote_abate) REFERENCES korva_pec.lote_abate (id_lote_abate) ON DELETE CASCADE;
ALTER TABLE korva_pec.desclassificacao_lote_abate ADD CONSTRAINT desclassificacao_lote_abate_id_destino_abate_fk
  FOREIGN KEY (id_destino_abate) REFERENCES korva_pec.destino_abate (id_destino_abate);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_id_lote_abate_fk
  FOREIGN KEY (id_lote_abate) REFERENCES korva_pec.lote_abate (id_lote_abate);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_id_dia_fk
  FOREIGN KEY (id_dia) REFERENCES korva_pec.dia (id_dia);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_id_idade_fk
  FOREIGN KEY (id_idade) REFERENCES korva_pec.idade (id_idade);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_id_especie_fk
  FOREIGN KEY (id_especie) REFERENCES korva_pec.especie_gado (id_especie_gado);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_id_tipificacao_fk
  FOREIGN KEY (id_tipificacao) REFERENCES korva_pec.tipificacao_gado (id_tipificacao_gado);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_id_qualidade_fk
  FOREIGN KEY (id_qualidade) REFERENCES korva_pec.qualidade_carcaca (id_qualidade_carcaca);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_procedencia_final_fk
  FOREIGN KEY (procedencia_final) REFERENCES korva_pec.destino_abate (id_destino_abate);
ALTER TABLE korva_pec.registro_abate ADD CONSTRAINT registro_abate_procedencia_final_b_fk
  FOREIGN KEY (procedencia_final_b) REFERENCES korva_pec.destino_abate (id_destino_abate);
ALTER TABLE korva_pec.historico_anomalia ADD CONSTRAINT historico_anomalia_id_registro_abate_fk
  FOREIGN KEY (id_registro_abate) REFERENCES korva_pec.registro_abate (id_registro_abate) ON DELETE CASCADE;
ALTER TABLE korva_pec.historico_abertura_camara ADD CONSTRAINT historico_abertura_camara_id_camara_fk
  FOREIGN KEY (id_camara) REFERENCES korva_mat.camara (id_camara);
ALTER TABLE korva_pec.historico_abertura_camara_item ADD CONSTRAINT historico_abertura_camara_item_id_historico_abertura_camara_fk
  FOREIGN KEY (id_historico_abertura_camara) REFERENCES korva_pec.historico_abertura_camara (id_historico_abertura_camara) ON DELETE CASCADE;
ALTER TABLE korva_pec.historico_abertura_camara_item ADD CONSTRAINT historico_abertura_camara_item_id_registro_abate_fk
  FOREIGN KEY (id_registro_abate) REFERENCES korva_pec.registro_abate (id_registro_abate);
ALTER TABLE korva_pec.parametros ADD CONSTRAINT parametros_pec_codigo_empresa_fk
  FOREIGN KEY (codigo_empresa) REFERENCES korva_fis.empresa (codigo_empresa);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_ordem_producao_fk
  FOREIGN KEY (id_ordem_producao) REFERENCES korva_pcp.ordem_producao (id_ordem_producao);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_sequencial_produto_fk
  FOREIGN KEY (sequencial_produto) REFERENCES korva_ven.produto (sequencial_produto);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_lote_entrada_fk
  FOREIGN KEY (id_lote_entrada) REFERENCES korva_pcp.lote_entrada (id_lote_entrada);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_registro_abate_fk
  FOREIGN KEY (id_registro_abate) REFERENCES korva_pec.registro_abate (id_registro_abate);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_especie_gado_fk
  FOREIGN KEY (id_especie_gado) REFERENCES korva_pec.especie_gado (id_especie_gado);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_tipificacao_gado_fk
  FOREIGN KEY (id_tipificacao_gado) REFERENCES korva_pec.tipificacao_gado (id_tipificacao_gado);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_qualidade_carcaca_fk
  FOREIGN KEY (id_qualidade_carcaca) REFERENCES korva_pec.qualidade_carcaca (id_qualidade_carcaca);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_parametro_lote_fk
  FOREIGN KEY (id_parametro_lote) REFERENCES korva_pcp.parametro_lote (id_parametro_lote);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_endereco_almoxarifado_fk
  FOREIGN KEY (id_endereco_almoxarifado) REFERENCES korva_mat.endereco_almoxarifado (id_endereco_almoxarifado);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_local_producao_fk
  FOREIGN KEY (id_local_producao) REFERENCES korva_pcp.local_producao (id_local_producao);
ALTER TABLE korva_pec.pesagem_desossa ADD CONSTRAINT pesagem_desossa_id_recipiente_industrial_fk
  FOREIGN KEY (id_recipiente_industrial) REFERENCES korva_pcp.recipiente_industrial (id_recipiente_industrial);
ALTER TABLE korva_pec.pesagem_desossa_log ADD CONSTRAINT pesagem_desossa_log_id_ordem_producao_fk
  FOREIGN KEY (id_ordem_producao) REFERENCES korva_pcp.ordem_producao (id_ordem_producao);
ALTER TABLE korva_pec.pesagem_desossa_saida_auto ADD CONSTRAINT pesagem_desossa_saida_auto_id_pesagem_desossa_fk
  FOREIGN KEY (id_pesagem_desossa) REFERENCES korva_pec.pesagem_desossa (id_pesagem_desossa) ON DELETE CASCADE;
ALTER TABLE korva_pec.pesagem_desossa_saida_auto ADD CONSTRAINT pesagem_desossa_saida_auto_id_lote_entrada_fk
  FOREIGN KEY (id_lote_entrada) REFERENCES korva_pcp.lote_entrada (id_lote_entrada) ON DELETE CASCADE;
ALTER TABLE korva_pec.registro_capote ADD CONSTRAINT registro_capote_id_pesagem_desossa_fk
  FOREIGN KEY (id_pesagem_desossa) REFERENCES korva_pec.pesagem_desossa (id_pesagem_desossa) ON DELETE CASCADE;
ALTER TABLE korva_pec.registro_capote ADD CONSTRAINT registro_capote_id_registro_abate_fk
  FOREIGN KEY (id_registro_abate) REFERENCES korva_pec.registro_abate (id_registro_abate);
ALTER TABLE korva_pec.entrada_desossa_retorno ADD CONSTRAINT entrada_desossa_retorno_id_ordem_producao_fk
  FOREIGN KEY (id_ordem_producao) REFERENCES korva_pcp.ordem_producao (id_ordem_producao);
ALTER TABLE korva_pec.entrada_desossa_retorno ADD CONSTRAINT entrada_desossa_retorno_id_lote_entrada_lido_fk
  FOREIGN KEY (id_lote_entrada_lido) REFERENCES korva_pcp.lote_entrada (id_lote_entrada);
ALTER TABLE korva_pec.entrada_desossa_retorno ADD CONSTRAINT entrada_desossa_retorno_id_lote_entrada_retorno_fk
  FOREIGN KEY (id_lote_entrada_retorno) REFERENCES korva_pcp.lote_entrada (id_lote_entrada);
