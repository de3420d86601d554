// What the suite's logins may do on the database (db/grants.sql):
//  - the listing of every login's privileges, read from the catalogue, is the checked-in
//    tests/db/privilegios.txt, so that a grant added later shows up in review;
//  - the routines that run with their owner's rights are the owner's and fix their search_path;
//  - as OPERADOR and as SUPERVISOR, what the module never does by hand is refused by the server;
//  - the server clock moves only in a database the owner marked as a test database.
#include "support/ScratchDatabase.h"

#include <libpq-fe.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Paths resolve under KORVA_SOURCE_DIR, so the tests read the checked-in files whatever the
// working directory is.
QString fonte(const QString& caminho) { return qEnvironmentVariable("KORVA_SOURCE_DIR") + u'/' + caminho; }

// A connection of its own, closed with the object; runs statements and says how they ended.
class Conexao {
public:
    explicit Conexao(const QString& conninfo) : c_(PQconnectdb(conninfo.toUtf8().constData()))
    {
        // A failed connection only records a test failure and keeps the object, so the
        // destructor's PQfinish still frees what PQconnectdb returned.
        if (PQstatus(c_) != CONNECTION_OK)
            ADD_FAILURE() << "cannot connect (" << conninfo.toStdString() << "): " << PQerrorMessage(c_);
    }
    ~Conexao() { PQfinish(c_); }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    // Outcome of one PQexec call: on success estado stays empty, and linhas holds rows only when
    // the last statement returned any.
    struct Resultado {
        QString estado; // SQLSTATE; empty when the statements ran
        QString mensagem;
        QStringList linhas; // first column of the last statement's rows
    };
    // Statements separated by semicolons run in one PQexec; the result describes the last one, or
    // the first that failed, which stops the rest. A NULL value reads as an empty string because
    // PQgetvalue returns one for NULL.
    Resultado roda(const QString& sql)
    {
        Resultado r;
        PGresult* res = PQexec(c_, sql.toUtf8().constData());
        const auto st = PQresultStatus(res);
        if (st == PGRES_TUPLES_OK) {
            for (int i = 0; i < PQntuples(res); ++i)
                r.linhas << QString::fromUtf8(PQgetvalue(res, i, 0));
        } else if (st != PGRES_COMMAND_OK) {
            r.estado = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE));
            r.mensagem = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
        }
        PQclear(res);
        return r;
    }
    // First column of the first row, or an empty string when there is no row; a statement that did
    // not succeed also fails the test.
    QString um(const QString& sql)
    {
        const Resultado r = roda(sql);
        EXPECT_TRUE(r.estado.isEmpty()) << sql.toStdString() << ": " << r.mensagem.toStdString();
        return r.linhas.value(0);
    }

private:
    PGconn* c_;
};

