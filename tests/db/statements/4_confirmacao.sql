-- name: 4.1 Q_TabelaPcp
select /*PRG #5107*/ situacao 
  from korva_pcp.tabela_pcp 
where id_tabela_pcp = :id_tabela_pcp

-- name: 4.1 Q_Lote
SELECT /*PRG #5107*/ l.numero_lote, l.descricao, l.codigo_empresa, l.origem, l.operacao,
       COUNT(1) over() as quantidade
  FROM korva_pcp.parametro_lote l, korva.config_korva c
 WHERE l.codigo_empresa = :codigo_empresa
   AND EXISTS (SELECT 1 FROM korva_pcp.parametro_lote_usuario u
                WHERE u.Id_Parametro_Lote = l.Id_Parametro_Lote AND u.usuario LIKE :usuario)
   AND EXISTS (SELECT 1 FROM korva_pcp.parametro_lote_especie e
                WHERE e.Id_Parametro_Lote = l.Id_Parametro_Lote AND e.Id_Especie_Gado = :id_especie_gado)
   AND l.id_parametro_lote = CASE WHEN :id_parametro_lote::numeric = 0 THEN l.id_parametro_lote
                                  ELSE :id_parametro_lote END
   AND ((c.utiliza_rendimento = 1
         AND EXISTS (SELECT 1 FROM korva_pcp.familia_lote f
                      WHERE f.id_parametro_lote = l.id_parametro_lote AND f.id_familia = :id_familia))
        OR c.utiliza_rendimento = 0)

-- name: 4.1 VerificaProdutoRecepcao recepcoes
 SELECT /*PRG #5107*/ lmp.id_recepcao_produto, lmp.sif 
   FROM korva_pcp.ordem_producao lmp 
       ,korva_pcp.tabela_pcp op 
  WHERE op.id_tabela_pcp = lmp.id_tabela_pcp 
    AND lmp.id_recepcao_produto IS NOT NULL 
    and lmp.id_ordem_producao = :id_ordem_producao 
    AND op.id_tabela_pcp = :id_tabela_pcp 

-- name: 4.1 VerificaProdutoRecepcao produto
 SELECT /*PRG #5107*/ 1 existe 
   FROM korva_ven.item_recepcao_material i
       ,korva_ven.produto p
       ,korva.clausula_in c 
 WHERE p.codigo_material = i.codigo_material 
   AND i.id_recepcao_produto = c.numero 
   AND p.codigo_produto = :codigo_produto 
   AND c.chave = 3 
 UNION ALL 
 SELECT /*PRG #5107*/ 1 existe 
   FROM korva_ven.item_recepcao_produto irp 
       ,korva_ven.produto p 
       ,korva.clausula_in c 
 WHERE p.sequencial_produto =irp.sequencial_produto 
   AND irp.id_recepcao_produto = c.numero 
   AND p.codigo_produto = :codigo_produto 
   AND c.chave = 3 

-- name: 4.1 VerificaFamiliaProduto
Select /*PRG #5107*/ p.sequencial_produto, p.descricao, p.codigo_produto, p.tara_carretilha, p.tara_gancheira, p.apuracao_quantidade_expedida from korva_ven.produto p 
 Where p.codigo_produto = :codigo_produto 
 and EXISTS (SELECT 1 FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F WHERE F.ID_FAMILIA = 1 AND F.CODIGO_MATERIAL = P.CODIGO_MATERIAL)

-- name: 4.1 ProdutoSobra
SELECT op.sobra
  FROM korva_pcp.ordem_producao op,
       korva_ven.produto p
 WHERE op.sequencial_produto = p.sequencial_produto
   AND op.id_tabela_pcp      = :ID_TABELA_PCP
   AND p.codigo_produto      = :CODIGO_PRODUTO

-- name: 4.1 CaixaSemRegistroAbate
 select 1 existe
   from korva_pcp.quarteio q 
       ,korva_pcp.lote_entrada l 
 where l.id_lote_entrada = q.id_lote_entrada 
   and q.id_registro_abate is not null 
   and l.numero_caixa = :numero_caixa 

