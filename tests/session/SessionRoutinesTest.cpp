/*
 * Tests the session routines against a scratch database that the suite fills once with company 1
 * and a single configuration row. Each test opens its own Database under db::kDataBase, and the
 * routines called without a database argument are expected to run on it. Some tests change rows
 * the whole suite shares, so they put those rows back before they end. The TextRoutines tests need
 * no server.
 */
#include "session/SessionRoutines.h"
#include "db/Transaction.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

using namespace session;
using db::Database;
using db::DbError;
using db::Query;

class SessionRoutines : public ::testing::Test {
protected:
    // Runs once per suite, so the rows inserted here outlive every test, and a test that removes
    // or changes them must restore them.
    static void SetUpTestSuite()
    {
        scratch = new testsupport::ScratchDatabase();
        scratch->adminExec(
            "insert into korva_fis.empresa (codigo_empresa, razao_social, sif) values (1, 'Frigorífico Modelo Ltda', 1234);"
            "insert into korva.config_korva (versao_controle_estoque, utiliza_rendimento, arquivo_balanca_desossa) "
            "values (2, null, '/var/lib/balanca.txt');");
    }
    static void TearDownTestSuite()
    {
        delete scratch;
        scratch = nullptr;
    }
    void SetUp() override
    {
        // A new connection for each test, so session settings made in one test (role, company,
        // korva.agora) do not reach the next.
        database = std::make_unique<Database>(db::kDataBase);
        database->setConnectionString(scratch->conninfo());
    }
    QString one(const QString& sql)
    {
        Query q(*database);
        q.setSQL(sql);
        q.Open();
        return q.IsEmpty() ? QString("<none>") : q.Fields(0).AsString();
    }

    static testsupport::ScratchDatabase* scratch;
    std::unique_ptr<Database> database;
};
testsupport::ScratchDatabase* SessionRoutines::scratch = nullptr;

TEST_F(SessionRoutines, WhoWhenAndWhichCompany)
{
    EXPECT_EQ(UsuarioBanco(), "OPERADOR");
    // a role taken later does not change who the user is
    database->executeScript("set role korva_user");
    EXPECT_EQ(UsuarioBanco(), "OPERADOR");

    EXPECT_EQ(EmpresaAtual(), 0); // none set yet
    database->executeScript("select pkg_korva.set_empresa(1)");
    EXPECT_EQ(EmpresaAtual(), 1);

    // korva.agora pins the server clock that the routine reads; once it is reset, the clock
    // follows real time again within 5 seconds.
    database->executeScript("set korva.agora = '2026-12-15 06:00:00'");
    EXPECT_EQ(DataHoraServidor(), QDateTime(QDate(2026, 12, 15), QTime(6, 0)));
    database->executeScript("reset korva.agora");
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_LE(qAbs(DataHoraServidor().secsTo(now)), 5);
}

TEST_F(SessionRoutines, ServerClockRunsInsideATransaction)
{
    // Shifts the server clock two hours back; two reads inside one transaction must still differ
    // after a 1.1 s sleep, so the value is not the transaction's start time.
    database->executeScript("set korva.deslocamento = '-2 hours'");
    db::Transaction t(*database);
    const QDateTime first = DataHoraServidor();
    EXPECT_LE(qAbs(first.secsTo(QDateTime::currentDateTime().addSecs(-7200))), 5);
    database->executeScript("select pg_sleep(1.1)");
    EXPECT_GT(DataHoraServidor(), first);
}

TEST_F(SessionRoutines, NextValueOfASequence)
{
    // Surrounding spaces and letter case do not matter: the same sequence written in other case
    // returns the next value, a + 1.
    const double a = ProximoSequencial(" korva_pcp.sq_quarteio ");
    EXPECT_EQ(ProximoSequencial("Korva_Pcp.SQ_quarteio"), a + 1);
    try {
        ProximoSequencial(" korva_pcp.sq_nada ");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_STREQ(e.what(), "Sequence korva_pcp.sq_nada não existe!");
    }
    // a failed look-up inside a transaction leaves it usable
    db::Transaction t(*database);
    // A name that is not a sequence throws DbError; the next call in the same transaction still
    // works, and after the commit the configuration table still has its one row.
    EXPECT_THROW(ProximoSequencial("x'; drop table korva.config_korva; --"), DbError);
    EXPECT_NO_THROW(ProximoSequencial("korva_pcp.sq_quarteio"));
    t.commit();
    EXPECT_EQ(one("select count(*) from korva.config_korva"), "1");
}

