-- Sequences of the suite that the module draws from (by name, through ProximoSequencial, or inline).
CREATE SEQUENCE korva_pcp.sq_lote_entrada;
CREATE SEQUENCE korva_pcp.sq_quarteio;
CREATE SEQUENCE korva_pcp.sq_numero_caixa;
CREATE SEQUENCE korva_pcp.sq_controle_parada_producao;
CREATE SEQUENCE korva_pcp.sq_arquivos_grf_impressao;
CREATE SEQUENCE korva_pec.sq_pesagem_desossa;
CREATE SEQUENCE korva_pec.sq_pesagem_desossa_log;
CREATE SEQUENCE korva_pec.sq_pesagem_desossa_saida_auto;
CREATE SEQUENCE korva_pec.sq_entrada_desossa_retorno;
CREATE SEQUENCE korva_ven.sq_item_recepcao_produto;
CREATE SEQUENCE korva_ven.sq_conta_corrente_produto;