-- name: 4.1 ExigeDataAbateDestino mercado interno
 select d.data_abate 
   from korva_pec.destino_abate d 
  where d.mercado_interno = 1 
    and d.tipo_destino = 'D' 

-- name: 4.1 IgnoraLeituraConferencia
SELECT op.ignora_pesagem_conferencia,
       op.ignora_leitura_etiqueta
  FROM korva_pcp.ordem_producao op,
       korva_ven.produto p
 WHERE op.sequencial_produto = p.sequencial_produto
   AND op.id_tabela_pcp      = :ID_TABELA_PCP
   AND p.codigo_produto      = :CODIGO_PRODUTO

-- name: 4.1 Q_PesoBruto
 SELECT /*PRG #5107*/ PESO_BRUTO
   FROM KORVA_VEN.PRODUTO
  WHERE CODIGO_PRODUTO = :PRODUTO

-- name: 4.1 produto da pesagem
Select /*PRG #5107*/ sequencial_produto, descricao, codigo_produto from korva_ven.produto 
 Where codigo_produto = :codigo_produto 

-- name: 4.1 Q_NumeroPesagem
SELECT /*PRG #5107*/ MAX(NUMERO) NUMERO
  FROM KORVA_PEC.PESAGEM_DESOSSA
 WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO

-- name: 4.1 Q_AtualizaOrdemProducao
UPDATE /*PRG #5107*/ KORVA_PCP.ORDEM_PRODUCAO
   SET SITUACAO = :SITUACAO
 WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO

-- name: 4.1 GravaLog
INSERT INTO /*PRG #5107*/ KORVA_PEC.PESAGEM_DESOSSA_LOG
  (ID_PESAGEM_DESOSSA_LOG, ID_PESAGEM_DESOSSA, DATA, USERNAME, DESCRICAO, LIBERACAO, ID_ORDEM_PRODUCAO)
VALUES (nextval('KORVA_PEC.SQ_PESAGEM_DESOSSA_LOG'), :ID_PESAGEM_DESOSSA, :DATA, :USERNAME,
        :DESCRICAO, 1, :ID_ORDEM_PRODUCAO)

-- name: 4.2 Q_RegistroQuarteio
SELECT S.NUMERO_CAIXA CodBarra, S.ID_LOTE_ENTRADA
  FROM KORVA_PCP.QUARTEIO Q, KORVA_PCP.LOTE_ENTRADA L, KORVA_PCP.LOTE_ENTRADA S
 WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
   AND Q.TIPO_PECA = :TIPO_PECA
   AND Q.BANDA = :BANDA
   AND Q.DATA_ESTORNO IS NULL
   AND L.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA
   AND S.NUMERO_CAIXA = L.NUMERO_CAIXA
   AND COALESCE(S.EXPEDIDO,0) = 0
   AND COALESCE(S.CANCELADO,0) = 0
UNION ALL
SELECT S.NUMERO_CAIXA CodBarra, S.ID_LOTE_ENTRADA
  FROM KORVA_PCP.QUARTEIO Q, KORVA_PCP.LOTE_ENTRADA L, KORVA_PCP.LOTE_ENTRADA S
 WHERE l.numero_caixa = :numero_caixa
   AND Q.DATA_ESTORNO IS NULL
   AND L.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA
   AND S.NUMERO_CAIXA = L.NUMERO_CAIXA
   AND q.tipo_peca is null
   AND COALESCE(S.EXPEDIDO,0) = 0
   AND COALESCE(S.CANCELADO,0) = 0

-- name: 4.2 Q_VerificaQuarteioAutomatico
select pkg_regra_quarteio_automatico.PRODUTO_QUARTEIO_AUTOMATICO(PR.SEQUENCIAL_PRODUTO) quarteio_automatico,
       pr.sequencial_produto, pr.codigo_produto
  from KORVA_VEN.PRODUTO PR, KORVA.CONFIG_KORVA C
 where PR.CODIGO_PRODUTO = :CODIGO_PRODUTO
   and C.GERAR_ESTOQUE_ABATE = 'X'

