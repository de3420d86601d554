// A station survives its database going away: sessions ended by the server, the server stopped
// and started, a crash under load, a standby promoted in the primary's place. The layer's cases run
// on a copy of the private cluster's schema; the rest on clusters of the tests' own.
#include "EstacaoGravacao.h"
#include "ScratchCluster.h"

#include "db/ConnectionWatch.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/ScratchDatabase.h"
#include "ui/AvisoBancoDados.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>

using namespace db;
using Situacao = recording::ResultadoGravacao::Situacao;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString one(Database& d, const QString& sql)
{
    Query q(d);
    q.setSQL(sql);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

// Waits (bounded) until cond holds, letting the event loop run; false when it never did.
bool waitFor(const std::function<bool()>& cond, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// The administrator's session on a database: ends other sessions and watches them.
struct Admin {
    explicit Admin(const QString& conninfo) : d(QStringLiteral("Admin"))
    {
        d.setConnectionString(conninfo);
    }
    QString value(const QString& sql) { return one(d, sql); }
    // Ends the session of a station's connection and waits until it is gone.
    void terminate(PGconn* station)
    {
        const int pid = PQbackendPID(station);
        value(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
        EXPECT_TRUE(waitFor([&] { return value(QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(pid)) == "0"; }));
    }
    Database d;
};

// Runs fn with the database on another thread (the database goes there and comes back).
template <class Fn>
auto onWorker(Database& d, Fn fn)
{
    d.releaseThread();
    return std::async(std::launch::async, [&d, fn]() {
        struct Back {
            Database& d;
            ~Back() { d.releaseThread(); }
        } back{d};
        return fn();
    });
}

} // namespace

// ---- the layer, on a copy of the private cluster ----

class Reconnection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch = new testsupport::ScratchDatabase();
        scratch->adminExec("create table public.reconexao (id int primary key); "
                           "grant all on public.reconexao to korva_user");
    }
    static void TearDownTestSuite()
    {
        delete scratch;
        scratch = nullptr;
    }
    void SetUp() override { admin = std::make_unique<Admin>(scratch->conninfo(QStringLiteral("postgres"))); }

    // A station's database: company 7 and its name after every connection.
    static void setUp(Database& d)
    {
        d.setAfterConnect([](Database& s) {
            s.executeScript("select pkg_korva.set_empresa(7)");
            s.executeScript("select set_config('application_name', 'DESOSSA01', false)");
        });
    }

    static testsupport::ScratchDatabase* scratch;
    std::unique_ptr<Admin> admin;
};
testsupport::ScratchDatabase* Reconnection::scratch = nullptr;

TEST_F(Reconnection, AnEndedSessionComesBackWithItsSetUpAndChannels)
{
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "connection handed over by the host" : "own connection");
        Database host(QStringLiteral("Host"));
        Database d(kDataBase);
        if (handedOver) {
            host.setConnectionString(scratch->conninfo());
            host.open();
            d.attachHandle(host.handle());
        } else {
            d.setConnectionString(scratch->conninfo());
        }
        setUp(d);
        std::vector<bool> states;
        d.addStateListener([&states](bool available) { states.push_back(available); });
        QStringList arrived;
        d.listen(QStringLiteral("korva_pesagens"), [&arrived](const Database::Notification& n) { arrived << n.payload; });
        const QString before = one(d, "select pg_backend_pid()");
        PGconn* handle = d.handle();

        admin->terminate(d.handle());
        // the next statement finds the ended session before it goes out, and runs on a new one
        // set up again: the after-connect and the channels
        EXPECT_EQ(one(d, "select pkg_korva.get_empresa()"), "7");
        EXPECT_NE(one(d, "select pg_backend_pid()"), before);
        EXPECT_EQ(one(d, "select current_setting('application_name')"), "DESOSSA01");
        EXPECT_EQ(states, (std::vector<bool>{false, true}));
        if (handedOver) {
            EXPECT_EQ(d.handle(), handle); // the host's handle stays valid
            EXPECT_EQ(one(host, "select pkg_korva.get_empresa()"), "7");
        }
        admin->value("select pg_notify('korva_pesagens', '800001')");
        EXPECT_TRUE(waitFor([&] {
            d.deliverNotifications();
            return !arrived.isEmpty();
        }));
        EXPECT_EQ(arrived, QStringList{"800001"});
    }
}

