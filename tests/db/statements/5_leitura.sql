-- name: 5.1 Q_LoteEntrada
select l.id_lote_entrada, l.numero_caixa, l.data_producao, l.sequencial_produto, l.peso, l.tipo_movimento,
       l.especie_movimento, l.id_item_pedido_lote, l.data_validade,
       CASE WHEN (p.apuracao_quantidade_expedida = 1) THEN l.quantidade ELSE 1 END quantidade,
       p.apuracao_quantidade_expedida, l.tipo_embalagem, l.tara_total, l.exclui_estoque, l.estorno,
       l.segunda_via, l.reprocessamento, l.reimpressao, l.producao, l.liberado, l.codigo_almoxarifado,
       l.id_endereco_almoxarifado, l.id_parametro_lote, l.tara_embalagem, l.tara_caixa, l.id_tabela_pcp,
       l.id_pallet, l.id_item_recepcao_produto, l.data_etiqueta, l.usuario_criacao, l.id_idioma,
       l.id_item_tabela_pcp, l.data_impressa, l.id_camara, l.id_lote_anterior, l.cancelado,
       COALESCE(l.bloqueado, 0) bloqueado, l.data_abate, l.data_congelamento, l.sexo, l.codigo_sif,
       l.tipo_documento, l.numero_documento, l.id_local_producao, l.data_montagem_pallet,
       l.id_linha_producao, l.data_cancelamento, l.usuario_cancelamento, l.quarteio, l.expedido,
       l.id_requisicao_produto_item, l.usuario_conferencia_pallet, l.data_conferencia_pallet,
       l.id_motivo_estorno, l.id_ordem_venda, l.id_item_lote_devolucao, l.corte_menor, l.desossa,
       l.item_pedido_lote_armazenagem, l.expedicao, l.quarteio_sem_corte_menor, p.tipo_classificacao,
       p.codigo_produto, p.descricao desc_produto,
       CASE WHEN irp.sequencial_produto_origem IS NULL THEN 0 ELSE 1 END produto_composto,
       q.id_quarteio, COALESCE(pa.desmontar_automatico,0) desmontar_automatico, pa.id_pallet,
       irp.id_recepcao_produto, l.id_rastreio_origem, p.forma_movimentacao, p.movimentacao_producao
  from korva_pcp.lote_entrada l
  join korva_ven.produto p on l.sequencial_produto = p.sequencial_produto
  left join korva_pcp.quarteio q on l.id_lote_entrada = q.id_lote_entrada
  left join korva_ven.item_recepcao_produto irp on l.id_item_recepcao_produto = irp.id_item_recepcao_produto
  left join korva_pcp.pallet pa on pa.id_pallet = l.id_pallet
  join korva_mat.almoxarifado a on l.codigo_almoxarifado = a.codigo_almoxarifado
 where a.codigo_empresa = :codigo_empresa
   and l.numero_caixa = :numero_caixa
   and l.cancelado = 0
   and l.expedido = 0
   and l.id_item_pedido_lote is null
 ORDER BY l.expedido, l.id_lote_entrada DESC

-- name: 5.2 Q_ParametoCodigoBarras
SELECT /*PRG #7843*/ i.*
  FROM korva_pcp.item_parametro_codigo_barras i, korva_pcp.parametro_codigo_barras p
 WHERE i.id_parametro_codigo_barras = p.id_parametro_codigo_barras
   AND p.campo_chave = :campo_chave
   AND i.coluna_relacionada = CASE WHEN COALESCE(:coluna_relacionada::text, '') = '' THEN i.coluna_relacionada
                                   ELSE :coluna_relacionada END

-- name: 5.2 imprime empresa
select /*PRG #7843*/ imprime_empresa from korva_pcp.parametro_numero_etiqueta 
 where codigo_empresa = :codigo_empresa 

-- name: 5.2 Q_VerificaEtqGancheira
SELECT ID_GANCHEIRA FROM KORVA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = :NUMERO_CAIXA AND ID_GANCHEIRA IS NOT NULL