-- name: 4.2 Q_Tara
select /*PRG#7794*/ p.tipo_classificacao, p.utiliza_gancheira, p.tara_gancheira, p.tara_carretilha,
       COALESCE(P.embalagem_individual,0) embalagem_individual,
       COALESCE(P.embalagem_coletiva,0) embalagem_coletiva,
       korva_ven.peso_bruto_produto(P.Sequencial_Produto, 0, :p_qtd_pc, :p_qtd_cx) tara_total,
       COALESCE(E.Peso,0) peso_embalagem
  from korva_ven.produto P
  left join korva_ven.embalagem E on P.id_embalagem = E.id_embalagem
 where P.sequencial_produto = :sequencial_produto

-- name: 4.2 Q_ParametroRendimento
select /*PRG#7794*/ m.*
  from korva_pcp.familia f, korva_pcp.familia_materia_prima m, korva_ven.produto p
 where f.id_familia = m.Id_Familia
   and p.codigo_material = m.codigo_material
   and f.referencia_rastreabilidade = CASE WHEN :tipo_peca::numeric = 9 THEN 2 ELSE :tipo_peca END
   and p.codigo_produto = :codigo_produto

-- name: 4.2 Q_Familia
SELECT F.CODIGO_MATERIAL
  FROM KORVA_PCP.FAMILIA_MATERIA_PRIMA F, KORVA_VEN.PRODUTO P
 WHERE F.ID_FAMILIA = :ID_FAMILIA
   AND F.CODIGO_MATERIAL = P.CODIGO_MATERIAL
   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO

-- name: 4.2 expedida
select 1                                                  
  from korva_pcp.quarteio q,                              
       korva_pcp.lote_entrada le,                         
       korva_mat.almoxarifado a                           
 where q.id_lote_entrada = le.id_lote_entrada             
   and le.codigo_almoxarifado = a.codigo_almoxarifado     
   and q.id_registro_abate = :id_registro_abate           
   and q.banda = :banda                                   
   and q.tipo_peca = :tipo_peca                           
   and a.codigo_empresa = :codigo_empresa                 
   and le.expedido = 1                                    
   and le.cancelado = 0                                   
   and q.data_estorno IS NULL                             
   and q.usuario_estorno IS NULL                          
   and le.id_lote_entrada = CASE WHEN :id_lote_entrada::numeric = 0 THEN le.id_lote_entrada
                                 ELSE :id_lote_entrada END

