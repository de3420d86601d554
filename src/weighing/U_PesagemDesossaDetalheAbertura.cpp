// The weighing screen's set-up at show, its scales and ports, the switch between the started
// orders of the line, the grid and totals, clearing after a weighing, sounds and closing.
#include "U_PesagemDesossaDetalhe.h"

#include "ControlesPesagem.h"
#include "LogPesagemDesossa.h"
#include "RegrasOrdens.h"
#include "U_PesagemDesossa.h"

#include "app/Clock.h"
#include "app/Exceptions.h"
#include "app/NumberFormat.h"
#include "db/Sql.h"
#include "db/Values.h"
#include "db/Transaction.h"
#include "devices/ComDataPacket.h"
#include "devices/ParametrosEstacao.h"
#include "paradas/ServicoParadas.h"
#include "devices/Portas.h"
#include "devices/SessaoBalanca.h"
#include "devices/SessaoLeitor.h"
#include "reading/EtiquetaCaixa.h"
#include "recording/Consultas.h"
#include "session/SessionRoutines.h"
#include "ui/Dialogs.h"
#include "ui/NumEdit.h"
#include "ui/Panel.h"
#include "ui/QueryModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QSignalBlocker>

#include <libpq-fe.h>
#include <QSpinBox>
#include <QTableView>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>

