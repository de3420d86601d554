/*
 * Exercises the database layer against a scratch server: named parameters, typed values and nulls,
 * browsing records, server errors, transactions with savepoints and units of work, shared
 * connections and which thread owns a database. One ScratchDatabase serves the whole suite. Each
 * test gets a new Database bound to its connection string, with the temporary table caixa created
 * in SetUp. A Query is built on that Database, given SQL, bound by parameter name, then opened or
 * executed. The helpers exec and one run a script or read the first column of a result as text.
 */
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace db;

// Fixture for every test below: the server is set up once per suite, while the Database object and
// the caixa table are made again in each SetUp.
class DatabaseLayer : public ::testing::Test {
protected:
    // One scratch server for the whole suite; TearDownTestSuite deletes it and resets the pointer
    // to null.
    static void SetUpTestSuite() { scratch = new testsupport::ScratchDatabase(); }
    static void TearDownTestSuite()
    {
        delete scratch;
        scratch = nullptr;
    }
    void SetUp() override
    {
        database = std::make_unique<Database>(kDataBase);
        database->setConnectionString(scratch->conninfo());
        // A temporary table, seen only by this connection; peso is numeric(12,3), so bound floats
        // are rounded to three decimals by the column, and data is timestamp(0), whole seconds.
        exec("CREATE TEMP TABLE caixa (id numeric PRIMARY KEY, nome varchar(40), peso numeric(12,3), "
             "data timestamp(0), foto bytea)");
    }
    void exec(const char* sql) { database->executeScript(QString::fromUtf8(sql)); }
    // Reads the first column of the result as text; used to count rows once a transaction has
    // ended, giving for example "0" or "1".
    QString one(const QString& sql)
    {
        Query q(*database);
        q.setSQL(sql);
        q.Open();
        return q.Fields(0).AsString();
    }

    static testsupport::ScratchDatabase* scratch;
    std::unique_ptr<Database> database;
};
testsupport::ScratchDatabase* DatabaseLayer::scratch = nullptr;

TEST_F(DatabaseLayer, OneValuePerNameWhateverItsCase)
{
    Query q(*database);
    // The three spellings name one parameter, so ParamCount is 1 and setting CHAVE to 21 fills all
    // of them: 21 + 21 = 42, and the text form is "21".
    q.setSQL("SELECT :Chave::int + :CHAVE::int AS soma, :chave::text AS texto");
    EXPECT_EQ(q.ParamCount(), 1);
    q.ParamByName("CHAVE").setInteger(21);
    q.Open();
    EXPECT_EQ(q.FieldByName("soma").AsInteger(), 42);
    EXPECT_EQ(q.FieldByName("TEXTO").AsString(), "21");
}

TEST_F(DatabaseLayer, EmptyTextIsNull)
{
    Query q(*database);
    // An empty string is bound as SQL null, so coalesce falls back to 'A' and the is-null test is
    // true; a non-empty value then goes through unchanged.
    q.setSQL("select coalesce(:x, 'A') r, :x is null n from dual");
    q.ParamByName("x").setString("");
    q.Open();
    EXPECT_EQ(q.FieldByName("R").AsString(), "A");
    EXPECT_TRUE(q.FieldByName("N").AsBoolean());
    q.ParamByName("x").setString("B");
    q.Open();
    EXPECT_EQ(q.FieldByName("R").AsString(), "B");
}

TEST_F(DatabaseLayer, AssignmentsAndCastsInsideBlocksAreNotParameters)
{
    Query q(*database);
    // The := assignment and the ::int cast contain colons but are not read as parameters, so the
    // block has none; in 2::int * :n only :n is one, and 2 * 3 = 6.
    q.addSQL("do $$ declare v int; begin v := 1::int; end $$");
    EXPECT_EQ(q.ParamCount(), 0);
    q.ExecSQL();
    Query f(*database);
    f.setSQL("select 2::int * :n v");
    f.ParamByName("n").setInteger(3);
    f.Open();
    EXPECT_EQ(f.FieldByName("v").AsInteger(), 6);
}

