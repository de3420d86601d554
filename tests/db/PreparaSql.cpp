/*
 * Reads named SQL blocks from files and prepares each statement on a libpq connection, collecting
 * the statements the server refuses. preparaTodas needs an open connection, which Conexao provides
 * and closes.
 */
#include "PreparaSql.h"

#include "db/SqlText.h"

#include <libpq-fe.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace testdb {

std::vector<Falha> preparaTodas(PGconn* conexao, const std::vector<Instrucao>& instrucoes)
{
    std::vector<Falha> falhas;
    for (const Instrucao& i : instrucoes) {
        // Named parameters become $n and the parameter count is left at zero, so the server must
        // infer every parameter's type; a type it cannot infer is refused like any other error.
        const QByteArray texto = db::parseNamedParameters(i.sql).text.toUtf8();
        // The empty name reuses the unnamed statement, so repeated ids never clash on the server.
        PGresult* r = PQprepare(conexao, "", texto.constData(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            falhas.push_back({i.id, QString::fromUtf8(PQresultErrorMessage(r)).trimmed()});
        PQclear(r);
    }
    return falhas;
}

std::vector<Instrucao> leInstrucoesDeArquivos(const QString& pasta)
{
    std::vector<Instrucao> out;
    const QDir dir(pasta);
    const QStringList arquivos = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // The trimmed text after the colon is the id; a marker followed only by blanks leaves the id
    // empty, and that block's lines are dropped.
    static const QRegularExpression marca(QStringLiteral("^--\\s*name:\\s*(.+)$"));
    for (const QString& nome : arquivos) {
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error("cannot read " + f.fileName().toStdString());
        const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
        Instrucao atual;
        auto fecha = [&]() {
            if (atual.id.isEmpty())
                return;
            QString sql = atual.sql.trimmed();
            // Example: "select 1;\n\n" becomes "select 1".
            if (sql.endsWith(u';'))
                sql.chop(1);
            out.push_back({atual.id, sql});
        };
        for (const QString& linha : linhas) {
            const auto m = marca.match(linha);
            if (m.hasMatch()) {
                fecha();
                atual = {m.captured(1).trimmed(), QString()};
            } else if (!atual.id.isEmpty()) {
                atual.sql += linha + u'\n';
            }
        }
        fecha();
    }
    return out;
}

Conexao::Conexao(const QString& conninfo) : c_(PQconnectdb(conninfo.toUtf8().constData()))
{
    if (PQstatus(c_) != CONNECTION_OK) {
        const std::string msg = PQerrorMessage(c_);
        // The destructor does not run when the constructor throws, so the connection is freed and
        // nulled here.
        PQfinish(c_);
        c_ = nullptr;
        throw std::runtime_error("cannot connect: " + msg);
    }
}

Conexao::~Conexao()
{
    if (c_)
        PQfinish(c_);
}

} // namespace testdb