-- name: 4.2 Q_PrincipalGrava
-- The recording block of one piece (composite box out, automatic quartering with its box, the
-- weighing row, the box consumed) is one server routine, the logins' only way to write weighings,
-- movements and consumed boxes; its arguments are the block's parameters (src/recording).
SELECT /*PRG #5107*/ pkg_gravacao_pesagem.grava_peca(
    :PRODUTO_COMPOSTO::numeric, :ID_LOTE_ENTRADA_COMPOSTO::numeric,
    :ESPECIE_MOVIMENTO_COMPOSICAO::text, :PESO_COMPOSICAO::numeric, :SEQUENCIAL_PRODUTO::numeric,
    :TIPO_MOVIMENTO_COMPOSICAO::numeric, :NUMERO_CAIXA_COMPOSICAO::text,
    :ID_PARAMETRO_LOTE_COMPOSICAO::numeric, :QUANTIDADE_COMPOSICAO::numeric,
    :ID_LINHA_PRODUCAO_COMPOSICAO::numeric, :CODIGO_ALMOXARIFADO_COMPOSICAO::numeric,
    :INSERE_QUARTEIO::numeric, :ID_QUARTEIO::numeric, :CODIGO_ALMOXARIFADO::numeric,
    :ID_ENDERECO_ALMOXARIFADO_ABATE::numeric, :ID_ENDERECO_ALMOXARIFADO::numeric,
    :ID_CARCACA_PESAGEM::numeric, :PESO::numeric, :TARA::numeric, :ID_LINHA_PRODUCAO::numeric,
    :FORMA_PESAGEM::text, :TIPO_PECA::numeric, :ID_REGISTRO_ABATE::numeric, :BANDA::numeric,
    :NOME_TERMINAL::text, :ID_TABELA_PCP_TENDAL::numeric, :ID_LOTE_ENTRADA::numeric,
    :NUMERO_CAIXA::text, :TIPO_MOVIMENTO::numeric, :ESPECIE_MOVIMENTO::text,
    :DATA_VALIDADE::timestamp, :QUANTIDADE::numeric, :TIPO_EMBALAGEM::numeric,
    :TARA_TOTAL::numeric, :TARA_EMBALAGEM::numeric, :TARA_CAIXA::numeric, :CODIGO_SIF::numeric,
    :ATUALIZA_TARA_GANCHEIRA::numeric, :TARA_GANCHEIRA::numeric, :NUMERO::numeric,
    :ID_PESAGEM_DESOSSA::numeric, :ID_ORDEM_PRODUCAO::numeric, :ID_QUALIDADE_CARCACA::numeric,
    :ID_TIPIFICACAO_GADO::numeric, :ID_ESPECIE_GADO::numeric, :USUARIO::text,
    :ID_PARAMETRO_LOTE::numeric, :DATA_MOVIMENTO::timestamp, :ID_LOCAL_PRODUCAO::numeric,
    :FORMA_ENTRADA::text, :ETIQUETA_RASTREABILIDADE::text, :TARA_CARRETILHA::numeric,
    :TARA_GANCHEIRA_PRODUTO::numeric, :TARA_CARRETILHA_PRODUTO::numeric,
    :ID_RECIPIENTE_INDUSTRIAL::numeric, :PESO_RECIPIENTE::numeric, :QTDE_VARA::numeric,
    :TARA_TOTAL_VARA::numeric, :TARA_BALANCIM::numeric, :CAIXA_JA_CONSUMIDA::numeric,
    :COMPOSTA_JA_CONSUMIDA::numeric)

-- name: 4.2 Q_PesagemCapote
SELECT pkg_pesagem_desossa.inserir_registro_capote(:p_id_pesagem_desossa)

-- name: 4.3 Q_VerificaDestino
select /*PRG #5107*/ COALESCE(MAX(D.data_abate),0) data_abate, COALESCE(MAX(D.ph),0) ph,
       COALESCE(MAX(D.tempo_maturacao),0) tempo_maturacao, COALESCE(MAX(D.classificado_abate),0) classificado_abate,
       COALESCE(MAX(D.imprime_etiqueta),0) imprime_etiqueta,
       COALESCE(MAX(O.data_abate), '1900-01-01') data_abate_op, MAX(D.layout_etiqueta) layout,
       COALESCE(MAX(D.quantidade_tempo),0) qtde_tempo_maturacao,
       COALESCE(MAX(CASE D.modelo_rastreabilidade WHEN 'S' THEN 3 WHEN 'B' THEN 2 WHEN 'N' THEN 1 END),0) modelo_rastreabilidade,
       COALESCE(MAX(D.exigencia_cronologia),0) exigencia_cronologia,
       COALESCE(MAX(case when COALESCE(D.exigencia_cronologia,0) = 0 then 0 else D.mes_minino_cronologia end),0) mes_minino_cronologia,
       COALESCE(MIN(case when COALESCE(D.exigencia_cronologia,0) = 0 then 99 else D.mes_maximo_cronologia end),0) mes_maximo_cronologia,
       COALESCE(MAX(case when COALESCE(D.ph,0) = 0 then 0 else D.minimo_ph_maturado end),0) minimo_ph_maturado,
       COALESCE(MIN(case when COALESCE(D.ph,0) = 0 then 99 else D.limite_ph_maturado end),0) maximo_ph_maturado,
       COALESCE(MAX(case when COALESCE(D.ph,0) = 0 then 0 else D.minimo_ph end),0) minimo_ph,
       COALESCE(MIN(case when COALESCE(D.ph,0) = 0 then 99 else D.limite_ph end),0) maximo_ph,
       COALESCE(MAX(L.ativo),0) ativo, count(1) ordem_exportacao
  from korva_pcp.ordem_producao O
  join korva_pcp.item_tabela_pcp I on O.id_tabela_pcp = I.id_tabela_pcp
  join korva_ven.ordem_venda OV on I.id_ordem_venda = OV.id_ordem_venda
  join korva_pec.destino_abate D on OV.id_destino_abate = D.id_destino_abate
  left join korva_ven.layout_exp l on d.layout_etiqueta = l.id_layout_exp
 where O.id_ordem_producao = :id_ordem_producao