-- name: 5.2 sif da ordem
 SELECT /*PRG #5107*/ lmp.sif codigo_sif
   FROM korva_pcp.ordem_producao lmp, korva_pcp.tabela_pcp op
  WHERE op.id_tabela_pcp = lmp.id_tabela_pcp
    AND lmp.id_ordem_producao = :id_ordem_producao
    AND op.id_tabela_pcp = :id_tabela_pcp

-- name: 5.2 Q_VerificaPesagem
SELECT p.* FROM korva_pec.pesagem_desossa p WHERE p.id_lote_entrada = :id_lote_entrada

-- name: 5.2 Q_HistoricoBloqueioLoteEntrada
SELECT V.CODIGO_SETOR, V.DESCRICAO_SETOR_INDUSTRIA, V.CODIGO_MOTIVO_BLOQUEIO, V.DESCRICAO_MOTIVO_BLOQUEIO,
       concat('Operação não permitida! Esse produto foi bloqueado pelo Setor: ', V.CODIGO_SETOR, '-',
              V.DESCRICAO_SETOR_INDUSTRIA, '! Pelo motivo: ', V.CODIGO_MOTIVO_BLOQUEIO, '-',
              V.DESCRICAO_MOTIVO_BLOQUEIO, '! Verifique!') MENSAGEM_ERRO,
       concat('Operação não permitida! Existem etiquetas bloqueadas pelo Setor: ', V.CODIGO_SETOR, '-',
              V.DESCRICAO_SETOR_INDUSTRIA, '! Pelo motivo: ', V.CODIGO_MOTIVO_BLOQUEIO, '-',
              V.DESCRICAO_MOTIVO_BLOQUEIO, ' dentro deste Pallet! Verifique!') MENSAGEM_ERRO_PALLET
  FROM KORVA_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA V
 WHERE V.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA

-- name: 5.2 quarteio da caixa
SELECT /*PRG#7794*/ L.id_lote_entrada, COALESCE(Q.id_carcaca_pesagem,0) id_carcaca_pesagem, q.banda,
       COALESCE(P.sobra_producao,0) sobra_producao
  FROM korva_pcp.Lote_Entrada L
  LEFT JOIN korva_pcp.Quarteio Q ON Q.id_lote_entrada = L.id_lote_entrada
  LEFT JOIN korva_pcp.parametro_lote P ON P.id_parametro_lote = L.id_parametro_lote
 WHERE L.numero_caixa = :numero_caixa

-- name: 5.2 tipo de recepcao
SELECT re.tipo_recepcao
  FROM korva_pcp.recepcao_item_rastreado r, korva_ven.item_recepcao_produto i, korva_ven.recepcao_produto re,
       korva_pcp.lote_entrada e
 WHERE r.id_recepcao_item_rastreado = i.id_recepcao_item_rastreado
   AND re.id_recepcao_produto = i.id_recepcao_produto
   AND e.id_item_recepcao_produto = i.id_item_recepcao_produto
   AND e.id_lote_entrada = :p_id_lote_entrada

-- name: 5.2 ProdutoEmOrdemAtiva
SELECT 1
  FROM korva_pcp.tabela_pcp t
  JOIN korva_pcp.ordem_producao op ON op.id_tabela_pcp = t.id_tabela_pcp
  JOIN korva_pcp.linha_producao lp ON t.id_linha_producao = lp.id_linha_producao
  JOIN korva_ven.produto pr ON op.sequencial_produto = pr.sequencial_produto
  LEFT JOIN korva_pcp.parametros p ON lp.codigo_empresa = p.codigo_empresa
 WHERE t.situacao = 'A'
   AND t.id_linha_producao = :id_linha_producao
   AND op.data = :data
   AND pr.codigo_produto = :codigo_produto
   AND (COALESCE(p.utiliza_controle_producao, 0) = 0
        OR (p.utiliza_controle_producao = 1
            AND pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(t.id_tabela_pcp) = 'Iniciada'
            AND pkg_historico_horas_tabela_pcp.situacao_historico(t.id_tabela_pcp) IN ('A', 'E')))

-- name: 5.2 DesmontaPallet
SELECT pkg_pallet.desmontar_pallet(:ID_PALLET , 1)

