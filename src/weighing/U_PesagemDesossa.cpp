/*
 * Drives the production-entry order list: the operator picks a production line, a process for
 * lines with stages, and a day, and the grid shows the orders released to this station with what
 * has been weighed for them. FormShow loads the user's lines, starts on the company's deboning
 * line or the first one, resolves location-based production and today's date, then searches.
 * Localizar binds Q_PesagemDesossa from the header's state and refreshes the grid, the terminal
 * alias and the decimals. The preenchendo_ and emBusca_ flags keep combo and date changes made by
 * code from starting extra or nested searches. Commands on the focused order open the weighing
 * detail, print, close the order with a logged update, switch off its planning table's entry or
 * start a production stop.
 */
#include "U_PesagemDesossa.h"
#include "GradeOrdens.h"
#include "U_PesagemDesossaDetalhe.h"

#include "app/Clock.h"
#include "app/Exceptions.h"
#include "db/Sql.h"
#include "db/Values.h"
#include "db/Transaction.h"
#include "paradas/ServicoControleParadas.h"
#include "report/U_PesagemDesossaImpressao.h"
#include "session/SessionRoutines.h"
#include "ui/Dialogs.h"
#include "ui/U_LoginLiberacaoPesagemDesossa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

// Global handle to the open list; as a QPointer it becomes null once the form is destroyed.
QPointer<TF_PesagemDesossa> F_PesagemDesossa;

