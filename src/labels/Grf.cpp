/*
 * Reads the GRF packages and their files from the database, sends a file's stored text to a
 * printer port and logs each file that went out. A screen lists every package with Pacotes, marks
 * those the layouts of scratch list 99 need with PacotesExigidos and PreMarca, then
 * ArquivosDosPacotes copies the marked ids into scratch list 1 and reads their files. EnviaArquivo
 * fetches one file's text, writes it to the port and hands it to a RegistroEnvios, which writes
 * the log row on the screen's connection or on one of its own. List 99 is read as the caller left
 * it; list 1 is refilled on each call.
 */
#include "Grf.h"

#include "SaidaPorta.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "session/SessionRoutines.h"

#include <QUuid>

namespace labels::grf {

namespace {

// SELECIONADO is a constant 0 here; Pacotes does not read it and leaves every package unmarked.
const db::Sql Q_Grf{"labels.Grf.Q_Grf", {
    "SELECT 0 SELECIONADO,",
    "       P.*",
    "FROM KORVA_PCP.PACOTE_GRF P",
    "ORDER BY P.ID_PACOTE_GRF"}};

const db::Sql Q_Layout{"labels.Grf.Q_Layout", {
    "SELECT LE.ID_LAYOUT_EXP, LE.DESCRICAO",
    "  FROM KORVA_VEN.LAYOUT_EXP LE",
    " WHERE LE.ID_LAYOUT_EXP IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 99)",
    " ORDER BY LE.ID_LAYOUT_EXP"}};

// DISTINCT and the ORDER BY give PreMarca the ascending list its single walk depends on.
const db::Sql Q_ExpGRF{"labels.Grf.Q_ExpGRF", {
    "SELECT DISTINCT EXG.ID_PACOTE_GRF",
    "  FROM KORVA_VEN.LAYOUT_EXP_GRF EXG",
    " WHERE EXG.ID_LAYOUT_EXP IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 99)",
    " ORDER BY EXG.ID_PACOTE_GRF"}};

// STATUS is 254 spaces from lpad, a blank column to hold the send result; rows are ordered by
// package only, so files inside one package come in no set order.
const db::Sql Q_GrfItem{"labels.Grf.Q_GrfItem", {
    "SELECT 1 SELECIONADO, G.ID_ARQUIVOS_GRF, g.nome_arquivo, lpad(' ', 254) status",
    "      ,P.DESCRICAO DESCRICAO_PACOTE",
    "  FROM KORVA_PCP.ARQUIVOS_GRF G",
    "      ,KORVA_PCP.PACOTE_GRF   P",
    " WHERE P.ID_PACOTE_GRF = G.ID_PACOTE_GRF",
    "   AND G.ID_PACOTE_GRF  IN (SELECT NUMERO",
    "                             FROM KORVA.CLAUSULA_IN",
    "                            WHERE CHAVE = 1)",
    "ORDER BY P.ID_PACOTE_GRF"}};

const db::Sql Q_Arquivo{"labels.Grf.Q_Arquivo", {
    "SELECT ARQUIVO",
    "FROM KORVA_PCP.ARQUIVOS_GRF ",
    "WHERE ID_ARQUIVOS_GRF = :ID_ARQUIVOS_GRF"}};

// The row's id comes from the sequence, its date from sysdate() and its user from the trimmed
// session_user; only the file, package, workstation and port come from parameters.
const db::Sql Q_Registro{"labels.Grf.Q_Registro", {
    "INSERT INTO korva_pcp.arquivos_grf_impressao",
    "  (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo, data_impressao,",
    "   usuario_impressao, estacao_trabalho, porta_impressao)",
    "VALUES (nextval('korva_pcp.sq_arquivos_grf_impressao'), :id_arquivos_grf, :descricao_pacote, :nome_arquivo,",
    "        sysdate(), trim(session_user), :estacao_trabalho, :porta_impressao)"}};

} // namespace

std::vector<Pacote> Pacotes(db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_Grf);
    q.Open();
    std::vector<Pacote> r;
    for (q.First(); !q.Eof(); q.Next())
        r.push_back({false, q.FieldByName(QStringLiteral("ID_PACOTE_GRF")).AsFloat(),
                     q.FieldByName(QStringLiteral("DESCRICAO")).AsString()});
    return r;
}

QList<double> PacotesExigidos(db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_ExpGRF);
    q.Open();
    QList<double> r;
    for (q.First(); !q.Eof(); q.Next())
        r << q.Fields(0).AsFloat();
    return r;
}

void PreMarca(std::vector<Pacote>& pacotes, const QList<double>& exigidos)
{
    // one walk over both ascending lists; a required id repeated or without a package is passed over
    qsizetype j = 0;
    // Both lists must be ascending; packages come ordered by id from Q_Grf. Example: packages 1,
    // 3, 5 and required 3, 4, 5: package 1 leaves j at 0; package 3 matches exigidos[0]; package 5
    // moves j past 3 and 4 to index 2 and matches. A package already marked is never unmarked.
    for (Pacote& p : pacotes) {
        while (j < exigidos.size() && exigidos[j] < p.id)
            ++j;
        if (j < exigidos.size() && exigidos[j] == p.id)
            p.selecionado = true;
    }
}

