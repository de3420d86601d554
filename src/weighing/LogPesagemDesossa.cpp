/*
 * Builds and runs the single INSERT of a weighing log row. Q_GravaLog takes the row's key from the
 * sequence and fixes LIBERACAO at 1, and GravaLogPesagem binds the record's fields by name before
 * it executes the statement.
 */
#include "LogPesagemDesossa.h"

#include "db/Query.h"
#include "db/Sql.h"

namespace weighing {

namespace {

const db::Sql Q_GravaLog{"weighing.GravaLog", {
    "INSERT INTO /*PRG #5107*/ KORVA_PEC.PESAGEM_DESOSSA_LOG",
    "  (ID_PESAGEM_DESOSSA_LOG, ID_PESAGEM_DESOSSA, DATA, USERNAME, DESCRICAO, LIBERACAO, ID_ORDEM_PRODUCAO)",
    "VALUES (nextval('KORVA_PEC.SQ_PESAGEM_DESOSSA_LOG'), :ID_PESAGEM_DESOSSA, :DATA, :USERNAME,",
    "        :DESCRICAO, 1, :ID_ORDEM_PRODUCAO)"}};

} // namespace

void GravaLogPesagem(db::Database& database, const RegistroLogPesagem& registro)
{
    db::Query q(database);
    q.setSQL(Q_GravaLog);
    // Both ids are bound as floats, which matches the record's double fields.
    q.ParamByName(QStringLiteral("ID_PESAGEM_DESOSSA")).setFloat(registro.idPesagemDesossa);
    q.ParamByName(QStringLiteral("DATA")).setDateTime(registro.data);
    q.ParamByName(QStringLiteral("USERNAME")).setString(registro.usuario);
    q.ParamByName(QStringLiteral("DESCRICAO")).setString(registro.descricao.left(250));
    q.ParamByName(QStringLiteral("ID_ORDEM_PRODUCAO")).setFloat(registro.idOrdemProducao);
    q.ExecSQL();
}

} // namespace weighing