namespace {

// ---- The list's statements ----

const db::Sql S_Linha{"weighing.Q_Linha", {
    "SELECT * FROM (",
    "  SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO, L.CODIGO_ALMOXARIFADO_PRODUCAO,",
    "         L.ID_ENDERECO_ALMOXARIFADO, L.FORMA_ENTRADA_PADRAO, L.CODIGO_FABRICA,",
    "         L.UTILIZA_RETORNO_MATERIA_PRIMA, L.TP_MOV_ENTRADA_RETORNO_DES, TM.ESPECIE_RELACIONADA,",
    "         L.POSSUI_ETAPAS_PRODUCAO, L.LOCALIZA_OP_SAID_PROD_CODBARRA, L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA,",
    "         LE.DESCRICAO DESCRICAO_ETIQUETA, LE.ATIVO ETIQUETA_ATIVA, L.GERA_MATERIA_PRIMA_PRODUTO,",
    "         L.EXIBIR_QNTD_PROG_ENT_PROD, L.PERMITIR_SUBST_MP_ENT_PROD, L.TIPO_PROCESSO,",
    "         L.BLOQUEIA_MATERIA_PRIMA_VENCIDA",
    "    FROM KORVA_PCP.LINHA_PRODUCAO L",
    "    JOIN KORVA_FIS.EMPRESA E ON L.CODIGO_EMPRESA = E.CODIGO_EMPRESA",
    "    JOIN KORVA_PCP.USUARIO_LINHA_PRODUCAO U ON U.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO",
    "    LEFT JOIN KORVA_MAT.TIPO_MOVIMENTACAO TM ON L.TP_MOV_ENTRADA_RETORNO_DES = TM.CODIGO_TIPO_MOVIMENTACAO",
    "    LEFT JOIN KORVA_VEN.LAYOUT_EXP LE ON LE.ID_LAYOUT_EXP = L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA",
    "   WHERE KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
    "     AND L.TIPO_PROCESSO IN ('D', 'T', 'I', 'M')",
    "     AND U.USUARIO = TRIM(session_user)",
    "     AND L.ATIVA = 1",
    "     AND ((:VERSAO_CONTROLE_ESTOQUE::numeric = 1)",
    "          OR ((:VERSAO_CONTROLE_ESTOQUE = 2) AND (COALESCE(L.FORMA_ENTRADA_PADRAO, 'X') <> 'M')))",
    ") LINHAS",
    "ORDER BY DESCRICAO"}};

// The company's deboning lines (TIPO_PROCESSO 'D') within the session's company permissions;
// FormShow takes the first row's id as the line to start on.
const db::Sql S_LinhaPadrao{"weighing.Q_LinhaPadrao", {
    "select l.id_linha_producao",
    "from korva_pcp.linha_producao l",
    "where KORVA.PERMISSAO_EMPRESA( l.codigo_empresa) = 1",
    "  AND l.codigo_empresa = :codigo_empresa",
    "  AND l.tipo_processo = 'D'",
    "",
    ""}};

// Company-wide production parameters, read per line's company: whether orders are tied to
// terminals (CONTROLA_PRODUCAO_TERMINAL) and whether stop control is offered
// (UTILIZA_CONTROLE_PARADAS).
const db::Sql S_Parametros{"weighing.Q_Parametros", {
    "select /*PRG# 4814*/ controla_producao_terminal, RECLAS_PRODUTOS_ENTR_DESOSSA,",
    "       LOCALIZA_MATERIA_PRIMA_DESOSSA, utiliza_controle_paradas",
    "  from korva_pcp.parametros",
    " where codigo_empresa = :codigo_empresa"}};

// The processes of a line in their sequence order; they fill cmbProcessos only for lines with
// production stages.
const db::Sql S_Processo{"weighing.Q_Processo", {
    "SELECT LP.ID_LINHA_PRODUCAO_PROCESSO, LP.ID_LINHA_PRODUCAO, P.ID_PROCESSO,",
    "       P.DESCRICAO DESCRICAO_PROCESSO, LP.SEQUENCIA, LP.PESAGEM_ENTRADA,",
    "       CASE LP.PESAGEM_ENTRADA WHEN 'A' THEN 'Automática' ELSE 'Manual' END DESCRICAO_ENTRADA,",
    "       LP.PESAGEM_SAIDA,",
    "       CASE LP.PESAGEM_SAIDA WHEN 'A' THEN 'Automática' ELSE 'Manual' END DESCRICAO_SAIDA,",
    "       LP.AGRUPAR, LP.IMPRIMIR_ETIQUETA",
    "  FROM KORVA_PCP.PROCESSO P, KORVA_PCP.LINHA_PRODUCAO_PROCESSO LP",
    " WHERE P.ID_PROCESSO = LP.ID_PROCESSO",
    "   AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
    " ORDER BY LP.SEQUENCIA"}};

// The orders of a line and day released to the station, in three levels: the orders with what
// was weighed for them at the user's location (the location filter stands after the outer join
// of the weighings, so an order weighed only at another location drops out), the derived states
// of production control, and the situation filter of industrial lines.
const db::Sql S_PesagemDesossa{"weighing.Q_PesagemDesossa", {
    "SELECT * FROM (",
    "SELECT TMP.*,",
    "       CASE WHEN TMP.D_SITUACAO_TABELA_PCP = 'Iniciada'",
    "                 AND COALESCE(TMP.SITUACAO_HISTORICO, ' ') NOT IN ('A', 'E') THEN 'Programada'",
    "            ELSE TMP.D_SITUACAO_TABELA_PCP END SITUACAO_TABELA_PCP,",
    "       CASE WHEN TMP.D_SITUACAO_TABELA_PCP = 'Programada'",
    "                 AND COALESCE(TMP.SITUACAO_HISTORICO, ' ') NOT IN ('A', 'E', 'S') THEN 'Programada'",
    "            WHEN TMP.SITUACAO_HISTORICO IN ('A', 'E') THEN 'Ativa'",
    "            WHEN TMP.SITUACAO_HISTORICO IS NOT NULL THEN 'Desativada'",
    "            ELSE TMP.D_SITUACAO_TABELA_PCP END SITUACAO_OP",
    "  FROM (",
    "  SELECT /*PRG #4814*/",
    "         SUM(CASE COALESCE(ORDP.CODIGO_UNIDADE_MEDIDA, 'UN')",
    "               WHEN 'KG' THEN COALESCE(PESD.PESO, 0)",
    "               ELSE CASE WHEN PESD.ID_PESAGEM_DESOSSA IS NULL THEN 0 ELSE 1 END END) PESADAS,",
    "         :ID_LOCAL_PRODUCAO::numeric AS ID_LOCAL_PRODUCAO,",
    "         CASE WHEN COALESCE(P.PRODUCAO_POR_LOCAL, 0) = 1",
    "              THEN (SELECT concat(LP.ID_LOCAL_PRODUCAO, ' - ', LP.DESCRICAO)",
    "                      FROM KORVA_PCP.LOCAL_PRODUCAO LP",
    "                     WHERE LP.ID_LOCAL_PRODUCAO = :ID_LOCAL_PRODUCAO)",
    "              ELSE PROC.DESCRICAO END DESCRICAO_LOCAL,",
    "         ORDP.ID_ORDEM_PRODUCAO, ORDP.ID_PROCEDENCIA, ORDP.CODIGO_EMPRESA, ORDP.DATA, ORDP.DATA_ABATE,",
    "         ORDP.QUANTIDADE, ORDP.SITUACAO, ORDP.PLACA, ORDP.CODIGO_UNIDADE_MEDIDA,",
    "         ORDP.OBSERVACAO OBSERVACAO_ORDEM_PRODUCAO, PROC.DESCRICAO DESCRICAO_PROCEDENCIA,",
    "         ORDP.ID_TABELA_PCP,",
    "         SUBSTR(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(ORDP.ID_TABELA_PCP), 1, 30) D_SITUACAO_TABELA_PCP,",
    "         SUBSTR(pkg_historico_horas_tabela_pcp.situacao_historico(ORDP.id_tabela_pcp), 1, 1) SITUACAO_HISTORICO,",
    "         T.ID_FAMILIA, F.DESCRICAO DESC_FAMILIA, T.DESCRICAO DESCRICAO_TABELA_PCP, TP.OPERACAO,",
    "         (SELECT COUNT(*) FROM KORVA_PCP.ITEM_TABELA_PCP ITP",
    "           WHERE ITP.ID_TABELA_PCP = ORDP.ID_TABELA_PCP AND ITP.ID_ORDEM_VENDA IS NOT NULL) op_exportacao,",
    "         PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, PL.NUMERO_LOTE, PL.DESCRICAO DESCRICAO_LOTE,",
    "         PL.ID_PARAMETRO_LOTE, T.ORIGEM, NULL::varchar LOTE_ABATE, PR.FORMA_MOVIMENTACAO,",
    "         TP.LOTE_ABATE_ETIQUETA, concat(ORDP.ID_TABELA_PCP, ' - ', T.DESCRICAO) DESC_QUEBRA, T.PRIORIDADE",
    "    FROM KORVA_PCP.ORDEM_PRODUCAO ORDP",
    "    JOIN KORVA_PCP.PROCEDENCIA PROC ON ORDP.ID_PROCEDENCIA = PROC.ID_PROCEDENCIA",
    "    LEFT JOIN KORVA_PEC.LOTE_ABATE LO ON ORDP.ID_LOTE_ABATE = LO.ID_LOTE_ABATE",
    "    LEFT JOIN KORVA_PEC.PESAGEM_DESOSSA PESD ON ORDP.ID_ORDEM_PRODUCAO = PESD.ID_ORDEM_PRODUCAO",
    "    LEFT JOIN KORVA_PCP.TABELA_PCP T ON ORDP.ID_TABELA_PCP = T.ID_TABELA_PCP",
    "    LEFT JOIN KORVA_PCP.FAMILIA F ON T.ID_FAMILIA = F.ID_FAMILIA",
    "    LEFT JOIN KORVA_PCP.PARAMETROS P ON ORDP.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
    "    JOIN KORVA_PCP.TABELA_PCP TP ON ORDP.ID_TABELA_PCP = TP.ID_TABELA_PCP",
    "    LEFT JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = ORDP.SEQUENCIAL_PRODUTO",
    "    JOIN KORVA_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO",
    "    LEFT JOIN KORVA_PCP.PARAMETRO_LOTE PL ON ORDP.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE",
    "   WHERE ((L.TIPO_PROCESSO = 'T' AND TP.OPERACAO = 'R')",
    "          OR (L.TIPO_PROCESSO = 'M' AND TP.OPERACAO IN ('R', 'C'))",
    "          OR L.TIPO_PROCESSO <> 'T')",
    "     AND COALESCE(PESD.ID_LOCAL_PRODUCAO, :ID_LOCAL_PRODUCAO) = :ID_LOCAL_PRODUCAO",
    "     AND TP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
    "     AND T.DATA_PROGRAMACAO = :DATA_DESOSSA",
    "     AND COALESCE(ORDP.ID_PROCESSO, 0) = CASE WHEN :ID_PROCESSO::numeric = 0",
    "                                              THEN COALESCE(ORDP.ID_PROCESSO, 0) ELSE :ID_PROCESSO END",
    "     AND COALESCE(pkg_linha_producao.visualizaopturno(T.ID_TABELA_PCP, L.ID_LINHA_PRODUCAO, 'M'), 1) = 1",
    "     AND EXISTS (SELECT 1",
    "                   FROM KORVA_PCP.ORDEM_PRODUCAO_TERMINAL OPT",
    "                   JOIN KORVA_PCP.PARAMETRO_BALANCA PB ON OPT.ID_PARAMETRO_BALANCA = PB.ID_PARAMETRO_BALANCA",
    "                  WHERE OPT.ID_ORDEM_PRODUCAO = ORDP.ID_ORDEM_PRODUCAO",
    "                    AND PB.ESTACAO = :TERMINAL",
    "                    AND :CONTROLA_PRODUCAO_TERMINAL::numeric = 1",
    "                 UNION",
    "                 SELECT 1 FROM DUAL WHERE :CONTROLA_PRODUCAO_TERMINAL = 0)",
    "   GROUP BY ORDP.ID_ORDEM_PRODUCAO, ORDP.ID_PROCEDENCIA, ORDP.CODIGO_EMPRESA, ORDP.DATA,",
    "            ORDP.DATA_ABATE, ORDP.QUANTIDADE, ORDP.SITUACAO, ORDP.PLACA, ORDP.OBSERVACAO,",
    "            PROC.DESCRICAO, ORDP.ID_TABELA_PCP, ORDP.CODIGO_UNIDADE_MEDIDA, T.ID_FAMILIA,",
    "            F.DESCRICAO, T.DESCRICAO, P.PRODUCAO_POR_LOCAL, TP.OPERACAO, PR.CODIGO_PRODUTO,",
    "            PR.DESCRICAO, PL.NUMERO_LOTE, PL.DESCRICAO, PL.ID_PARAMETRO_LOTE, T.ORIGEM,",
    "            PR.FORMA_MOVIMENTACAO, TP.LOTE_ABATE_ETIQUETA, T.PRIORIDADE",
    "  ) TMP",
    ") ORDENS",
    "WHERE :FILTRA_SITUACAO::numeric = 0",
    "   OR ORDENS.SITUACAO_OP IN (:PROGRAMADA, :ATIVA, :DESATIVADA)",
    "ORDER BY ORDENS.PRIORIDADE, ORDENS.ID_TABELA_PCP, ORDENS.CODIGO_PRODUTO::numeric"}};

// The station's scale parameters with its default scale item. The left joins and
// COALESCE(PBI.PADRAO, 1) keep the station's row even without a scale item, which then reads
// ROTINA 'F' and item id 0.
const db::Sql S_Parametro_Balanca{"weighing.Q_Parametro_Balanca", {
    "SELECT /*PRG# 4814*/ P.*, B.NOME_MODELO_BALANCA, COALESCE(B.ROTINA, 'F') AS ROTINA,",
    "       COALESCE(PBI.ID_PARAMETRO_BALANCA_ITEM, 0) AS ID_PARAMETRO_BALANCA_ITEM",
    "  FROM KORVA_PCP.PARAMETRO_BALANCA P",
    "  LEFT JOIN KORVA_PCP.PARAMETRO_BALANCA_ITEM PBI ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA",
    "  LEFT JOIN KORVA_PCP.BALANCA B ON PBI.ID_BALANCA = B.ID_BALANCA",
    " WHERE COALESCE(PBI.PADRAO, 1) = 1",
    "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
    "   AND P.ESTACAO = :ESTACAO"}};

// One log row per manual closing, its key taken from the log sequence.
const db::Sql S_GravaLogEncerramento{"weighing.Q_GravaLogEncerramento", {
    "INSERT INTO KORVA_PEC.PESAGEM_DESOSSA_LOG",
    "  (ID_PESAGEM_DESOSSA_LOG, ID_PESAGEM_DESOSSA, DATA, USERNAME, DESCRICAO, LIBERACAO, ID_ORDEM_PRODUCAO)",
    "VALUES (nextval('KORVA_PEC.SQ_PESAGEM_DESOSSA_LOG'), :ID_PESAGEM_DESOSSA, :DATA, :USERNAME,",
    "        :DESCRICAO, :LIBERACAO, :ID_ORDEM_PRODUCAO)"}};

// Sets an order's situation; B_EncerraClick uses it with 'A'.
const db::Sql S_Encerramento{"weighing.Q_Encerramento", {
    "UPDATE KORVA_PCP.ORDEM_PRODUCAO",
    "   SET SITUACAO = :SITUACAO",
    " WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"}};

// A null company parameter reads as 0; with no row UsaProducaoPorLocal answers false.
const db::Sql S_UsaProducaoPorLocal{"weighing.UsaProducaoPorLocal", {
    "select coalesce(p.producao_por_local,0) as producao_por_local",
    "  from korva_pcp.parametros p",
    " where p.codigo_empresa = :codigo_empresa"}};

// The production location linked to the logged-in database user, matched case-insensitively;
// LocalProducaoUsuario turns no row into -1.
const db::Sql S_LocalProducaoUsuario{"weighing.LocalProducaoUsuario", {
    "select t.id_local_producao",
    "  from korva_pcp.parametros p, korva_pcp.local_producao_usuario t",
    " where p.Id_Parametros = t.id_parametros",
    "   and p.codigo_empresa = :codigo_empresa",
    "   and UPPER(t.usuario) = UPPER(session_user)"}};

// Recomputes one planning table's state with the same rule S_PesagemDesossa uses for
// SITUACAO_TABELA_PCP, so B_EncerrarOPClick can compare the database's current state with the row
// on screen.
const db::Sql S_VerificaSituacaoOP{"weighing.VerificaSituacaoOP", {
    "SELECT CASE WHEN (TMP.D_SITUACAO_TABELA_PCP = 'Iniciada') AND (NOT COALESCE(TMP.SITUACAO_HISTORICO, ' ') IN ('A', 'E')) THEN 'Programada'",
    "ELSE TMP.D_SITUACAO_TABELA_PCP END SITUACAO_TABELA_PCP                      ",
    "FROM(                                                                       ",
    "SELECT SUBSTR(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:ID_TABELA_PCP),1,30) D_SITUACAO_TABELA_PCP",
    ", SUBSTR(pkg_historico_horas_tabela_pcp.situacao_historico(:id_tabela_pcp),1,1) SITUACAO_HISTORICO",
    "FROM dual                                                                   ",
    ")tmp                                                                        "}};

// The production entry of a planning table ends ('E' switches the entry off); the caller commits.
const db::Sql S_DesativaEntradaOP{"weighing.DesativaEntradaOP", {
    "SELECT /*PRG# 7994*/ pkg_historico_horas_tabela_pcp.ativa_desativa(:p_id_tabela_pcp, :p_motivo_parada, 'E')"}};

// A vertical sunken line used as a toolbar separator; MontaToolBar makes a new one for each null
// entry of its list.
QFrame* separador(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Wraps a new tool button in a frame filled with the given colour and white text; the button takes
// the same palette so its caption stays white on that colour. The button is handed back through
// botao and the frame is returned for the toolbar.
QFrame* painelBotao(QWidget* parent, const char* nome, const QColor& cor, QToolButton*& botao,
                    const char* nomeBotao, const QIcon& icone)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(nome));
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, cor);
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::ButtonText, Qt::white);
    p->setPalette(pal);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    botao = ui::TForm::CriaBotao(p, nomeBotao, icone);
    botao->setPalette(pal);
    l->addWidget(botao);
    return p;
}

} // namespace