-- name: 4.3 Q_RegistroAbate
SELECT /*PRG #5107*/ V.*, to_char(V.sequencia_abate, '0000') Lote_Etiqueta,
       CASE WHEN V.id_dia IS NULL THEN V.numero_brinco ELSE D.numero_dia END dia,
       COALESCE(I.meses_inicio,0) idade_minima, COALESCE(I.meses_fim,0) idade_maxima
  FROM (SELECT r.*, l.numero_lote, l.sequencia,
               COALESCE((SELECT le.procedencia FROM korva_pcp.lote_entrada le
                          WHERE le.id_lote_entrada = :id_lote_entrada),
                        CASE WHEN COALESCE(:banda::text, 'A') = 'B' THEN r.procedencia_final_b
                             ELSE r.procedencia_final END,
                        l.id_destino_abate) id_destino_procedencia
          FROM korva_pec.registro_abate r
          LEFT JOIN korva_pec.lote_abate l ON r.id_lote_abate = l.id_lote_abate
         WHERE r.id_carcaca_pesagem = :id_carcaca_pesagem
        UNION ALL
        SELECT r.*, l.numero_lote, l.sequencia,
               COALESCE(le.procedencia,
                        CASE WHEN COALESCE(:banda::text, 'A') = 'B' THEN r.procedencia_final_b
                             ELSE r.procedencia_final END,
                        l.id_destino_abate,
                        (SELECT rp.id_destino_abate
                           FROM korva_ven.recepcao_produto rp, korva_pcp.recepcao_item_rastreado ri,
                                korva_ven.item_recepcao_produto ir, korva_pcp.lote_entrada le2
                          WHERE ir.id_recepcao_produto = rp.id_recepcao_produto
                            AND ir.id_recepcao_item_rastreado = ri.id_recepcao_item_rastreado
                            AND le2.id_item_recepcao_produto = ir.id_item_recepcao_produto
                            AND le2.id_lote_entrada = :id_lote_entrada
                            AND rp.id_destino_abate IS NOT NULL
                          LIMIT 1)) id_destino_procedencia
          FROM korva_pec.registro_abate r
          LEFT JOIN korva_pec.lote_abate l ON r.id_lote_abate = l.id_lote_abate
          JOIN korva_pcp.quarteio q ON r.id_registro_abate = q.id_registro_abate
          LEFT JOIN korva_pcp.lote_entrada le ON le.id_lote_entrada = q.id_lote_entrada
         WHERE q.id_lote_entrada = :id_lote_entrada) V
  LEFT JOIN korva_pec.idade I ON V.id_idade = I.id_idade
  LEFT JOIN korva_pec.dia D ON V.id_dia = D.id_dia