TEST_F(Reconnection, ATransactionTheConnectionTookIsReportedUndoneAndNothingRunsOutsideIt)
{
    Database d(kDataBase);
    d.setConnectionString(scratch->conninfo());
    setUp(d);
    int told = 0; // what waited for the commit is never told of a transaction the server undid
    {
        UnitOfWork outer(d);
        d.executeScript("insert into reconexao values (1)");
        d.aposEfetivar([&told] { ++told; });
        UnitOfWork inner(d); // a savepoint of the same transaction
        d.executeScript("insert into reconexao values (2)");
        d.aposEfetivar([&told] { ++told; });
        admin->terminate(d.handle());

        // the statement is refused with the connection's own text, and the transaction undone
        try {
            d.executeScript("insert into reconexao values (3)");
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.connectionLost());
            EXPECT_TRUE(e.transactionUndone());
            EXPECT_TRUE(e.primary().startsWith("Conexão com o banco de dados perdida: terminating connection due to administrator command"))
                << e.what();
            EXPECT_TRUE(e.primary().contains("A transação em andamento foi desfeita")) << e.what();
        }
        // and nothing else of it runs, neither on the old connection nor on a new one
        const quint64 sent = d.statementCount();
        EXPECT_THROW(d.executeScript("insert into reconexao values (4)"), DbError);
        EXPECT_EQ(d.statementCount(), sent);
        EXPECT_TRUE(d.InTransaction());
        inner.rollback(); // nothing to send
        try {
            outer.commit();
            ADD_FAILURE() << "a lost transaction was reported committed";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.transactionUndone()) << e.what();
        }
    }
    EXPECT_FALSE(d.InTransaction());
    // the next use, outside it, reconnects: none of its rows exists
    EXPECT_EQ(one(d, "select count(*) from reconexao"), "0");
    EXPECT_EQ(one(d, "select pkg_korva.get_empresa()"), "7");
    // the next transaction commits with its own action only
    {
        UnitOfWork next(d);
        d.aposEfetivar([&told] { told += 10; });
        next.commit();
    }
    EXPECT_EQ(told, 10);
}

TEST_F(Reconnection, TheWatchNoticesAnIdleLossAndReconnectsByItself)
{
    Database d(kDataBase);
    d.setConnectionString(scratch->conninfo());
    setUp(d);
    QStringList arrived;
    d.listen(QStringLiteral("korva_ordem"), [&arrived](const Database::Notification& n) { arrived << n.payload; });
    ConnectionWatch& watch = d.watch();
    watch.setRetryInterval(100);
    std::vector<std::pair<bool, QString>> told;
    QObject::connect(&watch, &ConnectionWatch::availableChanged,
                     [&told](bool available, const QString& text) { told.emplace_back(available, text); });

    // notifications arrive through the event loop alone
    admin->value("select pg_notify('korva_ordem', '2001')");
    EXPECT_TRUE(waitFor([&] { return arrived.size() == 1; }));

    // the session is ended while nothing runs: the watch tells, reconnects, and listens again
    const int pid = PQbackendPID(d.handle());
    admin->terminate(d.handle());
    ASSERT_TRUE(waitFor([&] { return told.size() >= 2; }));
    EXPECT_FALSE(told[0].first);
    EXPECT_TRUE(told[0].second.contains("Conexão com o banco de dados perdida")) << told[0].second.toStdString();
    EXPECT_TRUE(told[1].first);
    EXPECT_TRUE(watch.available());
    EXPECT_NE(PQbackendPID(d.handle()), pid);
    admin->value("select pg_notify('korva_ordem', '2002')");
    EXPECT_TRUE(waitFor([&] { return arrived.size() == 2; }));
    EXPECT_EQ(arrived, (QStringList{"2001", "2002"}));
}

// ---- a cluster of the test's own: stopped, started, crashed ----

class StationAndServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cluster = new testsupport::ScratchCluster();
        cluster->admin(testsupport::CriaCaixas(kPrimeiraCaixa, 1000));
    }
    static void TearDownTestSuite()
    {
        delete cluster;
        cluster = nullptr;
    }
    static QString weighingOf(int caixa)
    {
        return cluster->admin(QStringLiteral("select count(*) || ':' || coalesce(max(numero), 0) from korva_pec.pesagem_desossa "
                                             "where id_lote_entrada = %1")
                                  .arg(caixa));
    }
    static QString consumed(int caixa)
    {
        return cluster->admin(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = %1").arg(caixa));
    }

    static constexpr int kPrimeiraCaixa = 700000;
    static testsupport::ScratchCluster* cluster;
};
testsupport::ScratchCluster* StationAndServer::cluster = nullptr;