// Every query is bound to the main database here and gets its statement below; none is opened
// until the form is shown.
TF_PesagemDesossa::TF_PesagemDesossa(QWidget* owner)
    : TF_Consult_Form5(owner),
      Q_Linha(db::kDataBase),
      Q_LinhaPadrao(db::kDataBase),
      Q_Parametros(db::kDataBase),
      Q_Processo(db::kDataBase),
      Q_PesagemDesossa(db::kDataBase),
      Q_Parametro_Balanca(db::kDataBase),
      Q_GravaLogEncerramento(db::kDataBase),
      Q_Encerramento(db::kDataBase)
{
    setObjectName(QStringLiteral("F_PesagemDesossa"));
    // The size used when no primary screen is reported.
    resize(1120, 680);
    // the station's display, its frame included: the list is read from a distance
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        resize(area.width() - 16, area.height() - 40);
    }

    Q_Linha.setSQL(S_Linha);
    Q_LinhaPadrao.setSQL(S_LinhaPadrao);
    Q_Parametros.setSQL(S_Parametros);
    Q_Processo.setSQL(S_Processo);
    Q_PesagemDesossa.setSQL(S_PesagemDesossa);
    Q_Parametro_Balanca.setSQL(S_Parametro_Balanca);
    Q_GravaLogEncerramento.setSQL(S_GravaLogEncerramento);
    Q_Encerramento.setSQL(S_Encerramento);

    // ---- header ----
    auto* layout = new QVBoxLayout(Corpo);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* topo = new QHBoxLayout;
    // The header panel holds line, terminal alias, process and date in a grid that
    // AjustaLinhaProducao rearranges per line.
    Panel2 = new QFrame(Corpo);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* cabecalho = new QGridLayout(Panel2);
    cabecalho->setContentsMargins(6, 3, 6, 3);
    cabecalho->setVerticalSpacing(2);
    lblLinha = new QLabel(Panel2);
    lblLinha->setObjectName(QStringLiteral("lblLinha"));
    DBLookupComboBox2 = new QComboBox(Panel2);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setMinimumWidth(260);
    lblProcessos = new QLabel(Panel2);
    lblProcessos->setObjectName(QStringLiteral("lblProcessos"));
    cmbProcessos = new QComboBox(Panel2);
    cmbProcessos->setObjectName(QStringLiteral("cmbProcessos"));
    cmbProcessos->setMinimumWidth(260);
    lblData = new QLabel(Panel2);
    lblData->setObjectName(QStringLiteral("lblData"));
    AdrockDateTimeEdit1 = new QDateEdit(Panel2);
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    AdrockDateTimeEdit1->setCalendarPopup(true);
    // With keyboard tracking off, dateChanged is not sent while a date is being typed, so a typed
    // date searches once when editing ends.
    AdrockDateTimeEdit1->setKeyboardTracking(false);
    // A placeholder set before the dateChanged connection below, so it starts no search; FormShow
    // replaces it with today's date.
    AdrockDateTimeEdit1->setDate(QDate(2000, 1, 1));
    lblTerminal = new QLabel(Panel2);
    lblTerminal->setObjectName(QStringLiteral("lblTerminal"));
    // Shows the station's alias in bold; Localizar hides it unless orders are tied to terminals.
    txtTerminal = new QLabel(Panel2);
    txtTerminal->setObjectName(QStringLiteral("txtTerminal"));
    QFont negrito = txtTerminal->font();
    negrito.setBold(true);
    txtTerminal->setFont(negrito);
    cabecalho->addWidget(lblLinha, 0, 0);
    cabecalho->addWidget(DBLookupComboBox2, 0, 1);
    cabecalho->addWidget(lblTerminal, 0, 2);
    cabecalho->addWidget(txtTerminal, 0, 3);
    cabecalho->addWidget(lblProcessos, 1, 0);
    cabecalho->addWidget(cmbProcessos, 1, 1);
    cabecalho->addWidget(lblData, 2, 0);
    cabecalho->addWidget(AdrockDateTimeEdit1, 2, 1, Qt::AlignLeft);
    cabecalho->setColumnStretch(3, 1);
    lblLinha->setBuddy(DBLookupComboBox2);
    lblProcessos->setBuddy(cmbProcessos);
    lblData->setBuddy(AdrockDateTimeEdit1);
    topo->addWidget(Panel2, 1);

    pnlFiltraSituacao = new QGroupBox(Corpo);
    pnlFiltraSituacao->setObjectName(QStringLiteral("pnlFiltraSituacao"));
    auto* filtro = new QVBoxLayout(pnlFiltraSituacao);
    filtro->setContentsMargins(6, 2, 6, 2);
    filtro->setSpacing(0);
    chkProgramada = new QCheckBox(pnlFiltraSituacao);
    chkProgramada->setObjectName(QStringLiteral("chkProgramada"));
    chkIniciado = new QCheckBox(pnlFiltraSituacao);
    chkIniciado->setObjectName(QStringLiteral("chkIniciado"));
    // Ativa and Desativada start checked, Programada not; the boxes feed the search only while the
    // panel is shown for industrial lines.
    chkIniciado->setChecked(true);
    chkEncerrada = new QCheckBox(pnlFiltraSituacao);
    chkEncerrada->setObjectName(QStringLiteral("chkEncerrada"));
    chkEncerrada->setChecked(true);
    filtro->addWidget(chkProgramada);
    filtro->addWidget(chkIniciado);
    filtro->addWidget(chkEncerrada);
    // Shown by AjustaLinhaProducao only for industrial lines ('I').
    pnlFiltraSituacao->setVisible(false);
    topo->addWidget(pnlFiltraSituacao);

    pnlLegenda = new QFrame(Corpo);
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    auto* legenda = new QHBoxLayout(pnlLegenda);
    Label7 = new QLabel(pnlLegenda);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label4 = new QLabel(pnlLegenda);
    Label4->setObjectName(QStringLiteral("Label4"));
    legenda->addWidget(Label7);
    legenda->addWidget(Label4);
    // Kept hidden; FormShow only changes the legend's texts and Label4's visibility.
    pnlLegenda->setVisible(false);
    topo->addWidget(pnlLegenda);
    layout->addLayout(topo);

    // ---- grid ----
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    const auto centro = Qt::AlignCenter;
    // Each column gives its field, the header band it sits under (band 1 is titled Quantidade in
    // retranslateUi) and its alignment.
    cxGrid1 = new weighing::TGradeOrdens(
        {
            {QStringLiteral("ID_TABELA_PCP"), 0, direita},
            {QStringLiteral("DESCRICAO_LOCAL"), 0},
            {QStringLiteral("SITUACAO"), 0, centro},
            {QStringLiteral("DESCRICAO_TABELA_PCP"), 0},
            {QStringLiteral("CODIGO_PRODUTO"), 0, direita},
            {QStringLiteral("DESCRICAO_PRODUTO"), 0},
            {QStringLiteral("DESC_QUEBRA"), 0},
            {QStringLiteral("QUANTIDADE"), 1, direita, true},
            {QStringLiteral("PESADAS"), 1, direita, true},
            {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), 1, centro},
            {QStringLiteral("DATA_ABATE"), 2, centro},
            {QStringLiteral("PLACA"), 2, centro},
            {QStringLiteral("SITUACAO_TABELA_PCP"), 2},
            {QStringLiteral("SITUACAO_OP"), 2},
        },
        Corpo);
    // These start hidden; SITUACAO_OP and several others are switched per line type after every
    // search.
    cxGrid1->setColunaVisivel(QStringLiteral("SITUACAO"), false);
    cxGrid1->setColunaVisivel(QStringLiteral("DESC_QUEBRA"), false);
    cxGrid1->setColunaVisivel(QStringLiteral("SITUACAO_OP"), false);
    // One width per column, in the same order as the column list above, so a column added there
    // needs a width here too.
    const int larguras[] = {45, 150, 30, 190, 55, 210, 200, 65, 65, 40, 80, 60, 80, 80};
    for (int c = 0; c < int(std::size(larguras)); ++c)
        cxGrid1->view->header()->resizeSection(c, cxGrid1->LarguraColuna(larguras[c]));
    // the texts share what the figures leave, so that every column shows on the station's display
    for (const char* texto : {"DESCRICAO_LOCAL", "DESCRICAO_TABELA_PCP", "DESCRICAO_PRODUTO", "DESC_QUEBRA"})
        cxGrid1->view->header()->setSectionResizeMode(cxGrid1->modelo->coluna(QLatin1String(texto)), QHeaderView::Stretch);
    // Row colours come from CorDaOrdem, given focus, the yield setting read in FormShow, and the
    // row's SITUACAO and planning-table state looked up by record index.
    cxGrid1->delegado->cores = [this](int registro, bool focada) {
        auto* m = cxGrid1->modelo;
        return weighing::CorDaOrdem(focada, v_utiliza_rendimento,
                                    m->valor(registro, QStringLiteral("SITUACAO")).toString(),
                                    m->valor(registro, QStringLiteral("SITUACAO_TABELA_PCP")).toString());
    };
    layout->addWidget(cxGrid1, 1);

    DBMemo1 = new QPlainTextEdit(Corpo);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(56);
    layout->addWidget(DBMemo1);

    // ---- toolbar ----
    B_Localiza = B_Localizar;
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    b_detalhe = B_Detalhes;
    b_detalhe->setObjectName(QStringLiteral("b_detalhe"));
    b_detalhe->setVisible(false);
    b_imprime = B_Imprime;
    b_imprime->setObjectName(QStringLiteral("b_imprime"));
    B_Grafico->setVisible(false);
    pnlIniciar = painelBotao(ToolBar1, "pnlIniciar", QColor(0, 128, 0), btnIniciar, "btnIniciar",
                             style()->standardIcon(QStyle::SP_MediaPlay));
    pnlParar = painelBotao(ToolBar1, "pnlParar", QColor(200, 0, 0), btnParar, "btnParar",
                           style()->standardIcon(QStyle::SP_MediaStop));
    pnlParar->setVisible(false);
    // Enabled by Localizar only when the search returns at least one order.
    btnIniciar->setEnabled(false);
    B_Encerra = AdicionaBotao("B_Encerra", style()->standardIcon(QStyle::SP_DialogNoButton));
    // Shown only for industrial lines by Q_PesagemDesossaAfterOpen.
    B_EncerrarOP = AdicionaBotao("B_EncerrarOP", style()->standardIcon(QStyle::SP_BrowserStop));
    B_EncerrarOP->setVisible(false);
    b_imprime->setEnabled(false);
    // Laid out again in FormShow once pnlParar's visibility is known.
    MontaToolBar();

    // ---- events ----
    using korva::app::Slot;
    // Choosing a line refreshes the header; activating an item in either combo, which only the
    // operator does, also searches. Index changes made by code under a QSignalBlocker or
    // preenchendo_ do neither.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this, Slot(this, &TF_PesagemDesossa::LinhaEscolhida));
    connect(DBLookupComboBox2, &QComboBox::activated, this, Slot(this, &TF_PesagemDesossa::B_LocalizaClick));
    connect(cmbProcessos, &QComboBox::currentIndexChanged, this, Slot(this, &TF_PesagemDesossa::ProcessoEscolhido));
    connect(cmbProcessos, &QComboBox::activated, this, Slot(this, &TF_PesagemDesossa::B_LocalizaClick));
    // A date change searches unless FormShow is setting the date, and FormShow searches right
    // after it.
    connect(AdrockDateTimeEdit1, &QDateEdit::dateChanged, this, Slot(this, [this] {
                if (!preenchendo_)
                    B_LocalizaClick();
            }));
    // The event filter catches focus leaving the date to check it against the server's date.
    AdrockDateTimeEdit1->installEventFilter(this);
    for (QCheckBox* c : {chkProgramada, chkIniciado, chkEncerrada})
        connect(c, &QCheckBox::clicked, this, Slot(this, &TF_PesagemDesossa::B_LocalizaClick));
    // Keeps the query's current record on the focused row (grid index 0-based, record number
    // 1-based), so the memo, the print button and every command act on that order.
    connect(cxGrid1, &weighing::TGradeOrdens::registroFocado, this, Slot(this, [this](int registro) {
                if (registro >= 0 && Q_PesagemDesossa.Active())
                    Q_PesagemDesossa.setRecNo(registro + 1);
                Q_PesagemDesossaAfterScroll();
            }));
    // Positions on the row first, so the detail opens for the order that was double-clicked.
    connect(cxGrid1, &weighing::TGradeOrdens::registroDuploClique, this, Slot(this, [this](int registro) {
                PosicionaOrdem(registro + 1);
                b_detalheClick();
            }));
    connect(btnIniciar, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossa::b_detalheClick));
    connect(b_detalhe, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossa::b_detalheClick));
    connect(btnParar, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossa::btnPararClick));
    connect(b_imprime, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossa::b_imprimeClick));
    connect(B_Encerra, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossa::B_EncerraClick));
    connect(B_EncerrarOP, &QToolButton::clicked, this, Slot(this, &TF_PesagemDesossa::B_EncerrarOPClick));

    // the production stop control lives as long as the list (released with it)
    paradas_ = std::make_unique<paradas::ServicoControleParadas>(this);

    // Sets the texts during construction; FormShow sets Label7 again once the yield setting is
    // read.
    TF_PesagemDesossa::retranslateUi();
}

