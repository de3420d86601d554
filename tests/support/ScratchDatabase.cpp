/*
 * Gives each object its own copy of a template database on the local PostgreSQL cluster and drops
 * it when the object goes. Every statement goes through run(): a fresh libpq connection as
 * postgres, one PQexec, and a std::runtime_error when the connection or the result fails.
 * allowOwnerProbe() installs two SECURITY DEFINER functions. ownerWrite() and ownerRead() wrap SQL
 * text in calls to them, so a login granted them runs that SQL with the functions' owner's rights.
 */
#include "ScratchDatabase.h"

#include <libpq-fe.h>

#include <QCoreApplication>

#include <atomic>
#include <stdexcept>

namespace testsupport {

namespace {

// Together with the pid, this makes each name unique: the second copy of korva_demo in process
// 4242 is t_korva_demo_4242_2.
std::atomic<int> counter{0};

QString quoted(const QString& v)
{
    QString s = v;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: O'x becomes 'O\'x'.
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + s + u'\'';
}

void run(const QString& dbname, const QString& sql)
{
    const QString ci = QStringLiteral("dbname=%1 user=postgres").arg(quoted(dbname));
    PGconn* c = PQconnectdb(ci.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot reach the test cluster (scripts/db.sh start): " + msg);
    }
    // PQexec accepts several statements separated by semicolons, as allowOwnerProbe() sends, and
    // reports the status of the last one.
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const auto st = PQresultStatus(r);
    // The message is copied before PQclear frees the result that owns it.
    std::string msg = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw std::runtime_error(msg);
}

} // namespace

ScratchDatabase::ScratchDatabase(const QString& templateName)
{
    name_ = QStringLiteral("t_%1_%2_%3")
                .arg(templateName)
                .arg(QCoreApplication::applicationPid())
                .arg(++counter);
    // Runs from the postgres database, because the template may have no other sessions while it is
    // copied.
    run(QStringLiteral("postgres"),
        QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(name_, templateName));
    // A copy does not take the template's database settings (search_path, datestyle): repeat them.
    run(QStringLiteral("postgres"),
        QStringLiteral("DO $$ DECLARE s text; BEGIN "
                       "FOR s IN SELECT unnest(c.setconfig) FROM pg_db_role_setting c "
                       "JOIN pg_database d ON d.oid = c.setdatabase WHERE d.datname = '%2' AND c.setrole = 0 "
                       "LOOP EXECUTE format('ALTER DATABASE %I SET %s = %s', '%1', split_part(s, '=', 1), "
                       "substr(s, strpos(s, '=') + 1)); END LOOP; END $$")
            .arg(name_, templateName));
}

ScratchDatabase::~ScratchDatabase()
{
    // Errors are swallowed so the destructor never throws; WITH (FORCE) ends sessions still
    // connected to the copy.
    try {
        run(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_));
    } catch (...) {
    }
}

QString ScratchDatabase::conninfo(const QString& user) const
{
    return QStringLiteral("dbname=%1 user=%2").arg(quoted(name_), quoted(user));
}

void ScratchDatabase::adminExec(const QString& sql) const { run(name_, sql); }

void ScratchDatabase::allowOwnerProbe() const
{
    run(name_, QStringLiteral(
                   "CREATE OR REPLACE FUNCTION public.teste_escrita_do_dono(p_sql text) RETURNS void "
                   "LANGUAGE plpgsql SECURITY DEFINER AS $f$ BEGIN EXECUTE p_sql; END $f$;"
                   "CREATE OR REPLACE FUNCTION public.teste_leitura_do_dono(p_sql text) RETURNS text "
                   "LANGUAGE plpgsql SECURITY DEFINER AS $f$ DECLARE v text; BEGIN "
                   "EXECUTE p_sql INTO v; RETURN v; END $f$;"
                   "GRANT EXECUTE ON FUNCTION public.teste_escrita_do_dono(text), public.teste_leitura_do_dono(text) "
                   "TO korva_user"));
}

// Dollar quoting passes sql unescaped, so the text must not itself contain $teste_dono$.
QString ScratchDatabase::ownerWrite(const QString& sql)
{
    return QStringLiteral("SELECT public.teste_escrita_do_dono($teste_dono$%1$teste_dono$)").arg(sql);
}

QString ScratchDatabase::ownerRead(const QString& sql)
{
    // EXECUTE INTO keeps the first column of the first row, or NULL when there is none, returned
    // as text.
    return QStringLiteral("SELECT public.teste_leitura_do_dono($teste_dono$%1$teste_dono$)").arg(sql);
}

} // namespace testsupport
