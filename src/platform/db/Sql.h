#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

namespace db {

// A fixed statement of the module, line by line. Every Sql object declared at namespace scope
// registers itself, so that the schema check (tests/db) can prepare each one against the schema:
// no statement can name a table or column the schema lacks. Declare each fixed statement once,
// next to the code that runs it:
//
//   static const db::Sql Q_Lote{"weighing.Q_Lote", {
//       "SELECT /*PRG #5107*/ L.NUMERO_LOTE",
//       "  FROM KORVA_PCP.PARAMETRO_LOTE L",
//       " WHERE L.ID_PARAMETRO_LOTE = :ID_PARAMETRO_LOTE"}};
//   ...
//   q.setSQL(Q_Lote);
//
// Statements put together at run time are checked by the tests of the code that builds them.
class Sql {
public:
    Sql(const char* id, std::initializer_list<const char*> lines);
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    const char* id() const { return id_; }
    QStringList lines() const;
    QString text() const { return lines().join(u'\n'); }

    // Every fixed statement linked into the program.
    static std::vector<const Sql*> all();

private:
    const char* id_;
    std::vector<const char*> lines_;
};

} // namespace db
