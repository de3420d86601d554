-- name: 7.1 Q_UltimoPeso
select /*PRG #5107*/ p.*, q.id_quarteio, le.numero_caixa
  from korva_pec.pesagem_desossa p
  left join korva_pcp.lote_entrada le on le.id_lote_entrada = p.id_lote_entrada
  left join korva_pcp.quarteio q on le.id_lote_entrada = q.id_lote_entrada
 where p.id_ordem_producao = :Id_Ordem_Producao
   and COALESCE(p.id_local_producao,0) = :id_local_producao
   and p.numero = (select max(x.numero) from korva_pec.pesagem_desossa x
                    where x.id_ordem_producao = :Id_Ordem_Producao
                      and COALESCE(x.id_local_producao,0) = :id_local_producao)

-- name: 7.1 Q_pesagemDesossaLotes
select p.id_pesagem_desossa, COUNT(1) over() as total_registros
  from korva_pec.pesagem_desossa p
 where p.id_lote_entrada = :id_lote_entrada
   and p.forma_entrada = 'L'

-- name: 7.1 estorno da pesagem
-- The reversal block (composite box back with its entry, links cleared, movements and weighings
-- deleted, quartering reversed, consumed box back) is one server routine: the logins cannot delete
-- weighings or movements themselves.
SELECT pkg_estorno_pesagem.estornar_pesagem(:id_pesagem_desossa, :id_lote_entrada_composicao,
         :produto_composto, :especie_movimento_composicao, :peso_composicao, :sequencial_produto,
         :tipo_movimento_composicao, :numero_caixa_composicao, :id_parametro_lote_composicao,
         :quantidade_composicao, :id_linha_producao_composicao, :codigo_almoxarifado_composicao,
         :estorna_quarteio, :id_quarteio)

-- name: 7.2 Q_Etiqueta
select /*PRG# 4903*/ l.numero_caixa, pd.etiqueta_rastreabilidade,
       CASE WHEN irp.sequencial_produto_origem IS NULL THEN 0 ELSE 1 END produto_composto,
       l.id_lote_entrada, l.especie_movimento, l.tipo_movimento, l.peso, l.id_parametro_lote, l.quantidade,
       l.Id_Linha_Producao, COALESCE(l.codigo_almoxarifado, m.codigo_almoxarifado) codigo_almoxarifado,
       l.sequencial_produto, l.desossa, q.id_quarteio, pd.id_pesagem_desossa, p.codigo_produto,
       p.descricao descricao_produto, pl.numero_lote, l.data_producao, l.data_validade,
       l.peso + l.tara_total PESO_BRUTO, l.tara_total, l.id_gancheira
  from korva_pcp.lote_entrada l
  join korva_ven.produto p on l.sequencial_produto = p.sequencial_produto
  join korva_mat.material m on p.codigo_material = m.codigo_material
  left join korva_pcp.parametro_lote pl on l.id_parametro_lote = pl.id_parametro_lote
  join korva_pec.pesagem_desossa pd on pd.id_lote_entrada = l.id_lote_entrada
  left join korva_pcp.quarteio q on q.id_lote_entrada = l.id_lote_entrada
  left join korva_ven.item_recepcao_produto irp on l.id_item_recepcao_produto = irp.id_item_recepcao_produto
 where (:tipo_etiqueta::text <> 'R' or pd.etiqueta_rastreabilidade = :etiqueta)
   and (:tipo_etiqueta = 'R' or l.numero_caixa = :etiqueta)
   and pd.id_ordem_producao = :id_ordem_producao
   and l.expedido = 0
   and l.id_item_pedido_lote is null

-- name: 7.2 Q_EtiquetaGancheira
select g.id_gancheira, p.codigo_produto, p.descricao, g.data_criacao, sum(COALESCE(l.quantidade,0)) quantidade,
       concat(lpad(substr(g.id_gancheira::text, 1, 2), 2, '0'), '.', lpad(substr(g.id_gancheira::text, 3, 3), 3, '0'),
              '.', lpad(substr(g.id_gancheira::text, 6, 3), 3, '0'), '-',
              lpad(substr(g.id_gancheira::text, 10, 2), 3, '0')) numero_caixa,
       COALESCE(sum(l.peso) + sum(l.tara_total),0) peso_bruto, sum(COALESCE(l.tara_total,0)) tara_total,
       sum(COALESCE(l.peso,0)) peso_liquido, g.usuario_criacao, l.id_idioma
  from korva_pcp.gancheira g
  join korva_ven.produto p on g.sequencial_produto = p.sequencial_produto
  left join korva_pcp.lote_entrada l on g.id_gancheira = l.id_gancheira
 where g.id_gancheira = :etiqueta_gancheira
   and l.expedido = 0
   and l.id_item_pedido_lote is null
 group by g.id_gancheira, p.codigo_produto, p.descricao, g.data_criacao, g.usuario_criacao, l.id_idioma