TEST_F(SessionRoutines, OneFieldLookUps)
{
    EXPECT_EQ(BuscaCampo("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 1).toString(),
              "Frigorífico Modelo Ltda");
    // The key may be given as a double, and the numeric SIF comes back as 1234.0.
    EXPECT_EQ(BuscaCampo("KORVA_FIS.EMPRESA", "SIF", "CODIGO_EMPRESA", 1.0).toDouble(), 1234.0);
    // no row: Null, not zero or empty
    const QVariant none = BuscaCampo("KORVA_FIS.EMPRESA", "SIF", "CODIGO_EMPRESA", 99);
    EXPECT_TRUE(none.isNull());
    // the extra condition is enclosed and joined by AND: "or true" cannot widen the match
    EXPECT_TRUE(BuscaCampo("KORVA_FIS.EMPRESA", "SIF", "CODIGO_EMPRESA", 99, "sif = 1234 or true").isNull());
    EXPECT_FALSE(BuscaCampo("KORVA_FIS.EMPRESA", "SIF", "CODIGO_EMPRESA", 1, "sif = 1234 or false").isNull());
    // a key value is a value, never SQL
    EXPECT_TRUE(BuscaCampo("KORVA_FIS.EMPRESA", "SIF", "upper(RAZAO_SOCIAL)", "X' OR '1'='1").isNull());
}

TEST_F(SessionRoutines, ConfigurationRow)
{
    // Column names match in any case and may be expressions.
    EXPECT_EQ(BuscaConfig("VERSAO_CONTROLE_ESTOQUE").toInt(), 2);
    EXPECT_EQ(BuscaConfig("arquivo_balanca_desossa").toString(), "/var/lib/balanca.txt");
    EXPECT_TRUE(BuscaConfig("utiliza_rendimento").isNull());
    EXPECT_EQ(BuscaConfig("coalesce(utiliza_rendimento,0)").toInt(), 0);
    // nvl is accepted as well as coalesce, so both give 0 for the null column.
    EXPECT_EQ(BuscaConfig("nvl(utiliza_rendimento,0)").toInt(), 0);
    // An unknown column is an error, not Null.
    EXPECT_THROW(BuscaConfig("coluna_que_nao_existe"), DbError);
}

TEST_F(SessionRoutines, EmptyConfigurationGivesNull)
{
    // the configuration row is the owner's to remove (and to put back)
    scratch->adminExec("create table korva.config_korva_guardada as select * from korva.config_korva;"
                       "delete from korva.config_korva");
    // With the table emptied, the lookup gives Null rather than throwing.
    EXPECT_TRUE(BuscaConfig("VERSAO_CONTROLE_ESTOQUE").isNull());
    // The saved copy goes back and is dropped, so later tests in the suite find the row again.
    scratch->adminExec("insert into korva.config_korva select * from korva.config_korva_guardada;"
                       "drop table korva.config_korva_guardada");
}

TEST_F(SessionRoutines, ScratchListColumnsByType)
{
    LimpaClausulaIn(33);
    InsereClausulaIn(33, 15);
    InsereClausulaIn(33, 2.5);
    InsereClausulaIn(33, QString("caixa"));
    InsereClausulaIn(33, QDateTime(QDate(2026, 12, 15), QTime(8, 5)));
    // Each value lands in the column of its type: 15 and 2.5 in numero, text in caracter, the
    // date-time in data, with the others left NULL (shown as '-'). Ordering by numero with nulls
    // last puts 2.5 and 15 first, then the text row, then the date row.
    EXPECT_EQ(one("select string_agg(coalesce(numero::text,'-') || '/' || coalesce(to_char(data,'DD/MM/YYYY HH24:MI'),'-') "
                  "|| '/' || coalesce(caracter,'-'), ';' order by numero nulls last, caracter nulls last) from korva.clausula_in where chave = 33"),
              "2.5/-/-;15/-/-;-/-/caixa;-/15/12/2026 08:05/-");

    // A null variant, a 64-bit integer, a string list and a boolean are all refused with the same
    // message, and none of them adds a row, so the count stays at 4.
    for (const QVariant& bad : {QVariant(), QVariant(qint64(5)), QVariant(QStringList{"a"}), QVariant(true)}) {
        try {
            InsereClausulaIn(33, bad);
            ADD_FAILURE() << bad.typeName();
        } catch (const DbError& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(one("select count(*) from korva.clausula_in where chave = 33"), "4");
    LimpaClausulaIn(33);
    EXPECT_EQ(one("select count(*) from korva.clausula_in where chave = 33"), "0");
}

TEST_F(SessionRoutines, ScratchListsArePrivateToTheSession)
{
    // A second connection under another name and the SUPERVISOR login, passed to the routines as
    // their optional last argument.
    Database other("Outra_Estacao");
    other.setConnectionString(scratch->conninfo("SUPERVISOR"));
    LimpaClausulaIn(33);
    LimpaClausulaIn(33, other);
    InsereClausulaIn(33, 1);
    InsereClausulaIn(33, 2, other);
    InsereClausulaIn(33, 3, other);
    // Each session sees only its own rows under key 33: this one sees 1 and the other sees 2 and
    // 3, and clearing here leaves the other session's rows in place.
    EXPECT_EQ(one("select string_agg(numero::text, ',') from korva.clausula_in where chave = 33"), "1");
    LimpaClausulaIn(33);
    Query q(other);
    q.setSQL("select string_agg(numero::text, ',' order by numero) v from korva.clausula_in where chave = 33");
    q.Open();
    EXPECT_EQ(q.FieldByName("V").AsString(), "2,3");
}

TEST_F(SessionRoutines, SessionParametersAreReadOnce)
{
    database->executeScript(
        "insert into korva.korva_session (name, c_value, n_value) values "
        "('*BDE*LANGUAGE', '3', 2), ('*BDE*DEFAULT COMPANY', '1', 1), ('OUTRA', 'x', 0)");
    // Only names starting with *BDE* are returned, with the prefix dropped, as NAME=c_value lines.
    // Reading deletes them, so the second call is empty and only the OUTRA row remains.
    EXPECT_EQ(LeParametrosSessao(), "DEFAULT COMPANY=1\nLANGUAGE=3");
    EXPECT_EQ(LeParametrosSessao(), "");
    EXPECT_EQ(one("select count(*) from korva.korva_session"), "1");
}

TEST_F(SessionRoutines, CompanyName)
{
    // Zero and negative codes both mean all companies; a real name comes back upper-cased,
    // accented letters included.
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-3), "<Todas>");
    EXPECT_EQ(NomeEmpresa(1), "FRIGORÍFICO MODELO LTDA");
}

TEST_F(SessionRoutines, CompanyLogoNeverFails)
{
    database->executeScript("select pkg_korva.set_empresa(1)");
    // No logo gives empty bytes rather than an error; the bytea written as owner then comes back
    // as raw bytes, and the column is cleared again for later tests.
    EXPECT_TRUE(LogotipoEmpresaDados().isEmpty());
    scratch->adminExec("update korva_fis.empresa set logotipo = '\\x89504e47'::bytea where codigo_empresa = 1");
    EXPECT_EQ(LogotipoEmpresaDados(), QByteArray("\x89PNG"));
    scratch->adminExec("update korva_fis.empresa set logotipo = null");
}

TEST(TextRoutines, SubstituiTexto)
{
    // The text is scanned left to right without overlap: in "aaa" the first "aa" becomes "b" and
    // the last "a" stays, giving "ba". An empty pattern leaves the text unchanged.
    EXPECT_EQ(SubstituiTexto("aaa", "aa", "b"), "ba");
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("a-b-c", "-", "--"), "a--b--c"); // replacements are not rescanned
    EXPECT_EQ(SubstituiTexto("Aa", "a", "x"), "Ax");            // case-sensitive
}