-- name: 4.3 procedencias
select /*PRG #5107*/ d_p.sigla sigla_procedencia, d_d.sigla sigla_destino, dp.permitir,
       d_d.descricao descricao_destino, d_p.descricao descricao_procedencia,
       dp.exige_classificacao_chile, dp.ID_DESTINO_PROCEDENCIA, d_d.id_destino_abate
  from korva_pec.destino_abate d_p, korva_pec.destino_abate d_d, korva_pec.destino_abate_procedencia dp
 where dp.id_destino_procedencia = d_p.id_destino_abate
   and dp.id_destino_abate = d_d.id_destino_abate
   and dp.id_destino_procedencia = :id_destino_procedencia
   and dp.id_destino_abate in (select OV.id_destino_abate
                                 from korva_pcp.ordem_producao O, korva_pcp.item_tabela_pcp I, korva_ven.ordem_venda OV
                                where O.id_tabela_pcp = I.id_tabela_pcp
                                  and I.id_ordem_venda = OV.id_ordem_venda
                                  and O.id_ordem_producao = :id_ordem_producao
                               union all
                               select d.id_destino_abate from korva_pec.destino_abate d
                                where d.mercado_interno = 1 and d.tipo_destino = 'D'
                                  and exists (select 1 from korva_pcp.ordem_producao O, korva_pcp.item_tabela_pcp I
                                               where O.id_tabela_pcp = I.id_tabela_pcp
                                                 and O.id_ordem_producao = :id_ordem_producao
                                                 and I.id_ordem_venda is null))

-- name: 4.3 Q_ClassificacaoChile
SELECT DISTINCT x.classificacao
  FROM korva_pec.destino_abate_procedencia dp,
       regexp_split_to_table(dp.classificacoes_permitidas, ';') AS x(classificacao)
 WHERE dp.ID_DESTINO_PROCEDENCIA = :ID_DESTINO_PROCEDENCIA
   AND dp.id_destino_abate = :ID_DESTINO_ABATE
   AND dp.classificacoes_permitidas IS NOT NULL
   AND x.classificacao <> ''
   AND x.classificacao = :CLASSIFICACAO

-- name: 4.3 Q_VerificaPH
select H.data_fechamento_camara, H.data_abertura_camara, concat(C.numero_camara, ' - ', C.descricao) Camara,
       data_abate, I.resultado_classificacao,
       trunc(korva.horas(korva.diferenca_data_hora(data_abertura_camara, data_fechamento_camara))) horas,
       H.maturacao, I.valor_ph
  from korva_pec.historico_abertura_camara H, korva_pec.historico_abertura_camara_item I, korva_mat.camara C
 where H.id_historico_abertura_camara = I.id_historico_abertura_camara
   and C.id_camara = H.id_camara
   and I.id_registro_abate = :id_registro_abate
union all
select NULL, NULL, NULL, r.data_abate, ra.resultado_classificacao, r.maturacao_sanitaria horas,
       CASE WHEN r.maturacao_sanitaria IS NULL THEN 0 ELSE 1 END maturacao, r.valor_ph
  from korva_pcp.recepcao_item_rastreado r, korva_ven.item_recepcao_produto i, korva_pcp.lote_entrada l,
       korva_pcp.quarteio q, korva_pec.registro_abate ra
 where l.id_item_recepcao_produto = i.id_item_recepcao_produto
   and i.id_recepcao_item_rastreado = r.id_recepcao_item_rastreado
   and l.id_lote_entrada = q.id_lote_entrada
   and q.id_registro_abate = ra.id_registro_abate
   and ra.id_registro_abate = :id_registro_abate

-- name: 4.3 Q_VerificaDesclassificacao
select /*PRG #5107*/ d.motivo_desclassificacao, da.sigla sigla_mercado
  from korva_pec.destino_abate da, korva_pec.destino_abate_motivo d
 where d.id_destino_abate = da.id_destino_abate
   and d.desclassifica = 1
   and d.id_destino_abate in (select OV.id_destino_abate
                                from korva_pcp.ordem_producao O, korva_pcp.item_tabela_pcp I, korva_ven.ordem_venda OV
                               where O.id_tabela_pcp = I.id_tabela_pcp
                                 and I.id_ordem_venda = OV.id_ordem_venda
                                 and O.id_ordem_producao = :id_ordem_producao
                              union all
                              select x.id_destino_abate from korva_pec.destino_abate x
                               where x.mercado_interno = 1 and x.tipo_destino = 'D')
   and d.motivo_desclassificacao in (select h.motivo_desclassificacao from korva_pec.historico_anomalia h
                                      where h.id_registro_abate = :id_registro_abate and h.banda = 'AB'
                                     union all
                                     select h.motivo_desclassificacao from korva_pec.historico_anomalia h
                                      where h.id_registro_abate = :id_registro_abate and h.banda = :banda)