// The logins of the demo plant (db/demo/logins).
QStringList logins()
{
    QFile f(fonte(QStringLiteral("db/demo/logins")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList nomes;
    // Blank lines and lines starting with # are skipped; the login is the text before the first
    // colon, so "OPERADOR:x" gives "OPERADOR".
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        nomes << linha.section(u':', 0, 0);
    }
    // Sorted, so the listing follows the order of the names and not their order in the file.
    nomes.sort();
    return nomes;
}

// Objects of the suite's schemas (the extensions' own schemas are not the suite's).
const char* kEscopo = "(n.nspname = 'compat' OR n.nspname LIKE 'korva%' OR n.nspname LIKE 'pkg\\_%')";

// What one login may do, one line per object, from the catalogue.
QStringList listagem(Conexao& c, const QString& papel)
{
    // The login is spliced in as a quoted SQL literal and used as %1 in every catalogue query
    // below.
    const QString r = u'\'' + papel + u'\'';
    QStringList linhas;
    // Each query appends its rows in the order it returns them, so the listing is grouped by kind:
    // role, database, schemas, relations, functions.
    auto junta = [&](const QString& sql) { linhas << c.roda(sql).linhas; };
    // concat_ws skips NULLs, so only the attributes the role has appear, e.g. "role LOGIN member
    // of X"; roles named pg_ are left out of the memberships.
    junta(QStringLiteral(
              "SELECT concat_ws(' ', 'role', CASE WHEN a.rolcanlogin THEN 'LOGIN' END, "
              "  CASE WHEN a.rolsuper THEN 'SUPERUSER' END, CASE WHEN a.rolcreatedb THEN 'CREATEDB' END, "
              "  CASE WHEN a.rolcreaterole THEN 'CREATEROLE' END, CASE WHEN a.rolreplication THEN 'REPLICATION' END, "
              "  CASE WHEN a.rolbypassrls THEN 'BYPASSRLS' END, "
              "  (SELECT 'member of ' || string_agg(g.rolname, ', ' ORDER BY g.rolname) FROM pg_roles g "
              "    WHERE g.rolname <> a.rolname AND pg_has_role(a.rolname, g.oid, 'MEMBER') "
              "      AND g.rolname NOT LIKE 'pg\\_%')) "
              "FROM pg_roles a WHERE a.rolname = %1")
              .arg(r));
    // Always exactly one row; when the login has none of the three rights, the row is just
    // "database ".
    junta(QStringLiteral("SELECT 'database ' || concat_ws(', ', "
                         "CASE WHEN has_database_privilege(%1, current_database(), 'CONNECT') THEN 'CONNECT' END, "
                         "CASE WHEN has_database_privilege(%1, current_database(), 'CREATE') THEN 'CREATE' END, "
                         "CASE WHEN has_database_privilege(%1, current_database(), 'TEMPORARY') THEN 'TEMPORARY' END)")
              .arg(r));
    // Only schemas within kEscopo on which the login has USAGE or CREATE produce a line.
    junta(QStringLiteral("SELECT 'schema ' || n.nspname || ' ' || concat_ws(', ', "
                         "CASE WHEN has_schema_privilege(%1, n.oid, 'USAGE') THEN 'USAGE' END, "
                         "CASE WHEN has_schema_privilege(%1, n.oid, 'CREATE') THEN 'CREATE' END) "
                         "FROM pg_namespace n WHERE %2 "
                         "AND (has_schema_privilege(%1, n.oid, 'USAGE') OR has_schema_privilege(%1, n.oid, 'CREATE')) "
                         "ORDER BY n.nspname")
              .arg(r, kEscopo));
    // tables, views and sequences: the verbs on the whole relation, else the columns of each verb
    junta(QStringLiteral(
              "SELECT x.tipo || ' ' || x.nome || ' ' || string_agg(x.direito, ', ' ORDER BY x.ordem) "
              "FROM (SELECT CASE c.relkind WHEN 'S' THEN 'sequence' WHEN 'v' THEN 'view' ELSE 'table' END tipo, "
              "             n.nspname || '.' || c.relname nome, p.ordem, "
              "             CASE WHEN (c.relkind = 'S' AND has_sequence_privilege(%1, c.oid, p.verbo)) "
              "                    OR (c.relkind <> 'S' AND has_table_privilege(%1, c.oid, p.verbo)) THEN p.verbo "
              "                  WHEN c.relkind <> 'S' AND p.verbo IN ('SELECT', 'INSERT', 'UPDATE', 'REFERENCES') "
              "                  THEN p.verbo || '(' || (SELECT string_agg(a.attname, ', ' ORDER BY a.attnum) "
              "                    FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0 "
              "                     AND NOT a.attisdropped AND has_column_privilege(%1, c.oid, a.attnum, p.verbo)) || ')' "
              "             END direito "
              "        FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
              "        CROSS JOIN (VALUES (1, 'SELECT'), (2, 'INSERT'), (3, 'UPDATE'), (4, 'DELETE'), (5, 'TRUNCATE'), "
              "                           (6, 'REFERENCES'), (7, 'TRIGGER'), (8, 'USAGE')) p(ordem, verbo) "
              "       WHERE %2 AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') "
              "         AND ((c.relkind = 'S') = (p.verbo IN ('SELECT', 'UPDATE', 'USAGE')) OR c.relkind <> 'S') "
              "         AND (c.relkind = 'S' OR p.verbo <> 'USAGE')) x "
              "WHERE x.direito IS NOT NULL GROUP BY x.tipo, x.nome ORDER BY x.nome")
              .arg(r, kEscopo));
    // The regprocedure text carries the argument types, so overloads get separate lines;
    // "(definer)" marks routines that run with their owner's rights.
    junta(QStringLiteral("SELECT 'function ' || p.oid::regprocedure::text || ' EXECUTE' "
                         "       || CASE WHEN p.prosecdef THEN ' (definer)' ELSE '' END "
                         "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                         "WHERE %2 AND has_function_privilege(%1, p.oid, 'EXECUTE') "
                         "ORDER BY p.oid::regprocedure::text")
              .arg(r, kEscopo));
    // Each line is prefixed with its login, so lines of different logins stay distinct when the
    // listings are compared as sets.
    for (QString& l : linhas)
        l = papel + u' ' + l;
    return linhas;
}

class Privilegios : public ::testing::Test {
protected:
    // A single scratch database built from korva_demo serves every test of the suite; anything a
    // test changes outside a rolled-back transaction is seen by the tests that run after it.
    static void SetUpTestSuite() { base = new testsupport::ScratchDatabase(QStringLiteral("korva_demo")); }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }
    static testsupport::ScratchDatabase* base;
};
testsupport::ScratchDatabase* Privilegios::base = nullptr;

} // namespace