-- name: 5.3 Q_BuscaProdutoQuarteio
select pr.codigo_produto, q.id_lote_entrada
  from korva_mat.almoxarifado a, korva_pcp.lote_entrada l, korva_pcp.quarteio q, korva_ven.produto pr
 where q.data_estorno is null
   and a.codigo_almoxarifado = l.codigo_almoxarifado
   and l.id_lote_entrada = q.id_lote_entrada
   and pr.sequencial_produto = q.sequencial_produto
   and a.codigo_empresa = :codigo_empresa
   and q.banda = :banda
   and q.id_registro_abate = :id_registro_abate
   and q.tipo_peca = :tipo_peca
   and l.cancelado = 0
   and l.expedido = 0
union all
select pr.codigo_produto, l.id_lote_entrada
  from korva_mat.almoxarifado a, korva_pcp.lote_entrada l, korva_ven.produto pr
 where a.codigo_almoxarifado = l.codigo_almoxarifado
   and pr.sequencial_produto = l.sequencial_produto
   and a.codigo_empresa = :codigo_empresa
   and l.numero_caixa = :numero_caixa
   and not exists (select 1 from korva_pcp.quarteio q where q.id_lote_entrada = l.id_lote_entrada)
   and l.cancelado = 0
   and l.expedido = 0

-- name: 5.3 Q_VerificaRegistroAbate
SELECT /*PRG#7794*/ 1
  FROM korva_pec.registro_abate r
 WHERE r.id_registro_abate = :id_registro_abate
   AND ((:campo::text = 'A1' and A1 = 1) or (:campo = 'A2' and A2 = 1) or (:campo = 'A3' and A3 = 1)
        or (:campo = 'B1' and B1 = 1) or (:campo = 'B2' and B2 = 1) or (:campo = 'B3' and B3 = 1))

-- name: 5.3 Q_VerificaComposicao
SELECT /*PRG#7794*/ prf.sequencial_produto,
       f.referencia_rastreabilidade
  FROM korva_pcp.familia_materia_prima FMP, korva_pcp.familia F, korva_mat.material m, korva_ven.produto prf,
       korva_ven.composicao_rastreabilidade cr, korva_ven.produto prp
 WHERE fmp.Id_Familia = f.Id_Familia
   AND m.codigo_material = fmp.codigo_material
   AND prf.codigo_material = m.codigo_material
   AND cr.sequencial_produto_filho = prf.sequencial_produto
   AND prp.sequencial_produto = cr.sequencial_produto
   AND prp.codigo_produto = :codigo_produto
   AND F.referencia_rastreabilidade <> :referencia

-- name: 5.3 registro da etiqueta
SELECT /*PRG#7794*/ R.id_carcaca_pesagem, R.id_endereco_almoxarifado, R.data_abate, R.id_especie,
       R.id_tipificacao, R.id_qualidade, COALESCE(R.resultado_classificacao,'AA') resultado_classificacao,
       COALESCE(I.meses_inicio,0) idade_minima, COALESCE(I.meses_fim,0) idade_maxima
  FROM korva_pec.registro_abate R
  LEFT JOIN korva_pec.idade I ON R.id_idade = I.id_idade
 WHERE R.id_registro_abate = :id_registro_abate

-- name: 5.3 ja lida na ordem
SELECT ID_PESAGEM_DESOSSA FROM KORVA_PEC.PESAGEM_DESOSSA WHERE ETIQUETA_RASTREABILIDADE = :1
AND (id_ordem_producao = 1001)

-- name: 5.4 Q_VerificaGancheira
SELECT G.DATA_DESMONTAGEM, G.USUARIO_DESMONTAGEM FROM KORVA_PCP.GANCHEIRA G WHERE G.ID_GANCHEIRA =:ID_GANCHEIRA

-- name: 5.4 Q_EtiquetasGancheira
SELECT L.NUMERO_CAIXA FROM KORVA_PCP.LOTE_ENTRADA L WHERE L.ID_GANCHEIRA = :ID_GANCHEIRA

