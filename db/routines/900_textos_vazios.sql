-- An empty text is no value: what the module writes is stored as NULL when empty, as the suite's
-- data always were (statements and their readers never tell '' from NULL). The data-access layer
-- binds empty texts as NULL already; these triggers also catch literals and other writers.
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY[
    'korva.clausula_in_sessao', 'korva.korva_session_dados',
    'korva_fis.inconsistencia_contabilizacao',
    'korva_pcp.ordem_producao', 'korva_pcp.controle_parada_producao', 'korva_pcp.quarteio',
    'korva_pcp.lote_entrada', 'korva_pcp.segunda_via', 'korva_pcp.arquivos_grf_impressao',
    'korva_pec.pesagem_desossa', 'korva_pec.pesagem_desossa_log', 'korva_pec.pesagem_desossa_saida_auto',
    'korva_pec.entrada_desossa_retorno', 'korva_pec.registro_abate',
    'korva_ven.conta_corrente_produto', 'korva_ven.item_recepcao_produto', 'korva_ven.item_pedido_lote']
  LOOP
    EXECUTE format('CREATE TRIGGER %I BEFORE INSERT OR UPDATE ON %s FOR EACH ROW '
                   'EXECUTE FUNCTION oracle.replace_empty_strings()',
                   'a_' || split_part(t, '.', 2) || '_texto_vazio', t);
  END LOOP;
END $$;