TF_PesagemDesossa::~TF_PesagemDesossa() = default;

paradas::ServicoParadas& TF_PesagemDesossa::Paradas() const { return *paradas_; }

void TF_PesagemDesossa::retranslateUi()
{
    TF_Consult_Form5::retranslateUi();
    setWindowTitle(tr("Entrada Produção"));
    lblLinha->setText(tr("Linha"));
    lblData->setText(tr("Data"));
    lblTerminal->setText(tr("Terminal"));
    lblProcessos->setText(tr("Processo"));
    pnlFiltraSituacao->setTitle(tr("Situação"));
    chkProgramada->setText(tr("Programada"));
    chkIniciado->setText(tr("Ativa"));
    chkEncerrada->setText(tr("Desativada"));
    btnIniciar->setText(tr("I&niciar"));
    btnParar->setText(tr("&Parar"));
    b_detalhe->setText(tr("Detalhes"));
    B_Encerra->setText(tr("Encerrar Ordem"));
    B_EncerrarOP->setText(tr("Finalizar"));
    Label7->setText(weighing::ValorIgual(v_utiliza_rendimento, 1) ? tr("Programado") : tr("Pendente"));
    Label4->setText(tr("Iniciado"));
    // Only the middle band is titled, over the programmed and realised quantity columns and the
    // unit.
    cxGrid1->cabecalho->setBandas({QString(), tr("Quantidade"), QString()});
    cxGrid1->setTitulo(QStringLiteral("ID_TABELA_PCP"), tr("O. P."));
    cxGrid1->setTitulo(QStringLiteral("DESCRICAO_LOCAL"), tr("Procedência"));
    cxGrid1->setTitulo(QStringLiteral("SITUACAO"), tr("Situação"));
    cxGrid1->setTitulo(QStringLiteral("DESCRICAO_TABELA_PCP"), tr("Descrição OP"));
    cxGrid1->setTitulo(QStringLiteral("CODIGO_PRODUTO"), tr("Produto"));
    cxGrid1->setTitulo(QStringLiteral("DESCRICAO_PRODUTO"), tr("Descrição"));
    cxGrid1->setTitulo(QStringLiteral("DESC_QUEBRA"), tr("O. P."));
    cxGrid1->setTitulo(QStringLiteral("QUANTIDADE"), tr("Programada"));
    cxGrid1->setTitulo(QStringLiteral("PESADAS"), tr("Realizada"));
    cxGrid1->setTitulo(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), tr("Und."));
    cxGrid1->setTitulo(QStringLiteral("DATA_ABATE"), tr("Data Abate"));
    cxGrid1->setTitulo(QStringLiteral("PLACA"), tr("Placa"));
    cxGrid1->setTitulo(QStringLiteral("SITUACAO_TABELA_PCP"), tr("Situação"));
    cxGrid1->setTitulo(QStringLiteral("SITUACAO_OP"), tr("Situação"));
}