-- name: 7.2 imprime empresa
SELECT /*PRG# 4903*/ imprime_empresa FROM korva_pcp.parametro_numero_etiqueta 
 WHERE codigo_empresa = :codigo_empresa 

-- name: 8.1 Q_PesagemRetorno
SELECT E.ID_ENTRADA_DESOSSA_RETORNO, E.ID_ORDEM_PRODUCAO, E.ID_LOTE_ENTRADA_LIDO, E.PESO_RETORNO,
       E.QTDE_PECAS_RETORNO, E.ID_LOTE_ENTRADA_RETORNO, LE.ID_ITEM_RECEPCAO_PRODUTO, PR.DESCRICAO,
       PR.CODIGO_PRODUTO, LE.NUMERO_CAIXA, LE.PESO, LE.DATA_PRODUCAO, LE.DATA_VALIDADE, LE.QUANTIDADE,
       LE.SEGUNDA_VIA, LE.ID_IDIOMA, M.ID_LAYOUT_EXP, LE.ID_LOTE_ENTRADA,
       (SELECT MIN(IT.ID_IDIOMA) FROM KORVA_PCP.ITEM_TABELA_PCP IT WHERE IT.ID_TABELA_PCP = LE.ID_TABELA_PCP) ID_IDIOMA_PCP
  FROM KORVA_PEC.ENTRADA_DESOSSA_RETORNO E, KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR, KORVA_MAT.MATERIAL M
 WHERE PR.CODIGO_MATERIAL = M.CODIGO_MATERIAL
   AND LE.ID_LOTE_ENTRADA = E.ID_LOTE_ENTRADA_RETORNO
   AND PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
   AND E.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
 ORDER BY E.ID_ENTRADA_DESOSSA_RETORNO DESC

-- name: 8.1 Q_DadosEtiqueta
SELECT L.Id_Lote_Entrada, L.SEQUENCIAL_PRODUTO, L.DATA_VALIDADE, L.DATA_PRODUCAO, L.TIPO_EMBALAGEM, L.ORIGEM,
       COALESCE(L.ID_ITEM_RECEPCAO_PRODUTO, EDR.ID_ITEM_RECEPCAO_PRODUTO) ID_ITEM_RECEPCAO_PRODUTO, L.ID_IDIOMA,
       PR.DESCRICAO, PR.CODIGO_PRODUTO, PR.SEXO, M.ID_LAYOUT_EXP, LI.DESCRICAO DESCRICAO_LINHA,
       T.DATA_PROGRAMACAO, PD.PESO PESO_DESOSSA, T.ID_TABELA_PCP ID_TABELA_PCP_PRODUCAO,
       (SELECT MIN(IT.ID_IDIOMA) FROM KORVA_PCP.ITEM_TABELA_PCP IT WHERE IT.ID_TABELA_PCP = T.ID_TABELA_PCP) ID_IDIOMA_PCP,
       SUM(L.PESO) OVER() PESO_ENTRADA_DESOSSA, l.codigo_sif, l.data_impressa
  FROM KORVA_PCP.LOTE_ENTRADA L
  LEFT JOIN KORVA_PEC.ENTRADA_DESOSSA_RETORNO EDR ON EDR.ID_LOTE_ENTRADA_RETORNO = L.ID_LOTE_ENTRADA
  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL
  JOIN KORVA_PEC.PESAGEM_DESOSSA PD ON PD.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA
  JOIN KORVA_PCP.ORDEM_PRODUCAO ODP ON ODP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = ODP.ID_TABELA_PCP
  JOIN KORVA_PCP.LINHA_PRODUCAO LI ON LI.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
 WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA
   AND PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
 ORDER BY L.ID_LOTE_ENTRADA DESC

-- name: 8.1 ordem ativa
 SELECT distinct h.id_tabela_pcp
   FROM korva_pcp.historico_horas_tabela_pcp h, korva_pcp.tabela_pcp t
  WHERE t.id_tabela_pcp = h.id_tabela_pcp
    AND h.situacao IN ('A' ,'E' )
    AND h.data_fim is null
    AND h.id_tabela_pcp = :id_tabela_pcp