TEST_F(StationAndServer, TheRecordingGoesOnAfterTheServerStopsAndStarts)
{
    testsupport::EstacaoGravacao s(QStringLiteral("Estacao_1"), cluster->conninfo());
    int caixa = kPrimeiraCaixa;
    const auto first = s.confirma(caixa);
    ASSERT_EQ(first.situacao, Situacao::Gravado) << first.erro.toStdString();
    const double numero = first.pecas.at(0).numero;

    // the server stops: refused with the connection's text, nothing written
    cluster->stop();
    const auto refused = s.confirma(caixa + 1);
    EXPECT_EQ(refused.situacao, Situacao::Erro);
    EXPECT_TRUE(refused.erro.contains("Banco de dados inacessível") || refused.erro.contains("Conexão com o banco de dados perdida"))
        << refused.erro.toStdString();
    EXPECT_FALSE(refused.erro.contains("não existe")) << refused.erro.toStdString();
    try {
        session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), s.db);
        ADD_FAILURE() << "a number drawn without a server";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.connectionLost());
        EXPECT_FALSE(e.primary().contains("não existe")) << e.what();
    }

    // started again: the same station records, with the next number
    cluster->start();
    const auto again = s.confirma(caixa + 1);
    ASSERT_EQ(again.situacao, Situacao::Gravado) << again.erro.toStdString();
    EXPECT_EQ(again.pecas.at(0).numero, numero + 1);
    EXPECT_EQ(weighingOf(caixa + 1), QStringLiteral("1:%1").arg(numero + 1));

    // the session is ended while the recording waits inside its transaction (another session
    // holds the order's numbering): reported undone, nothing of it written, and the next
    // confirmation records
    Admin lock(QStringLiteral("host=%1 dbname=korva user=postgres").arg(cluster->socketDir()));
    lock.d.StartTransaction();
    lock.value("select 1 from korva_pcp.ordem_producao where id_ordem_producao = 2001 for update");
    auto waiting = onWorker(s.db, [&s, caixa] { return s.confirma(caixa + 2); });
    ASSERT_TRUE(waitFor([&] {
        return lock.value("select count(*) from pg_stat_activity where application_name = 'Estacao_1' "
                          "and wait_event_type = 'Lock'") == "1";
    }));
    lock.value("select pg_terminate_backend(pid) from pg_stat_activity where application_name = 'Estacao_1'");
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const auto undone = waiting.get();
    lock.d.Rollback();
    EXPECT_EQ(undone.situacao, Situacao::Erro);
    EXPECT_TRUE(undone.erro.contains("A transação em andamento foi desfeita")) << undone.erro.toStdString();
    EXPECT_EQ(weighingOf(caixa + 2), "0:0");
    EXPECT_EQ(consumed(caixa + 2), "0");
    const auto after = s.confirma(caixa + 2);
    ASSERT_EQ(after.situacao, Situacao::Gravado) << after.erro.toStdString();
    EXPECT_EQ(after.pecas.at(0).numero, numero + 2);
    EXPECT_EQ(consumed(caixa + 2), "1");
}

// The screens' band: shown when the server goes, its text following the failed reconnections, gone
// by itself when the server is back.
TEST_F(StationAndServer, TheBandFollowsTheLossTheRetriesAndTheReturn)
{
    testsupport::EstacaoGravacao s(QStringLiteral("Estacao_2"), cluster->conninfo());
    ASSERT_EQ(one(s.db, QStringLiteral("select 1")), QStringLiteral("1"));
    QWidget tela;
    tela.resize(800, 600);
    ui::AvisoBancoDados aviso(s.db, &tela);
    s.db.watch().setRetryInterval(200);
    tela.show();
    EXPECT_TRUE(aviso.isHidden());
    EXPECT_TRUE(aviso.disponivel());

    cluster->stop();
    ASSERT_TRUE(waitFor([&] { return !aviso.isHidden(); }));
    EXPECT_FALSE(aviso.disponivel());
    const QString naPerda = aviso.text();
    EXPECT_TRUE(naPerda.startsWith(QStringLiteral("Banco de dados inacessível! Reconectando..."))) << naPerda.toStdString();
    EXPECT_EQ(aviso.geometry().bottom(), tela.height() - 1);
    // the retries find no server: the band says so, as a refused confirmation would
    ASSERT_TRUE(waitFor([&] { return aviso.text() != naPerda; })) << naPerda.toStdString();
    EXPECT_EQ(aviso.text(), aviso.mensagem());
    EXPECT_FALSE(aviso.isHidden());

    cluster->start();
    ASSERT_TRUE(waitFor([&] { return aviso.isHidden(); }, 30000));
    EXPECT_TRUE(aviso.disponivel());
    EXPECT_EQ(one(s.db, QStringLiteral("select 2")), QStringLiteral("2"));
}