TEST_F(DatabaseLayer, FieldNamesComeBackAsTheSuiteReadsThem)
{
    Query q(*database);
    // Unquoted names come back upper-cased and quoted ones exactly as written, so numero becomes
    // NUMERO while "Data" keeps its case; a name that is not in the result throws DbError.
    q.setSQL("select 1 numero, 2 \"Data\", 3 \"USER\", 4 Mixed");
    q.Open();
    EXPECT_EQ(q.FieldNames(), (QStringList{"NUMERO", "Data", "USER", "MIXED"}));
    EXPECT_EQ(q.FieldByName("data").AsInteger(), 2); // looked up without regard to case
    EXPECT_EQ(q.FieldByName("Numero").AsInteger(), 1);
    EXPECT_THROW(q.FieldByName("nada"), DbError);
}

TEST_F(DatabaseLayer, TypedValuesTravelBothWays)
{
    Query ins(*database);
    ins.setSQL("insert into caixa (id, nome, peso, data, foto) values (:id, :nome, :peso, :data, :foto)");
    const QDateTime when(QDate(2026, 12, 15), QTime(7, 30, 5));
    // The length is given so the leading zero byte does not end the array; all twelve bytes,
    // including the zero, must come back.
    const QByteArray blob("\x00\x01\xff binário", 12);
    ins.ParamByName("id").setInteger(1);
    ins.ParamByName("nome").setString("Acém 'especial'");
    ins.ParamByName("peso").setFloat(0.1 + 0.2); // exact decimals: rounded by the column, not by binary float
    ins.ParamByName("data").setDateTime(when);
    ins.ParamByName("foto").setBlob(blob);
    ins.ExecSQL();
    EXPECT_EQ(ins.RowsAffected(), 1);

    Query q(*database);
    q.setSQL("select * from caixa where id = :id");
    q.ParamByName("id").setString("1"); // text compared with a numeric key: typed by the server
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "Acém 'especial'");
    // As a double, 0.1 + 0.2 is slightly above 0.3; stored in numeric(12,3) it becomes 0.300,
    // reads back as 0.3, and its text has no trailing zeros.
    EXPECT_DOUBLE_EQ(q.FieldByName("PESO").AsFloat(), 0.3);
    EXPECT_EQ(q.FieldByName("PESO").AsString(), "0.3");
    EXPECT_EQ(q.FieldByName("DATA").AsDateTime(), when);
    // Timestamps read as text come as day/month/year with a 24-hour time.
    EXPECT_EQ(q.FieldByName("DATA").AsString(), "15/12/2026 07:30:05");
    EXPECT_EQ(q.FieldByName("FOTO").AsBytes(), blob);
    EXPECT_TRUE(q.FieldByName("FOTO").isBlob());
}

TEST_F(DatabaseLayer, NullsReadAsTheOldLayerReadThem)
{
    Query q(*database);
    q.setSQL("select null::numeric n, null::text t, null::timestamp d");
    q.Open();
    // A null reads as 0 through the numeric accessors, as empty text and as an invalid QDateTime,
    // while IsNull and AsVariant still tell it apart from a real zero.
    EXPECT_TRUE(q.FieldByName("N").IsNull());
    EXPECT_EQ(q.FieldByName("N").AsFloat(), 0.0);
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
    EXPECT_EQ(q.FieldByName("T").AsString(), "");
    EXPECT_FALSE(q.FieldByName("D").AsDateTime().isValid());
    EXPECT_TRUE(q.FieldByName("N").AsVariant().isNull());
}

TEST_F(DatabaseLayer, BrowsesRecordByRecord)
{
    Query q(*database);
    q.setSQL("select g from generate_series(1, 3) g order by g");
    q.Open();
    QList<qint64> seen;
    // Eof turns true once Next moves past the last of the three rows; Last and Prior then move
    // back over the same result.
    for (q.First(); !q.Eof(); q.Next())
        seen << q.FieldByName("G").AsInteger();
    EXPECT_EQ(seen, (QList<qint64>{1, 2, 3}));
    q.Last();
    EXPECT_EQ(q.FieldByName("G").AsInteger(), 3);
    q.Prior();
    EXPECT_EQ(q.FieldByName("G").AsInteger(), 2);

    // The same Query is reused by giving it new SQL and opening again; a result with no rows is
    // both empty and at Eof.
    q.setSQL("select 1 from dual where false");
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(q.Eof());
}