-- name: 8.1 produto da ordem
SELECT DISTINCT pr.codigo_produto, pr.descricao, pd.id_ordem_producao
  FROM korva_pec.pesagem_desossa pd, korva_ven.produto pr, korva_pcp.ordem_producao op
 WHERE pr.sequencial_produto = pd.sequencial_produto
   AND op.id_ordem_producao = pd.id_ordem_producao
   AND op.id_tabela_pcp = :id_tabela_pcp
   AND pr.codigo_produto = :codigo_produto

-- name: 8.1 pesquisa de etiquetas
SELECT * FROM (
SELECT LE.NUMERO_CAIXA "Serial", LE.DATA_PRODUCAO "Data Produção", LE.DATA_VALIDADE "Data Validade",
       PD.PESO "Peso",
       COALESCE((SELECT SUM(E.PESO_RETORNO) FROM KORVA_PEC.ENTRADA_DESOSSA_RETORNO E
                  WHERE E.ID_LOTE_ENTRADA_LIDO = LE.ID_LOTE_ENTRADA), 0) "Peso Retornado"
  FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_PEC.PESAGEM_DESOSSA PD, KORVA_VEN.PRODUTO PR
 WHERE LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA
   AND PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
   AND PR.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
   AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO
) PESQUISA
/* Clausula WHERE */
/* Clausula ORDER BY */

-- name: 8.2 Q_GravaDados
-- The return's new box and its ENTRADA_DESOSSA_RETORNO row, in one server routine that takes the
-- label's and the line's values itself and checks the weight left to return.
SELECT pkg_retorno_desossa.grava_retorno(:ID_ENTRADA_DESOSSA_RETORNO, :ID_ORDEM_PRODUCAO,
         :ID_LOTE_ENTRADA_LIDO, :PESO_RETORNO, :QTDE_PECAS_RETORNO, :TARA_TOTAL, :ID_LOTE_ENTRADA,
         :NUMERO_CAIXA, :NOME_TERMINAL)

-- name: 8.2 ImprimirEtiqueta
SELECT IMPRIMIR_ETIQUETA_PRODUCAO FROM KORVA_VEN.PRODUTO
WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO

-- name: 8.2 PermiteSegundaVia
SELECT /*PRG #6312*/ PERMITE_IMPRESSAO_2_VIA FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = :USUARIO

-- name: 8.2 Q_ValidaPesoRestante
SELECT SUM(E.PESO_RETORNO) PESO_RETORNO
  FROM KORVA_PEC.ENTRADA_DESOSSA_RETORNO E, KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR
 WHERE LE.ID_LOTE_ENTRADA = E.ID_LOTE_ENTRADA_RETORNO
   AND PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
   AND E.ID_LOTE_ENTRADA_LIDO = :ID_LOTE_ENTRADA

-- name: 8.3 Q_DadosEtiqueta
SELECT E.ID_ENTRADA_DESOSSA_RETORNO ,
       E.ID_ORDEM_PRODUCAO, E.PESO_RETORNO, E.QTDE_PECAS_RETORNO, E.ID_LOTE_ENTRADA_RETORNO,
       substr(concat(PR.CODIGO_PRODUTO, ' - ', PR.DESCRICAO),1,250) DESCRICAO_PRODUTO,
       LE.NUMERO_CAIXA, LE.PESO, LE.DATA_PRODUCAO, LE.DATA_VALIDADE, LE.QUANTIDADE, LE.EXPEDIDO, LE.CANCELADO
  FROM KORVA_PEC.ENTRADA_DESOSSA_RETORNO E, KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR
 WHERE LE.ID_LOTE_ENTRADA = E.ID_LOTE_ENTRADA_RETORNO
   AND PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
   AND E.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
 ORDER BY E.ID_ENTRADA_DESOSSA_RETORNO DESC

-- name: 8.3 estorno do retorno
SELECT pkg_retorno_desossa.estorna_retorno(:id_entrada_desossa_retorno)

-- name: 9.3 verificacao
SELECT /*PRG #4760*/ * FROM DUAL

-- name: 9.3 codigo do usuario
 SELECT USER_ID ID FROM ALL_USERS 
  WHERE USERNAME = :USUARIO 

-- name: 9.5 inconsistencias
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from korva_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
