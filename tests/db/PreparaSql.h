#pragma once

#include <QString>

#include <vector>

typedef struct pg_conn PGconn;

namespace testdb {

// A statement to prepare: its name (the id of a db::Sql, or the name of a block of a statements
// file) and its text with named parameters.
struct Instrucao {
    QString id;
    QString sql;
};

struct Falha {
    QString id;
    QString erro; // the server's message
};

// Prepares every statement on the connection the way the module sends it (named parameters turned
// into $n, parameter types left to the server) and returns those the server refused.
std::vector<Falha> preparaTodas(PGconn* conexao, const std::vector<Instrucao>& instrucoes);

// The "-- name: X" blocks of the statements files of tests/db/statements, in file and block order.
std::vector<Instrucao> leInstrucoesDeArquivos(const QString& pasta);

// An open connection for a demo login to a scratch database, closed with the object.
class Conexao {
public:
    explicit Conexao(const QString& conninfo);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;
    PGconn* get() const { return c_; }

private:
    PGconn* c_ = nullptr;
};

} // namespace testdb