QList<std::pair<double, QString>> LayoutsUtilizados(db::Database& db)
{
    db::Query q(db);
    q.setSQL(Q_Layout);
    q.Open();
    QList<std::pair<double, QString>> r;
    for (q.First(); !q.Eof(); q.Next())
        r.append({q.Fields(0).AsFloat(), q.Fields(1).AsString()});
    return r;
}

std::vector<Arquivo> ArquivosDosPacotes(db::Database& db, const std::vector<Pacote>& pacotes)
{
    // Clearing list 1 first keeps packages from an earlier call out of the result; with nothing
    // marked the query returns no files.
    session::LimpaClausulaIn(1, db);
    for (const Pacote& p : pacotes)
        if (p.selecionado)
            session::InsereClausulaIn(1, p.id, db);
    db::Query q(db);
    q.setSQL(Q_GrfItem);
    q.Open();
    std::vector<Arquivo> r;
    // Each file keeps the default mark true, and its status is the blank padding from the query.
    for (q.First(); !q.Eof(); q.Next()) {
        Arquivo a;
        a.id = q.FieldByName(QStringLiteral("ID_ARQUIVOS_GRF")).AsFloat();
        a.nome = q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString();
        a.pacote = q.FieldByName(QStringLiteral("DESCRICAO_PACOTE")).AsString();
        a.status = q.FieldByName(QStringLiteral("STATUS")).AsString();
        r.push_back(a);
    }
    return r;
}

RegistroEnvios::RegistroEnvios(db::Database& principal) : principal_(principal) {}
RegistroEnvios::~RegistroEnvios() = default;

void RegistroEnvios::Registra(const Arquivo& arquivo, const QString& porta, const QString& estacao)
{
    db::Database* destino = &principal_;
    // While the screen's connection is in a transaction, a row written there would commit or roll
    // back with the caller's work, so a second connection is opened on first need, under a name
    // made unique by a UUID, and kept for the object's life.
    if (principal_.InTransaction()) {
        if (!propria_) {
            propria_ = std::make_unique<db::Database>(QStringLiteral("korva_registro_grf_")
                                                      + QUuid::createUuid().toString(QUuid::Id128));
            propria_->openLike(principal_);
        }
        destino = propria_.get();
    }
    db::Query q(*destino);
    q.setSQL(Q_Registro);
    q.ParamByName(QStringLiteral("id_arquivos_grf")).setFloat(arquivo.id);
    q.ParamByName(QStringLiteral("descricao_pacote")).setString(arquivo.pacote);
    q.ParamByName(QStringLiteral("nome_arquivo")).setString(arquivo.nome);
    q.ParamByName(QStringLiteral("estacao_trabalho")).setString(estacao);
    q.ParamByName(QStringLiteral("porta_impressao")).setString(porta);
    q.ExecSQL();
}

QString EnviaArquivo(db::Database& db, RegistroEnvios& registro, Arquivo& arquivo, const QString& porta,
                     const QString& estacao)
{
    // A failure sets the status to "Falhou" but leaves the mark, so a failed file stays selected
    // for another send.
    auto falha = [&](const QString& log) {
        arquivo.status = QStringLiteral("Falhou");
        return log;
    };
    try {
        // GENERIC, in any case, is refused before the database is read.
        if (porta.toUpper() == u"GENERIC")
            return falha(QStringLiteral("FALHA: Porta inválida! (") + porta + QStringLiteral("). Arquivo ") + arquivo.nome);
        db::Query q(db);
        q.setSQL(Q_Arquivo);
        q.ParamByName(QStringLiteral("ID_ARQUIVOS_GRF")).setFloat(arquivo.id);
        q.Open();
        // A file id with no row sends an empty text.
        const QString conteudo = q.IsEmpty() ? QString() : q.Fields(0).AsString();
        try {
            // TSPRN and PRN must match exactly; every other port gets the text as UTF-8 bytes.
            if (porta == u"TSPRN" || porta == u"PRN")
                ImprimeDispositivoTexto(porta, conteudo);
            else
                EscreveDispositivo(porta, conteudo.toUtf8());
        } catch (const ErroPorta& e) {
            // Only failures while binding or opening the port become "Acesso Negado"; an error at
            // any other stage is rethrown out of this block.
            if (e.etapa() == Etapa::Vincular || e.etapa() == Etapa::Abrir)
                return falha(QStringLiteral("FALHA: Acesso Negado. Arquivo ") + arquivo.nome);
            throw;
        }
        // The log is written only after the port took the data; if writing it throws db::DbError,
        // the handler below reports the file as failed although its bytes already went out.
        registro.Registra(arquivo, porta, estacao);
        arquivo.selecionado = false;
        arquivo.status = QStringLiteral("Enviado com sucesso!");
        return QStringLiteral("SUCESSO: Arquivo ") + arquivo.nome + QStringLiteral(" OK!");
    } catch (const ErroEtiqueta& e) {
        return falha(QStringLiteral("FALHA: ") + e.mensagem() + QStringLiteral(". Arquivo ") + arquivo.nome);
    } catch (const db::DbError& e) {
        return falha(QStringLiteral("FALHA: ") + e.primary() + QStringLiteral(". Arquivo ") + arquivo.nome);
    }
}

} // namespace labels::grf