-- name: 5.4 Q_Pallet
SELECT LE.NUMERO_CAIXA, LE.ID_PALLET, LE.ID_LOTE_ENTRADA, MAX(COALESCE(LE.BLOQUEADO, 0)) OVER() BLOQUEADO,
       PR.CODIGO_PRODUTO,
       CASE WHEN C.UTILIZA_RENDIMENTO = 0 THEN 1
            WHEN C.UTILIZA_RENDIMENTO = 1
                 AND EXISTS (SELECT 1 FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F
                              WHERE F.ID_FAMILIA = :ID_FAMILIA AND F.CODIGO_MATERIAL = PR.CODIGO_MATERIAL) THEN 1
            ELSE 0 END EXISTE_PRODUTO_RENDIMENTO,
       SUM(LE.PESO) OVER() PESO_TOTAL, LE.PESO
  FROM KORVA_PCP.LOTE_ENTRADA LE
  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  CROSS JOIN KORVA.CONFIG_KORVA C
 WHERE LE.ID_PALLET = :ID_PALLET
   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.PESAGEM_DESOSSA P WHERE P.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)
 ORDER BY PR.CODIGO_PRODUTO

-- name: 5.5 Q_ValidaPalletTendal
select count(1) qtde
  from korva_pcp.pallet p, korva_pcp.lote_entrada le, korva_ven.linha li, korva_ven.produto pr
 where le.id_pallet = p.id_pallet
   and pr.sequencial_linha = li.sequencial_linha
   and pr.sequencial_produto = le.sequencial_produto
   and li.origem = 'T'
   and p.id_pallet = :id_pallet

-- name: 5.6 Q_PalletAgrupadoPorLote
SELECT TMP.* FROM (
  SELECT 'OP' TIPO, LE.NUMERO_CAIXA, LE.DATA_PRODUCAO, LE.ID_PALLET, LE.ID_LOTE_ENTRADA, PR.CODIGO_PRODUTO,
         LE.PESO, SUM(LE.PESO) OVER(PARTITION BY LE.ID_PALLET ORDER BY LE.ID_PALLET ASC) PESO_TOTAL_PALLET,
         SUM(LE.PESO) OVER() PESO_TOTAL
    FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR
   WHERE PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
     AND LE.ID_TABELA_PCP = :ID_CHAVE
     AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO
     AND COALESCE(LE.ID_RASTREIO_ORIGEM,0) = CASE WHEN :ID_RASTREIO_ORIGEM::numeric = 0
                                                  THEN COALESCE(LE.ID_RASTREIO_ORIGEM,0) ELSE :ID_RASTREIO_ORIGEM END
     AND :TIPO::text = 'OP'
     AND LE.EXPEDIDO = 0
     AND LE.CANCELADO = 0
  UNION ALL
  SELECT 'RP' TIPO, LE.NUMERO_CAIXA, LE.DATA_PRODUCAO, IRP.ID_RECEPCAO_PRODUTO ID_PALLET, LE.ID_LOTE_ENTRADA,
         PR.CODIGO_PRODUTO, LE.PESO,
         SUM(LE.PESO) OVER(PARTITION BY IRP.ID_RECEPCAO_PRODUTO ORDER BY IRP.ID_RECEPCAO_PRODUTO ASC) PESO_TOTAL_PALLET,
         SUM(LE.PESO) OVER() PESO_TOTAL
    FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO IRP, KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR
   WHERE PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
     AND LE.ID_ITEM_RECEPCAO_PRODUTO = IRP.ID_ITEM_RECEPCAO_PRODUTO
     AND IRP.ID_RECEPCAO_PRODUTO = :ID_CHAVE
     AND COALESCE(LE.ID_RASTREIO_ORIGEM,0) = CASE WHEN :ID_RASTREIO_ORIGEM::numeric = 0
                                                  THEN COALESCE(LE.ID_RASTREIO_ORIGEM,0) ELSE :ID_RASTREIO_ORIGEM END
     AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO
     AND :TIPO::text = 'RP'
     AND LE.EXPEDIDO = 0
     AND LE.CANCELADO = 0
) TMP
ORDER BY TMP.DATA_PRODUCAO, TMP.ID_PALLET, TMP.ID_LOTE_ENTRADA

