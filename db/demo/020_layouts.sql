-- Demo plant: label layouts and printer graphics. New-kind layouts (NOVO_LAYOUT = 1) carry ZPL at
-- 203, 300 and 600 dpi; old-kind layouts carry records and fields. Their SQL is PostgreSQL with
-- named parameters; parameters without a type context are cast.

INSERT INTO korva_pcp.pacote_grf (id_pacote_grf, descricao) VALUES
  (1, 'Logotipo Vale do Taquari'),
  (2, 'Selo SIF e Carimbo de Inspeção');

INSERT INTO korva_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) VALUES
  (1, 1, 'LOGOVT.GRF',
   '~DGR:LOGOVT.GRF,00032,004,' || E'\n' ||
   '0FF00FF03FFC3FFC7FFE7FFEFFFFFFFFFFFFFFFF7FFE7FFE3FFC3FFC0FF00FF0'),
  (2, 2, 'SIF2485.GRF',
   '~DGR:SIF2485.GRF,00032,004,' || E'\n' ||
   'FFFFFFFF80000001BFFFFFFDA0000005A0000005BFFFFFFD80000001FFFFFFFF'),
  (3, 2, 'CARIMBO.GRF',
   '~DGR:CARIMBO.GRF,00016,002,' || E'\n' ||
   '3C3C7E7EFFFFFFFFFFFFFFFF7E7E3C3C');