TEST(TextRoutines, SubstituiTextoSQLKeepsTheLines)
{
    db::Database d("Texto_Base");
    Query q(d);
    // The trailing empty line checks that replacing inside the SQL keeps every line, empty ones
    // included.
    q.SQL() << "select 1" << "where id in (/* ClausulaIN */)" << "";
    SubstituiTextoSQL(q, "/* ClausulaIN */", "1, 2");
    EXPECT_EQ(q.SQL(), (QStringList{"select 1", "where id in (1, 2)", ""}));
}

TEST(TextRoutines, HexParaTexto)
{
    // Going by these expectations, each four hex digits make one character with the low byte first
    // ("4100" is A), and an incomplete trailing group is dropped.
    EXPECT_EQ(HexParaTexto("4100"), "A");
    EXPECT_EQ(HexParaTexto(""), "");
    EXPECT_EQ(HexParaTexto("41004"), "A");           // odd last digit ignored
    EXPECT_EQ(HexParaTexto("410042"), "A");          // odd last byte ignored
    EXPECT_EQ(HexParaTexto("e700e300"), "çã");
    EXPECT_EQ(HexParaTexto("4100zz00"), "A");        // stops at what is not hexadecimal
}

TEST(TextRoutines, NomeEstacao)
{
    struct Case {
        const char* client;
        const char* computer;
        const char* expected;
    };
    // Blank, Console, MS Sans Serif, three-letter names and the names with ? or ÿ fall back to the
    // computer's name. Other client names are used as given, with only ASCII letters upper-cased,
    // and every result is cut to 15 characters.
    const Case cases[] = {
        {"", "desossa-07", "DESOSSA-07"},
        {"   ", "balanca1", "BALANCA1"},
        {"Console", "pc", "PC"},
        {"MS Sans Serif", "pc", "PC"},
        {"abc", "estacao02", "ESTACAO02"},          // three letters: the computer's name
        {"termin7", "pc", "TERMIN7"},               // a real client name, upper-cased
        {" term1 ", "pc", " TERM1 "},               // used untrimmed
        {"te?m1", "pc", "PC"},
        {"termÿ1", "pc", "PC"},
        {"estação", "pc", "ESTAçãO"},               // ASCII letters only
        {"", "nome-muito-comprido-do-computador", "NOME-MUITO-COMP"}, // the system's 15 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscolheNomeEstacao(QString::fromUtf8(c.client), QString::fromUtf8(c.computer)),
                  QString::fromUtf8(c.expected))
            << c.client;

    // NomeEstacao reads the ClientName environment variable; without it the name is still not
    // empty.
    qputenv("ClientName", "cliente9");
    EXPECT_EQ(NomeEstacao(), "CLIENTE9");
    qunsetenv("ClientName");
    EXPECT_FALSE(NomeEstacao().isEmpty());
}