-- name: 4.3 LoteDesclassificado
SELECT korva_pec.desclassifica_destino_abate(:ID_LOTE_ABATE,:ID_ORDEM_PRODUCAO) DESCLASSIFICA_LOTE FROM DUAL

-- name: 4.3 registro pela caixa
SELECT q.id_registro_abate
      ,r.id_carcaca_pesagem
  FROM korva_pcp.lote_entrada l,
       korva_pcp.quarteio q,
       korva_pec.registro_abate r
 WHERE q.id_lote_entrada = l.id_lote_entrada
   and q.id_registro_abate = r.id_registro_abate
   AND l.numero_caixa = :numero_caixa

-- name: 4.4 Q_Campos
select r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM, l.TIPO, l.FORMATO,
       l.TAMANHO, l.CONTEUDO, l.NOME, r.FIXO
  from KORVA_VEN.LAYOUT_EXP_CAMPO l, korva_ven.layout_exp_registro r
 where l.id_layout_exp_registro = r.id_layout_exp_registro
   and r.id_layout_exp = :id_layout_exp
 order by r.ordem, l.ordem

-- name: 4.4 layout composto
SELECT '^XA' AS X1
, RPAD(TRIM(to_char("peso", 'FM999990D000', 'NLS_NUMERIC_CHARACTERS='',.''')), 10) AS X2
, RPAD(TO_CHAR("data" , 'DD/MM/YYYY'), 10) AS X2
, RPAD("descricao", 40) AS X2
   FROM (SELECT 1.5::numeric peso, sysdate() data, 'Traseiro' descricao) LAYOUT

-- name: 4.6 Q_NovaLoteEntrada
Select numero_caixa, id_lote_entrada from korva_pcp.lote_entrada where id_lote_entrada = :id_novo AND :tipo::text = 'OP'
UNION ALL
Select numero_caixa, id_lote_entrada from korva_pcp.lote_entrada where id_item_recepcao_produto = :id_novo AND :tipo::text = 'RP'

-- name: 4.6 caixas do grupo
SELECT LE.*, T.ID_LINHA_PRODUCAO ID_LINHA_PRODUCAO_T, SUM(LE.PESO) OVER () TOTAL_PESO,
       SUM(LE.QUANTIDADE) OVER () TOTAL_QUANTIDADE, MAX(LE.ID_LOTE_ENTRADA) OVER () ULTIMO_ID_LOTE_ENTRADA
  FROM KORVA_PCP.LOTE_ENTRADA LE
  JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = LE.ID_TABELA_PCP
 WHERE LE.ID_LOTE_ENTRADA IN (500031, 500032)
 ORDER BY LE.ID_LOTE_ENTRADA DESC

-- name: 4.6 mescla as caixas de uma OP
-- The merge blocks are server routines taking the covering boxes as an array: the logins cannot
-- delete boxes or write movements themselves.
SELECT pkg_agrupamento_lote.mescla_caixas(:CAIXAS::numeric[], :ID_NOVO, :NOVO_PESO)

-- name: 4.6 mescla os itens de uma recepcao
SELECT pkg_agrupamento_lote.mescla_itens_recepcao(:CAIXAS::numeric[], :ID_NOVO, :NOVO_PESO)

-- name: 4.6 novo numero de caixa da linha
SELECT pkg_lote_entrada.gera_numero_caixa(:id_linha_producao) numero_caixa

-- name: 4.6 novo numero de caixa da recepcao
SELECT pkg_item_recepcao_produto.gera_numero_caixa(:codigo_empresa) numero_caixa
