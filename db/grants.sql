-- Privileges of the suite's logins. Loaded last, when every object exists.
--
-- Every login of the suite is a member of korva_user, which holds what the module's own statements
-- need and no more: per table the verbs they use, and for writes only the columns they name.
-- Writes that are not a plain statement of the module (the recording of a weighing, its reversal,
-- returns, the merges of a grouped-by-lot weighing, the server routines that write) go through
-- routines that run with their owner's rights and check what they are asked (SECURITY DEFINER,
-- fixed search_path); the logins may call those and cannot write the tables behind them.
-- korva_supervisor (the supervisor release) holds no privilege of its own: a release only proves
-- that the typed login is a supervisor; the released write runs on the operator's connection.
--
-- tests/db/privilegios.txt lists what each login may do, read from the catalogue; the test
-- test_db_privileges compares it with this file's result. Whoever adds a table, column, sequence
-- or routine adds here exactly the grants its callers need and updates that listing
-- (db/README.md, "Privileges").

-- Nothing by default: the routines of the suite's schemas are not everybody's (PostgreSQL lets
-- PUBLIC run every new function), and nothing else is granted to PUBLIC here.
DO $$
DECLARE
  s text;
BEGIN
  FOR s IN SELECT nspname FROM pg_namespace
            WHERE nspname IN ('compat') OR nspname LIKE 'korva%' OR nspname LIKE 'pkg\_%'
  LOOP
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM PUBLIC, korva_user, korva_supervisor', s);
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA %I FROM PUBLIC, korva_user, korva_supervisor', s);
    EXECUTE format('REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %I FROM PUBLIC, korva_user, korva_supervisor', s);
    EXECUTE format('REVOKE ALL ON SCHEMA %I FROM PUBLIC, korva_user, korva_supervisor', s);
  END LOOP;
END $$;

-- Schemas whose objects the logins reach.
GRANT USAGE ON SCHEMA compat, korva, korva_fis, korva_mat, korva_pcp, korva_pec, korva_rh, korva_ven
  TO korva_user;
GRANT USAGE ON SCHEMA pkg_korva, pkg_erro, pkg_historico_horas_tabela_pcp, pkg_linha_producao,
                      pkg_lote_entrada, pkg_regra_quarteio_automatico, pkg_pesagem_desossa, pkg_pallet,
                      pkg_parametro_balanca_item, pkg_layout_exp, pkg_item_recepcao_produto,
                      pkg_inconsistencia_contabil, pkg_gravacao_pesagem, pkg_estorno_pesagem,
                      pkg_retorno_desossa, pkg_agrupamento_lote
  TO korva_user;

-- ---------------------------------------------------------------------------------------------
-- Reading. The tables and views the module's statements read. Whole rows: several statements
-- select "*" (P.*, LE.*, r.*, p.*), and the label layouts' own SQL (LAYOUT_EXP.SQL) reads the
-- columns its author chose. Tables the module only writes, or that only the server's routines
-- read, are not here.
-- ---------------------------------------------------------------------------------------------
GRANT SELECT ON compat.all_users TO korva_user;
GRANT SELECT ON compat.base_de_teste TO korva_user; -- whether sysdate() may be moved
GRANT SELECT ON korva.config_korva TO korva_user;
GRANT SELECT ON korva_fis.empresa, korva_fis.inconsistencia_contabilizacao TO korva_user;
GRANT SELECT ON korva_mat.almoxarifado, korva_mat.endereco_almoxarifado, korva_mat.tipo_movimentacao,
                korva_mat.material, korva_mat.camara
  TO korva_user;
-- staff: the login and the permissions the weighing screens read; never the rest of the record
GRANT SELECT (username, permite_pesagem_desossa_manual, pesagem_desossa_manual, permitir_pesagem_desossa_aut,
              pesagem_desossa_leitor, permite_impressao_2_via)
  ON korva_rh.funcionario TO korva_user;
GRANT SELECT ON korva_ven.linha, korva_ven.embalagem, korva_ven.produto, korva_ven.composicao,
                korva_ven.composicao_rastreabilidade, korva_ven.layout_exp, korva_ven.layout_exp_registro,
                korva_ven.layout_exp_campo, korva_ven.layout_exp_grf, korva_ven.ordem_venda, korva_ven.parametros,
                korva_ven.recepcao_produto, korva_ven.item_recepcao_produto, korva_ven.item_recepcao_material
  TO korva_user;