namespace {

// ---- The screen's statements ----------------------------------------------------------------

// The started orders of the line and day released to this station.
const db::Sql S_OrdemProducao{"weighing.Detalhe.Q_OrdemProducao", {
    "SELECT * FROM (",
    "  SELECT TMP.*,",
    "         CASE WHEN TMP.D_SITUACAO_TABELA_PCP = 'Iniciada'",
    "                   AND COALESCE(TMP.SITUACAO_HISTORICO, ' ') NOT IN ('A', 'E') THEN 'Programada'",
    "              ELSE TMP.D_SITUACAO_TABELA_PCP END SITUACAO_TABELA_PCP",
    "    FROM (",
    "    SELECT SUBSTR(concat('OP: ', ORDP.ID_TABELA_PCP, ' - ',",
    "                         CASE WHEN ORDP.SEQUENCIAL_PRODUTO IS NULL THEN T.DESCRICAO",
    "                              ELSE concat(' Produto: ', PR.CODIGO_PRODUTO, ' - ', COALESCE(PR.DESCRICAO, T.DESCRICAO)) END),",
    "                  1, 200) DESCRICAO_OP,",
    "           T.ID_TABELA_PCP, PR.SEQUENCIAL_PRODUTO, ORDP.ID_ORDEM_PRODUCAO,",
    "           SUBSTR(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(ORDP.ID_TABELA_PCP), 1, 30) D_SITUACAO_TABELA_PCP,",
    "           SUBSTR(pkg_historico_horas_tabela_pcp.situacao_historico(ORDP.ID_TABELA_PCP), 1, 1) SITUACAO_HISTORICO,",
    "           PR.CODIGO_PRODUTO, ORDP.ID_RECEPCAO_PRODUTO, PR.CODIGO_UNIDADE_MEDIDA, PR.FORMA_MOVIMENTACAO,",
    "           ORDP.IGNORA_LEITURA_ETIQUETA, ORDP.ID_RECEPCAO_ITEM_RASTREADO",
    "      FROM KORVA_PCP.ORDEM_PRODUCAO ORDP",
    "      JOIN KORVA_PCP.TABELA_PCP T ON ORDP.ID_TABELA_PCP = T.ID_TABELA_PCP",
    "      LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = ORDP.SEQUENCIAL_PRODUTO",
    "      JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO",
    "      JOIN KORVA_PCP.PARAMETROS P ON P.CODIGO_EMPRESA = L.CODIGO_EMPRESA",
    "     WHERE ((L.TIPO_PROCESSO = 'T' AND T.OPERACAO = 'R') OR L.TIPO_PROCESSO <> 'T')",
    "       AND L.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
    "       AND ORDP.DATA = :DATA_DESOSSA",
    "       AND COALESCE(ORDP.ID_PROCESSO, 0) = CASE WHEN :ID_PROCESSO::numeric = 0",
    "                                                THEN COALESCE(ORDP.ID_PROCESSO, 0) ELSE :ID_PROCESSO END",
    "       AND EXISTS (SELECT 1",
    "                     FROM KORVA_PCP.ORDEM_PRODUCAO_TERMINAL OPT",
    "                     JOIN KORVA_PCP.PARAMETRO_BALANCA PB ON OPT.ID_PARAMETRO_BALANCA = PB.ID_PARAMETRO_BALANCA",
    "                    WHERE OPT.ID_ORDEM_PRODUCAO = ORDP.ID_ORDEM_PRODUCAO",
    "                      AND PB.ESTACAO = :TERMINAL",
    "                      AND :CONTROLA_PRODUCAO_TERMINAL::numeric = 1",
    "                   UNION",
    "                   SELECT 1 FROM DUAL WHERE :CONTROLA_PRODUCAO_TERMINAL::numeric = 0)",
    "    ) TMP",
    ") ORDENS",
    "WHERE ORDENS.SITUACAO_TABELA_PCP = 'Iniciada'",
    "ORDER BY ORDENS.ID_ORDEM_PRODUCAO"}};

// The weighings of the order, newest first (with :ID_PESAGENS, an array of ids, only those).
const db::Sql S_Principal{"weighing.Detalhe.Q_Principal", {
    "SELECT * FROM (",
    "SELECT /*PRG #5107*/ DISTINCT E.DESCRICAO \"Espécie\", P.NUMERO, P.PESO \"Peso\", T.SIGLA,",
    "       T.DESCRICAO \"Tipificação\", Q.DESCRICAO \"Qualidade\", P.Id_Local_Producao, P.ID_PESAGEM_DESOSSA,",
    "       P.ID_ORDEM_PRODUCAO, P.ID_QUALIDADE_CARCACA, P.ID_TIPIFICACAO_GADO, P.ID_ESPECIE_GADO, P.USUARIO,",
    "       P.SEQUENCIAL_PRODUTO, PROD.CODIGO_PRODUTO, PROD.DESCRICAO DESCRICAO_PRODUTO, PL.ID_PARAMETRO_LOTE,",
    "       PL.NUMERO_LOTE, PL.DESCRICAO DESCRICAO_LOTE, P.DATA_MOVIMENTO,",
    "       CASE COALESCE(P.FORMA_ENTRADA, 'B') WHEN 'B' THEN 'Balança' WHEN 'M' THEN 'Manual'",
    "            WHEN 'L' THEN 'Leitor' WHEN 'A' THEN 'Leitor/Bal' END FORMA_ENTRADA,",
    "       P.ETIQUETA_RASTREABILIDADE, P.ID_RECIPIENTE_INDUSTRIAL, P.PESO_RECIPIENTE, P.QTDE_VARA,",
    "       P.TARA_TOTAL_VARA, P.TARA_BALANCIM",
    "  FROM KORVA_PEC.PESAGEM_DESOSSA P",
    "  JOIN KORVA_VEN.PRODUTO PROD ON PROD.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
    "  LEFT JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO",
    "  LEFT JOIN KORVA_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = P.ID_PARAMETRO_LOTE",
    "  LEFT JOIN KORVA_PEC.TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO",
    "  LEFT JOIN KORVA_PEC.QUALIDADE_CARCACA Q ON Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA",
    " WHERE P.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO",
    "   AND COALESCE(P.ID_LOCAL_PRODUCAO, 0) = CASE WHEN :ID_LOCAL_PRODUCAO::numeric = 0",
    "                                               THEN COALESCE(P.ID_LOCAL_PRODUCAO, 0) ELSE :ID_LOCAL_PRODUCAO END",
    "   AND (:ID_PESAGENS::text IS NULL OR P.ID_PESAGEM_DESOSSA = ANY(:ID_PESAGENS::numeric[]))",
    ") PESAGENS",
    "ORDER BY PESAGENS.NUMERO DESC"}};

// Registered and remaining quantities and weights of the order's table (O.P.), of the product and
// of the day; each branch fills its own five columns, the others are 0 ('PC' for units). Every
// branch sums per order first, so that an order's quantity counts once however many weighings it
// has. With :ID_PESAGENS (an array of ids) only those weighings are summed: what they add to the
// totals (weighing::PesagensDaOrdem); INSTANTANEO tells which transactions the reading saw.
const db::Sql S_Total{"weighing.Detalhe.Q_Total", {
    "SELECT SUM(COALESCE(QTDE_REGISTRADA_OP, 0)) QTDE_REGISTRADA_OP, MAX(UNIDADE_REGISTRADA_OP) UNIDADE_REGISTRADA_OP,",
    "       SUM(COALESCE(PESO_REGISTRADO_OP, 0)) PESO_REGISTRADO_OP,",
    "       SUM(COALESCE(QTDE_PRODUZIR_OP, 0)) - SUM(COALESCE(QTDE_REGISTRADA_OP, 0)) QTDE_RESTANTE_OP,",
    "       SUM(COALESCE(PESO_PRODUZIR_OP, 0)) - SUM(COALESCE(PESO_REGISTRADO_OP, 0)) PESO_RESTANTE_OP,",
    "       SUM(COALESCE(QTDE_REGISTRADA_PRODUTO, 0)) QTDE_REGISTRADA_PRODUTO,",
    "       MAX(UNIDADE_REGISTRADA_PRODUTO) UNIDADE_REGISTRADA_PRODUTO,",
    "       SUM(COALESCE(PESO_REGISTRADO_PRODUTO, 0)) PESO_REGISTRADO_PRODUTO,",
    "       SUM(COALESCE(QTDE_PRODUZIR_PRODUTO, 0)) - SUM(COALESCE(QTDE_REGISTRADA_PRODUTO, 0)) QTDE_RESTANTE_PRODUTO,",
    "       SUM(COALESCE(PESO_PRODUZIR_PRODUTO, 0)) - SUM(COALESCE(PESO_REGISTRADO_PRODUTO, 0)) PESO_RESTANTE_PRODUTO,",
    "       SUM(COALESCE(QTDE_REGISTRADA_DIA, 0)) QTDE_REGISTRADA_DIA, MAX(UNIDADE_REGISTRADA_DIA) UNIDADE_REGISTRADA_DIA,",
    "       SUM(COALESCE(PESO_REGISTRADO_DIA, 0)) PESO_REGISTRADO_DIA,",
    "       SUM(COALESCE(QTDE_PRODUZIR_DIA, 0)) - SUM(COALESCE(QTDE_REGISTRADA_DIA, 0)) QTDE_RESTANTE_DIA,",
    "       SUM(COALESCE(PESO_PRODUZIR_DIA, 0)) - SUM(COALESCE(PESO_REGISTRADO_DIA, 0)) PESO_RESTANTE_DIA,",
    "       SUM(COALESCE(PESO_PRODUZIR_PRODUTO, 0)) - SUM(COALESCE(PESO_REGISTRADO_PRODUTO, 0)) RESTANTES,",
    "       pg_current_snapshot()::text INSTANTANEO",
    "  FROM (",
    "  SELECT COUNT(PD.ID_PESAGEM_DESOSSA) QTDE_REGISTRADA_OP, 'PC' UNIDADE_REGISTRADA_OP,",
    "         SUM(PD.PESO) PESO_REGISTRADO_OP,",
    "         ROUND(CASE COALESCE(O.CODIGO_UNIDADE_MEDIDA, 'UN') WHEN 'KG' THEN O.QUANTIDADE / COALESCE(PR.PESO_BRUTO, 1)",
    "               ELSE O.QUANTIDADE END, 3) QTDE_PRODUZIR_OP,",
    "         ROUND(CASE COALESCE(O.CODIGO_UNIDADE_MEDIDA, 'UN') WHEN 'KG' THEN O.QUANTIDADE",
    "               ELSE O.QUANTIDADE * COALESCE(PR.PESO_BRUTO, 1) END, 3) PESO_PRODUZIR_OP,",
    "         0 QTDE_REGISTRADA_PRODUTO, 'PC' UNIDADE_REGISTRADA_PRODUTO, 0 PESO_REGISTRADO_PRODUTO,",
    "         0 QTDE_PRODUZIR_PRODUTO, 0 PESO_PRODUZIR_PRODUTO,",
    "         0 QTDE_REGISTRADA_DIA, 'PC' UNIDADE_REGISTRADA_DIA, 0 PESO_REGISTRADO_DIA, 0 QTDE_PRODUZIR_DIA,",
    "         0 PESO_PRODUZIR_DIA",
    "    FROM KORVA_PCP.ORDEM_PRODUCAO O",
    "    JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP",
    "    LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO",
    "    LEFT JOIN KORVA_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = O.ID_ORDEM_PRODUCAO",
    "          AND (:ID_PESAGENS::text IS NULL OR PD.ID_PESAGEM_DESOSSA = ANY(:ID_PESAGENS::numeric[]))",
    "   WHERE O.ID_TABELA_PCP = :ID_TABELA_PCP",
    "     AND COALESCE(T.ORIGEM, ' ') <> 'I'",
    "   GROUP BY O.ID_ORDEM_PRODUCAO, O.CODIGO_UNIDADE_MEDIDA, O.QUANTIDADE, PR.PESO_BRUTO",
    "  HAVING ROUND(CASE COALESCE(O.CODIGO_UNIDADE_MEDIDA, 'UN') WHEN 'KG' THEN O.QUANTIDADE / COALESCE(PR.PESO_BRUTO, 1)",
    "               ELSE O.QUANTIDADE END, 3) > 0",
    "  UNION ALL",
    "  SELECT 0, 'PC', 0, 0, 0,",
    "         SUM(X.QTDE_REGISTRADA), UPPER(COALESCE(X.CODIGO_UNIDADE_MEDIDA, 'UN')), SUM(X.PESO_REGISTRADO),",
    "         SUM(X.QTDE_PRODUZIR), SUM(X.PESO_PRODUZIR),",
    "         0, 'PC', 0, 0, 0",
    "    FROM (SELECT O.CODIGO_UNIDADE_MEDIDA, COUNT(PD.ID_PESAGEM_DESOSSA) QTDE_REGISTRADA, SUM(PD.PESO) PESO_REGISTRADO,",
    "                 CASE WHEN T.ORIGEM = 'I' THEN 0 ELSE ROUND(CASE COALESCE(O.CODIGO_UNIDADE_MEDIDA, 'UN')",
    "                      WHEN 'KG' THEN O.QUANTIDADE / COALESCE(PR.PESO_BRUTO, 1) ELSE O.QUANTIDADE END, 3) END QTDE_PRODUZIR,",
    "                 CASE WHEN T.ORIGEM = 'I' THEN O.QUANTIDADE ELSE ROUND(CASE COALESCE(O.CODIGO_UNIDADE_MEDIDA, 'UN')",
    "                      WHEN 'KG' THEN O.QUANTIDADE ELSE O.QUANTIDADE * COALESCE(PR.PESO_BRUTO, 1) END, 3) END PESO_PRODUZIR",
    "            FROM KORVA_PCP.ORDEM_PRODUCAO O",
    "            JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP",
    "            JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO",
    "            JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO",
    "            LEFT JOIN KORVA_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = O.ID_ORDEM_PRODUCAO",
    "          AND (:ID_PESAGENS::text IS NULL OR PD.ID_PESAGEM_DESOSSA = ANY(:ID_PESAGENS::numeric[]))",
    "           WHERE O.ID_TABELA_PCP = :ID_TABELA_PCP",
    "             AND ((COALESCE(L.PERMITIR_SUBST_MP_ENT_PROD, 0) = 0 AND PR.CODIGO_PRODUTO = :CODIGO_PRODUTO)",
    "                  OR (L.PERMITIR_SUBST_MP_ENT_PROD = 1",
    "                      AND (PR.CODIGO_PRODUTO = :CODIGO_PRODUTO_PRINCIPAL OR :CODIGO_PRODUTO_PRINCIPAL::numeric = 0)))",
    "           GROUP BY O.ID_ORDEM_PRODUCAO, O.CODIGO_UNIDADE_MEDIDA, O.QUANTIDADE, PR.PESO_BRUTO, T.ORIGEM) X",
    "   GROUP BY X.CODIGO_UNIDADE_MEDIDA",
    "  HAVING SUM(X.PESO_PRODUZIR) > 0",
    "  UNION ALL",
    "  SELECT 0, 'PC', 0, 0, 0, 0, 'PC', 0, 0, 0,",
    "         SUM(X.QTDE_REGISTRADA), 'PC', SUM(X.PESO_REGISTRADO), SUM(X.QTDE_PRODUZIR), SUM(X.PESO_PRODUZIR)",
    "    FROM (SELECT COUNT(PD.ID_PESAGEM_DESOSSA) QTDE_REGISTRADA, SUM(PD.PESO) PESO_REGISTRADO,",
    "                 ROUND(CASE COALESCE(O.CODIGO_UNIDADE_MEDIDA, 'UN') WHEN 'KG' THEN O.QUANTIDADE / COALESCE(PR.PESO_BRUTO, 1)",
    "                       ELSE O.QUANTIDADE END, 3) QTDE_PRODUZIR,",
    "                 ROUND(CASE COALESCE(O.CODIGO_UNIDADE_MEDIDA, 'UN') WHEN 'KG' THEN O.QUANTIDADE",
    "                       ELSE O.QUANTIDADE * COALESCE(PR.PESO_BRUTO, 1) END, 3) PESO_PRODUZIR",
    "            FROM KORVA_PCP.ORDEM_PRODUCAO O",
    "            JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP",
    "            LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO",
    "            LEFT JOIN KORVA_PEC.PESAGEM_DESOSSA PD ON PD.ID_ORDEM_PRODUCAO = O.ID_ORDEM_PRODUCAO",
    "          AND (:ID_PESAGENS::text IS NULL OR PD.ID_PESAGEM_DESOSSA = ANY(:ID_PESAGENS::numeric[]))",
    "           WHERE T.ORIGEM = 'P'",
    "             AND T.DATA_PROGRAMACAO = :DATA_PRODUCAO",
    "             AND :TIPO_LINHA::text <> 'I'",
    "           GROUP BY O.ID_ORDEM_PRODUCAO, O.CODIGO_UNIDADE_MEDIDA, O.QUANTIDADE, PR.PESO_BRUTO) X",
    "  HAVING SUM(X.PESO_PRODUZIR) > 0",
    "  ) TOTAIS"}};

// Offers only the species that some lot parameter of the company links to, where a lot-user row
// matches the bound user with LIKE. The family test passes in any one of three cases: the lot
// belongs to the order's family, the configuration has utiliza_rendimento = 0, or the order's
// origin is 'T'. FormShow binds the user from session::UsuarioBanco and the family and origin from
// the list's order.
const db::Sql S_Especie{"weighing.Detalhe.Q_Especie", {
    "select * from korva_pec.especie_gado e",
    " where exists (select 1",
    "                 from korva_pcp.parametro_lote_especie ple, korva_pcp.parametro_lote pl,",
    "                      korva_pcp.parametro_lote_usuario plu, korva.config_korva c",
    "                where ple.id_parametro_lote = pl.id_parametro_lote",
    "                  and plu.id_parametro_lote = pl.id_parametro_lote",
    "                  and plu.usuario like :usuario",
    "                  and pl.codigo_empresa = :codigo_empresa",
    "                  and ple.id_especie_gado = e.id_especie_gado",
    "                  and (exists (select 1 from korva_pcp.familia_lote f",
    "                                where f.id_parametro_lote = pl.id_parametro_lote",
    "                                  and f.id_familia = :familia)",
    "                       or c.utiliza_rendimento = 0",
    "                       or :ORIGEM::text = 'T'))",
    " order by e.id_especie_gado"}};

// Ordered by id, so the typing combo's items follow the query's records one to one. PosicionaCombo
// depends on that to turn RecNo into a combo index.
const db::Sql S_SiglaTipificacao{"weighing.Detalhe.Q_SiglaTipificacao", {
    "SELECT ID_TIPIFICACAO_GADO, DESCRICAO, DESCONTO, SIGLA FROM KORVA_PEC.TIPIFICACAO_GADO",
    " ORDER BY ID_TIPIFICACAO_GADO"}};

// Same one-to-one order as the typings: the quality combo's item index is the record number minus
// one.
const db::Sql S_QualidadeCarcaca{"weighing.Detalhe.Q_QualidadeCarcaca", {
    "SELECT ID_QUALIDADE_CARCACA, DESCRICAO FROM KORVA_PEC.QUALIDADE_CARCACA",
    " ORDER BY ID_QUALIDADE_CARCACA"}};

// One row per company. It gives the day's start hour and the current time as HH24:MI text, the
// weight limits and the rack's maximum pieces, which FormShow uses to cap SpinGancheira.
const db::Sql S_Parametros{"weighing.Detalhe.Q_Parametros", {
    "select /*PRG #5107*/ TO_CHAR(t.hora_inicio_dia, 'HH24:MI') hora_inicio_dia,",
    "       TO_CHAR(sysdate(), 'HH24:MI') hora_transacao, t.limite_peso_minimo, t.limite_peso_maximo,",
    "       t.pecas_maxima_gancheira, t.tipo_mov_quarteio_entrada,",
    "       tm.especie_relacionada especie_relacionada_quarteio, t.utiliza_quebra_frio_desossa,",
    "       t.data_abate_mercado_destino, t.EXIGE_PRODUTO_MATERIA_PRIMA_OP",
    "  from korva_pcp.parametros t",
    "  left join korva_mat.tipo_movimentacao tm on tm.codigo_tipo_movimentacao = t.tipo_mov_quarteio_entrada",
    " where t.codigo_empresa = :codigo_empresa"}};

// The operator's weighing permissions come from the employee row whose USERNAME matches the
// trimmed session user with LIKE. FormShow and cmbBalancaClick read PERMITIR_PESAGEM_DESOSSA_AUT,
// and FormShow also reads the manual fields.
const db::Sql S_Funcionario{"weighing.Detalhe.Q_Funcionario", {
    "SELECT /*PRG #5107*/ PERMITE_PESAGEM_DESOSSA_MANUAL, PERMITIR_PESAGEM_DESOSSA_AUT,",
    "       PESAGEM_DESOSSA_MANUAL, PESAGEM_DESOSSA_LEITOR",
    "  FROM KORVA_RH.FUNCIONARIO",
    " WHERE USERNAME LIKE TRIM(session_user)"}};

// The station's scales, the default first; INDICE numbers the station's distinct port texts (the
// serial port, or IP:port of a network scale).
const db::Sql S_Balanca{"weighing.Detalhe.qryBalanca", {
    "SELECT COALESCE(PBI.DESCRICAO, B.DESCRICAO) DESCRICAO_BALANCA, B.ID_BALANCA, PBI.ID_PARAMETRO_BALANCA_ITEM,",
    "       PBI.PORTA, PBI.ID_PARAMETRO_BALANCA, PORTAS.INDICE, PBI.PADRAO",
    "  FROM KORVA_PCP.PARAMETRO_BALANCA_ITEM PBI",
    "  JOIN KORVA_PCP.PARAMETRO_BALANCA P ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA",
    "  LEFT JOIN KORVA_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA",
    "  JOIN (SELECT X.TEXTO_PORTA, ROW_NUMBER() OVER (ORDER BY X.TEXTO_PORTA) - 1 INDICE",
    "          FROM (SELECT DISTINCT COALESCE(I.PORTA, concat(I.IP, ':', I.IP_PORTA)) TEXTO_PORTA",
    "                  FROM KORVA_PCP.PARAMETRO_BALANCA_ITEM I",
    "                  JOIN KORVA_PCP.PARAMETRO_BALANCA E ON E.ID_PARAMETRO_BALANCA = I.ID_PARAMETRO_BALANCA",
    "                 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA AND E.ESTACAO = :NOME_ESTACAO) X) PORTAS",
    "    ON PORTAS.TEXTO_PORTA = COALESCE(PBI.PORTA, concat(PBI.IP, ':', PBI.IP_PORTA))",
    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
    "   AND P.ESTACAO = :NOME_ESTACAO",
    " ORDER BY PBI.PADRAO DESC, PBI.ID_PARAMETRO_BALANCA_ITEM"}};

// The storage addresses of the line's production warehouse, in their busca order. They fill
// DBLookupComboBox4, which FormShow then moves to the line's own address when it finds it.
const db::Sql S_Enderecamento{"weighing.Detalhe.Q_Enderecamento", {
    "select /*PRG# 7184*/ id_endereco_almoxarifado, descricao",
    "  from korva_mat.endereco_almoxarifado",
    " where codigo_almoxarifado = :codigo_almoxarifado",
    " order by busca"}};

// The returns warehouse of the sales parameters. The left join keeps the row even when no
// warehouse matches, and then the name and devolucao are null.
const db::Sql S_ParametrosVendas{"weighing.Detalhe.Q_ParametrosVendas", {
    "select t.almoxarifado_devolucao, al.nome descricao, al.devolucao",
    "  from korva_ven.parametros t",
    "  left join korva_mat.almoxarifado al on al.codigo_almoxarifado = t.almoxarifado_devolucao",
    " WHERE t.codigo_empresa = :codigo_empresa"}};

// The label-numbering parameters of the company, with the company's sif added. The join between
// the two tables is written in the WHERE clause.
const db::Sql S_ParametroNumeroEtiqueta{"weighing.Detalhe.Q_ParametroNumeroEtiqueta", {
    "select p.*, e.sif, p.imprime_empresa",
    "  from korva_pcp.parametro_numero_etiqueta p, korva_fis.empresa e",
    " where p.codigo_empresa = e.codigo_empresa",
    "   and e.codigo_empresa = :codigo_empresa"}};

// A single configuration flag. FormShow treats a null value as on, so only an explicit 0 turns
// quartering labels off.
const db::Sql S_ParametroConfigKorva{"weighing.Detalhe.Q_ParametroConfigKorva", {
    "select x.imprimir_etq_quarteio from korva.config_korva x"}};

// The distinct export layouts of the materials behind the entry lots of this order's weighings.
// FormShow adds each one to scratch list 33 before Q_Grf reads it.
const db::Sql S_EtiquetasMaterial{"weighing.Detalhe.Q_EtiquetasMaterial", {
    "SELECT DISTINCT M.ID_LAYOUT_EXP",
    "  FROM KORVA_PEC.PESAGEM_DESOSSA PD",
    "  JOIN KORVA_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA",
    "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO",
    "  JOIN KORVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
    " WHERE PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO",
    "   AND M.ID_LAYOUT_EXP IS NOT NULL"}};

// Reads scratch list 33 through its subquery, so it must be opened only after FormShow has cleared
// the list and filled it again. Opened earlier, it would see the previous contents.
const db::Sql S_Grf{"weighing.Detalhe.Q_Grf", {
    "SELECT DISTINCT G.ID_PACOTE_GRF",
    "  FROM KORVA_VEN.LAYOUT_EXP_GRF G",
    "  JOIN KORVA_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = G.ID_PACOTE_GRF",
    " WHERE G.ID_LAYOUT_EXP IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C WHERE C.CHAVE = 33)"}};

// One flag per company. verifica_habilitado_ue returns true only when a row exists and the flag
// equals 1.
const db::Sql S_HabilitadoUE{"weighing.Detalhe.verifica_habilitado_ue", {
    "select habilitado_ue from korva_pec.parametros t ",
    " where codigo_empresa = :codigo_empresa "}};

// The station's distinct scale ports.
const db::Sql S_MontaListaBalancas{"weighing.Detalhe.MontaListaBalancas", {
    "SELECT ROW_NUMBER() OVER (ORDER BY TMP.PORTA) - 1 INDICE, TMP.PORTA, TMP.ID_PARAMETRO_BALANCA_ITEM",
    "  FROM (SELECT PBI.PORTA, MIN(PBI.ID_PARAMETRO_BALANCA_ITEM) ID_PARAMETRO_BALANCA_ITEM",
    "          FROM KORVA_PCP.PARAMETRO_BALANCA_ITEM PBI, KORVA_PCP.PARAMETRO_BALANCA PB",
    "         WHERE PBI.ID_PARAMETRO_BALANCA = PB.ID_PARAMETRO_BALANCA",
    "           AND PB.CODIGO_EMPRESA = :CODIGO_EMPRESA",
    "           AND PB.ESTACAO = :NOME_ESTACAO",
    "         GROUP BY PBI.PORTA) TMP",
    " ORDER BY TMP.PORTA"}};

// ---- Small helpers ------------------------------------------------------------------------------

// Moves the query to the first record whose field equals the value (numbers compared as numbers);
// answers whether one was found (the query stays where it was otherwise).
bool localiza(db::Query& q, const QString& nomeCampo, const QVariant& valor)
{
    // An inactive or empty query, or a null value, is never searched. The caller then keeps its
    // combo where it was.
    if (!q.Active() || q.IsEmpty() || valor.isNull())
        return false;
    // The current record is kept so that a failed search can put the query back.
    const int antes = q.RecNo();
    bool ok = false;
    // When the value reads as a number, the comparison is numeric, so the text "12" finds a field
    // holding 12.0. When it does not, the texts are compared exactly.
    const double alvo = valor.toString().trimmed().toDouble(&ok);
    // The loop starts at the first record and returns on the first match, leaving the query
    // positioned there for PosicionaCombo.
    for (q.First(); !q.Eof(); q.Next()) {
        const QVariant v = q.FieldByName(nomeCampo).AsVariant();
        // The !v.isNull() test keeps a null field from ever counting as a numeric match, whatever
        // numberOf makes of it.
        if (ok ? db::numberOf(v) == alvo && !v.isNull() : v.toString() == valor.toString())
            return true;
    }
    // No match: the query returns to the record it was on before the search began.
    q.setRecNo(antes);
    return false;
}

// A combo's items from the query's rows (text field, key field as item data); the query is left
// on its first record, the combo on the matching item.
void preencheCombo(QComboBox* combo, db::Query& q, const QString& chave, const QString& texto)
{
    // The blocker stops the combo from emitting index-change signals while its items are rebuilt,
    // so no handler runs on a half-filled list.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    // An inactive query leaves the combo empty, with no current item.
    if (!q.Active())
        return;
    // Each record becomes one item in query order, so item index = RecNo - 1. PosicionaCombo
    // relies on this.
    for (q.First(); !q.Eof(); q.Next())
        combo->addItem(q.FieldByName(texto).AsString(), q.FieldByName(chave).AsVariant());
    // The query is put back on its first record so that it agrees with the first item, which is
    // selected next.
    q.First();
    // The first item is selected, or none (-1) when the query returned no rows.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// The palette role that corDeFundo paints for an edit's background.
QPalette::ColorRole fundoEdit() { return QPalette::Base; }

// With janela true the widget gets the application's Base colour, the look of an editable field.
// With false it gets the Button colour, marking it read-only or disabled. Both colours come from
// the application palette, not the widget's own.
void corDeFundo(QWidget* w, bool janela)
{
    // A copy of the widget's palette is changed and set back, so only the background role changes.
    QPalette p = w->palette();
    p.setColor(fundoEdit(), janela ? QApplication::palette().color(QPalette::Base)
                                   : QApplication::palette().color(QPalette::Button));
    w->setPalette(p);
}

// The grid's first row (the newest weighing, Q_Principal on it) made current; another station's
// weighing moves the order's next number on.
void MostraMaisRecente(TF_PesagemDesossaDetalhe& t)
{
    // With the selection model blocked, making row 0 current does not fire the grid's selection
    // handlers.
    const QSignalBlocker bloqueio(t.DBGrid1->selectionModel());
    // Q_Principal is ordered by NUMERO descending, so row 0 holds the highest number.
    t.DBGrid1->setCurrentIndex(t.modeloPrincipal->index(0, 0));
    // Reads NUMERO from Q_Principal's current record, so the caller must have the query on its
    // first record. Q_PrincipalAfterOpen does this right after Open, and IncluiPesagens calls
    // First before this.
    const double ultimo = db::numberOf(db::fieldValue(t.Q_Principal, QStringLiteral("NUMERO")));
    // Example: numero_carcaca is 7 and another station has recorded number 7. The screen moves to
    // 8 and Edit1 shows 8. A smaller NUMERO never lowers the number.
    if (ultimo >= t.numero_carcaca) {
        t.numero_carcaca = ultimo + 1;
        t.Edit1->setValue(t.numero_carcaca);
    }
}

} // namespace

// ---- The list's state -------------------------------------------------------------------------

QVariant TF_PesagemDesossaDetalhe::CampoLinha(const QString& nome) const { return Lista().CampoLinha(nome); }

// Without the list form this returns an invalid QVariant, which callers then read as empty text or
// zero.
QVariant TF_PesagemDesossaDetalhe::CampoOrdemLista(const QString& nome) const
{
    return F_PesagemDesossa ? F_PesagemDesossa->CampoOrdem(nome) : QVariant();
}

// Reads the current record of Q_OrdemProducao, which is the started order selected in
// cmbOrdemProducao. The const_cast is there because fieldValue takes a non-const query.
QVariant TF_PesagemDesossaDetalhe::CampoOrdem(const QString& nome) const
{
    return db::fieldValue(const_cast<db::Query&>(Q_OrdemProducao), nome);
}

// The company code of the list's current line, as a number for the station-parameter loads.
double TF_PesagemDesossaDetalhe::CodigoEmpresa() const { return db::numberOf(CampoLinha(QStringLiteral("CODIGO_EMPRESA"))); }

// The combo must have been filled from this same query by preencheCombo. Example: RecNo 3 selects
// item 2. An inactive or empty query selects nothing (-1), with signals blocked.
void TF_PesagemDesossaDetalhe::PosicionaCombo(QComboBox* c, db::Query& q)
{
    const QSignalBlocker bloqueio(c);
    c->setCurrentIndex(q.Active() && !q.IsEmpty() ? q.RecNo() - 1 : -1);
}

// ---- FormShow -----------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::FormShow()
{
    // Everything below reads the list form's current line and order, so the list must be
    // positioned before the screen is shown.
    TF_PesagemDesossa& lista = Lista();
    const QVariant empresa = CampoLinha(QStringLiteral("CODIGO_EMPRESA"));

    // window, tares, pallets
    setWindowState(windowState() | Qt::WindowMaximized);
    // Tares and pallet-reading flags start cleared on each show.
    vTaraCarretilha = 0;
    btnOp->setVisible(false);
    ValidandoPallet = false;
    vLendoPallet = false;

    // the started orders of the line and day
    const double controla = lista.Q_Parametros.Active() && !lista.Q_Parametros.IsEmpty()
                                ? db::numberOf(lista.Q_Parametros.FieldByName(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).AsVariant())
                                : 0;
    // With ID_PROCESSO 0 the query accepts any process. Only orders whose history situation is 'A'
    // or 'E' stay 'Iniciada' and pass the final filter; the others are reported as 'Programada'.
    Q_OrdemProducao.Close();
    Q_OrdemProducao.setSQL(S_OrdemProducao);
    db::bindNumber(Q_OrdemProducao.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")), CampoLinha(QStringLiteral("ID_LINHA_PRODUCAO")));
    Q_OrdemProducao.ParamByName(QStringLiteral("DATA_DESOSSA")).setDateTime(QDateTime(lista.DataOrdem(), QTime(0, 0)));
    // The process filter applies only on lines with production stages (POSSUI_ETAPAS_PRODUCAO =
    // 1). Every other line binds 0 and sees orders of all processes.
    Q_OrdemProducao.ParamByName(QStringLiteral("ID_PROCESSO"))
        .setFloat(weighing::ValorIgual(CampoLinha(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")), 1) ? lista.IdProcesso() : 0);
    Q_OrdemProducao.ParamByName(QStringLiteral("TERMINAL")).setString(lista.NomeTerminal);
    // With 1, only orders linked to a scale parameter of this terminal appear. With 0, the UNION
    // branch on DUAL lets every order of the line and day through.
    Q_OrdemProducao.ParamByName(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).setFloat(controla);
    Q_OrdemProducao.Open();
    // The combo lists the started orders, and Q_OrdemProducao is left on the first one until the
    // list's order is located further down.
    preencheCombo(cmbOrdemProducao, Q_OrdemProducao, QStringLiteral("ID_ORDEM_PRODUCAO"), QStringLiteral("DESCRICAO_OP"));

    // the station's alias
    lblTerminal->setVisible(controla != 0);
    txtTerminal->setVisible(controla != 0);
    txtTerminal->setText(lista.AliasTerminal);

    // "Peso Confirmado!" and its timer, the label panel
    Label28->setVisible(false);
    // The confirmation label and its timer are reset, so a message from an earlier weighing does
    // not reappear.
    Timer1->stop();
    Panel_Etiqueta->setVisible(false);
    codigoProdutoOld = 0;

    // configuration
    versaoControleEstoque = int(db::numberOf(session::BuscaConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"))));
    vTaraBalancim = 0;
    v_apuracao_quantidade_expedida = 0;
    v_tipo_classificacao = QStringLiteral("CSO");
    // The text passed here is a column expression, so a missing setting reads as 0.
    utiliza_rendimento = int(db::numberOf(session::BuscaConfig(QStringLiteral("nvl(utiliza_rendimento,0)"))));

    // production parameters of the company
    exigeMateriaPrimaOP = int(db::numberOf(session::BuscaCampo(QStringLiteral("KORVA_PCP.PARAMETROS"),
                                                      QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP"),
                                                      QStringLiteral("CODIGO_EMPRESA"), empresa)));
    utiliza_controle_producao = 0;
    // The lookup runs inside a savepoint that is released only when it succeeds. Any
    // std::exception leaves utiliza_controle_producao at 0.
    try {
        db::Savepoint sp(Q_OrdemProducao.database());
        const QVariant v = session::BuscaCampo(QStringLiteral("KORVA_PCP.PARAMETROS"),
                                               QStringLiteral("UTILIZA_CONTROLE_PRODUCAO"),
                                               QStringLiteral("CODIGO_EMPRESA"), empresa);
        sp.release();
        // A blank result keeps the 0 set above, so only a filled value replaces it.
        if (!v.toString().trimmed().isEmpty())
            utiliza_controle_producao = v;
    } catch (const std::exception&) {
        utiliza_controle_producao = 0;
    }

    // the station's scales, the default one chosen
    qryBalanca.Close();
    qryBalanca.setSQL(S_Balanca);
    db::bindNumber(qryBalanca.ParamByName(QStringLiteral("CODIGO_EMPRESA")), empresa);
    qryBalanca.ParamByName(QStringLiteral("NOME_ESTACAO")).setString(lista.NomeTerminal);
    qryBalanca.Open();
    preencheCombo(cmbBalanca, qryBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"), QStringLiteral("DESCRICAO_BALANCA"));
    // The scale selector is shown or hidden by the entry mode, and greyed when there is a single
    // scale.
    MostraSeletorBalanca();

    // the station record with that scale; the scale port's packet delimiters
    parametroPeriferico = devices::CarregaParametrosPeriferico(
        int(db::numberOf(empresa)), lista.NomeTerminal, int(db::numberOf(db::fieldValue(qryBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")))));
    sessaoBalanca->configura(parametroPeriferico);

    // 9, 10. the reader and the scale ports
    if (parametroPeriferico.TerminalSemPortaSerial == 0)
        AbreLeitor();
    // MontaListaBalancas loads parametroPeriferico again for each port it lists, so afterwards the
    // member holds the values of the last port listed.
    MontaListaBalancas();

    // 11, 12. parameters, storage addresses, the operator's permissions
    for (db::Query* q : {&Q_Parametros, &Q_ParametrosVendas, &Q_ParametroNumeroEtiqueta}) {
        q->Close();
        q->setSQL(q == &Q_Parametros ? S_Parametros : q == &Q_ParametrosVendas ? S_ParametrosVendas : S_ParametroNumeroEtiqueta);
        db::bindNumber(q->ParamByName(QStringLiteral("codigo_empresa")), empresa);
        q->Open();
    }
    Q_ParametroConfigKorva.Close();
    Q_ParametroConfigKorva.setSQL(S_ParametroConfigKorva);
    Q_ParametroConfigKorva.Open();
    {
        const QVariant v = db::fieldValue(Q_ParametroConfigKorva, QStringLiteral("IMPRIMIR_ETQ_QUARTEIO"));
        // Example: NULL or 1 turns ProcessoEtiqueta on, and 0 turns it off.
        ProcessoEtiqueta = v.isNull() || db::numberOf(v) != 0;
    }
    Q_Enderecamento.Close();
    Q_Enderecamento.setSQL(S_Enderecamento);
    // The addresses are those of the line's production warehouse.
    db::bindNumber(Q_Enderecamento.ParamByName(QStringLiteral("codigo_almoxarifado")),
               CampoLinha(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO")));
    Q_Enderecamento.Open();
    preencheCombo(DBLookupComboBox4, Q_Enderecamento, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), QStringLiteral("DESCRICAO"));
    Q_Funcionario.Close();
    Q_Funcionario.setSQL(S_Funcionario);
    Q_Funcionario.Open();
    // A helper that reads one permission field from Q_Funcionario's current row by name.
    const auto funcionario = [this](const char* c) { return db::fieldValue(Q_Funcionario, QLatin1String(c)); };

    // 13, 15. the entry mode the screen starts in
    indexFormaEntradaAntigo = -1;
    const bool temDataAbate = !CampoOrdemLista(QStringLiteral("DATA_ABATE")).toString().trimmed().isEmpty();
    // The start mode combines the line's default entry mode, whether the list's order has a
    // slaughter date, and the radio group's current item.
    const int item = weighing::FormaEntradaInicial(CampoLinha(QStringLiteral("FORMA_ENTRADA_PADRAO")), temDataAbate,
                                                   cxRadioGroup1->ItemIndex());
    // The operator's manual permissions can replace the chosen mode and decide whether the manual
    // item stays enabled.
    const weighing::ModoComPermissao modo = weighing::AplicaPermissaoManual(
        item, funcionario("PERMITE_PESAGEM_DESOSSA_MANUAL"), funcionario("PESAGEM_DESOSSA_MANUAL"));
    cxRadioGroup1->setItemIndex(modo.item);
    cxRadioGroup1->setItemEnabled(weighing::feManual, modo.manualHabilitado);

    // automatic weighing
    const bool automatica = weighing::ValorIgual(funcionario("PERMITIR_PESAGEM_DESOSSA_AUT"), 1)
                            && parametroPeriferico.protocoloBalancaPrix != 1;
    CheckBox1->setVisible(automatica);
    CheckBox1->setChecked(automatica);

    // rack pieces, storage address, user
    const QVariant maxGancheira = db::fieldValue(Q_Parametros, QStringLiteral("PECAS_MAXIMA_GANCHEIRA"));
    if (!maxGancheira.isNull() && db::numberOf(maxGancheira) >= 1)
        SpinGancheira->setMaximum(int(db::numberOf(maxGancheira)));
    // The address combo moves only when the line's address is among the warehouse's addresses.
    if (localiza(Q_Enderecamento, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), CampoLinha(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"))))
        PosicionaCombo(DBLookupComboBox4, Q_Enderecamento);
    Usuario_conectado = session::UsuarioBanco();
    AtualizouOrdem = false;
    // This button starts disabled on every show.
    SpeedButton10->setEnabled(false);

    // tares
    if (pnlRecipienteIndustrial->isHidden())
        NumEdit1->setValue(3.3);
    edtTaraGancheira->setValue(0);
    // The product tares are taken from the edits before CarregaTaraFixa, so they hold what the
    // screen started with.
    tara_carretilha_produto = NumEdit1->Value();
    tara_gancheira_produto = edtTaraGancheira->Value();
    CarregaTaraFixa();
    MostraBruto(QStringLiteral("0.0"));
    MostraTara();
    // With a gross weight of 0.0 the net display shows the formatted total tare.
    MostraLiquido(weighing::FormataTara(TaraTotal()));

    // confirmation off; the scale file
    B_Confirma->setEnabled(false);
    arquivo_balanca = session::BuscaConfig(QStringLiteral("arquivo_balanca_desossa")).toString();

    // next weighing number; the hook rack
    AtualizaNumeroCarcaca();
    Edit1->setValue(numero_carcaca);
    SpeedButton4Click(nullptr);

    // species, typing, quality
    Q_Especie.Close();
    Q_Especie.setSQL(S_Especie);
    db::bindNumber(Q_Especie.ParamByName(QStringLiteral("CODIGO_EMPRESA")), empresa);
    Q_Especie.ParamByName(QStringLiteral("USUARIO")).setString(session::UsuarioBanco());
    db::bindNumber(Q_Especie.ParamByName(QStringLiteral("FAMILIA")), CampoOrdemLista(QStringLiteral("ID_FAMILIA")));
    Q_Especie.ParamByName(QStringLiteral("ORIGEM")).setString(CampoOrdemLista(QStringLiteral("ORIGEM")).toString());
    Q_Especie.Open();
    preencheCombo(DBLookupComboBox1, Q_Especie, QStringLiteral("ID_ESPECIE_GADO"), QStringLiteral("DESCRICAO"));
    Q_SiglaTipificacao.Close();
    Q_SiglaTipificacao.setSQL(S_SiglaTipificacao);
    Q_SiglaTipificacao.Open();
    preencheCombo(DBLookupComboBox2, Q_SiglaTipificacao, QStringLiteral("ID_TIPIFICACAO_GADO"), QStringLiteral("DESCRICAO"));
    Q_QualidadeCarcaca.Close();
    Q_QualidadeCarcaca.setSQL(S_QualidadeCarcaca);
    Q_QualidadeCarcaca.Open();
    preencheCombo(DBLookupComboBox3, Q_QualidadeCarcaca, QStringLiteral("ID_QUALIDADE_CARCACA"), QStringLiteral("DESCRICAO"));

    // sounds
    PlayerOK->Abre();
    PlayerErro->Abre();

    // the order's weighings
    AbrePrincipal();
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        c->setEnabled(true);

    // 24, 25. lot
    const bool rendimento = utiliza_rendimento == 1;
    Edit4->setEnabled(rendimento);
    SpeedButton12->setEnabled(rendimento);
    SpeedButton13->setEnabled(rendimento);
    // An order with a nonzero lot number fills the lot, its description and id_parametro_lote, so
    // the lot does not have to be typed.
    const bool loteDaOrdem = db::numberOf(CampoOrdemLista(QStringLiteral("NUMERO_LOTE"))) != 0;
    if (loteDaOrdem) {
        Edit4->setText(CampoOrdemLista(QStringLiteral("NUMERO_LOTE")).toString());
        Label16->setText(CampoOrdemLista(QStringLiteral("DESCRICAO_LOTE")).toString());
        id_parametro_lote = db::numberOf(CampoOrdemLista(QStringLiteral("ID_PARAMETRO_LOTE")));
    }
    // the lot field first, unless the order brought its lot: then the product is what is missing
    FirstTabField = rendimento && !loteDaOrdem ? static_cast<QWidget*>(Edit4) : static_cast<QWidget*>(Edit3);
    // Focus goes to the chosen field only when it is enabled.
    if (FirstTabField->isEnabled())
        FirstTabField->setFocus(Qt::OtherFocusReason);
    // the printer-choice form, with the port this screen saved last (else the list's first)
    servicos_.etiquetas->AbreImpressora(this, objectName());

    // totals, hook rack, entry mode
    habilitadoUE = verifica_habilitado_ue();
    AtualizaGrids();
    SpeedButton4Click(nullptr);
    cxRadioGroup1Click();

    // product and lot editing
    RegraProdutoLote(false);

    // message panel; the label column
    pnlMensagem->setVisible(false);
    // Column 8 is named after the operation: a reprocess label when the list's order has operation
    // 'R', a traceability label otherwise.
    modeloPrincipal->setTitulo(8, CampoOrdemLista(QStringLiteral("OPERACAO")).toString() == u"R"
                                      ? tr("Etiqueta Reprocesso")
                                      : tr("Etiqueta Rastreabilidade"));

    // the list's order (its weighing number too), the station
    if (localiza(Q_OrdemProducao, QStringLiteral("ID_ORDEM_PRODUCAO"), CampoOrdemLista(QStringLiteral("ID_ORDEM_PRODUCAO"))))
        PosicionaCombo(cmbOrdemProducao, Q_OrdemProducao);
    txtOrdemProducao->setText(CampoOrdem(QStringLiteral("ID_TABELA_PCP")).toString());
    // The station name is read again from the session for use elsewhere on the screen.
    nomeTerminal = session::NomeEstacao();
    AtualizaGrids();
    AtualizaNumeroCarcaca();
    Edit1->setValue(numero_carcaca);

    // returns, stops, species data
    const bool retorno = weighing::ValorIgual(CampoLinha(QStringLiteral("UTILIZA_RETORNO_MATERIA_PRIMA")), 1);
    btnRetornarMateriaPrima->setVisible(retorno);
    btnRetornarMateriaPrima->setEnabled(retorno);
    // The stops panel shows only when the list's parameters are open and have
    // UTILIZA_CONTROLE_PARADAS = 1.
    pnlParar->setVisible(lista.Q_Parametros.Active() && !lista.Q_Parametros.IsEmpty()
                         && weighing::ValorIgual(lista.Q_Parametros.FieldByName(QStringLiteral("UTILIZA_CONTROLE_PARADAS")).AsVariant(), 1));
    // Orders with origin 'I' hide the species, typing and quality panel.
    pnlDadosEspecie->setVisible(CampoOrdemLista(QStringLiteral("ORIGEM")).toString() != u"I");

    // the product's tares
    habilitaPaineisTara(Edit3->text().trimmed());
    SugereRecipiente();
    setTaraRecipiente();

    // the destination's label layout
    Q_VerificaDestino.Close();
    Q_VerificaDestino.setSQL(recording::Q_VerificaDestino);
    db::bindNumber(Q_VerificaDestino.ParamByName(QStringLiteral("id_ordem_producao")), CampoOrdemLista(QStringLiteral("ID_ORDEM_PRODUCAO")));
    Q_VerificaDestino.Open();
    // The destination layout is the first one added to scratch list 33 below.
    FpLayout = db::numberOf(db::fieldValue(Q_VerificaDestino, QStringLiteral("LAYOUT")));

    // the label layouts whose graphics the printers need (scratch list 33)
    Q_Grf.Close();
    Q_Grf.setSQL(S_Grf);
    // The list is emptied first, so layouts from an earlier order do not reach Q_Grf.
    session::LimpaClausulaIn(33);
    session::InsereClausulaIn(33, FpLayout);
    Q_EtiquetasMaterial.Close();
    Q_EtiquetasMaterial.setSQL(S_EtiquetasMaterial);
    db::bindNumber(Q_EtiquetasMaterial.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")), CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    Q_EtiquetasMaterial.Open();
    for (Q_EtiquetasMaterial.First(); !Q_EtiquetasMaterial.Eof(); Q_EtiquetasMaterial.Next())
        session::InsereClausulaIn(33, Q_EtiquetasMaterial.FieldByName(QStringLiteral("ID_LAYOUT_EXP")).AsFloat());
    // The line's entry label layout is added last, after the materials' layouts.
    session::InsereClausulaIn(33, int(db::numberOf(CampoLinha(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA")))));
    Q_Grf.Open();

    // the hook rack box
    cbGancheiraClick();
}

// Product and lot editing, at show and again when the order changes (trocaDeOrdem: a read-only product field
// is also cleared and the label panel shown).
void TF_PesagemDesossaDetalhe::RegraProdutoLote(bool trocaDeOrdem)
{
    // Reclassification counts only when the list's parameters are open and have
    // RECLAS_PRODUTOS_ENTR_DESOSSA = 1.
    const bool reclassifica = Lista().Q_Parametros.Active() && !Lista().Q_Parametros.IsEmpty()
                              && weighing::ValorIgual(Lista().Q_Parametros.FieldByName(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).AsVariant(), 1);
    // This makes the product editable and its search button usable. If the automatic checkbox is
    // shown it is enabled but unchecked, so the operator has to turn automatic weighing back on.
    const auto produtoEditavel = [this] {
        Edit3->setReadOnly(false);
        corDeFundo(Edit3, true);
        SpeedButton1->setEnabled(true);
        if (!CheckBox1->isHidden()) {
            CheckBox1->setEnabled(true);
            CheckBox1->setChecked(false);
        }
    };
    // In stock version 2 the entry mode radio is hidden and the lot is locked in every case. Only
    // the product's lock depends on the order.
    if (versaoControleEstoque == 2) {
        cxRadioGroup1->setVisible(false);
        Edit4->setReadOnly(true);
        corDeFundo(Edit4, false);
        SpeedButton12->setEnabled(false);
        // The product stays locked unless the order is a reprocess ('R'), its movement form is
        // 'S', or reclassification is on.
        if (CampoOrdemLista(QStringLiteral("OPERACAO")).toString() != u"R"
            && CampoOrdemLista(QStringLiteral("FORMA_MOVIMENTACAO")).toString() != u"S" && !reclassifica) {
            Edit3->setReadOnly(true);
            corDeFundo(Edit3, false);
            SpeedButton1->setEnabled(false);
            // Only on an order change is the locked product cleared and the label panel shown; on
            // show, a product already typed is kept.
            if (trocaDeOrdem) {
                Edit3->clear();
                Panel_Etiqueta->setVisible(true);
            }
        } else {
            produtoEditavel();
        }
    } else if (versaoControleEstoque == 1 && reclassifica) {
        produtoEditavel();
    }
}

// ---- Scales and ports ---------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::MontaListaBalancas()
{
    // The list is built once. FormClose keeps it, so a later show reuses the same port objects,
    // and only LiberaPortas resets it.
    if (FListaDeBalanca)
        return;
    FListaDeBalanca = std::make_unique<QList<QObject*>>();
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_MontaListaBalancas);
    db::bindNumber(q.ParamByName(QStringLiteral("CODIGO_EMPRESA")), CampoLinha(QStringLiteral("CODIGO_EMPRESA")));
    q.ParamByName(QStringLiteral("NOME_ESTACAO")).setString(Lista().NomeTerminal);
    q.Open();
    // With no scale configured a warning is shown. The list stays allocated and empty, so it is
    // not built again until LiberaPortas resets it.
    if (q.IsEmpty()) {
        ui::ShowWarning(QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."));
        return;
    }
    // There is one row per distinct PORTA text. Items with a null PORTA, as network scales have,
    // fall into a single group.
    for (q.First(); !q.Eof(); q.Next()) {
        // Each row loads its own station parameters to learn how that port communicates.
        // parametroPeriferico keeps the last row's values afterwards.
        parametroPeriferico = devices::CarregaParametrosPeriferico(
            int(CodigoEmpresa()), Lista().NomeTerminal, int(q.FieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).AsInteger()));
        QObject* porta = nullptr;
        const QString portaEstacao = q.FieldByName(QStringLiteral("PORTA")).AsString().trimmed().toUpper();
        // 'S' takes the session's serial port for that text. 'I' creates a socket. Any other
        // communication value adds nothing for that row.
        if (parametroPeriferico.balancaComunicacao == u"S") {
            porta = sessaoBalanca->portaSerial(portaEstacao);
        } else if (parametroPeriferico.balancaComunicacao == u"I") {
            // The socket is created without a parent. LiberaPortas deletes every object in the
            // list, including this one.
            auto* socket = new QTcpSocket;
            // The name is numbered by the list's size at that moment, so the first object added is
            // ClientBalanca0.
            socket->setObjectName(QStringLiteral("ClientBalanca%1").arg(FListaDeBalanca->size()));
            // the station's port text this object stands for
            socket->setProperty("portaEstacao", portaEstacao);
            sessaoBalanca->adotaSocket(socket);
            porta = socket;
        }
        if (porta)
            FListaDeBalanca->append(porta);
    }
}

// The serial port object of the list for a station port. The list is indexed by the station's
// port texts, and the scale rows number their ports among network addresses too, so the object is
// found by its port; a port the list does not know yet gets its own object.
QSerialPort* TF_PesagemDesossaDetalhe::PortaDaLista(const QString& porta)
{
    // The list is created lazily, for the case where a port is needed before MontaListaBalancas
    // has run or after its list was released.
    if (!FListaDeBalanca)
        FListaDeBalanca = std::make_unique<QList<QObject*>>();
    QSerialPort* serial = sessaoBalanca->portaSerial(porta);
    // An object already in the list is not appended again, so LiberaPortas deletes each one only
    // once.
    if (!FListaDeBalanca->contains(serial))
        FListaDeBalanca->append(serial);
    return serial;
}

void TF_PesagemDesossaDetalhe::MostraSeletorBalanca()
{
    const int modo = FormaEntrada();
    // The scale selector is shown only in the scale and reader-plus-scale entry modes.
    const bool visivel = modo == weighing::feBalanca || modo == weighing::feLeitorBalanca;
    cmbBalanca->setVisible(visivel);
    lblBalanca->setVisible(visivel);
    // With a single scale the combo is disabled and painted with the button colour, because there
    // is nothing to choose.
    const bool uma = qryBalanca.Active() && qryBalanca.RecordCount() == 1;
    cmbBalanca->setEnabled(!uma);
    corDeFundo(cmbBalanca, !uma);
}

void TF_PesagemDesossaDetalhe::cmbBalancaClick()
{
    // the scale session puts its packet splitter on the port it opens (ConectaBalanca)
    parametroPeriferico = devices::CarregaParametrosPeriferico(
        int(CodigoEmpresa()), Lista().NomeTerminal, int(db::numberOf(db::fieldValue(qryBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")))));
    if (parametroPeriferico.TerminalSemPortaSerial == 0) {
        // A generic scale ('G') is configured before the port opens, so the first packets are read
        // with its settings.
        if (parametroPeriferico.TipoRotinaBalanca == u"G")
            ConfiguraBalancaGenerica();
        // Stations without serial ports connect no scale here.
        ConectaBalanca();
    }
    // With the Prix protocol the screen shows that it is waiting for the weighing, and automatic
    // weighing is switched off and hidden.
    if (parametroPeriferico.protocoloBalancaPrix == 1) {
        lblAguardandoPesagem->setVisible(true);
        CheckBox1->setChecked(false);
        CheckBox1->setVisible(false);
    } else {
        // Otherwise automatic weighing comes back checked, but only for operators allowed it
        // (value 1).
        if (weighing::ValorIgual(db::fieldValue(Q_Funcionario, QStringLiteral("PERMITIR_PESAGEM_DESOSSA_AUT")), 1)) {
            CheckBox1->setVisible(true);
            CheckBox1->setChecked(true);
        }
        lblAguardandoPesagem->setVisible(false);
    }
}

void TF_PesagemDesossaDetalhe::ConfiguraBalancaGenerica()
{
    devices::ConfiguraBalancaGenerica(*objBalanca, parametroPeriferico);
}

void TF_PesagemDesossaDetalhe::ConectaBalanca()
{
    // the scale session opens the port (or connects) without making the screen wait, tells the
    // scale's state, and opens a lost port again by itself
    devices::TParametrizacaoPeriferico registro = parametroPeriferico;
    // For serial scales the scale row's PORTA comes first. An empty PORTA falls back to the
    // station record's PortaComunicacao.
    if (registro.balancaComunicacao == u"S") {
        ComPortBalanca = PortaDaLista(db::fieldValue(qryBalanca, QStringLiteral("PORTA")).toString().isEmpty()
                                          ? registro.PortaComunicacao
                                          : db::fieldValue(qryBalanca, QStringLiteral("PORTA")).toString());
        // The scale item id is written on the copy passed to the session, not on
        // parametroPeriferico.
        registro.id_parametro_balanca_item = db::fieldValue(qryBalanca, QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"));
        sessaoBalanca->abreSerial(ComPortBalanca, registro);
    } else if (registro.balancaComunicacao == u"I") {
        // the network scale already in use stays connected (or keeps reconnecting)
        const devices::TParametrizacaoPeriferico& atual = sessaoBalanca->registro();
        // Choosing the network scale already in use, with the same IP and port, does not drop its
        // connection. Any other network choice opens a new one.
        if (sessaoBalanca->rede() && sessaoBalanca->emUso() && atual.balancaIP == registro.balancaIP
            && atual.balancaIpPorta == registro.balancaIpPorta)
            return;
        sessaoBalanca->abreRede(registro);
    }
}

void TF_PesagemDesossaDetalhe::AbreLeitor()
{
    // Only a serial reader ('S') is opened here. Other reader types are left as they are.
    if (parametroPeriferico.TipoLeitor != u"S")
        return;
    // Once the reader port opens, both of its buffers are emptied, so stale bytes are not read as
    // a label.
    if (sessaoLeitor->abre(parametroPeriferico))
        ComPortLeitorAfterOpen();
}

void TF_PesagemDesossaDetalhe::ComPortLeitorAfterOpen() { ComPortLeitor->clear(QSerialPort::AllDirections); }

void TF_PesagemDesossaDetalhe::MostraEnderecamento()
{
    // The storage-address panel shows only in scale and manual entry modes.
    const int modo = FormaEntrada();
    Panel_Enderecamento->setVisible(modo == weighing::feBalanca || modo == weighing::feManual);
}

// ---- Orders, grid and totals ----------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::AbrePrincipal()
{
    // ID_LOCAL_PRODUCAO 0 means any production place, and a null ID_PESAGENS selects every
    // weighing of the order.
    Q_Principal.Close();
    Q_Principal.setSQL(S_Principal);
    db::bindNumber(Q_Principal.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")), CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    Q_Principal.ParamByName(QStringLiteral("ID_LOCAL_PRODUCAO")).setInteger(Lista().LocalProducao);
    Q_Principal.ParamByName(QStringLiteral("ID_PESAGENS")).setNull(db::ParamType::String);
    Q_Principal.Open();
    // The after-open step refreshes the model, makes the newest row current and updates the
    // button.
    Q_PrincipalAfterOpen();
}

void TF_PesagemDesossaDetalhe::Q_PrincipalAfterOpen()
{
    // The model is refreshed before the current row is set, so index(0, 0) refers to the new rows.
    modeloPrincipal->Atualiza();
    if (Q_Principal.Active() && !Q_Principal.IsEmpty()) {
        MostraMaisRecente(*this);
    }
    // SpeedButton11 is enabled only when the order has at least one weighing.
    Q_PrincipalAfterScroll();
}

void TF_PesagemDesossaDetalhe::Q_PrincipalAfterScroll()
{
    SpeedButton11->setEnabled(Q_Principal.Active() && !Q_Principal.IsEmpty());
}

// The totals are computed for the selected order's planning table, the typed or ordered product,
// and the list's day.
void TF_PesagemDesossaDetalhe::AbreTotais()
{
    Q_Total.Close();
    Q_Total.setSQL(S_Total);
    db::bindNumber(Q_Total.ParamByName(QStringLiteral("ID_TABELA_PCP")), CampoOrdem(QStringLiteral("ID_TABELA_PCP")));
    // The typed product code comes first. An empty edit falls back to the order's product.
    const QString produto = Edit3->text().trimmed();
    const QVariant codigo = produto.isEmpty() ? CampoOrdem(QStringLiteral("CODIGO_PRODUTO")) : QVariant(produto);
    bool numerico = false;
    // Example: "1234" is bound as 1234. "ABC" is bound as null, and on lines without substitution
    // the product branch then matches no row, leaving the product totals at 0.
    codigo.toString().trimmed().toDouble(&numerico);
    if (numerico)
        Q_Total.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setFloat(db::numberOf(codigo));
    else
        Q_Total.ParamByName(QStringLiteral("CODIGO_PRODUTO")).setNull(db::ParamType::Float);
    // CODIGO_PRODUTO_PRINCIPAL is the order's product. With substitution allowed, a value of 0
    // lets every product of the table count.
    Q_Total.ParamByName(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL")).setFloat(db::numberOf(CampoOrdem(QStringLiteral("CODIGO_PRODUTO"))));
    // An origin of 'I' turns off the day branch of the statement.
    Q_Total.ParamByName(QStringLiteral("TIPO_LINHA")).setString(CampoOrdemLista(QStringLiteral("ORIGEM")).toString());
    Q_Total.ParamByName(QStringLiteral("DATA_PRODUCAO")).setDateTime(QDateTime(Lista().DataOrdem(), QTime(0, 0)));
    // A null ID_PESAGENS sums every weighing. Only the pesagens_ increments use an id list.
    Q_Total.ParamByName(QStringLiteral("ID_PESAGENS")).setNull(db::ParamType::String);
    Q_Total.Open();
    Q_TotalAfterOpen();
}

void TF_PesagemDesossaDetalhe::PreencheTotal(PainelTotal& p, const QString& sufixo)
{
    // Each field name is the base name plus the suffix, for example QTDE_REGISTRADA + _OP. One
    // helper therefore fills all three panels.
    const auto valor = [this, &sufixo](const char* nome) { return db::fieldValue(Q_Total, QLatin1String(nome) + sufixo); };
    const auto qtde = [](const QVariant& v) { return korva::app::FormatFloat(QStringLiteral("0000"), db::numberOf(v)); };
    const auto peso = [](const QVariant& v) { return korva::app::FormatFloat(QStringLiteral("##,###,##0.00"), db::numberOf(v)); };
    // One unit text labels both the registered and the remaining quantities of a panel.
    const QString unidade = valor("UNIDADE_REGISTRADA").toString();
    p.qtdeRegistrada->setText(qtde(valor("QTDE_REGISTRADA")));
    p.unidadeRegistrada->setText(unidade);
    p.pesoRegistrado->setText(peso(valor("PESO_REGISTRADO")));
    p.qtdeRestante->setText(qtde(valor("QTDE_RESTANTE")));
    p.unidadeRestante->setText(unidade);
    p.pesoRestante->setText(peso(valor("PESO_RESTANTE")));
}

// This repaints the three panels from Q_Total's current values. IncluiPesagens calls it again when
// the totals change without a new reading.
void TF_PesagemDesossaDetalhe::Q_TotalAfterOpen()
{
    PreencheTotal(totalOP, QStringLiteral("_OP"));
    PreencheTotal(totalDIA, QStringLiteral("_DIA"));
    PreencheTotal(totalProduto, QStringLiteral("_PRODUTO"));
}

void TF_PesagemDesossaDetalhe::AtualizaGrids()
{
    // totals of the order's table, the product and the day
    AbreTotais();
    // the stop control works on this order's planning table
    if (F_PesagemDesossa)
        F_PesagemDesossa->Paradas().SetIdTabelaPCP(db::numberOf(CampoOrdem(QStringLiteral("ID_TABELA_PCP"))));
    // 3, 4. which panels show
    const weighing::PaineisTotais regra = weighing::RegraPaineisTotais(
        CampoOrdemLista(QStringLiteral("ORIGEM")).toString(), db::fieldValue(Q_Total, QStringLiteral("UNIDADE_REGISTRADA_PRODUTO")).toString());
    // The OP and day panels follow the rule, while the product panel is always shown. Only its
    // quantity labels depend on the rule.
    pnlTotalOP->setVisible(regra.op);
    pnlTotalDIA->setVisible(regra.dia);
    pnlTotalProduto->setVisible(true);
    for (QLabel* l : {totalProduto.qtdeRegistrada, totalProduto.unidadeRegistrada, totalProduto.qtdeRestante,
                      totalProduto.unidadeRestante})
        l->setVisible(regra.quantidadeProduto);
    // The OP and day weights are labelled KG. The product panel's unit comes from the rule.
    for (PainelTotal* p : {&totalOP, &totalDIA}) {
        p->kgRegistrado->setText(QStringLiteral("KG"));
        p->kgRestante->setText(QStringLiteral("KG"));
    }
    totalProduto.kgRegistrado->setText(regra.unidadePesoProduto);
    totalProduto.kgRestante->setText(regra.unidadePesoProduto);
    // the order's weighings
    AbrePrincipal();
    txtOrdemProducao->setText(CampoOrdem(QStringLiteral("ID_TABELA_PCP")).toString());
    // from now on the weighings committed are added to what was read
    pesagens_.lidas();
    lidasEmTransacao_ = Q_OrdemProducao.database().InTransaction();
    // Listening follows the order's planning table and changes only when the table does.
    OuvePesagensDaOrdem();
}

void TF_PesagemDesossaDetalhe::OuvePesagensDaOrdem()
{
    // No table (id 0) gives an empty channel and stops listening. Otherwise the channel is a fixed
    // prefix plus the table id.
    const double tabela = db::numberOf(CampoOrdem(QStringLiteral("ID_TABELA_PCP")));
    const QString canal = tabela > 0 ? QStringLiteral("korva_pesagens_") + db::numberText(tabela) : QString();
    // The same channel as before keeps the current listener and its pending notices.
    if (canal == canalPesagens_)
        return;
    db::Database& banco = Q_OrdemProducao.database();
    // The old channel's listener is dropped before the new one is registered, so notices from
    // another table stop arriving.
    if (ouvintePesagens_)
        banco.unlisten(ouvintePesagens_);
    ouvintePesagens_ = 0;
    canalPesagens_ = canal;
    // Pending ids and reread requests belonged to the old table and are discarded.
    anunciadas_.clear();
    releituraAnunciada_ = false;
    if (canal.isEmpty())
        return;
    banco.watch(); // hands what arrives to the listener from the event loop
    // Each notice on the channel reaches PesagemAnunciada with its payload and the sending server
    // process.
    ouvintePesagens_ = banco.listen(canal, [this](const db::Database::Notification& n) { PesagemAnunciada(n.payload, n.pid); });
}

void TF_PesagemDesossaDetalhe::PesagemAnunciada(const QString& payload, int pid)
{
    // this connection's own writings come with their notices after the commit
    const PGconn* conexao = Q_OrdemProducao.database().handle();
    // PQbackendPID gives the server process of this connection. Notices sent by this screen's own
    // connection are skipped.
    if (conexao && pid == PQbackendPID(conexao))
        return;
    // "I|E order weighing transaction"
    const QStringList partes = payload.split(u' ');
    // A payload that does not split into exactly four space-separated parts is ignored.
    if (partes.size() != 4)
        return;
    // An 'E' notice asks for a full reread, because ids alone cannot correct the grid then.
    if (partes[0] == u"E") {
        releituraAnunciada_ = true;
    } else if (!pesagens_.naLeitura(partes[3].toULongLong())) {
        anunciadas_.push_back(partes[2].toDouble());
    }
    // Many notices in a row schedule a single pass from the event loop.
    if (!processamentoAgendado_) {
        processamentoAgendado_ = true;
        QTimer::singleShot(0, this, [this] { ProcessaAnunciadas(); });
    }
}

void TF_PesagemDesossaDetalhe::ProcessaAnunciadas()
{
    // The flag is cleared first, so a notice arriving during the pass schedules another one.
    processamentoAgendado_ = false;
    std::vector<double> ids;
    // Swapping takes the whole queue at once and leaves it empty for new notices.
    ids.swap(anunciadas_);
    const bool releia = releituraAnunciada_;
    releituraAnunciada_ = false;
    // Nothing is applied while the totals are closed, and nothing is done with an empty queue and
    // no reread.
    if (!Q_Total.Active() || (ids.empty() && !releia))
        return;
    korva::app::Guarded(this, [&] {
        // A reread takes precedence: when one is asked for, the queued ids are dropped, since the
        // full reading includes them.
        if (releia) {
            AtualizaGrids();
            AtualizaNumeroCarcaca();
            Edit1->setValue(numero_carcaca);
        } else {
            IncluiPesagens(ids);
        }
    });
}

void TF_PesagemDesossaDetalhe::IncluiPesagens(const std::vector<double>& ids)
{
    // inclui reports whether the totals changed, the first inserted row and how many rows were
    // added.
    const weighing::PesagensDaOrdem::Inclusao r = pesagens_.inclui(ids);
    if (r.totais)
        Q_TotalAfterOpen();
    if (r.linhas == 0)
        return;
    // The model is told only about the inserted rows, so the grid keeps its other rows as they
    // are.
    modeloPrincipal->LinhasInseridas(r.primeira, r.linhas);
    // Rows inserted at the top mean a newer weighing. It becomes current and the next number moves
    // past it.
    if (r.primeira == 0) {
        // the newest weighing is the current one, as after a full reading
        Q_Principal.First();
        MostraMaisRecente(*this);
    }
    // The button state follows the grid, which now has at least one row.
    Q_PrincipalAfterScroll();
}

void TF_PesagemDesossaDetalhe::cmbOrdemProducaoClick()
{
    TF_PesagemDesossa& lista = Lista();
    // Q_OrdemProducao is already on the chosen order when this runs, so CampoOrdem reads the new
    // order.
    const double ordem = db::numberOf(CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    if (lista.TemOrdem()) {
        db::Query& q = lista.Q_PesagemDesossa;
        const int antes = q.RecNo();
        int achou = 0;
        // Records are numbered from 1. The scan stops at the first record of the list with this
        // order id.
        for (int r = 1; r <= q.RecordCount() && !achou; ++r) {
            q.setRecNo(r);
            if (q.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsFloat() == ordem)
                achou = r;
        }
        // The list query goes back to where it was before PosicionaOrdem moves it on purpose.
        q.setRecNo(antes);
        // The grids are refreshed only when the list has the order. Otherwise they keep the
        // previous order's data.
        if (achou) {
            lista.PosicionaOrdem(achou);
            AtualizaGrids();
        }
    }
    // The weighing number is recomputed on every change of order.
    AtualizaNumeroCarcaca();
    Edit1->setValue(numero_carcaca);
    // Version 2 applies the product rule as an order change. Version 1 only clears the product,
    // and other versions keep it.
    if (versaoControleEstoque == 2)
        RegraProdutoLote(true);
    else if (versaoControleEstoque == 1)
        Edit3->clear();
    // An empty movement form in the list keeps the one from the previous order.
    const QString forma = CampoOrdemLista(QStringLiteral("FORMA_MOVIMENTACAO")).toString();
    if (!forma.isEmpty())
        vFormaMovimentacao = forma;
}

void TF_PesagemDesossaDetalhe::AtualizaNumeroCarcaca()
{
    Q_NumeroPesagem.Close();
    Q_NumeroPesagem.setSQL(recording::Q_NumeroPesagem);
    db::bindNumber(Q_NumeroPesagem.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")), CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    Q_NumeroPesagem.Open();
    // No earlier weighing starts at 1. Otherwise the number is the last NUMERO plus 1; for
    // example, after 41 the next is 42.
    numero_carcaca = Q_NumeroPesagem.IsEmpty() ? 1 : db::numberOf(db::fieldValue(Q_NumeroPesagem, QStringLiteral("NUMERO"))) + 1;
}

// ---- Clearing, sounds, parameters -------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::LimpaDados()
{
    MostraBruto(QStringLiteral("0.0"));
    MostraLiquido(QStringLiteral("0.0"));
    // In the reader modes the weighing flags are reset, except for reprocess orders ('R') and
    // movement form 'S'.
    const int modo = FormaEntrada();
    if ((modo == weighing::feLeitor || modo == weighing::feLeitorBalanca)
        && CampoOrdemLista(QStringLiteral("OPERACAO")).toString() != u"R" && vFormaMovimentacao != u"S") {
        Nova_Pesagem = false;
        PermiteGravar = false;
        Pesando = false;
    }
    // the grid already holds what was recorded (the notices after the commit)
    if (!Q_Principal.Active())
        AbrePrincipal();
    // The number shown is the one already advanced, by AtualizaNumeroCarcaca or by
    // MostraMaisRecente.
    Edit1->setValue(numero_carcaca);
    // Stock version 1 keeps the quantity fields. Other versions reset the weight to 0 and the
    // manual quantity to 1.
    if (versaoControleEstoque != 1) {
        Edit2->setValue(0);
        nEdtQtdManual->setValue(1);
    }
    // The combos go back to their queries' current records, which is the first record after
    // preencheCombo.
    PosicionaCombo(DBLookupComboBox1, Q_Especie);
    PosicionaCombo(DBLookupComboBox3, Q_QualidadeCarcaca);
    PosicionaCombo(DBLookupComboBox2, Q_SiglaTipificacao);
}

void TF_PesagemDesossaDetalhe::TocarSom(int Tipo)
{
    // Type 0 plays the OK sound and any other type the error sound. Every exception is caught, so
    // a failing sound never interrupts the weighing.
    try {
        if (Tipo == 0)
            PlayerOK->Play();
        else
            PlayerErro->Play();
    } catch (...) {
    }
}

void TF_PesagemDesossaDetalhe::LocalizaParametros(const QString& coluna_relacionada, const QString& campo_chave)
{
    // The parameter rows are left in Q_ParametoCodigoBarras for the caller to read.
    Q_ParametoCodigoBarras.Close();
    Q_ParametoCodigoBarras.setSQL(reading::Q_ParametoCodigoBarras);
    Q_ParametoCodigoBarras.ParamByName(QStringLiteral("campo_chave")).setString(campo_chave);
    Q_ParametoCodigoBarras.ParamByName(QStringLiteral("coluna_relacionada")).setString(coluna_relacionada);
    Q_ParametoCodigoBarras.Open();
}

bool TF_PesagemDesossaDetalhe::verifica_habilitado_ue()
{
    // This runs on a local query of the same connection, so no screen query is moved.
    db::Query q(Q_OrdemProducao.database());
    q.setSQL(S_HabilitadoUE);
    db::bindNumber(q.ParamByName(QStringLiteral("codigo_empresa")), CampoLinha(QStringLiteral("CODIGO_EMPRESA")));
    q.Open();
    return !q.IsEmpty() && weighing::ValorIgual(q.FieldByName(QStringLiteral("HABILITADO_UE")).AsVariant(), 1);
}

void TF_PesagemDesossaDetalhe::GravaLog()
{
    weighing::RegistroLogPesagem r;
    // The weighing id is taken from Q_Principal's current record, so the caller must position the
    // grid on the weighing being logged.
    r.idPesagemDesossa = db::numberOf(db::fieldValue(Q_Principal, QStringLiteral("ID_PESAGEM_DESOSSA")));
    r.idOrdemProducao = db::numberOf(CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    // The date is the workstation's day at midnight. The text logged is the screen's current
    // Mensagem.
    r.data = QDateTime(korva::app::WorkstationNow().date(), QTime(0, 0));
    r.usuario = Usuario_conectado;
    r.descricao = Mensagem;
    weighing::GravaLogPesagem(Q_OrdemProducao.database(), r);
}

// ---- Built by the label-reading work ---------------------------------------------------------------


void TF_PesagemDesossaDetalhe::CheckBox2Click()
{
    // When checked, Edit6 is enabled, painted as editable and focused if it is visible.
    if (CheckBox2->isChecked()) {
        Edit6->setEnabled(true);
        corDeFundo(Edit6, true);
        if (Edit6->isVisible())
            Edit6->setFocus(Qt::OtherFocusReason);
    } else if (Edit6->isEnabled()) {
        Edit6->clear();
        Edit6->setEnabled(false);
        corDeFundo(Edit6, false);
    }
}

// ---- Closing ------------------------------------------------------------------------------------------

void TF_PesagemDesossaDetalhe::FormClose()
{
    // Only a serial reader is closed here, the same condition AbreLeitor uses to open it.
    if (parametroPeriferico.TipoLeitor == u"S")
        sessaoLeitor->fecha();
    // The scale's ports close with the screen too (their settings stored); a new show opens the
    // chosen scale again.
    sessaoBalanca->fecha();
    // The listed ports are closed but kept, so the next show reuses them without rebuilding the
    // list.
    if (FListaDeBalanca)
        for (QObject* o : std::as_const(*FListaDeBalanca))
            devices::FechaPorta(o);
    // the label printer's port, for the next time the screen is shown
    servicos_.etiquetas->GuardaImpressora(objectName());
}

void TF_PesagemDesossaDetalhe::FormDestroy()
{
    // The label-list form and the printer-choice form are released here by their work.
    objBalanca = nullptr;
    // The packet object is detached from its port before LiberaPortas deletes the listed port
    // objects.
    ComDataPacketBalanca->setComPort(nullptr);
    LiberaPortas();
}

void TF_PesagemDesossaDetalhe::LiberaPortas()
{
    // The session is closed before its ports are deleted.
    sessaoBalanca->fecha();
    // ComPortBalanca points at an object of the list (PortaDaLista appends it), so it is cleared
    // before that object is deleted.
    ComPortBalanca = nullptr;
    if (FListaDeBalanca) {
        for (QObject* o : std::as_const(*FListaDeBalanca)) {
            devices::FechaPorta(o);
            delete o;
        }
        // The list is reset, so the next MontaListaBalancas builds new port objects.
        FListaDeBalanca.reset();
    }
    sessaoLeitor->fecha();
    // The reader's packet is detached from its port after the reader session is closed.
    DataPacketLeitor->setComPort(nullptr);
}