// ---- the list's state ----

QDate TF_PesagemDesossa::DataOrdem() const { return AdrockDateTimeEdit1->date(); }

// The chosen line's field, or an empty value when the lines are not loaded or the combo has no
// line selected. The const_cast lets this const accessor use the query's lookup.
QVariant TF_PesagemDesossa::CampoLinha(const QString& campo) const
{
    auto& q = const_cast<db::Query&>(Q_Linha);
    if (!q.Active() || q.IsEmpty() || DBLookupComboBox2->currentIndex() < 0)
        return {};
    const db::Field* f = q.FindField(campo);
    return f ? f->AsVariant() : QVariant();
}

// The line id every line-based query and the stop control receive.
double TF_PesagemDesossa::IdLinhaProducao() const { return db::numberOf(CampoLinha(QStringLiteral("ID_LINHA_PRODUCAO"))); }

bool TF_PesagemDesossa::TemOrdem() const { return Q_PesagemDesossa.Active() && !Q_PesagemDesossa.IsEmpty(); }

// Empty when no list is open, the list has no rows or the field is absent; every command reads the
// focused order through it.
QVariant TF_PesagemDesossa::CampoOrdem(const QString& campo) const
{
    if (!TemOrdem())
        return {};
    const db::Field* f = const_cast<db::Query&>(Q_PesagemDesossa).FindField(campo);
    return f ? f->AsVariant() : QVariant();
}

// 0 stands for every process: S_PesagemDesossa skips its process filter for 0, and lines without
// stages hide the combo, so they always pass 0.
double TF_PesagemDesossa::IdProcesso() const
{
    if (cmbProcessos->isHidden() || !Q_Processo.Active() || Q_Processo.IsEmpty() || cmbProcessos->currentIndex() < 0)
        return 0;
    return const_cast<db::Query&>(Q_Processo).FieldByName(QStringLiteral("ID_PROCESSO")).AsFloat();
}

// The \r breaks the message before the instruction.
QString TF_PesagemDesossa::MensagemSemLocal() const
{
    return QStringLiteral("Nenhum \"Local de Produção\" cadastrado para o usuário ") + session::UsuarioBanco()
           + QStringLiteral(".") + QChar(u'\r') + QStringLiteral(" Informe o Local de Produção nos Parâmetros para continuar !");
}

// ---- show ----

void TF_PesagemDesossa::showEvent(QShowEvent* event)
{
    TF_Consult_Form5::showEvent(event);
    // Only a show requested by the program runs FormShow; a spontaneous show sent by the window
    // system leaves the list as it is.
    if (!event->spontaneous())
        FormShow();
}