// The comparison is line by line with the checked-in file, header included; equal lines in a
// different order still count as a difference.
TEST_F(Privilegios, EachLoginMayDoWhatTheCheckedInListingSays)
{
    Conexao dono(base->conninfo(QStringLiteral("postgres")));
    dono.roda(QStringLiteral("SET search_path = pg_catalog")); // every name with its schema
    // These three lines must match the head of privilegios.txt, so a privilegios.atual.txt copied
    // over that file passes as it is.
    QStringList atual{
        QStringLiteral("# What each login of the demo plant may do on the suite's schemas, read from the"),
        QStringLiteral("# catalogue by test_db_privileges (tests/db/PrivilegiosTest.cpp). A change of db/grants.sql"),
        QStringLiteral("# or of the objects changes this listing: copy the test's privilegios.atual.txt over it.")};
    for (const QString& papel : logins())
        atual << listagem(dono, papel);

    QFile f(fonte(QStringLiteral("tests/db/privilegios.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList esperado = QString::fromUtf8(f.readAll()).split(u'\n');
    // The file ends with a newline, which split turns into a trailing empty element; such elements
    // are dropped before the comparison.
    while (!esperado.isEmpty() && esperado.last().isEmpty())
        esperado.removeLast();
    if (atual != esperado) {
        // The current listing is written to the working directory so it can be copied over the
        // checked-in file.
        QFile saida(QDir::current().filePath(QStringLiteral("privilegios.atual.txt")));
        if (saida.open(QIODevice::WriteOnly | QIODevice::Text))
            saida.write((atual.join(u'\n') + u'\n').toUtf8());
        // Set differences name the added and removed lines; when only the order differs, neither
        // loop reports anything and only the final failure shows.
        const QSet<QString> a(atual.begin(), atual.end()), e(esperado.begin(), esperado.end());
        for (const QString& l : atual)
            if (!e.contains(l))
                ADD_FAILURE() << "not in tests/db/privilegios.txt: " << l.toStdString();
        for (const QString& l : esperado)
            if (!a.contains(l))
                ADD_FAILURE() << "in tests/db/privilegios.txt, no longer granted: " << l.toStdString();
        ADD_FAILURE() << "the listing differs; the current one is " << saida.fileName().toStdString();
    }
}

TEST_F(Privilegios, RoutinesWithTheOwnersRightsAreTheOwnersAndFixTheirSearchPath)
{
    Conexao dono(base->conninfo(QStringLiteral("postgres")));
    // One line per owner-rights routine in scope: its signature, its owner and its per-routine
    // settings joined with ';'.
    const QStringList definidoras = dono.roda(QStringLiteral(
        "SELECT p.oid::regprocedure::text || ' owner=' || pg_get_userbyid(p.proowner) || ' config=' "
        "       || coalesce(array_to_string(p.proconfig, ';'), '') "
        "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE p.prosecdef AND %1 ORDER BY 1").arg(kEscopo)).linhas;
    // Without at least one such routine, the checks below would pass with nothing to check.
    ASSERT_FALSE(definidoras.isEmpty());
    // Requires owner postgres and exactly one setting: a search_path that starts with pg_catalog,
    // may list compat or oracle, and ends with pg_temp. "search_path=pg_catalog, compat, pg_temp"
    // matches; a second setting joined by ';' does not.
    static const QRegularExpression seguro(
        QStringLiteral("^.+ owner=postgres config=search_path=pg_catalog(, (compat|oracle))*, pg_temp$"));
    for (const QString& f : definidoras)
        EXPECT_TRUE(seguro.match(f).hasMatch()) << f.toStdString();
    // nobody but the suite's logins may call them (PUBLIC may call none of the suite's routines)
    EXPECT_EQ(dono.um(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                     "WHERE %1 AND has_function_privilege('public', p.oid, 'EXECUTE')")
                          .arg(kEscopo)),
              "0");
}

// What the module never does by hand, as each login: refused with the SQLSTATE given. Order 1003
// is closed ('A') in a plant that controls neither production nor yields; box 500006 was consumed
// by a weighing; %OUTRO% is another login.
TEST_F(Privilegios, WhatTheModuleNeverDoesByHandIsRefused)
{
    // Setup for the cases below: it removes the test-database mark, switches off yields and
    // production control, closes order 1003 and gives it weighing 990901, which the first reversal
    // case uses. This test does not roll any of it back.
    base->adminExec(QStringLiteral(
        "DELETE FROM compat.base_de_teste;"
        "UPDATE korva.config_korva SET utiliza_rendimento = 0;"
        "UPDATE korva_pcp.parametros SET utiliza_controle_producao = 0;"
        "UPDATE korva_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = 1003;"
        "INSERT INTO korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto,"
        "  data_movimento, forma_entrada, usuario, nome_terminal) "
        "  VALUES (990901, 1003, 1, 20, 10, sysdate(), 'B', 'OPERADOR', 'DESOSSA02')"));
    Conexao dono(base->conninfo(QStringLiteral("postgres")));
    // Precondition: box 500006 is cancelled and exactly one weighing points at it, which gives
    // "1|1".
    ASSERT_EQ(dono.um(QStringLiteral("SELECT cancelado || '|' || (SELECT count(*) FROM korva_pec.pesagem_desossa p "
                                     "WHERE p.id_lote_entrada = l.id_lote_entrada) FROM korva_pcp.lote_entrada l "
                                     "WHERE id_lote_entrada = 500006")),
              "1|1");
    // every argument of the recording by name, NULL unless given
    const QStringList argumentos = dono.roda(QStringLiteral(
        "SELECT unnest(proargnames) FROM pg_proc WHERE oid = 'pkg_gravacao_pesagem.grava_peca'::regproc")).linhas;
    // The argument names come from the catalogue, so each call can pass every argument by name.
    // Expecting 61 of them pins the routine's signature, and adding or dropping one stops the test
    // here.
    ASSERT_EQ(argumentos.size(), 61);
    // Builds a call by name with NULL for every argument not given; {p_peso: 10.5} yields "p_peso
    // => 10.5" and "=> NULL" for each of the others.
    auto gravaPeca = [&](const QHash<QString, QString>& valores) {
        QStringList a;
        for (const QString& n : argumentos)
            a << n + QStringLiteral(" => ") + valores.value(n, QStringLiteral("NULL"));
        return QStringLiteral("SELECT pkg_gravacao_pesagem.grava_peca(") + a.join(QStringLiteral(", ")) + u')';
    };
    const QHash<QString, QString> pesagem{{"p_numero", "90"},  {"p_peso", "10.5"}, {"p_id_pesagem_desossa", "990902"},
                                          {"p_id_ordem_producao", "1001"}, {"p_sequencial_produto", "1"},
                                          {"p_data_movimento", "sysdate()"}, {"p_forma_entrada", "'A'"}};
    // v is taken by value, so each case's overrides start again from the base weighing without
    // changing it.
    auto com = [&](QHash<QString, QString> v, const QHash<QString, QString>& mais) {
        for (auto it = mais.begin(); it != mais.end(); ++it)
            v.insert(it.key(), it.value());
        return gravaPeca(v);
    };

    struct Caso {
        const char* oque;
        QString sql;
        const char* estado;
    };
    // 42501 is the standard insufficient-privilege SQLSTATE; the KV codes are raised by the server
    // routines themselves.
    const Caso casos[] = {
        {"change another station's weighing",
         "UPDATE korva_pec.pesagem_desossa SET peso = 0.001 WHERE nome_terminal = 'DESOSSA02'", "42501"},
        {"delete a weighing", "DELETE FROM korva_pec.pesagem_desossa WHERE id_ordem_producao = 2001", "42501"},
        {"write a weighing row past the recording",
         "INSERT INTO korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, "
         "sequencial_produto, data_movimento) VALUES (990903, 1001, 91, 1, 1, sysdate())",
         "42501"},
        {"change a stock movement", "UPDATE korva_ven.conta_corrente_produto SET quantidade = 0", "42501"},
        {"delete a stock movement", "DELETE FROM korva_ven.conta_corrente_produto", "42501"},
        {"write a stock movement",
         "INSERT INTO korva_ven.conta_corrente_produto (sequencial_conta_corrente, data_movimento, operacao) "
         "VALUES (990, sysdate(), 'E')",
         "42501"},
        {"write a stock movement through the server's routine",
         "SELECT pkg_lote_entrada.incluir_conta_corrente(sysdate(), 'ENP', 500001, 24.85, null, 1, null, 0, 0, 0, "
         "1, 3, 1, 1, 10, 0, 0, 'E', null)",
         "42501"},
        {"bring a consumed box back", "UPDATE korva_pcp.lote_entrada SET cancelado = 0 WHERE id_lote_entrada = 500006",
         "42501"},
        {"change a box's weight", "UPDATE korva_pcp.lote_entrada SET peso = 1 WHERE id_lote_entrada = 500001", "42501"},
        {"delete a box", "DELETE FROM korva_pcp.lote_entrada WHERE id_lote_entrada = 500006", "42501"},
        {"make a box", "INSERT INTO korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto) VALUES (990904, 10)",
         "42501"},
        {"reopen a closed order", "UPDATE korva_pcp.ordem_producao SET situacao = 'P' WHERE id_ordem_producao = 1003",
         "KV002"},
        {"give an order a state of another program",
         "UPDATE korva_pcp.ordem_producao SET situacao = 'X' WHERE id_ordem_producao = 1001", "42501"},
        {"change an order", "UPDATE korva_pcp.ordem_producao SET quantidade = 0 WHERE id_ordem_producao = 1001",
         "42501"},
        {"move another station's stop",
         "UPDATE korva_pcp.controle_parada_producao SET estacao_trabalho = 'DESOSSA01'", "42501"},
        {"delete stops", "DELETE FROM korva_pcp.controle_parada_producao", "42501"},
        {"read other sessions' scratch lists", "SELECT count(*) FROM korva.clausula_in_sessao", "42501"},
        {"delete other sessions' host rows", "DELETE FROM korva.korva_session_dados", "42501"},
        {"change a slaughter record beyond its printing", "UPDATE korva_pec.registro_abate SET a1 = 0", "42501"},
        {"read the staff's names", "SELECT nome FROM korva_rh.funcionario", "42501"},
        {"switch the replication journal off", "SELECT pkg_rpl.enable_replication_mode()", "42501"},
        {"empty the replication journal", "DELETE FROM korva.replicacao_pendente", "42501"},
        {"set a sequence back", "SELECT setval('korva_pec.sq_pesagem_desossa', 1)", "42501"},
        {"mark the database as a test database", "INSERT INTO compat.base_de_teste DEFAULT VALUES", "42501"},
        {"backdate the server clock", "SET korva.agora = '2020-01-01'; SELECT sysdate()", "42501"},
        {"shift the server clock", "SET korva.deslocamento = '-4 hours'; SELECT sysdate()", "42501"},
        {"run a program on the server", "COPY (SELECT 1) TO PROGRAM 'id'", "42501"},
        {"create a table", "CREATE TABLE korva.teste (a int)", "42501"},
        {"switch a table's triggers off", "ALTER TABLE korva_pec.pesagem_desossa DISABLE TRIGGER ALL", "42501"},
        {"record a weighing of a closed order", com(pesagem, {{"p_id_ordem_producao", "1003"}}), "KV002"},
        {"record a weighing in another user's name", com(pesagem, {{"p_usuario", "'%OUTRO%'"}}), "42501"},
        {"consume a consumed box, claiming this confirmation did",
         com(pesagem, {{"p_id_lote_entrada", "500006"}, {"p_caixa_ja_consumida", "1"}}), "KV001"},
        {"take an unknown composite box out of stock",
         com(pesagem, {{"p_produto_composto", "1"}, {"p_id_lote_entrada_composto", "424242"},
                       {"p_peso_composicao", "10"}}),
         "KV001"},
        {"quarter a product no rule quarters",
         com(pesagem, {{"p_insere_quarteio", "1"}, {"p_sequencial_produto", "10"}, {"p_id_quarteio", "990905"},
                       {"p_id_lote_entrada", "990906"}}),
         "KV003"},
        {"reverse a weighing of a closed order",
         "SELECT pkg_estorno_pesagem.estornar_pesagem(990901, null, 0, null, null, null, null, null, null, null, "
         "null, null, 0, null)",
         "KV002"},
        {"reverse a weighing restoring a box it did not consume",
         "SELECT pkg_estorno_pesagem.estornar_pesagem((SELECT max(id_pesagem_desossa) FROM korva_pec.pesagem_desossa "
         "WHERE id_ordem_producao = 2001), 500001, 0, null, null, null, null, null, null, null, null, null, 0, null)",
         "KV004"},
    };
    // Every case runs as both logins, each on its own connection.
    for (const QString& papel : {QStringLiteral("OPERADOR"), QStringLiteral("SUPERVISOR")}) {
        Conexao c(base->conninfo(papel));
        // %OUTRO% in a case becomes the login that is not connected, so the name given there is
        // always someone else's.
        const QString outro = papel == QLatin1String("OPERADOR") ? QStringLiteral("SUPERVISOR") : QStringLiteral("OPERADOR");
        for (const Caso& k : casos) {
            SCOPED_TRACE(papel.toStdString() + ": " + k.oque);
            // Each case gets its own transaction and rollback. An error aborts the transaction,
            // which would make every later statement fail, and a statement the server accepted
            // leaves nothing behind.
            c.roda(QStringLiteral("BEGIN"));
            const auto r = c.roda(QString(k.sql).replace(QStringLiteral("%OUTRO%"), outro));
            EXPECT_EQ(r.estado, k.estado) << r.mensagem.toStdString();
            c.roda(QStringLiteral("ROLLBACK"));
        }
        // none of it changed anything
        EXPECT_EQ(c.um(QStringLiteral("SELECT count(*) FROM korva_pec.pesagem_desossa WHERE peso = 0.001")), "0");
    }
    // a weighing of an open order in the connected user's own name is recorded
    Conexao c(base->conninfo(QStringLiteral("OPERADOR")));
    c.roda(QStringLiteral("BEGIN"));
    // The base weighing is for open order 1001 and leaves p_usuario NULL; an empty message means
    // the call raised no error.
    EXPECT_EQ(c.roda(gravaPeca(pesagem)).mensagem, "");
    // The row is stamped with the connected login, not with any name the caller gives.
    EXPECT_EQ(c.um(QStringLiteral("SELECT usuario FROM korva_pec.pesagem_desossa WHERE id_pesagem_desossa = 990902")),
              "OPERADOR");
    c.roda(QStringLiteral("ROLLBACK"));
}

TEST_F(Privilegios, TheServerClockMovesOnlyInATestDatabase)
{
    // The clock test uses a database of its own, so unmarking it below leaves the suite's shared
    // base untouched.
    testsupport::ScratchDatabase teste(QStringLiteral("korva_schema"));
    Conexao c(teste.conninfo(QStringLiteral("OPERADOR")));
    // SET and SELECT run in one PQexec, so sysdate already sees the fixed instant.
    EXPECT_EQ(c.um(QStringLiteral("SET korva.agora = '2020-01-01 08:00:00'; SELECT sysdate()")), "2020-01-01 08:00:00");
    // With the fixed instant reset, a shift of -1 day makes sysdate's day one less than the real
    // clock's; comparing truncated days keeps the check independent of the hour.
    EXPECT_EQ(c.um(QStringLiteral("RESET korva.agora; SET korva.deslocamento = '-1 day'; "
                                  "SELECT (date_trunc('day', clock_timestamp()) - interval '1 day' = date_trunc('day', sysdate()))::text")),
              "true");
    // the same copy unmarked by its owner: the settings are refused, the real clock is untouched
    teste.adminExec(QStringLiteral("DELETE FROM compat.base_de_teste"));
    // After the mark is removed, a fresh connection tries the settings again.
    Conexao d(teste.conninfo(QStringLiteral("OPERADOR")));
    // The SET is refused, so the SELECT in the same call does not run, and estado holds the SET's
    // SQLSTATE.
    EXPECT_EQ(d.roda(QStringLiteral("SET korva.agora = '2020-01-01'; SELECT sysdate()")).estado, "42501");
    // sysdate must be within 5 seconds of the real clock.
    EXPECT_EQ(d.um(QStringLiteral("RESET korva.agora; SELECT (abs(extract(epoch FROM sysdate() - clock_timestamp()::timestamp)) < 5)::text")),
              "true");
}

TEST_F(Privilegios, ASessionSeesOnlyItsOwnScratchRowsWhateverItSets)
{
    // Both sessions use the same login, so only the session, not the user, separates their rows.
    Conexao a(base->conninfo(QStringLiteral("OPERADOR")));
    Conexao b(base->conninfo(QStringLiteral("OPERADOR")));
    // um is used on the RETURNING so that a refused insert fails the test.
    a.um(QStringLiteral("INSERT INTO korva.clausula_in (chave, numero) VALUES (33, 7) RETURNING chave"));
    const QString sessaoA = a.um(QStringLiteral("SELECT compat.sessao()"));
    // b names itself as a: the name comes from the server, not from the setting
    b.roda(QStringLiteral("SET korva.sessao = '") + sessaoA + u'\'');
    // b's own session name still differs after it sets korva.sessao.
    EXPECT_NE(b.um(QStringLiteral("SELECT compat.sessao()")), sessaoA);
    EXPECT_EQ(b.um(QStringLiteral("SELECT count(*) FROM korva.clausula_in WHERE chave = 33")), "0");
    // The delete finds none of a's rows, so RETURNING gives nothing and um returns an empty
    // string.
    b.um(QStringLiteral("DELETE FROM korva.clausula_in WHERE chave = 33 RETURNING 1"));
    // a's row survived b's delete.
    EXPECT_EQ(a.um(QStringLiteral("SELECT count(*) FROM korva.clausula_in WHERE chave = 33")), "1");
}