GRANT SELECT ON korva_pcp.procedencia, korva_pcp.processo, korva_pcp.linha_producao,
                korva_pcp.linha_producao_processo, korva_pcp.usuario_linha_producao, korva_pcp.local_producao,
                korva_pcp.parametros, korva_pcp.local_producao_usuario, korva_pcp.parametro_numero_etiqueta,
                korva_pcp.parametro_codigo_barras, korva_pcp.item_parametro_codigo_barras, korva_pcp.balanca,
                korva_pcp.parametro_balanca, korva_pcp.parametro_balanca_item, korva_pcp.familia,
                korva_pcp.familia_materia_prima, korva_pcp.parametro_lote, korva_pcp.parametro_lote_usuario,
                korva_pcp.parametro_lote_especie, korva_pcp.familia_lote, korva_pcp.ficha_tecnica_item,
                korva_pcp.ficha_tecnica_item_sub, korva_pcp.recipiente_industrial, korva_pcp.categoria_parada,
                korva_pcp.categoria_parada_motivo, korva_pcp.motivo_segunda_via, korva_pcp.pacote_grf,
                korva_pcp.arquivos_grf, korva_pcp.tabela_pcp, korva_pcp.item_tabela_pcp,
                korva_pcp.historico_horas_tabela_pcp, korva_pcp.ordem_producao, korva_pcp.ordem_producao_terminal,
                korva_pcp.ordem_producao_lote, korva_pcp.ordem_producao_procedencia, korva_pcp.pallet,
                korva_pcp.gancheira, korva_pcp.recepcao_item_rastreado, korva_pcp.lote_entrada, korva_pcp.quarteio,
                korva_pcp.controle_parada_producao, korva_pcp.v_hist_bloqueio_lote_entrada
  TO korva_user;
GRANT SELECT ON korva_pec.especie_gado, korva_pec.tipificacao_gado, korva_pec.qualidade_carcaca, korva_pec.idade,
                korva_pec.dia, korva_pec.destino_abate, korva_pec.destino_abate_procedencia,
                korva_pec.destino_abate_motivo, korva_pec.lote_abate, korva_pec.registro_abate,
                korva_pec.historico_anomalia, korva_pec.historico_abertura_camara,
                korva_pec.historico_abertura_camara_item, korva_pec.parametros, korva_pec.pesagem_desossa,
                korva_pec.entrada_desossa_retorno
  TO korva_user;

-- ---------------------------------------------------------------------------------------------
-- Plain writes of the module's statements: the verbs and columns they name.
-- ---------------------------------------------------------------------------------------------
-- the session's own scratch lists and host parameters (views over rows keyed by the session)
GRANT SELECT, DELETE, INSERT (chave, numero, data, caracter) ON korva.clausula_in TO korva_user;
GRANT SELECT, DELETE, INSERT (name, c_value, n_value) ON korva.korva_session TO korva_user;
-- the error form empties the accounting inconsistencies
GRANT DELETE ON korva_fis.inconsistencia_contabilizacao TO korva_user;
-- closing an order ('A') and marking it as being weighed ('P'); a trigger keeps closed orders closed
GRANT UPDATE (situacao) ON korva_pcp.ordem_producao TO korva_user;
-- production stops of the station
GRANT INSERT (id_controle_parada_producao, id_linha_producao, id_tabela_pcp, estacao_trabalho, data_hora_inicio,
              operador, origem_parada),
      UPDATE (operador, data_hora_final, id_categoria_parada_motivo)
  ON korva_pcp.controle_parada_producao TO korva_user;
-- second copies of labels
GRANT UPDATE (segunda_via) ON korva_pcp.lote_entrada TO korva_user;
GRANT INSERT (id_lote_entrada, id_motivo_segunda_via, estacao) ON korva_pcp.segunda_via TO korva_user;
-- GRF files sent to a printer
GRANT INSERT (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo, data_impressao,
              usuario_impressao, estacao_trabalho, porta_impressao)
  ON korva_pcp.arquivos_grf_impressao TO korva_user;
-- the weighing log (refusals released, manual closings)
GRANT INSERT (id_pesagem_desossa_log, id_pesagem_desossa, data, username, descricao, liberacao, id_ordem_producao)
  ON korva_pec.pesagem_desossa_log TO korva_user;