void TF_PesagemDesossa::FormShow()
{
    // Upper case, as both S_PesagemDesossa and S_Parametro_Balanca compare it with ESTACAO.
    NomeTerminal = session::NomeEstacao().toUpper();

    Q_Linha.Close();
    // With VERSAO_CONTROLE_ESTOQUE 2 the lines whose default entry form is manual ('M') are left
    // out; with 1 all of the user's active lines are listed.
    Q_Linha.ParamByName(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"))
        .setFloat(db::numberOf(session::BuscaConfig(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"))));
    Q_Linha.Open();
    PreencheLinhas();

    Q_LinhaPadrao.Close();
    Q_LinhaPadrao.ParamByName(QStringLiteral("codigo_empresa")).setFloat(session::EmpresaAtual());
    Q_LinhaPadrao.Open();
    // 0 when the company has no deboning line, and findData then finds no item.
    const double padrao = Q_LinhaPadrao.IsEmpty() ? 0 : Q_LinhaPadrao.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat();
    int indice = DBLookupComboBox2->findData(padrao);
    // without a deboning line of the company the list starts on the user's first line, so that
    // the combo and the chosen line always agree
    if (indice < 0 && DBLookupComboBox2->count() > 0)
        indice = 0;
    {
        // Blocked so the index change does not run LinhaEscolhida through the signal; it is called
        // once, directly, below.
        const QSignalBlocker bloqueio(DBLookupComboBox2);
        DBLookupComboBox2->setCurrentIndex(indice);
    }
    LinhaEscolhida(indice);

    // Also runs when LinhaEscolhida returned early without an open line query, so the header
    // always matches the chosen line.
    AjustaLinhaProducao();

    // Location-based production depends on the chosen line's company, so it is read only after the
    // line is set. LocalProducao -1 (no location for the user) later blocks both searches and the
    // detail.
    UsandoLocalProducao = UsaProducaoPorLocal();
    LocalProducao = UsandoLocalProducao ? LocalProducaoUsuario() : 0;

    {
        // preenchendo_ keeps this date change from searching; the single search follows on the
        // next line.
        QScopedValueRollback<bool> preenchendo(preenchendo_, true);
        AdrockDateTimeEdit1->setDate(korva::app::WorkstationNow().date());
    }
    B_LocalizaClick();

    // The first search above ran before the yield setting was read, so the planning-table column
    // and the legend are set again from it here.
    v_utiliza_rendimento = session::BuscaConfig(QStringLiteral("utiliza_rendimento"));
    const bool rendimento = weighing::ValorIgual(v_utiliza_rendimento, 1);
    B_Encerra->setVisible(!rendimento);
    cxGrid1->setColunaVisivel(QStringLiteral("SITUACAO_TABELA_PCP"),
                              rendimento && CampoLinha(QStringLiteral("TIPO_PROCESSO")).toString() != u"I");
    Label7->setText(rendimento ? tr("Programado") : tr("Pendente"));
    Label4->setVisible(rendimento);

    // Localizar opens the parameters itself, but returns before doing so when the date or the
    // location is refused.
    if (!Q_Parametros.Active())
        AbreParametros();
    // Stop control is offered only when the company's parameters say UTILIZA_CONTROLE_PARADAS = 1;
    // without a parameter row it stays hidden.
    pnlParar->setVisible(!Q_Parametros.IsEmpty()
                         && weighing::ValorIgual(Q_Parametros.FieldByName(QStringLiteral("UTILIZA_CONTROLE_PARADAS")).AsVariant(), 1));
    // The toolbar is rebuilt after pnlParar's visibility is settled.
    MontaToolBar();
    // with stop control on, the stop control takes over the station's stops (a stop left open
    // is shown again), on the line the list starts on: the company's deboning line, or the
    // user's first line when the company has none among the user's lines
    if (!pnlParar->isHidden())
        paradas_->GerenciarParada(IdLinhaProducao());
}

// Loads Q_Linha's rows into the combo with each line id as item data, so findData locates a line
// by id and combo index i maps to record i + 1. preenchendo_ is raised and signals are blocked, so
// filling starts nothing.
void TF_PesagemDesossa::PreencheLinhas()
{
    QScopedValueRollback<bool> preenchendo(preenchendo_, true);
    const QSignalBlocker bloqueio(DBLookupComboBox2);
    DBLookupComboBox2->clear();
    if (!Q_Linha.Active())
        return;
    for (Q_Linha.First(); !Q_Linha.Eof(); Q_Linha.Next())
        DBLookupComboBox2->addItem(Q_Linha.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                   Q_Linha.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat());
    // Back on the first record with no combo item selected; CampoLinha answers empty until a line
    // is chosen.
    Q_Linha.First();
    DBLookupComboBox2->setCurrentIndex(-1);
}

// Loads the processes the same way, but selects the first one, matching Q_Processo left on its
// first record; the signal blocker keeps this from moving the query.
void TF_PesagemDesossa::PreencheProcessos()
{
    const QSignalBlocker bloqueio(cmbProcessos);
    cmbProcessos->clear();
    if (!Q_Processo.Active())
        return;
    for (Q_Processo.First(); !Q_Processo.Eof(); Q_Processo.Next())
        cmbProcessos->addItem(Q_Processo.FieldByName(QStringLiteral("DESCRICAO_PROCESSO")).AsString(),
                              Q_Processo.FieldByName(QStringLiteral("ID_PROCESSO")).AsFloat());
    Q_Processo.First();
    cmbProcessos->setCurrentIndex(cmbProcessos->count() > 0 ? 0 : -1);
}

// Moves Q_Linha to the chosen item's record. An index of -1 leaves the record where it is but
// still refreshes the header.
void TF_PesagemDesossa::LinhaEscolhida(int indice)
{
    if (preenchendo_ || !Q_Linha.Active())
        return;
    if (indice >= 0)
        Q_Linha.setRecNo(indice + 1);
    Q_LinhaAfterScroll();
}

// Keeps Q_Processo on the chosen process, which IdProcesso reads; searching happens only when the
// operator activates an item.
void TF_PesagemDesossa::ProcessoEscolhido(int indice)
{
    if (indice >= 0 && Q_Processo.Active())
        Q_Processo.setRecNo(indice + 1);
}

void TF_PesagemDesossa::Q_LinhaAfterScroll()
{
    AjustaLinhaProducao();
    // With stop control shown, the stop service follows the newly chosen line.
    if (!pnlParar->isHidden())
        paradas_->AtualizaLinhaProducao(IdLinhaProducao());
}

// Shows the process row only for lines with production stages and places the date row below it
// (row 2) or in its place (row 1). It also rereads the line's processes, shows the unit column and
// the situation filter per line, and sets the header height for three or two rows.
void TF_PesagemDesossa::AjustaLinhaProducao()
{
    const bool etapas = weighing::ValorIgual(CampoLinha(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")), 1);
    auto* grade = static_cast<QGridLayout*>(Panel2->layout());
    lblProcessos->setVisible(etapas);
    cmbProcessos->setVisible(etapas);
    // The date widgets are taken out of the grid before being added at their new row.
    grade->removeWidget(lblData);
    grade->removeWidget(AdrockDateTimeEdit1);
    if (etapas) {
        // the date row below the process row
        grade->addWidget(lblData, 2, 0);
        grade->addWidget(AdrockDateTimeEdit1, 2, 1, Qt::AlignLeft);
        Panel2->setMinimumHeight(78);
        // The process list is reread for the chosen line, which selects that line's first process.
        Q_Processo.Close();
        Q_Processo.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(IdLinhaProducao());
        Q_Processo.Open();
        PreencheProcessos();
    } else {
        grade->addWidget(lblData, 1, 0);
        grade->addWidget(AdrockDateTimeEdit1, 1, 1, Qt::AlignLeft);
        Panel2->setMinimumHeight(52);
    }
    // The unit column shows only for lines with GERA_MATERIA_PRIMA_PRODUTO = 1.
    cxGrid1->setColunaVisivel(QStringLiteral("CODIGO_UNIDADE_MEDIDA"),
                              weighing::ValorIgual(CampoLinha(QStringLiteral("GERA_MATERIA_PRIMA_PRODUTO")), 1));
    // Localizar binds the situation boxes only while this panel shows.
    pnlFiltraSituacao->setVisible(CampoLinha(QStringLiteral("TIPO_PROCESSO")).toString() == u"I");
}

// Rebuilds the toolbar from scratch, so it can run again without piling up separators: the named
// widgets are detached, every other layout item is deleted, and the list is added back in order
// with a new separator for each null entry.
void TF_PesagemDesossa::MontaToolBar()
{
    // left to right: start, stop, |, exit, |, search, print, then the order commands
    QList<QWidget*> ordem{pnlIniciar, pnlParar, nullptr, B_Sair, nullptr, B_Localiza, b_imprime,
                          B_Encerra, B_EncerrarOP, b_detalhe, B_Grafico};
    for (QWidget* w : std::as_const(ordem)) {
        if (w)
            ToolBarLayout->removeWidget(w);
    }
    while (ToolBarLayout->count() > 0) {
        QLayoutItem* item = ToolBarLayout->takeAt(0);
        // After the named widgets were detached, only earlier separators remain as widgets here.
        if (QWidget* w = item->widget())
            w->deleteLater(); // old separators
        delete item;
    }
    for (QWidget* w : std::as_const(ordem))
        ToolBarLayout->addWidget(w ? w : separador(ToolBar1));
    // The stretch packs the buttons to the left.
    ToolBarLayout->addStretch(1);
}

// ---- queries ----

void TF_PesagemDesossa::AbreParametros()
{
    // The parameters follow the chosen line's company, not the session's.
    Q_Parametros.Close();
    db::bindNumber(Q_Parametros.ParamByName(QStringLiteral("codigo_empresa")), CampoLinha(QStringLiteral("CODIGO_EMPRESA")));
    Q_Parametros.Open();
}

// Compares with the server's date, so the limit does not depend on the station's clock.
bool TF_PesagemDesossa::DataPosteriorAoServidor()
{
    return DataOrdem() > session::DataHoraServidor().date();
}

bool TF_PesagemDesossa::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == AdrockDateTimeEdit1 && event->type() == QEvent::FocusOut) {
        // the operator leaves the date (a message box or the calendar taking the focus is no exit)
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason
            || motivo == Qt::ShortcutFocusReason)
            korva::app::Guarded(this, [this] { AdrockDateTimeEdit1Exit(); });
        // Returns false so the date edit still receives its focus-out.
        return false;
    }
    return TF_Consult_Form5::eventFilter(watched, event);
}

void TF_PesagemDesossa::AdrockDateTimeEdit1Exit()
{
    // Focus goes back to the date, so the operator stays on it after the message.
    if (DataPosteriorAoServidor()) {
        ui::ShowError(QStringLiteral("Data ordem não pode ser maior que a atual !"));
        AdrockDateTimeEdit1->setFocus(Qt::OtherFocusReason);
    }
}

void TF_PesagemDesossa::B_LocalizaClick() { B_LocalizarClick(); }

void TF_PesagemDesossa::Localizar()
{
    // emBusca_ drops nested searches, such as one started by a date or combo change while this one
    // runs; the rollback restores it on every return.
    if (emBusca_)
        return;
    QScopedValueRollback<bool> busca(emBusca_, true);
    // Remembered before the list closes, so the same order can be focused again afterwards.
    const QVariant ordemAnterior = CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO"));

    // the list closes first: a refused search leaves it empty, never showing another day's orders
    Q_PesagemDesossa.Close();
    cxGrid1->Atualiza(Q_PesagemDesossa);
    btnIniciar->setEnabled(false);
    // Clears the memo and disables printing for the now empty list.
    Q_PesagemDesossaAfterScroll();

    if (DataPosteriorAoServidor()) {
        ui::ShowError(QStringLiteral("Data ordem não pode ser maior que a atual !"));
        AdrockDateTimeEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // LocalProducao -1 comes from LocalProducaoUsuario: location-based production is on but the
    // user has no location, or the lookup failed.
    if (UsandoLocalProducao && LocalProducao == -1) {
        ui::ShowError(MensagemSemLocal());
        return;
    }

    AbreParametros();
    // Without a parameter row orders are treated as not tied to terminals.
    const double controla = Q_Parametros.IsEmpty()
                                ? 0
                                : Q_Parametros.FieldByName(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).AsFloat();
    // The terminal and its alias show only when orders are assigned per terminal.
    lblTerminal->setVisible(controla != 0);
    txtTerminal->setVisible(controla != 0);

    db::Query& q = Q_PesagemDesossa;
    db::bindNumber(q.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")), CampoLinha(QStringLiteral("ID_LINHA_PRODUCAO")));
    q.ParamByName(QStringLiteral("DATA_DESOSSA")).setDateTime(QDateTime(DataOrdem(), QTime(0, 0)));
    // 0 when location-based production is off; the statement's COALESCE then lets through orders
    // whose weighings carry no location.
    q.ParamByName(QStringLiteral("ID_LOCAL_PRODUCAO")).setInteger(LocalProducao);
    q.ParamByName(QStringLiteral("TERMINAL")).setString(NomeTerminal);
    q.ParamByName(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).setFloat(controla);
    q.ParamByName(QStringLiteral("ID_PROCESSO")).setFloat(IdProcesso());
    // The situation filter applies only while its panel shows. A cleared box or a hidden panel
    // binds 'X', which no state equals, so on an industrial line with every box cleared the list
    // comes back empty.
    const bool filtra = !pnlFiltraSituacao->isHidden();
    q.ParamByName(QStringLiteral("FILTRA_SITUACAO")).setInteger(filtra ? 1 : 0);
    auto situacao = [filtra](QCheckBox* c, const char* valor) {
        return filtra && c->isChecked() ? QString::fromUtf8(valor) : QStringLiteral("X");
    };
    q.ParamByName(QStringLiteral("PROGRAMADA")).setString(situacao(chkProgramada, "Programada"));
    q.ParamByName(QStringLiteral("ATIVA")).setString(situacao(chkIniciado, "Ativa"));
    q.ParamByName(QStringLiteral("DESATIVADA")).setString(situacao(chkEncerrada, "Desativada"));
    q.Open();
    // back on the order that was chosen before, when the list still has it
    if (!ordemAnterior.isNull()) {
        for (q.First(); !q.Eof(); q.Next()) {
            if (q.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsFloat() == db::numberOf(ordemAnterior))
                break;
        }
        if (q.Eof())
            q.First();
    }
    // Columns and grid are set before start is enabled, which needs at least one order.
    Q_PesagemDesossaAfterOpen();
    btnIniciar->setEnabled(!q.IsEmpty());

    // The station's scale parameters for the line's company supply the alias and numero_decimais;
    // 2 decimals are used when the station has no row or the value is null.
    Q_Parametro_Balanca.Close();
    Q_Parametro_Balanca.ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        .setInteger(qint64(db::numberOf(CampoLinha(QStringLiteral("CODIGO_EMPRESA")))));
    Q_Parametro_Balanca.ParamByName(QStringLiteral("ESTACAO")).setString(NomeTerminal);
    Q_Parametro_Balanca.Open();
    Q_Parametro_BalancaAfterOpen();
    parametro_balanca = !Q_Parametro_Balanca.IsEmpty();
    const QVariant decimais = parametro_balanca ? Q_Parametro_Balanca.FieldByName(QStringLiteral("NUMERO_DECIMAIS")).AsVariant()
                                                : QVariant();
    numero_decimais = decimais.isNull() ? 2 : db::numberOf(decimais);

    // The programmed quantity column shows only for lines with EXIBIR_QNTD_PROG_ENT_PROD = 1.
    cxGrid1->setColunaVisivel(QStringLiteral("QUANTIDADE"),
                              weighing::ValorIgual(CampoLinha(QStringLiteral("EXIBIR_QNTD_PROG_ENT_PROD")), 1));
}

void TF_PesagemDesossa::Q_Parametro_BalancaAfterOpen()
{
    // An empty alias when the station has no scale parameters.
    AliasTerminal = Q_Parametro_Balanca.IsEmpty()
                        ? QString()
                        : Q_Parametro_Balanca.FieldByName(QStringLiteral("NOME_ALIAS")).AsString();
    txtTerminal->setText(AliasTerminal);
}

// Columns follow the line type: slaughter date and plate only for 'D'; for 'I' the planning
// table's id and description are hidden and the derived OP state is shown. Industrial lists also
// hand DESC_QUEBRA to the grid.
void TF_PesagemDesossa::Q_PesagemDesossaAfterOpen()
{
    const QString tipo = CampoLinha(QStringLiteral("TIPO_PROCESSO")).toString();
    const bool industrial = tipo == u"I";
    cxGrid1->setColunaVisivel(QStringLiteral("DATA_ABATE"), tipo == u"D");
    cxGrid1->setColunaVisivel(QStringLiteral("PLACA"), tipo == u"D");
    cxGrid1->setColunaVisivel(QStringLiteral("ID_TABELA_PCP"), !industrial);
    cxGrid1->setColunaVisivel(QStringLiteral("DESCRICAO_TABELA_PCP"), !industrial);
    cxGrid1->setColunaVisivel(QStringLiteral("SITUACAO_OP"), industrial);
    // the planning table's state shows only where yield control is used
    cxGrid1->setColunaVisivel(QStringLiteral("SITUACAO_TABELA_PCP"),
                              !industrial && weighing::ValorIgual(v_utiliza_rendimento, 1));
    B_EncerrarOP->setVisible(industrial);
    cxGrid1->Atualiza(Q_PesagemDesossa, industrial ? QStringLiteral("DESC_QUEBRA") : QString());
    Q_PesagemDesossaAfterScroll();
}

void TF_PesagemDesossa::Q_PesagemDesossaAfterScroll()
{
    // Printing is offered only for orders in situation 'A'. With no order both fields read empty,
    // so printing is disabled and the memo is cleared.
    b_imprime->setEnabled(CampoOrdem(QStringLiteral("SITUACAO")).toString() == u"A");
    DBMemo1->setPlainText(CampoOrdem(QStringLiteral("OBSERVACAO_ORDEM_PRODUCAO")).toString());
}

// recNo is 1-based; the grid is focused on the record the query actually lands on.
void TF_PesagemDesossa::PosicionaOrdem(int recNo)
{
    if (!TemOrdem())
        return;
    Q_PesagemDesossa.setRecNo(recNo);
    cxGrid1->focaRegistro(Q_PesagemDesossa.RecNo() - 1);
    Q_PesagemDesossaAfterScroll();
}

// ---- routines ----

bool TF_PesagemDesossa::UsaProducaoPorLocal()
{
    // The query runs inside a savepoint that is released only on success; any exception makes the
    // answer false.
    db::Database& banco = Q_Linha.database();
    try {
        db::Savepoint sp(banco);
        db::Query q(banco);
        q.setSQL(S_UsaProducaoPorLocal);
        db::bindNumber(q.ParamByName(QStringLiteral("codigo_empresa")), CampoLinha(QStringLiteral("CODIGO_EMPRESA")));
        q.Open();
        const bool usa = !q.IsEmpty() && q.FieldByName(QStringLiteral("PRODUCAO_POR_LOCAL")).AsInteger() == 1;
        sp.release();
        return usa;
    } catch (const std::exception&) {
        return false;
    }
}

// -1 both when the user has no location and when the query fails; the callers treat the two alike.
int TF_PesagemDesossa::LocalProducaoUsuario()
{
    db::Database& banco = Q_Linha.database();
    try {
        db::Savepoint sp(banco);
        db::Query q(banco);
        q.setSQL(S_LocalProducaoUsuario);
        db::bindNumber(q.ParamByName(QStringLiteral("codigo_empresa")), CampoLinha(QStringLiteral("CODIGO_EMPRESA")));
        q.Open();
        const int local = q.IsEmpty() ? -1 : int(q.FieldByName(QStringLiteral("ID_LOCAL_PRODUCAO")).AsInteger());
        sp.release();
        return local;
    } catch (const std::exception&) {
        return -1;
    }
}

// Reads the planning table's state from the database now, for the focused order.
QString TF_PesagemDesossa::VerificaSituacaoOP()
{
    db::Query q(Q_PesagemDesossa.database());
    q.setSQL(S_VerificaSituacaoOP);
    db::bindNumber(q.ParamByName(QStringLiteral("ID_TABELA_PCP")), CampoOrdem(QStringLiteral("ID_TABELA_PCP")));
    q.Open();
    return q.FieldByName(QStringLiteral("SITUACAO_TABELA_PCP")).AsString();
}

// Switches off the entry with the fixed reason 'Produção Finalizada' and commits it in its own
// transaction; an exception from the query skips the commit.
void TF_PesagemDesossa::DesativaEntradaOP()
{
    db::Database& banco = Q_PesagemDesossa.database();
    db::Transaction transacao(banco);
    db::Query q(banco);
    q.setSQL(S_DesativaEntradaOP);
    db::bindNumber(q.ParamByName(QStringLiteral("p_id_tabela_pcp")), CampoOrdem(QStringLiteral("ID_TABELA_PCP")));
    q.ParamByName(QStringLiteral("p_motivo_parada")).setString(QStringLiteral("Produção Finalizada"));
    q.Open();
    transacao.commit();
}

// ---- commands ----

void TF_PesagemDesossa::b_detalheClick()
{
    // With no order focused nothing opens and the list is not searched again.
    if (!TemOrdem())
        return;
    {
        // Created without a parent and owned by this block, so it is destroyed when the block
        // ends; F_PesagemDesossaDetalhe points to it meanwhile. It is created even when the checks
        // below refuse to show it.
        std::unique_ptr<TF_PesagemDesossaDetalhe> detalhe(new TF_PesagemDesossaDetalhe(nullptr));
        detalhe->DefineServicos(servicos_);
        F_PesagemDesossaDetalhe = detalhe.get();
        // Only orders whose planning table is 'Iniciada' may be weighed, and with location-based
        // production only when the user has a location.
        if (CampoOrdem(QStringLiteral("SITUACAO_TABELA_PCP")).toString() != u"Iniciada")
            ui::ShowWarning(QStringLiteral("Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. "));
        else if (UsandoLocalProducao && LocalProducao == -1)
            ui::ShowError(MensagemSemLocal());
        else
            ui::ExecModal(*detalhe);
    }
    // Searches again after the detail closes, whatever happened in it, so the list shows what was
    // weighed.
    B_LocalizaClick();
}

void TF_PesagemDesossa::btnPararClick()
{
    // Ignores the click while stop control is hidden.
    if (btnParar->isHidden() || pnlParar->isHidden())
        return;
    // The stop is tied to the focused order's planning table.
    paradas_->SetIdTabelaPCP(db::numberOf(CampoOrdem(QStringLiteral("ID_TABELA_PCP"))));
    paradas_->AtivaParadaProducao();
}

void TF_PesagemDesossa::b_imprimeClick()
{
    // Company, order and the list's day are passed to the print form.
    TF_PesagemDesossaImpressao::Executa(this, {CampoOrdem(QStringLiteral("CODIGO_EMPRESA")),
                                               CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")), DataOrdem()});
}

void TF_PesagemDesossa::B_EncerraClick()
{
    if (!TemOrdem())
        return;
    const QString situacao = CampoOrdem(QStringLiteral("SITUACAO")).toString();
    // The log text keeps the order's previous situation.
    const QString texto = QStringLiteral("ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: ") + situacao + QStringLiteral(" ");
    bool liberado = false;
    {
        // A release login is required, and the login dialog is gone before anything is written.
        TF_LoginLiberacaoPesagemDesossa login(this);
        ui::ExecModal(login);
        liberado = login.Conected;
    }
    if (!liberado)
        return;
    // An order already in 'A' is reported after the login, and nothing is written.
    if (situacao == u"A") {
        ui::ShowInformation(QStringLiteral("Ordem Já Encerrada ou Finalizada Automaticamente!"));
        return;
    }
    const double ordem = db::numberOf(CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")));
    // The log row and the situation update share one transaction, committed only after both
    // statements ran.
    db::Transaction transacao(Q_GravaLogEncerramento.database());
    // A manual closing is tied to no single weighing, so the weighing id and the release flag are
    // written as 0.
    Q_GravaLogEncerramento.ParamByName(QStringLiteral("ID_PESAGEM_DESOSSA")).setFloat(0);
    Q_GravaLogEncerramento.ParamByName(QStringLiteral("DATA")).setDateTime(korva::app::WorkstationNow());
    Q_GravaLogEncerramento.ParamByName(QStringLiteral("USERNAME")).setString(session::UsuarioBanco());
    Q_GravaLogEncerramento.ParamByName(QStringLiteral("DESCRICAO")).setString(texto);
    Q_GravaLogEncerramento.ParamByName(QStringLiteral("LIBERACAO")).setFloat(0);
    Q_GravaLogEncerramento.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(ordem);
    Q_GravaLogEncerramento.ExecSQL();
    Q_Encerramento.ParamByName(QStringLiteral("SITUACAO")).setString(QStringLiteral("A"));
    Q_Encerramento.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(ordem);
    Q_Encerramento.ExecSQL();
    transacao.commit();
    // The list is not read again; its row takes the new state, so that it shows closed and a
    // second "Encerrar Ordem" on it is told so.
    Q_PesagemDesossa.Edit();
    Q_PesagemDesossa.FieldByName(QStringLiteral("SITUACAO")).SetValue(QStringLiteral("A"));
    Q_PesagemDesossa.Post();
    cxGrid1->modelo->AtualizaRegistro(Q_PesagemDesossa);
    Q_PesagemDesossaAfterScroll();
}

void TF_PesagemDesossa::B_EncerrarOPClick()
{
    if (!TemOrdem())
        return;
    // Read as text so the id appears in the messages as stored.
    const QString id = Q_PesagemDesossa.FieldByName(QStringLiteral("ID_TABELA_PCP")).AsString();
    if (!ui::AskYesNo(QStringLiteral("Deseja desativar a Entrada da Produção da O.P. ") + id + QStringLiteral(" ? ")))
        return;
    const QString situacao = CampoOrdem(QStringLiteral("SITUACAO_TABELA_PCP")).toString();
    // Another program may have changed the planning table since the search; on a mismatch the list
    // is searched again instead of acting on a stale row.
    if (VerificaSituacaoOP() != situacao) {
        ui::ShowWarning(QStringLiteral("Atenção!") + QStringLiteral("A OP ") + id
                        + QStringLiteral(" pode ter sido alterada por outro programa e não está com a situação correta! "
                                         "Para prosseguir é necessário atualizar a tela."));
        B_LocalizaClick();
        return;
    }
    // Only a started planning table can have its entry switched off.
    if (situacao != u"Iniciada") {
        ui::ShowError(QStringLiteral("Atenção! A O. P. ") + id + QStringLiteral(" não esta iniciada. Por favor, verifique!"));
        return;
    }
    DesativaEntradaOP();
    // Searches again so the list shows the order's new state.
    B_LocalizaClick();
}
