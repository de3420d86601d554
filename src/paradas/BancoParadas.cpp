/*
 * Gives stop control its own database connection, opened like the module's, which on every connect
 * takes over the module's role, company and clock settings plus a lock timeout. Every method goes
 * through conexao(), which reopens a dropped connection, and then runs its statements: reading the
 * open stop, the idle time, the active order, the categories and reasons, and inserting or closing
 * a stop. paradaDe and itens map the current query rows into Parada and ItemParada.
 */
#include "BancoParadas.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Values.h"
#include "session/SessionRoutines.h"

#include <atomic>

namespace paradas {

namespace {

// The station's open stops, the oldest first.
const db::Sql S_ControleParadaProducao{"paradas.Q_ControleParadaProducao", {
    "SELECT CPP.ID_CONTROLE_PARADA_PRODUCAO, CPP.ID_LINHA_PRODUCAO, CPP.ID_TABELA_PCP, CPP.ESTACAO_TRABALHO,",
    "       CPP.DATA_HORA_INICIO, CPP.OPERADOR, CPP.ORIGEM_PARADA, CPP.DATA_HORA_FINAL,",
    "       CPP.ID_CATEGORIA_PARADA_MOTIVO, LP.DESCRICAO DESCRICAO_LINHA_PRODUCAO,",
    "       (SELECT MAX(PB.NOME_ALIAS) FROM KORVA_PCP.PARAMETRO_BALANCA PB",
    "         WHERE PB.ESTACAO = :ESTACAO_TRABALHO AND PB.CODIGO_EMPRESA = LP.CODIGO_EMPRESA) DESCRICAO_ESTACAO_TRABALHO",
    "  FROM KORVA_PCP.CONTROLE_PARADA_PRODUCAO CPP",
    "  LEFT JOIN KORVA_PCP.LINHA_PRODUCAO LP ON CPP.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO",
    " WHERE CPP.ESTACAO_TRABALHO = :ESTACAO_TRABALHO",
    "   AND CPP.DATA_HORA_FINAL IS NULL",
    " ORDER BY CPP.DATA_HORA_INICIO, CPP.ID_CONTROLE_PARADA_PRODUCAO"}};

// The end and the reason are left out, so a new row is an open stop that the open-stop query finds
// through its null DATA_HORA_FINAL.
const db::Sql S_InsereParada{"paradas.Q_ControleParadaProducao.insert", {
    "insert into korva_pcp.controle_parada_producao",
    "  (ID_CONTROLE_PARADA_PRODUCAO, ID_LINHA_PRODUCAO, ID_TABELA_PCP, ESTACAO_TRABALHO, ",
    "   DATA_HORA_INICIO, OPERADOR, ORIGEM_PARADA)",
    "values",
    "  (:ID_CONTROLE_PARADA_PRODUCAO, :ID_LINHA_PRODUCAO, :ID_TABELA_PCP, :ESTACAO_TRABALHO,",
    "   :DATA_HORA_INICIO, :OPERADOR, :ORIGEM_PARADA)"}};

// Matched by the stop's id alone; GravaParada requires exactly one row to change.
const db::Sql S_AlteraParada{"paradas.Q_ControleParadaProducao.modify", {
    "update korva_pcp.controle_parada_producao",
    "set",
    "  OPERADOR = :OPERADOR,",
    "  DATA_HORA_FINAL = :DATA_HORA_FINAL,",
    "  ID_CATEGORIA_PARADA_MOTIVO = :ID_CATEGORIA_PARADA_MOTIVO",
    "where",
    "  ID_CONTROLE_PARADA_PRODUCAO = ",
    ":OLD_ID_CONTROLE_PARADA_PRODUCAO"}};

const db::Sql S_CategoriaParada{"paradas.Q_CategoriaParada", {
    "SELECT cp.id_categoria_parada,",
    "       cp.descricao",
    "  FROM korva_pcp.categoria_parada cp",
    " ORDER BY cp.descricao asc  "}};

// Each reason comes with a constant 0 in the selecionado column.
const db::Sql S_CategoriaParadaMotivo{"paradas.Q_CategoriaParadaMotivo", {
    "SELECT 0 selecionado,",
    "       cpm.id_categoria_parada_motivo,",
    "       cpm.descricao",
    "  FROM korva_pcp.categoria_parada_motivo cpm  ",
    " WHERE cpm.id_categoria_parada = :id_categoria_parada",
    " ORDER BY cpm.descricao ASC"}};

const db::Sql S_Parametros{"paradas.Q_Parametros", {
    "SELECT P.TEMPO_OCIOSO_CTRL_PARADAS",
    "  FROM KORVA_PCP.PARAMETROS P",
    " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"}};

// With id_tabela_pcp 0, only today's weighings of the terminal count; with a positive id, only
// that table. Closed tables are excluded, and the newest movement comes first, so the first row is
// the order used.
const db::Sql S_PesquisaOPAtivaEntradaProducao{"paradas.Q_PesquisaOPAtivaEntradaProducao", {
    "SELECT CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_TABELA_PCP, DESCRICAO_LINHA_PRODUCAO",
    "  FROM (SELECT T.CODIGO_EMPRESA, T.ID_LINHA_PRODUCAO, T.ID_TABELA_PCP,",
    "               LP.DESCRICAO DESCRICAO_LINHA_PRODUCAO, PD.DATA_MOVIMENTO",
    "          FROM KORVA_PEC.PESAGEM_DESOSSA PD, KORVA_PCP.ORDEM_PRODUCAO OP, KORVA_PCP.TABELA_PCP T,",
    "               KORVA_PCP.LINHA_PRODUCAO LP",
    "         WHERE LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO",
    "           AND T.ID_TABELA_PCP = OP.ID_TABELA_PCP",
    "           AND OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO",
    "           AND PD.NOME_TERMINAL = :NOME_TERMINAL",
    "           AND ((:id_tabela_pcp::numeric = 0 AND TRUNC(PD.DATA_MOVIMENTO) = TRUNC(sysdate()))",
    "                OR (:id_tabela_pcp::numeric > 0 AND T.ID_TABELA_PCP = :id_tabela_pcp))",
    "           AND T.DATA_ENCERRAMENTO IS NULL",
    "           AND LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO) ATIVAS",
    " ORDER BY DATA_MOVIMENTO DESC"}};

// The same search for output, through the terminal's entry lots and their production date.
const db::Sql S_PesquisaOPAtivaSaidaProducao{"paradas.Q_PesquisaOPAtivaSaidaProducao", {
    "SELECT CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_TABELA_PCP, DESCRICAO_LINHA_PRODUCAO",
    "  FROM (SELECT T.CODIGO_EMPRESA, T.ID_LINHA_PRODUCAO, T.ID_TABELA_PCP,",
    "               LP.DESCRICAO DESCRICAO_LINHA_PRODUCAO, LE.DATA_PRODUCAO",
    "          FROM KORVA_PCP.LOTE_ENTRADA LE, KORVA_PCP.TABELA_PCP T, KORVA_PCP.LINHA_PRODUCAO LP",
    "         WHERE LP.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO",
    "           AND LE.ID_TABELA_PCP = T.ID_TABELA_PCP",
    "           AND LE.NOME_TERMINAL = :NOME_TERMINAL",
    "           AND ((:id_tabela_pcp::numeric = 0 AND LE.DATA_PRODUCAO = TRUNC(sysdate()))",
    "                OR (:id_tabela_pcp::numeric > 0 AND LE.ID_TABELA_PCP = :id_tabela_pcp))",
    "           AND T.DATA_ENCERRAMENTO IS NULL",
    "           AND LE.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO) ATIVAS",
    " ORDER BY DATA_PRODUCAO DESC"}};

const db::Sql S_AliasEstacao{"paradas.AliasEstacao", {
    "SELECT NOME_ALIAS                    ",
    "  FROM KORVA_PCP.PARAMETRO_BALANCA   ",
    " WHERE ESTACAO = :ESTACAO_TRABALHO   ",
    "  AND CODIGO_EMPRESA = :CODIGO_EMPRESA"}};

// What the stop connection takes over from the module's session.
const db::Sql S_SessaoModulo{"paradas.SessaoModulo", {
    "SELECT current_user::text PAPEL, pkg_korva.get_empresa() EMPRESA,",
    "       current_setting('korva.agora', true) AGORA,",
    "       current_setting('korva.deslocamento', true) DESLOCAMENTO"}};

// set_config with false makes the role last for the session rather than only the current
// transaction.
const db::Sql S_AssumePapel{"paradas.AssumePapel", {
    "SELECT set_config('role', :PAPEL, false)"}};

// COALESCE binds an empty setting when the module's value is missing, since current_setting with
// true yields NULL for an unset name.
const db::Sql S_AssumeSessao{"paradas.AssumeSessao", {
    "SELECT korva.set_nls_parameters(), pkg_korva.set_empresa(:EMPRESA),",
    "       set_config('korva.agora', COALESCE(:AGORA, ''), false),",
    "       set_config('korva.deslocamento', COALESCE(:DESLOCAMENTO, ''), false),",
    "       set_config('lock_timeout', '5s', false)"}};

// Reads the current row; the line and table ids stay variants so that a null survives.
Parada paradaDe(db::Query& q)
{
    Parada p;
    p.id = q.FieldByName(QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO")).AsFloat();
    p.idLinhaProducao = q.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsVariant();
    p.idTabelaPcp = q.FieldByName(QStringLiteral("ID_TABELA_PCP")).AsVariant();
    p.estacao = q.FieldByName(QStringLiteral("ESTACAO_TRABALHO")).AsString();
    p.inicio = q.FieldByName(QStringLiteral("DATA_HORA_INICIO")).AsDateTime();
    p.operador = q.FieldByName(QStringLiteral("OPERADOR")).AsString();
    p.origem = int(q.FieldByName(QStringLiteral("ORIGEM_PARADA")).AsInteger());
    p.descricaoLinha = q.FieldByName(QStringLiteral("DESCRICAO_LINHA_PRODUCAO")).AsString();
    p.descricaoEstacao = q.FieldByName(QStringLiteral("DESCRICAO_ESTACAO_TRABALHO")).AsString();
    return p;
}

// Walks the whole result from its first row; the id column is the caller's choice, while the text
// always comes from DESCRICAO.
QList<ItemParada> itens(db::Query& q, const QString& campoId)
{
    QList<ItemParada> l;
    for (q.First(); !q.Eof(); q.Next())
        l.append({q.FieldByName(campoId).AsFloat(), q.FieldByName(QStringLiteral("DESCRICAO")).AsString()});
    return l;
}

} // namespace

BancoParadas::BancoParadas(db::Database& modulo) : modulo_(modulo)
{
    // The static counter gives each instance a distinct connection name, such as
    // Data_Base_Paradas_1 and then Data_Base_Paradas_2.
    static std::atomic<int> numero{0};
    banco_ = std::make_unique<db::Database>(QStringLiteral("Data_Base_Paradas_%1").arg(++numero));
    // The hook is set before the first open, so the very first connection already takes over the
    // module's session.
    banco_->setAfterConnect([this](db::Database& d) { AssumeSessaoDoModulo(d); });
    banco_->openLike(modulo_);
}

BancoParadas::~BancoParadas() = default;

db::Database& BancoParadas::banco() { return *banco_; }

db::Database& BancoParadas::conexao()
{
    // Reopening runs the after-connect hook again, so a restored connection gets the module's
    // session back.
    if (!banco_->connected())
        banco_->openLike(modulo_);
    return *banco_;
}

// The role is set before the remaining session settings, which then run under that role.
void BancoParadas::AssumeSessaoDoModulo(db::Database& banco)
{
    QVariant papel, empresa, agora, deslocamento;
    {
        // read without disturbing a transaction the module may have open
        db::Savepoint sp(modulo_);
        db::Query q(modulo_);
        q.setSQL(S_SessaoModulo);
        q.Open();
        papel = q.FieldByName(QStringLiteral("PAPEL")).AsVariant();
        empresa = q.FieldByName(QStringLiteral("EMPRESA")).AsVariant();
        agora = q.FieldByName(QStringLiteral("AGORA")).AsVariant();
        deslocamento = q.FieldByName(QStringLiteral("DESLOCAMENTO")).AsVariant();
        // The savepoint is released after the read, leaving any transaction open on the module as
        // it was.
        sp.release();
    }
    db::Query r(banco);
    r.setSQL(S_AssumePapel);
    r.ParamByName(QStringLiteral("PAPEL")).setString(papel.toString());
    r.Open();
    db::Query s(banco);
    s.setSQL(S_AssumeSessao);
    db::bindNumber(s.ParamByName(QStringLiteral("EMPRESA")), empresa);
    s.ParamByName(QStringLiteral("AGORA")).setString(agora.toString());
    s.ParamByName(QStringLiteral("DESLOCAMENTO")).setString(deslocamento.toString());
    s.Open();
}

QDateTime BancoParadas::DataHoraServidor() { return session::DataHoraServidor(conexao()); }

QString BancoParadas::UsuarioBanco() { return session::UsuarioBanco(conexao()); }

// Returns a null variant when the company has no parameters row.
QVariant BancoParadas::TempoOcioso()
{
    db::Database& d = conexao();
    db::Query q(d);
    q.setSQL(S_Parametros);
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(session::EmpresaAtual(d));
    q.Open();
    return q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("TEMPO_OCIOSO_CTRL_PARADAS")).AsVariant();
}

// Only the first row, the oldest open stop of the station, is returned.
std::optional<Parada> BancoParadas::ParadaAberta(const QString& estacao)
{
    db::Query q(conexao());
    q.setSQL(S_ControleParadaProducao);
    q.ParamByName(QStringLiteral("ESTACAO_TRABALHO")).setString(estacao);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return paradaDe(q);
}

std::optional<OrdemAtiva> BancoParadas::PesquisaOPAtiva(TPrograma programa, const QString& terminal, double idLinha,
                                                         double idTabelaPcp)
{
    db::Query q(conexao());
    q.setSQL(programa == TPrograma::EntradaProducao ? S_PesquisaOPAtivaEntradaProducao : S_PesquisaOPAtivaSaidaProducao);
    q.ParamByName(QStringLiteral("NOME_TERMINAL")).setString(terminal);
    q.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(idLinha);
    q.ParamByName(QStringLiteral("id_tabela_pcp")).setFloat(idTabelaPcp);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    OrdemAtiva o;
    o.codigoEmpresa = q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant();
    o.idLinhaProducao = q.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsFloat();
    o.idTabelaPcp = q.FieldByName(QStringLiteral("ID_TABELA_PCP")).AsFloat();
    o.descricaoLinha = q.FieldByName(QStringLiteral("DESCRICAO_LINHA_PRODUCAO")).AsString();
    return o;
}

// The id comes from the sequence and the operator is the stop connection's database user; the
// station's description stays empty when no scale parameter row matches.
Parada BancoParadas::InsereParada(TPrograma programa, const QString& estacao, const OrdemAtiva& ordem,
                                  const QDateTime& inicio)
{
    db::Database& d = conexao();
    Parada p;
    p.id = session::ProximoSequencial(QStringLiteral("KORVA_PCP.SQ_CONTROLE_PARADA_PRODUCAO"), d);
    p.inicio = inicio;
    p.estacao = estacao;
    p.operador = session::UsuarioBanco(d);
    p.origem = OrigemParada(programa);
    p.idTabelaPcp = ordem.idTabelaPcp;
    p.idLinhaProducao = ordem.idLinhaProducao;
    p.descricaoLinha = ordem.descricaoLinha;
    {
        db::Query a(d);
        a.setSQL(S_AliasEstacao);
        a.ParamByName(QStringLiteral("ESTACAO_TRABALHO")).setString(estacao);
        a.ParamByName(QStringLiteral("CODIGO_EMPRESA")).setFloat(session::EmpresaAtual(d));
        a.Open();
        p.descricaoEstacao = a.IsEmpty() ? QString() : a.FieldByName(QStringLiteral("NOME_ALIAS")).AsString();
    }
    db::Query q(d);
    q.setSQL(S_InsereParada);
    q.ParamByName(QStringLiteral("ID_CONTROLE_PARADA_PRODUCAO")).setFloat(p.id);
    q.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).setFloat(ordem.idLinhaProducao);
    q.ParamByName(QStringLiteral("ID_TABELA_PCP")).setFloat(ordem.idTabelaPcp);
    q.ParamByName(QStringLiteral("ESTACAO_TRABALHO")).setString(estacao);
    q.ParamByName(QStringLiteral("DATA_HORA_INICIO")).setDateTime(inicio);
    q.ParamByName(QStringLiteral("OPERADOR")).setString(p.operador);
    q.ParamByName(QStringLiteral("ORIGEM_PARADA")).setInteger(p.origem);
    q.ExecSQL();
    return p;
}