TEST_F(DatabaseLayer, ServerErrorsCarryTheServerText)
{
    Query q(*database);
    // The second run of the same insert hits the primary key: 23505 is PostgreSQL's
    // unique-violation state and caixa_pkey is the default name of the table's key.
    q.setSQL("insert into caixa (id) values (1)");
    q.ExecSQL();
    try {
        q.ExecSQL();
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_TRUE(e.message().startsWith("ERROR:")) << e.what();
        EXPECT_TRUE(e.primary().contains("duplicate key")) << e.what();
        EXPECT_EQ(e.constraint(), "caixa_pkey");
    }
    // A missing table fails on Open as well, not only on ExecSQL.
    q.setSQL("select * from tabela_que_nao_existe");
    EXPECT_THROW(q.Open(), DbError);
}

// The three blocks show the guard's rule: a transaction left without commit is rolled back,
// whether a statement failed in it (id 10) or not (id 11); only the committed one (id 12) stays.
TEST_F(DatabaseLayer, GuardRollsBackWhatFailedOrWasNotCommitted)
{
    {
        Transaction t(*database);
        exec("insert into caixa (id) values (10)");
        // The duplicate's error is swallowed so the block can check that the server now holds the
        // transaction in the failed state.
        try {
            exec("insert into caixa (id) values (10)");
        } catch (const DbError&) {
        }
        EXPECT_TRUE(database->InFailedTransaction());
    } // leaves without commit
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(one("select count(*) from caixa where id = 10"), "0");

    {
        Transaction t(*database);
        exec("insert into caixa (id) values (11)");
    }
    EXPECT_EQ(one("select count(*) from caixa where id = 11"), "0");

    {
        Transaction t(*database);
        exec("insert into caixa (id) values (12)");
        t.commit();
    }
    EXPECT_EQ(one("select count(*) from caixa where id = 12"), "1");
}

TEST_F(DatabaseLayer, CommitOfAFailedTransactionIsAFailure)
{
    // A second StartTransaction inside an open one throws; once 1/0 has failed, Commit throws too
    // and the transaction is gone, so a failed transaction is never reported as committed.
    database->StartTransaction();
    EXPECT_THROW(database->StartTransaction(), DbError);
    EXPECT_THROW(exec("select 1/0"), DbError);
    EXPECT_THROW(database->Commit(), DbError);
    EXPECT_FALSE(database->InTransaction());
}

TEST_F(DatabaseLayer, SavepointKeepsTheTransactionUsable)
{
    Transaction t(*database);
    exec("insert into caixa (id) values (20)");
    {
        // The failing insert runs inside the savepoint; leaving its scope undoes only that, so the
        // insert of 21 still runs and both rows are committed.
        Savepoint sp(*database);
        EXPECT_THROW(exec("insert into caixa (id) values (20)"), DbError);
    }
    exec("insert into caixa (id) values (21)");
    t.commit();
    EXPECT_EQ(one("select count(*) from caixa where id in (20, 21)"), "2");
}

TEST_F(DatabaseLayer, QuotesInValuesNeverChangeTheStatement)
{
    exec("insert into caixa (id, nome) values (30, 'a')");
    Query q(*database);
    q.setSQL("select count(*) n from caixa where nome = :nome");
    // Each value is bound, not pasted into the text: no name matches, the count stays 0 and the
    // table keeps its one row.
    for (const char* evil : {"x' OR '1'='1", "'; delete from caixa; --", "a'--"}) {
        q.ParamByName("nome").setString(QString::fromUtf8(evil));
        q.Open();
        EXPECT_EQ(q.FieldByName("N").AsInteger(), 0) << evil;
    }
    EXPECT_EQ(one("select count(*) from caixa"), "1");
}