-- Box label of raw material (new kind), printed by the label generation thread.
INSERT INTO korva_ven.layout_exp
  (id_layout_exp, descricao, ativo, novo_layout, id_idioma, sql,
   layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
VALUES (10, 'Etiqueta Caixa Matéria-Prima (ZPL)', 1, 1, 1,
$sql$SELECT l.numero_caixa,
       l.numero_caixa AS codigo_barra,
       p.codigo_produto,
       p.descricao,
       coalesce(p.descricao_ministerio, p.descricao) AS descricao_ministerio,
       compat.to_char(l.peso, 'FM99990D000', 'NLS_NUMERIC_CHARACTERS='',.''') AS peso_liquido,
       compat.to_char(l.peso + coalesce(l.tara_total, 0), 'FM99990D000', 'NLS_NUMERIC_CHARACTERS='',.''') AS peso_bruto,
       to_char(l.data_producao, 'DD/MM/YYYY') AS data_producao,
       to_char(l.data_validade, 'DD/MM/YYYY') AS data_validade,
       e.razao_social,
       e.sif
  FROM korva_pcp.lote_entrada l
  JOIN korva_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN korva_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  JOIN korva_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
 WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA$sql$,
$zpl$^XA
^CI28
^PW800
^LL600
^FO30,20^XGR:LOGOVT.GRF,1,1^FS
^FO120,25^A0N,32,32^FD<<RAZAO_SOCIAL>>^FS
^FO120,65^A0N,24,24^FDSIF <<SIF>> - Produto Inspecionado^FS
^FO30,110^A0N,44,40^FD<<DESCRICAO>>^FS
^FO30,165^A0N,26,26^FDCód. <<CODIGO_PRODUTO>>^FS
^FO30,210^A0N,34,34^FDPeso Líquido: <<PESO_LIQUIDO>> kg^FS
^FO30,255^A0N,26,26^FDPeso Bruto: <<PESO_BRUTO>> kg^FS
^FO30,300^A0N,26,26^FDProdução: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO30,350^BY3^BCN,150,Y,N,N^FD<<CODIGO_BARRA>>^FS
^XZ$zpl$,
$zpl$^XA
^CI28
^PW1200
^LL900
^FO45,30^XGR:LOGOVT.GRF,2,2^FS
^FO180,38^A0N,48,48^FD<<RAZAO_SOCIAL>>^FS
^FO180,98^A0N,36,36^FDSIF <<SIF>> - Produto Inspecionado^FS
^FO45,165^A0N,66,60^FD<<DESCRICAO>>^FS
^FO45,248^A0N,39,39^FDCód. <<CODIGO_PRODUTO>>^FS
^FO45,315^A0N,51,51^FDPeso Líquido: <<PESO_LIQUIDO>> kg^FS
^FO45,383^A0N,39,39^FDPeso Bruto: <<PESO_BRUTO>> kg^FS
^FO45,450^A0N,39,39^FDProdução: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO45,525^BY4^BCN,225,Y,N,N^FD<<CODIGO_BARRA>>^FS
^XZ$zpl$,
$zpl$^XA
^CI28
^PW2400
^LL1800
^FO90,60^XGR:LOGOVT.GRF,4,4^FS
^FO360,75^A0N,96,96^FD<<RAZAO_SOCIAL>>^FS
^FO360,195^A0N,72,72^FDSIF <<SIF>> - Produto Inspecionado^FS
^FO90,330^A0N,132,120^FD<<DESCRICAO>>^FS
^FO90,495^A0N,78,78^FDCód. <<CODIGO_PRODUTO>>^FS
^FO90,630^A0N,102,102^FDPeso Líquido: <<PESO_LIQUIDO>> kg^FS
^FO90,765^A0N,78,78^FDPeso Bruto: <<PESO_BRUTO>> kg^FS
^FO90,900^A0N,78,78^FDProdução: <<DATA_PRODUCAO>>   Validade: <<DATA_VALIDADE>>^FS
^FO90,1050^BY8^BCN,450,Y,N,N^FD<<CODIGO_BARRA>>^FS
^XZ$zpl$);

-- Label of a raw-material return (new kind; only 203 and 300 dpi: a 600 dpi station fails with it).
INSERT INTO korva_ven.layout_exp
  (id_layout_exp, descricao, ativo, novo_layout, id_idioma, sql, layout_etiqueta, layout_etiqueta_300dpi)
VALUES (30, 'Etiqueta Retorno de Matéria-Prima (ZPL)', 1, 1, 1,
$sql$SELECT l.numero_caixa,
       p.codigo_produto,
       p.descricao,
       compat.to_char(l.peso, 'FM99990D000', 'NLS_NUMERIC_CHARACTERS='',.''') AS peso_liquido,
       l.quantidade AS pecas,
       to_char(l.data_producao, 'DD/MM/YYYY') AS data_producao,
       to_char(l.data_validade, 'DD/MM/YYYY') AS data_validade,
       l.nome_terminal AS estacao
  FROM korva_pcp.lote_entrada l
  JOIN korva_ven.produto p ON p.sequencial_produto = l.sequencial_produto
 WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA$sql$,
$zpl$^XA
^CI28
^PW800
^LL480
^FO30,20^A0N,40,40^FDRETORNO DE MATÉRIA-PRIMA^FS
^FO30,75^A0N,34,30^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO30,125^A0N,30,30^FDPeso: <<PESO_LIQUIDO>> kg   Peças: <<PECAS>>^FS
^FO30,170^A0N,26,26^FDProdução: <<DATA_PRODUCAO>>  Validade: <<DATA_VALIDADE>>^FS
^FO30,210^A0N,22,22^FDEstação: <<ESTACAO>>^FS
^FO30,250^BY3^BCN,130,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ$zpl$,
$zpl$^XA
^CI28
^PW1200
^LL720
^FO45,30^A0N,60,60^FDRETORNO DE MATÉRIA-PRIMA^FS
^FO45,113^A0N,51,45^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO45,188^A0N,45,45^FDPeso: <<PESO_LIQUIDO>> kg   Peças: <<PECAS>>^FS
^FO45,255^A0N,39,39^FDProdução: <<DATA_PRODUCAO>>  Validade: <<DATA_VALIDADE>>^FS
^FO45,315^A0N,33,33^FDEstação: <<ESTACAO>>^FS
^FO45,375^BY4^BCN,195,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^XZ$zpl$);

-- Label of an export destination after a weighing (old kind): one ZPL command per record.
INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, id_idioma, sql)
VALUES (20, 'Etiqueta Destino Exportação', 1, 0, 1,
$sql$SELECT :LOTE::text AS lote_etiqueta,
       :DATA_PRODUCAO::timestamp AS data_producao,
       :DATA_ABATE::timestamp AS data_abate,
       :DIA::text AS dia,
       (SELECT e.sif FROM korva_fis.empresa e WHERE e.codigo_empresa = pkg_korva.get_empresa()) AS sif$sql$);

INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES
  (201, 20, 1, 0), (202, 20, 2, 0), (203, 20, 3, 0), (204, 20, 4, 0), (205, 20, 5, 0), (206, 20, 6, 0), (207, 20, 7, 0);