// A null fim binds a null end, which keeps the stop open; a changed row count other than one is
// reported as the stop no longer existing.
void BancoParadas::GravaParada(const Parada& parada, const QVariant& fim, const QVariant& idMotivo)
{
    db::Query q(conexao());
    q.setSQL(S_AlteraParada);
    q.ParamByName(QStringLiteral("OPERADOR")).setString(parada.operador);
    if (fim.isNull())
        q.ParamByName(QStringLiteral("DATA_HORA_FINAL")).setNull(db::ParamType::DateTime);
    else
        q.ParamByName(QStringLiteral("DATA_HORA_FINAL")).setDateTime(fim.toDateTime());
    db::bindNumber(q.ParamByName(QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO")), idMotivo);
    q.ParamByName(QStringLiteral("OLD_ID_CONTROLE_PARADA_PRODUCAO")).setFloat(parada.id);
    q.ExecSQL();
    if (q.RowsAffected() != 1)
        throw db::DbError(QStringLiteral("A parada %1 não existe mais.").arg(db::numberText(parada.id)));
}

QList<ItemParada> BancoParadas::Categorias()
{
    db::Query q(conexao());
    q.setSQL(S_CategoriaParada);
    q.Open();
    return itens(q, QStringLiteral("ID_CATEGORIA_PARADA"));
}

// Only the reasons of the given category, sorted by description.
QList<ItemParada> BancoParadas::Motivos(double idCategoria)
{
    db::Query q(conexao());
    q.setSQL(S_CategoriaParadaMotivo);
    q.ParamByName(QStringLiteral("id_categoria_parada")).setFloat(idCategoria);
    q.Open();
    return itens(q, QStringLiteral("ID_CATEGORIA_PARADA_MOTIVO"));
}

} // namespace paradas