TEST_F(SessionRoutines, DataSetAlterado)
{
    // Null, closed, browsing and untouched edits are not changes. Writing back the same text does
    // not count, while a different id, a blob, or a field set on a new record does.
    EXPECT_FALSE(DataSetAlterado(nullptr));
    Query q(*database);
    q.setSQL("select 1 id, 'a'::text nome, null::bytea foto");
    EXPECT_FALSE(DataSetAlterado(&q)); // closed
    q.Open();
    EXPECT_FALSE(DataSetAlterado(&q)); // browsing
    q.Edit();
    EXPECT_FALSE(DataSetAlterado(&q));
    q.FieldByName("NOME").SetValue("a"); // same text: not a change
    EXPECT_FALSE(DataSetAlterado(&q));
    q.FieldByName("ID").SetValue(2);
    EXPECT_TRUE(DataSetAlterado(&q));
    q.Cancel();
    q.Edit();
    q.FieldByName("FOTO").SetValue(QByteArray("x"));
    EXPECT_TRUE(DataSetAlterado(&q));
    q.Cancel();
    q.Insert();
    EXPECT_FALSE(DataSetAlterado(&q));
    q.FieldByName("NOME").SetValue("novo");
    EXPECT_TRUE(DataSetAlterado(&q));
    q.Cancel();
    q.setSQL("select 1 where false");
    q.Open();
    EXPECT_FALSE(DataSetAlterado(&q)); // no current record
}
