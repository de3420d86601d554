#pragma once

#include "db/Database.h"
#include "db/Query.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The small routines every screen of the module uses: who and where the session is, the server's
// clock, sequences, one-field look-ups, the configuration row, the scratch lists, and a few text
// routines. Each database routine runs one statement on the module's database ("Data_Base"
// unless another is given), opens no transaction and lets the server's errors through.
namespace session {

QString UsuarioBanco(db::Database& db = db::Database::byName(db::kDataBase));
int EmpresaAtual(db::Database& db = db::Database::byName(db::kDataBase));
QDateTime DataHoraServidor(db::Database& db = db::Database::byName(db::kDataBase));

// Next value of a sequence named by the calling code. Any failure: "Sequence <name> não existe!".
double ProximoSequencial(const QString& sequencia, db::Database& db = db::Database::byName(db::kDataBase));

// One field of one row: SELECT field FROM table WHERE key = :1 [AND (extra)]. Table, field, key
// and extra are fixed by the calling code; the key value is always a bound parameter.
// A null QVariant when no row matches.
QVariant BuscaCampo(const QString& tabela, const QString& campo, const QString& chave,
                    const QVariant& valor, const QString& extra = {},
                    db::Database& db = db::Database::byName(db::kDataBase));

// A column (or column expression) of the suite's configuration row; null without a row.
QVariant BuscaConfig(const QString& coluna, db::Database& db = db::Database::byName(db::kDataBase));

void LimpaClausulaIn(int chave, db::Database& db = db::Database::byName(db::kDataBase));
// Whole numbers up to 32 bits and other numbers go to NUMERO, dates to DATA, text to CARACTER;
// any other value (null, 64-bit integers, ...) is refused with "Tipo de dado inválido!".
void InsereClausulaIn(int chave, const QVariant& valor, db::Database& db = db::Database::byName(db::kDataBase));

// The workstation's name in upper case: the remote client's name when the session has one that
// looks real, the computer's name otherwise.
QString NomeEstacao();
QString EscolheNomeEstacao(const QString& clientName, const QString& computerName);

void MarcaUsoLayout(const QString& database, double idLayoutExp);
void MarcaUsoLayout(db::Database& db, double idLayoutExp);
QString NomeEmpresa(double codigo, db::Database& db = db::Database::byName(db::kDataBase));
// The company's logo as stored (an image file's bytes); empty when there is none or on any error.
QByteArray LogotipoEmpresaDados(db::Database& db = db::Database::byName(db::kDataBase));
// The host's "*BDE*" session rows as name=value lines, which it then deletes.
QString LeParametrosSessao(db::Database& db = db::Database::byName(db::kDataBase));

QString HexParaTexto(const QString& hex);
QString SubstituiTexto(const QString& texto, const QString& procura, const QString& troca);
void SubstituiTextoSQL(db::Query& query, const QString& procura, const QString& troca);

bool DataSetAlterado(db::Query* query);

} // namespace session