INSERT INTO korva_ven.layout_exp_campo
  (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome) VALUES
  (2011, 201, 1, 'C', NULL, NULL, '^XA^CI28^PW800^LL400^FO600,20^XGR:SIF2485.GRF,1,1^FS', 'Início'),
  (2021, 202, 1, 'C', NULL, NULL, '^FO30,30^A0N,30,30^FDLOTE: ', 'Rótulo lote'),
  (2022, 202, 2, 'V', NULL, 10, 'LOTE_ETIQUETA', 'Lote'),
  (2023, 202, 3, 'C', NULL, NULL, '^FS', 'Fim lote'),
  (2031, 203, 1, 'C', NULL, NULL, '^FO30,80^A0N,30,30^FDDATA DE ABATE: ', 'Rótulo abate'),
  (2032, 203, 2, 'V', 'DD/MM/YYYY', 10, 'DATA_ABATE', 'Data abate'),
  (2033, 203, 3, 'C', NULL, NULL, '^FS', 'Fim abate'),
  (2041, 204, 1, 'C', NULL, NULL, '^FO30,130^A0N,30,30^FDDATA DE PRODUÇÃO: ', 'Rótulo produção'),
  (2042, 204, 2, 'V', 'DD/MM/YYYY', 10, 'DATA_PRODUCAO', 'Data produção'),
  (2043, 204, 3, 'C', NULL, NULL, '^FS', 'Fim produção'),
  (2051, 205, 1, 'C', NULL, NULL, '^FO30,180^A0N,30,30^FDDIA: ', 'Rótulo dia'),
  (2052, 205, 2, 'V', NULL, 5, 'DIA', 'Dia'),
  (2053, 205, 3, 'C', NULL, NULL, '^FS', 'Fim dia'),
  (2061, 206, 1, 'C', NULL, NULL, '^FO30,230^A0N,30,30^FDSIF: ', 'Rótulo SIF'),
  (2062, 206, 2, 'V', 'FM0000', 4, 'SIF', 'SIF'),
  (2063, 206, 3, 'C', NULL, NULL, '^FS', 'Fim SIF'),
  (2071, 207, 1, 'C', NULL, NULL, '^XZ', 'Fim');

-- Label of a production line after a weighing (old kind; record 2 of fixed width).
INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, id_idioma, sql)
VALUES (21, 'Etiqueta Linha de Produção', 1, 0, 1,
$sql$SELECT o.id_tabela_pcp,
       p.codigo_produto,
       p.descricao,
       o.data,
       (SELECT count(*) FROM korva_pec.pesagem_desossa x
         WHERE x.id_ordem_producao = o.id_ordem_producao) AS pecas,
       (SELECT coalesce(sum(x.peso), 0) FROM korva_pec.pesagem_desossa x
         WHERE x.id_ordem_producao = o.id_ordem_producao) AS peso
  FROM korva_pcp.ordem_producao o
  JOIN korva_ven.produto p ON p.sequencial_produto = o.sequencial_produto
 WHERE o.id_ordem_producao = :ID_ORDEM_PRODUCAO$sql$);

INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES
  (211, 21, 1, 0), (212, 21, 2, 1), (213, 21, 3, 0), (214, 21, 4, 0);

INSERT INTO korva_ven.layout_exp_campo
  (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome) VALUES
  (2111, 211, 1, 'C', NULL, NULL, '^XA^CI28^PW800^LL300', 'Início'),
  (2121, 212, 1, 'C', NULL, 21, '^FO20,20^A0N,28,28^FD', 'Posição'),
  (2122, 212, 2, 'V', NULL, 40, 'DESCRICAO', 'Produto'),
  (2123, 212, 3, 'C', NULL, 3, '^FS', 'Fim produto'),
  (2131, 213, 1, 'C', NULL, NULL, '^FO20,70^A0N,28,28^FDO.P. ', 'Rótulo O.P.'),
  (2132, 213, 2, 'V', 'FM9999999990', 10, 'ID_TABELA_PCP', 'O.P.'),
  (2133, 213, 3, 'C', NULL, NULL, '  Peças: ', 'Rótulo peças'),
  (2134, 213, 4, 'V', 'FM99990', 5, 'PECAS', 'Peças'),
  (2135, 213, 5, 'C', NULL, NULL, '  Peso: ', 'Rótulo peso'),
  (2136, 213, 6, 'V', 'FM999990D000', 10, 'PESO', 'Peso'),
  (2137, 213, 7, 'C', NULL, NULL, ' kg^FS', 'Fim peso'),
  (2141, 214, 1, 'C', NULL, NULL, '^XZ', 'Fim');

INSERT INTO korva_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES
  (10, 1), (10, 2), (20, 2), (30, 1);