-- name: 5.6 ordem do grupo
SELECT ordp.id_ordem_producao
  FROM korva_pcp.ordem_producao ordp
 WHERE ordp.id_tabela_pcp = :id_tabela_pcp
   AND ordp.sequencial_produto = :sequencial_produto
   AND ordp.data = :data_desossa
   AND EXISTS (SELECT 1
                 FROM KORVA_PCP.ORDEM_PRODUCAO_TERMINAL OPT, KORVA_PCP.PARAMETRO_BALANCA PB
                WHERE OPT.ID_ORDEM_PRODUCAO = ORDP.ID_ORDEM_PRODUCAO
                  AND OPT.ID_PARAMETRO_BALANCA = PB.ID_PARAMETRO_BALANCA
                  AND PB.ESTACAO = :TERMINAL
                  AND :CONTROLA_PRODUCAO_TERMINAL::numeric = 1
               UNION
               SELECT 1 FROM DUAL WHERE :CONTROLA_PRODUCAO_TERMINAL::numeric = 0)

-- name: 5.7 lote de abate
SELECT to_char(la.numero_lote) numero_lote, to_char(la.sequencia) sequencia
  FROM korva_pec.registro_abate ra, korva_pec.lote_abate la
 WHERE ra.id_lote_abate = la.id_lote_abate
   AND ra.id_registro_abate = :id_registro_abate

-- name: 5.7 ordem pelo abate
SELECT ordp.id_ordem_producao 
  FROM korva_pcp.ordem_producao_lote opl, korva_pcp.ordem_producao ordp, korva_pec.registro_abate ra
 WHERE opl.id_ordem_producao = ordp.id_ordem_producao
   AND opl.id_lote_abate = ra.id_lote_abate
   AND ra.id_registro_abate = :id_registro_abate
   AND ordp.sequencial_produto = :sequencial_produto
   AND ordp.data = :data_desossa
   AND EXISTS (SELECT 1
                 FROM KORVA_PCP.ORDEM_PRODUCAO_TERMINAL OPT, KORVA_PCP.PARAMETRO_BALANCA PB
                WHERE OPT.ID_ORDEM_PRODUCAO = ORDP.ID_ORDEM_PRODUCAO
                  AND OPT.ID_PARAMETRO_BALANCA = PB.ID_PARAMETRO_BALANCA
                  AND PB.ESTACAO = :TERMINAL
                  AND :CONTROLA_PRODUCAO_TERMINAL::numeric = 1
               UNION
               SELECT 1 FROM DUAL WHERE :CONTROLA_PRODUCAO_TERMINAL::numeric = 0)

-- name: 5.7 ordens iniciadas da materia-prima
SELECT T.* FROM (
  SELECT V.*, CASE WHEN V.D_SITUACAO_TABELA_PCP = 'Iniciada'
                        AND COALESCE(V.SITUACAO_HISTORICO, ' ') NOT IN ('A', 'E') THEN 'Programada'
                   ELSE V.D_SITUACAO_TABELA_PCP END SITUACAO_TABELA_PCP
    FROM (SELECT concat('O.P: ', t.id_tabela_pcp, ' - ', t.descricao, ', Matéria-Prima: ', pr.descricao) descricao,
                 T.ID_TABELA_PCP, PR.SEQUENCIAL_PRODUTO, ORDP.ID_ORDEM_PRODUCAO,
                 SUBSTR(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(ORDP.ID_TABELA_PCP),1,30) D_SITUACAO_TABELA_PCP,
                 SUBSTR(pkg_historico_horas_tabela_pcp.situacao_historico(ORDP.id_tabela_pcp),1,1) SITUACAO_HISTORICO,
                 PR.CODIGO_PRODUTO
            FROM KORVA_PCP.ORDEM_PRODUCAO ORDP, KORVA_PCP.TABELA_PCP T, KORVA_VEN.PRODUTO PR,
                 KORVA_PCP.LINHA_PRODUCAO L, KORVA_PCP.PARAMETROS P
           WHERE P.CODIGO_EMPRESA = L.CODIGO_EMPRESA
             AND ORDP.ID_TABELA_PCP = T.ID_TABELA_PCP
             AND PR.SEQUENCIAL_PRODUTO = ORDP.SEQUENCIAL_PRODUTO
             AND L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
             AND ((L.TIPO_PROCESSO = 'T' AND T.OPERACAO = 'R') OR L.TIPO_PROCESSO <> 'T')
             AND L.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
             AND ORDP.DATA = :DATA_DESOSSA
             AND ORDP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) V) T
 WHERE T.SITUACAO_TABELA_PCP = 'Iniciada'
 ORDER BY T.ID_ORDEM_PRODUCAO