TEST_F(DatabaseLayer, DatabasesByNameAndHandedOverConnections)
{
    // The fixture's database is found by name; an unknown name throws DbError.
    EXPECT_EQ(&Database::byName("data_base"), database.get());
    EXPECT_THROW(Database::byName("outro"), DbError);

    // a second database opened with the same settings, as a worker thread does
    Database worker("Thread_Base");
    // openLike makes a new connection with the fixture's settings, owned by worker; the session
    // runs as OPERADOR.
    worker.openLike(*database);
    EXPECT_TRUE(worker.ownsConnection());
    Query q(worker);
    q.setSQL("select session_user u");
    q.Open();
    EXPECT_EQ(q.FieldByName("U").AsString(), "OPERADOR");

    // bound to a connection somebody else owns: closing the database leaves it open
    Database guest("Convidado");
    // attachHandle borrows the worker's connection without owning it, so guest.close() leaves the
    // worker connected.
    guest.attachHandle(worker.handle());
    EXPECT_FALSE(guest.ownsConnection());
    guest.close();
    EXPECT_TRUE(worker.connected());
}

TEST_F(DatabaseLayer, AfterConnectRunsOnlyWhenItConnectsByItself)
{
    int calls = 0;
    Database own("Proprio");
    own.setConnectionString(scratch->conninfo());
    // The hook runs when own opens its connection on the first Open and sets company 7 for that
    // session, which get_empresa then reads back.
    own.setAfterConnect([&calls](Database& d) {
        ++calls;
        d.executeScript("select pkg_korva.set_empresa(7)");
    });
    Query q(own);
    q.setSQL("select pkg_korva.get_empresa() e");
    q.Open(); // connects on demand
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(q.FieldByName("E").AsInteger(), 7);

    Database bound("Vinculado");
    bound.setAfterConnect([&calls](Database&) { ++calls; });
    // A database bound to a borrowed handle does not connect by itself, so its hook is not called
    // and the count stays 1.
    bound.attachHandle(own.handle());
    Query b(bound);
    b.setSQL("select 1");
    b.Open();
    EXPECT_EQ(calls, 1);
}

TEST_F(DatabaseLayer, ParameterValuesSurviveAnEditOfTheText)
{
    Query q(*database);
    q.setSQL("select :a::int x");
    q.ParamByName("a").setInteger(5);
    // Editing the text through SQL() re-reads the parameters: a keeps its 5, b is new and is found
    // as B, and a name that is not in the text throws.
    q.SQL().append("  , :b::int y");
    q.ParamByName("B").setInteger(6);
    q.Open();
    EXPECT_EQ(q.FieldByName("X").AsInteger(), 5);
    EXPECT_EQ(q.FieldByName("Y").AsInteger(), 6);
    EXPECT_THROW(q.ParamByName("c"), DbError);
}

TEST_F(DatabaseLayer, EditAndInsertKeepOldAndNewValues)
{
    Query q(*database);
    q.setSQL("select 1 id, 'a'::text nome");
    q.Open();
    // Edit keeps the old value beside the new one until Post; Insert adds a blank record and
    // Cancel drops it, returning to the posted row with ID 1.
    q.Edit();
    EXPECT_FALSE(q.FieldByName("NOME").Modified());
    q.FieldByName("NOME").SetValue("b");
    EXPECT_EQ(q.FieldByName("NOME").OldValue().toString(), "a");
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "b");
    q.Post();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "b");
    q.Insert();
    EXPECT_TRUE(q.FieldByName("ID").IsNull());
    q.Cancel();
    EXPECT_EQ(q.FieldByName("ID").AsInteger(), 1);
}