TEST_F(StationAndServer, ACommitWhoseAnswerWasLostIsReportedAsTheServerDecided)
{
    cluster->admin("create table if not exists public.entrega (id int primary key, espera numeric)");
    cluster->admin("grant all on public.entrega to korva_user");
    // a row whose commit waits (a deferred check that sleeps): the session is ended before the
    // commit is written, so the server undoes it
    cluster->admin("create or replace function public.entrega_espera() returns trigger language plpgsql as "
                   "$$ begin perform pg_sleep(new.espera); return null; end $$");
    cluster->admin("drop trigger if exists entrega_espera on public.entrega; "
                   "create constraint trigger entrega_espera after insert on public.entrega "
                   "deferrable initially deferred for each row execute function public.entrega_espera()");
    struct Case {
        const char* what;
        const char* setUp;
        const char* waitEvent;
        bool committed;
    };
    const Case cases[] = {
        // the commit is written, then waits for a synchronous standby that never answers: the
        // server has committed it when the session ends
        {"committed, answer lost", "alter system set synchronous_standby_names = 'nenhum'", "SyncRep", true},
        {"undone before the commit", "alter system reset synchronous_standby_names", "PgSleep", false},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cluster->admin(c.setUp);
        cluster->admin("select pg_reload_conf()");
        Database d(QStringLiteral("Estacao_Commit"));
        d.setConnectionString(cluster->conninfo() + " application_name=Estacao_Commit");
        const QString insert = QStringLiteral("insert into public.entrega values (%1, %2)").arg(++id).arg(c.committed ? 0 : 30);
        auto commit = onWorker(d, [&d, insert]() -> QString {
            try {
                d.StartTransaction();
                d.executeScript(insert);
                d.Commit();
                return QStringLiteral("committed");
            } catch (const DbError& e) {
                return e.transactionUndone() ? QStringLiteral("undone") : QString::fromUtf8(e.what());
            }
        });
        ASSERT_TRUE(waitFor([&] {
            return cluster->admin(QStringLiteral("select count(*) from pg_stat_activity where application_name = 'Estacao_Commit' "
                                                 "and wait_event = '%1'")
                                      .arg(QString::fromLatin1(c.waitEvent)))
                   == "1";
        }));
        cluster->admin("select pg_terminate_backend(pid) from pg_stat_activity where application_name = 'Estacao_Commit'");
        ASSERT_EQ(commit.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(commit.get(), c.committed ? "committed" : "undone");
        EXPECT_EQ(cluster->admin(QStringLiteral("select count(*) from public.entrega where id = %1").arg(id)),
                  c.committed ? "1" : "0");
        EXPECT_FALSE(d.InTransaction());
    }
    cluster->admin("alter system reset synchronous_standby_names");
    cluster->admin("select pg_reload_conf()");
}

TEST_F(StationAndServer, ACrashUnderTenStationsLosesNothingTheyReportedRecorded)
{
    constexpr int kEstacoes = 10;
    constexpr int kCaixasPorEstacao = 60;
    const int primeira = kPrimeiraCaixa + 100;
    struct Gravada {
        int caixa;
        double id;
    };
    std::mutex trava;
    std::vector<Gravada> gravadas;
    QStringList textos; // the errors' texts
    std::atomic<int> total{0};
    std::atomic<bool> reiniciado{false};
    std::atomic<int> depois{0}; // stations that recorded after the restart
    std::atomic<bool> parar{false};
    std::vector<std::thread> estacoes;
    for (int i = 0; i < kEstacoes; ++i) {
        estacoes.emplace_back([&, i] {
            testsupport::EstacaoGravacao s(QStringLiteral("Estacao_%1").arg(i + 1), cluster->conninfo());
            bool gravouDepois = false;
            for (int k = 0; k < kCaixasPorEstacao && !parar; ++k) {
                const int caixa = primeira + i * kCaixasPorEstacao + k;
                const auto r = s.confirma(caixa);
                std::lock_guard g(trava);
                if (r.situacao == Situacao::Gravado) {
                    gravadas.push_back({caixa, r.pecas.at(0).id_pesagem_desossa});
                    ++total;
                    if (reiniciado && !gravouDepois) {
                        gravouDepois = true;
                        ++depois;
                    }
                } else {
                    textos << r.erro;
                    QThread::msleep(50); // the operator tries again
                }
            }
        });
    }
    struct Join {
        std::vector<std::thread>& t;
        std::atomic<bool>& parar;
        ~Join()
        {
            parar = true;
            for (auto& x : t)
                x.join();
        }
    } join{estacoes, parar};

    ASSERT_TRUE(waitFor([&] { return total >= 40; }, 60000)) << [&] {
        std::lock_guard g(trava);
        return std::to_string(total.load()) + " recorded; errors: " + textos.mid(0, 3).join(u'|').toStdString();
    }();
    cluster->crash();
    QThread::msleep(300);
    cluster->start();
    reiniciado = true;
    EXPECT_TRUE(waitFor([&] { return depois == kEstacoes; }, 60000)) << depois << " stations recorded after the restart";
    parar = true;
    for (auto& x : estacoes)
        x.join();
    estacoes.clear();

    // every weighing a station reported recorded is in the database, and its box stays consumed
    std::lock_guard g(trava);
    ASSERT_FALSE(gravadas.empty());
    QStringList ids, caixas;
    for (const Gravada& x : gravadas) {
        ids << QString::number(qint64(x.id));
        caixas << QString::number(x.caixa);
    }
    EXPECT_EQ(cluster->admin(QStringLiteral("select count(*) from korva_pec.pesagem_desossa where id_pesagem_desossa in (%1)")
                                 .arg(ids.join(u','))),
              QString::number(gravadas.size()));
    EXPECT_EQ(cluster->admin(QStringLiteral("select count(*) from korva_pcp.lote_entrada where cancelado = 1 and id_lote_entrada in (%1)")
                                 .arg(caixas.join(u','))),
              QString::number(gravadas.size()));
    // nothing half-written: each weighing has its two movements, no number twice
    EXPECT_EQ(cluster->admin(QStringLiteral("select count(*) from korva_pec.pesagem_desossa p where p.id_lote_entrada >= %1 "
                                            "and (select count(*) from korva_ven.conta_corrente_produto c "
                                            "where c.id_lote_entrada in (p.id_lote_entrada) and c.operacao = 'S') <> 1")
                                 .arg(kPrimeiraCaixa)),
              "0");
    EXPECT_EQ(cluster->admin("select count(*) - count(distinct numero) from korva_pec.pesagem_desossa where id_ordem_producao = 2001"),
              "0");
    for (const QString& t : std::as_const(textos))
        EXPECT_FALSE(t.contains("não existe")) << t.toStdString();
}

// ---- a primary and its streaming standby ----

TEST(Failover, TheStationFollowsTheStandbyPromotedToPrimary)
{
    testsupport::ScratchCluster primary;
    primary.admin(testsupport::CriaCaixas(700000, 10));
    auto standby = testsupport::ScratchCluster::standbyOf(primary);
    // both listed, the standby first: the station takes the one that accepts writes
    const QString hosts = standby->socketDir() + u',' + primary.socketDir();
    testsupport::EstacaoGravacao s(QStringLiteral("Estacao_1"),
                                   testsupport::ScratchCluster::failoverConninfo(hosts, primary.passfile()));
    const auto first = s.confirma(700000);
    ASSERT_EQ(first.situacao, Situacao::Gravado) << first.erro.toStdString();
    EXPECT_EQ(QString::fromUtf8(PQhost(s.db.handle())), primary.socketDir());

    // the standby has replayed it, then takes the primary's place
    const QString lsn = primary.admin("select pg_current_wal_lsn()");
    ASSERT_TRUE(waitFor([&] {
        return standby->admin(QStringLiteral("select pg_last_wal_replay_lsn() >= '%1'::pg_lsn").arg(lsn)) == "t";
    }));
    standby->promote();
    primary.stop();

    const auto next = s.confirma(700001);
    ASSERT_EQ(next.situacao, Situacao::Gravado) << next.erro.toStdString();
    EXPECT_EQ(next.pecas.at(0).numero, first.pecas.at(0).numero + 1);
    EXPECT_EQ(QString::fromUtf8(PQhost(s.db.handle())), standby->socketDir());
    EXPECT_EQ(standby->admin("select count(*) from korva_pec.pesagem_desossa where id_lote_entrada in (700000, 700001)"), "2");
    EXPECT_EQ(standby->admin("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 700001"), "1");
}