-- name: 5.7 ValidacaoProcedenciaAtiva
SELECT ATIVAR_VALIDACAO_PROCEDENCIA FROM KORVA_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO

-- name: 5.7 ProcedenciaPermitida
SELECT 1 FROM KORVA_PCP.ORDEM_PRODUCAO_PROCEDENCIA WHERE ID_DESTINO_ABATE = :ID_DESTINO_ABATE AND ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO

-- name: 5.7 SiglaDestinoAbate
SELECT TRIM(SIGLA) SIGLA FROM KORVA_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE = :ID_DESTINO_ABATE

-- name: 5.7 ProcedenciasPermitidas
SELECT PP.ID_DESTINO_ABATE, TRIM(DA.SIGLA) SIGLA FROM KORVA_PCP.ORDEM_PRODUCAO_PROCEDENCIA PP, KORVA_PEC.DESTINO_ABATE DA WHERE DA.ID_DESTINO_ABATE = PP.ID_DESTINO_ABATE AND PP.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO

-- name: 5.7 BuscaOrdemTendal
 SELECT distinct h.id_tabela_pcp
   FROM korva_pcp.historico_horas_tabela_pcp h, korva_pcp.tabela_pcp t, korva_pcp.linha_producao l
  WHERE t.id_tabela_pcp = h.id_tabela_pcp
    AND l.id_linha_producao = t.id_linha_producao
    AND t.origem = 'T'
    AND h.situacao = 'A'
    AND l.codigo_empresa = :codigo_empresa
    AND h.data_fim is null
  ORDER BY h.id_tabela_pcp desc

-- name: 5.7 DataAbateRegistro
 select r.data_abate 
   from korva_pec.registro_abate r
  where r.id_registro_abate = :id_registro_abate

-- name: 5.7 pesquisa de grupos
SELECT TMP.* FROM (
  SELECT LE.ID_TABELA_PCP "OP/RP", LE.DATA_PRODUCAO "Data Produção",
         compat.to_char(SUM(LE.PESO), 'FM999G999D000', 'NLS_NUMERIC_CHARACTERS='',.''') "Peso",
         concat('OP', TRIM(TO_CHAR(LE.ID_TABELA_PCP, '000000000')), TRIM(TO_CHAR(PR.CODIGO_PRODUTO, '00000000'))) "Etiqueta"
    FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR
   WHERE PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
     AND PR.CODIGO_PRODUTO = '2003'
     AND LE.ID_ITEM_PEDIDO_LOTE IS NULL
     AND LE.CANCELADO = 0
     AND LE.EXPEDIDO = 0
     AND LE.ID_TABELA_PCP IS NOT NULL
     AND PR.FORMA_MOVIMENTACAO = 'L'
     AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.PESAGEM_DESOSSA P WHERE P.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)
   GROUP BY LE.ID_TABELA_PCP, LE.DATA_PRODUCAO, PR.CODIGO_PRODUTO
  UNION ALL
  SELECT IRP.ID_RECEPCAO_PRODUTO "OP/RP", LE.DATA_PRODUCAO "Data Produção",
         compat.to_char(SUM(LE.PESO), 'FM999G999D000', 'NLS_NUMERIC_CHARACTERS='',.''') "Peso",
         concat('RP', TRIM(TO_CHAR(IRP.ID_RECEPCAO_PRODUTO, '000000000')), TRIM(TO_CHAR(PR.CODIGO_PRODUTO, '00000000'))) "Etiqueta"
    FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_VEN.PRODUTO PR, KORVA_VEN.ITEM_RECEPCAO_PRODUTO IRP
   WHERE IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO
     AND PR.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
     AND PR.CODIGO_PRODUTO = '2003'
     AND LE.ID_ITEM_PEDIDO_LOTE IS NULL
     AND LE.CANCELADO = 0
     AND LE.EXPEDIDO = 0
     AND PR.FORMA_MOVIMENTACAO = 'L'
     AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.PESAGEM_DESOSSA P WHERE P.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA)
   GROUP BY IRP.ID_RECEPCAO_PRODUTO, LE.DATA_PRODUCAO, PR.CODIGO_PRODUTO
) TMP ORDER BY 1, 2