TEST_F(DatabaseLayer, RecordsTakenStayAsTheyWereWhileTheQueryMovesOn)
{
    Query q(*database);
    q.setSQL("select g id, 'n' || g nome, 1.5 * g peso, null::text vazio from generate_series(1, 3) g");
    q.Open();
    q.setRecNo(2);
    q.Edit();
    q.FieldByName("NOME").SetValue("editado");
    // The records are taken while row 2 is still being edited, and they already hold the unposted
    // value; they outlive Close and the new SQL.
    const Records r = q.records();
    q.Post();
    q.Close();
    q.setSQL("select 9 outra");
    q.Open();

    ASSERT_EQ(r.rows(), 3);
    EXPECT_EQ(r.names(), QStringList({"ID", "NOME", "PESO", "VAZIO"}));
    // Column lookup ignores case and gives -1 for a name that is not there; PESO of row 3 is 1.5 *
    // 3 = 4.5.
    EXPECT_EQ(r.column("peso"), 2);
    EXPECT_EQ(r.column("OUTRA"), -1);
    EXPECT_EQ(r.value(0, r.column("Nome")).toString(), "n1");
    EXPECT_EQ(r.value(1, r.column("NOME")).toString(), "editado");
    EXPECT_DOUBLE_EQ(r.value(2, r.column("PESO")).toDouble(), 4.5);
    EXPECT_TRUE(r.value(0, r.column("VAZIO")).isNull());
    // outside the records: nothing, never a crash
    EXPECT_FALSE(r.value(3, 0).isValid());
    // A negative column, such as the -1 of a failed lookup, or a negative row gives an invalid
    // QVariant as well.
    EXPECT_FALSE(r.value(0, -1).isValid());
    EXPECT_FALSE(r.value(-1, 0).isValid());
    q.Close();
    // Once closed, the query has no records to hand out.
    EXPECT_EQ(q.records().rows(), 0);
}

TEST_F(DatabaseLayer, UnitOfWorkOpensTheTransactionOrANumberedSavepoint)
{
    // alone: it is the transaction
    {
        // With no transaction open, the unit starts one, commits it itself, and when left
        // uncommitted rolls it back, as with id 41.
        UnitOfWork u(*database);
        EXPECT_TRUE(u.ownsTransaction());
        exec("insert into caixa (id) values (40)");
        u.commit();
    }
    EXPECT_FALSE(database->InTransaction());
    {
        UnitOfWork u(*database);
        exec("insert into caixa (id) values (41)");
    } // not committed
    EXPECT_FALSE(database->InTransaction());

    // inside a transaction: each unit keeps or undoes its own work, nested ones too
    {
        Transaction t(*database);
        {
            // Inside a transaction each unit is a savepoint, and nesting counts them, so the inner
            // one is at depth 2.
            UnitOfWork kept(*database);
            EXPECT_FALSE(kept.ownsTransaction());
            exec("insert into caixa (id) values (42)");
            {
                UnitOfWork inner(*database);
                EXPECT_EQ(database->savepointDepth(), 2);
                exec("insert into caixa (id) values (43)");
                EXPECT_THROW(exec("insert into caixa (id) values (43)"), DbError); // spoils only the inner unit
            }
            // The inner savepoint was rolled back on leaving, taking its failure and id 43 with
            // it, so the transaction stays usable.
            EXPECT_FALSE(database->InFailedTransaction());
            kept.commit();
        }
        {
            UnitOfWork undone(*database);
            exec("insert into caixa (id) values (44)");
            undone.rollback();
        }
        // Every savepoint has been kept or undone by now; only the outer transaction remains.
        EXPECT_EQ(database->savepointDepth(), 0);
        EXPECT_TRUE(database->InTransaction());
        t.commit();
    }
    // 40 and 42 were committed; 41 was never committed, 43 went with the inner unit and 44 was
    // rolled back.
    EXPECT_EQ(one("select string_agg(id::text, ',' order by id) from caixa where id between 40 and 49"), "40,42");

    // the owner's rollback undoes a unit kept inside it
    {
        Transaction t(*database);
        UnitOfWork u(*database);
        exec("insert into caixa (id) values (45)");
        u.commit();
        t.rollback();
    }
    EXPECT_EQ(one("select count(*) from caixa where id = 45"), "0");
}