-- slaughter labels printed and their second copies
GRANT UPDATE (segunda_via, usuario_segunda_via, imprimiu) ON korva_pec.registro_abate TO korva_user;

-- Sequences the module draws from itself (nextval; never setval).
GRANT USAGE ON SEQUENCE korva_pec.sq_pesagem_desossa, korva_pec.sq_pesagem_desossa_log,
                        korva_pec.sq_entrada_desossa_retorno, korva_pcp.sq_lote_entrada, korva_pcp.sq_quarteio,
                        korva_pcp.sq_numero_caixa, korva_pcp.sq_controle_parada_producao,
                        korva_pcp.sq_arquivos_grf_impressao, korva_ven.sq_item_recepcao_produto
  TO korva_user;

-- ---------------------------------------------------------------------------------------------
-- Routines. Those marked (definer) run with their owner's rights and check their arguments; the
-- others run with the caller's and only read, or write what the caller may write anyway.
-- ---------------------------------------------------------------------------------------------
GRANT EXECUTE ON FUNCTION
  compat.sysdate(),
  compat.sessao(),
  compat.to_char(numeric, text, text),
  compat.to_char(double precision, text, text),
  korva.set_nls_parameters(),
  korva.diferenca_data_hora(timestamp, timestamp),
  korva.horas(interval),
  korva.permissao_empresa(numeric),                   -- (definer: reads KORVA.USUARIO_EMPRESA)
  korva.formata_numero(numeric, text),
  pkg_korva.set_empresa(numeric),
  pkg_korva.get_empresa(),
  pkg_korva.get_no_insert(),
  pkg_korva.get_no_update(),
  pkg_korva.get_no_delete(),
  pkg_erro.mensagem_erro(text),
  pkg_erro.tabela_da_restricao(text, boolean),
  pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(numeric),
  pkg_historico_horas_tabela_pcp.situacao_historico(numeric),
  pkg_historico_horas_tabela_pcp.ativa_desativa(numeric, text, text),           -- (definer)
  pkg_linha_producao.visualizaopturno(numeric, numeric, text),
  pkg_lote_entrada.gera_numero_caixa(numeric),
  pkg_lote_entrada.numero_caixa(numeric, numeric),
  pkg_regra_quarteio_automatico.produto_quarteio_automatico(numeric),           -- (definer)
  pkg_pesagem_desossa.inserir_registro_capote(numeric),                         -- (definer)
  pkg_pallet.desmontar_pallet(numeric, numeric),                                -- (definer)
  pkg_parametro_balanca_item.setar_porta_serial_balanca(numeric, text),         -- (definer)
  pkg_layout_exp.setar_data_utilizacao(numeric),                                -- (definer)
  pkg_item_recepcao_produto.gera_numero_caixa(numeric),
  korva_ven.peso_bruto_produto(numeric, numeric, numeric, numeric),
  korva_pec.desclassifica_destino_abate(numeric, numeric),                      -- (definer)
  pkg_inconsistencia_contabil.grava_inconsistencia(),
  pkg_inconsistencia_contabil.zera_inconsistencia(),
  pkg_gravacao_pesagem.grava_peca(numeric, numeric, text, numeric, numeric, numeric, text, numeric, numeric,
    numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, text,
    numeric, numeric, numeric, text, numeric, numeric, text, numeric, text, timestamp, numeric, numeric,
    numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric,
    numeric, text, numeric, timestamp, numeric, text, text, numeric, numeric, numeric, numeric, numeric,
    numeric, numeric, numeric, numeric, numeric),                               -- (definer)
  pkg_estorno_pesagem.estornar_pesagem(numeric, numeric, numeric, text, numeric, numeric, numeric, text, numeric,
    numeric, numeric, numeric, numeric, numeric),                               -- (definer)
  pkg_retorno_desossa.grava_retorno(numeric, numeric, numeric, numeric, numeric, numeric, numeric, text, text),
                                                                                -- (definer)
  pkg_retorno_desossa.estorna_retorno(numeric),                                 -- (definer)
  pkg_agrupamento_lote.mescla_caixas(numeric[], numeric, numeric),              -- (definer)
  pkg_agrupamento_lote.mescla_itens_recepcao(numeric[], numeric, numeric)       -- (definer)
  TO korva_user;