-- name: 5.9 sqlBuscaProduto
SELECT DISTINCT  forma_movimentacao, sequencial_produto, descricao, codigo_produto, tara_carretilha,
       tara_gancheira, apuracao_quantidade_expedida, tara_balancim  FROM(
  SELECT P.* FROM KORVA_VEN.PRODUTO P
   WHERE P.CODIGO_MATERIAL IN (SELECT F.CODIGO_MATERIAL FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F WHERE F.ID_FAMILIA = 4)
     AND EXISTS (SELECT 1 FROM korva_pcp.ordem_producao op
                  WHERE op.sequencial_produto = p.sequencial_produto AND op.sequencial_produto = 10
                    AND op.id_tabela_pcp = 201)
  UNION ALL
  SELECT P.* FROM KORVA_VEN.PRODUTO P, KORVA_VEN.COMPOSICAO CP, KORVA_VEN.PRODUTO PR
   WHERE PR.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO_FILHO
     AND CP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
     AND P.ROMANEIO_COMPOSICAO = 0
     AND (SELECT COUNT(*) FROM KORVA_VEN.COMPOSICAO X WHERE X.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) = 1
     AND EXISTS (SELECT 1 FROM korva_pcp.ordem_producao op
                  WHERE op.sequencial_produto = CP.SEQUENCIAL_PRODUTO_FILHO AND op.id_tabela_pcp = 201)
  UNION ALL
  SELECT P.* FROM KORVA_VEN.PRODUTO P, KORVA_VEN.PRODUTO MP, KORVA_PCP.FICHA_TECNICA_ITEM FTI,
         KORVA_PCP.FICHA_TECNICA_ITEM_SUB FTIS, KORVA_VEN.PRODUTO PP, KORVA_PCP.ITEM_TABELA_PCP ITP
   WHERE P.CODIGO_MATERIAL = FTIS.CODIGO_MATERIAL
     AND FTI.ID_FICHA_TECNICA_ITEM = FTIS.ID_FICHA_TECNICA_ITEM
     AND FTI.ID_FICHA_TECNICA = PP.ID_FICHA_TECNICA
     AND PP.SEQUENCIAL_PRODUTO = ITP.SEQUENCIAL_PRODUTO
     AND FTI.CODIGO_MATERIAL = MP.CODIGO_MATERIAL
     AND ITP.ID_TABELA_PCP = 201
     AND FTI.ALTERACAO_PRODUCAO = 1
     AND EXISTS (SELECT 1 FROM korva_pcp.ordem_producao op
                  WHERE op.sequencial_produto = MP.SEQUENCIAL_PRODUTO AND op.sequencial_produto = 10
                    AND op.id_tabela_pcp = 201)
) TMP

-- name: 5.9 BuscaTaraParametro
 SELECT /*PRG #5107*/ TARA_CARRETILHA   FROM KORVA_PCP.Parametros   WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA

-- name: 5.9 lote da familia
select /*PRG #5107*/ p.id_parametro_lote from korva_pcp.parametro_lote p 
 where p.codigo_empresa = :codigo_empresa
   and p.numero_lote = :numero_lote
   and exists (select 1 from korva_pcp.familia_lote f
                where f.id_parametro_lote = p.id_parametro_lote and f.id_familia = :id_familia)

-- name: 5.9 produto da pesquisa
Select /*PRG #5107*/ p.sequencial_produto, p.descricao, p.codigo_produto, p.apuracao_quantidade_expedida from korva_ven.produto p
 Where p.codigo_produto = :codigo_produto 
 and EXISTS (SELECT 1 FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F WHERE F.ID_FAMILIA = 4 AND F.CODIGO_MATERIAL = P.CODIGO_MATERIAL)