TEST_F(DatabaseLayer, ADatabaseServesOnlyTheThreadThatOwnsIt)
{
    exec("select 1");
    // Runs fn on a new thread, waits for it and returns the message of any DbError, or an empty
    // string when none was thrown.
    auto inOtherThread = [](auto fn) {
        QString error;
        std::thread t([&] {
            try {
                fn();
            } catch (const DbError& e) {
                error = e.message();
            }
        });
        t.join();
        return error;
    };

    // the screen's database, used from a worker: refused, and nothing was sent on it
    const quint64 sent = database->statementCount();
    const QString refused = inOtherThread([this] {
        Query q(*database);
        q.setSQL("select 1");
        q.Open();
    });
    EXPECT_TRUE(refused.contains("O banco de dados Data_Base pertence a outra thread")) << refused.toStdString();
    EXPECT_EQ(database->statementCount(), sent);
    // StartTransaction from the worker is refused in the same way, so no transaction is left open.
    EXPECT_TRUE(inOtherThread([this] { database->StartTransaction(); }).contains("pertence a outra thread"));
    EXPECT_FALSE(database->InTransaction());

    // by name, a worker finds only its own databases: the default name never hands it the screen's
    const QString byName = inOtherThread([] { Query q; });
    EXPECT_TRUE(byName.contains("O banco de dados Data_Base pertence a outra thread")) << byName.toStdString();
    const QString unknown = inOtherThread([] { Database::byName("Nenhum"); });
    EXPECT_TRUE(unknown.contains("Banco de dados Nenhum não encontrado")) << unknown.toStdString();

    // a worker opens its own "Data_Base" with the same settings and works on it
    QString user;
    const QString own = inOtherThread([this, &user] {
        // For this thread the worker's own database of the same name is the one found, while the
        // main thread still gets the fixture's database by that name.
        Database mine(kDataBase);
        mine.openLike(*database);
        Query q; // the worker's own, by the default name
        q.setSQL("select session_user u");
        q.Open();
        user = q.FieldByName("U").AsString();
    });
    EXPECT_TRUE(own.isEmpty()) << own.toStdString();
    EXPECT_EQ(user, "OPERADOR");
    EXPECT_EQ(&Database::byName(kDataBase), database.get());

    // given up by its owner, the database goes to the next thread that uses it
    database->releaseThread();
    EXPECT_TRUE(inOtherThread([this] { database->executeScript("select 1"); }).isEmpty());
    EXPECT_THROW(exec("select 1"), DbError);
}

TEST_F(DatabaseLayer, ErrorsNameTheStatementThatRaisedThem)
{
    // A named statement: its errors report the name rather than the text.
    static const Sql fixed{"teste.CaixaPorId", {"select id from caixa where id = :id::int"}};
    struct Case {
        const char* what;
        std::function<void(Query&)> run;
        QString statement;
    };
    const std::vector<Case> cases{
        {"fixed statement, server error", [](Query& q) { q.setSQL(fixed); q.ParamByName("id").setString("x"); q.Open(); },
         "teste.CaixaPorId"},
        {"fixed statement edited, layer error",
         [](Query& q) { q.setSQL(fixed); q.SQL().append(" and true"); q.ParamByName("nada"); }, "teste.CaixaPorId"},
        {"program tag", [](Query& q) { q.setSQL("SELECT /*PRG #5107*/ 1/0"); q.Open(); }, "PRG #5107"},
        {"beginning of the text", [](Query& q) { q.setSQL("\n  select   nada\n from caixa"); q.Open(); },
         "select nada"},
        {"field of the result", [](Query& q) { q.setSQL(fixed); q.ParamByName("id").setInteger(1); q.Open(); q.FieldByName("peso"); },
         "teste.CaixaPorId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Query q(*database);
        try {
            c.run(q);
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.statement(), c.statement);
            // The message ends with a STATEMENT line naming the statement, with two spaces after
            // the colon.
            EXPECT_TRUE(e.message().endsWith("\nSTATEMENT:  " + c.statement)) << e.what();
            // the operator's text leaves it out
            Query t(*database);
            // pkg_erro.mensagem_erro turns the full message into the operator's text, which keeps
            // some content but drops the STATEMENT line.
            t.setSQL("select pkg_erro.mensagem_erro(:texto) m");
            t.ParamByName("texto").setString(e.message());
            t.Open();
            EXPECT_FALSE(t.FieldByName("M").AsString().contains("STATEMENT")) << t.FieldByName("M").AsString().toStdString();
            EXPECT_FALSE(t.FieldByName("M").AsString().isEmpty());
        }
    }
}
