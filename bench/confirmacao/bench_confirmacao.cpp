// Confirmation benchmark: the recording of manual weighings against the private cluster, on a copy
// of the demo plant (template korva_demo: scripts/db.sh templates).
//
//   eval "$(scripts/db.sh env)"; build/bench/confirmacao/bench_confirmacao [seconds] [stations] [orders]
//
// 1. One station, one piece per confirmation, then five pieces: statements per confirmation and
//    the time of a confirmation (p50, p95). A confirmation is what the recording core runs from the
//    weighing identifier drawn before the weight window to the end of its transaction, each
//    weighing consuming a raw-material box read.
//    Besides the clock, the processor time of this program and of its server process per
//    confirmation (steadier than the clock on a machine shared with other work).
//    Then a negative tare refused while another station holds the order's numbering lock: its
//    time and statements (before the checks came first it waited for the lock).
// 2. Many stations (20 by default), each a thread with its own connection, each confirming one
//    one-piece weighing per second for a fixed time (30 s by default), all on the same order (they
//    share its numbering lock; or spread over up to 4 orders): first each at its own phase of the second, then all at the same
//    instant of every second (the worst case): time of a confirmation (p50, p95, p99, max) and
//    errors. A confirmation's time includes waiting for the other stations.
// Each measure runs twice, side by side: with durable commits (the cluster's settings: a commit
// returns once its WAL is flushed) and with commits relaxed in the benchmark's own sessions
// (synchronous_commit = off: a commit returns before its WAL is flushed).
#include "recording/GravacaoPesagem.h"

#include "session/SessionRoutines.h"
#include "support/PesagemDemo.h"
#include "support/ScratchDatabase.h"
#include "comum/Medidas.h"

#include <QCoreApplication>
#include <QFile>
#include <QDate>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

using namespace recording;

namespace {

using medidas::ms;
using medidas::percentil;
using medidas::Relogio;

// Orders of line 2 (family 4, which the weighed product 2001 belongs to).
constexpr int kOrdem = 2001;
constexpr int kOrdens[] = {2001, 2002, 2003, 2004};
constexpr int kPrimeiraCaixa = 700000;

// Boxes of raw material for the weighings: one per confirmation.
void criaCaixas(testsupport::ScratchDatabase& base, int quantas)
{
    base.adminExec(testsupport::CriaCaixas(kPrimeiraCaixa, quantas));
}

// One station confirming manual weighings of order 2001 (product 2001, family 4, lot 201).
struct Estacao {
    Estacao(const QString& nome, const QString& conninfo, int ordem = kOrdem) : db(nome)
    {
        db.setConnectionString(conninfo);
        db.executeScript(QStringLiteral("select pkg_korva.set_empresa(1)"));
        e = testsupport::PesagemManualDemo(ordem, nome.toUpper());
        e.verificaQuarteioAutomatico = &quarteio;
    }

    // One confirmation: the identifier (drawn before the weight window) and the recording.
    ResultadoGravacao confirma(int pecas, double peso, int caixa)
    {
        const CaixaLida c = testsupport::CaixaDemo(caixa, QStringLiteral("%1001").arg(caixa, 8, 10, QLatin1Char('0')), 25);
        e.caixa = c;
        e.CodBarra = c.numero_caixa; // the box read, as the reading leaves the screen
        e.id_lote_entrada = caixa;
        e.pecas = pecas;
        e.Peso_Gravar = peso;
        e.id_pesagem_desossa = session::ProximoSequencial(QStringLiteral("KORVA_PEC.SQ_PESAGEM_DESOSSA"), db);
        return GravaPesagem(e, db);
    }

    db::Database db;
    EntradaGravacao e;
    QuarteioAutomatico quarteio;
};

struct Medida {
    std::vector<double> tempos;
    std::vector<quint64> instrucoes;
    int erros = 0;
    QString primeiroErro;
    double cpuCliente = 0;  // processor time per confirmation (ms), this program
    double cpuServidor = 0; // and the station's server process
};

// Processor time in ms: this process, and a server process read from /proc (0 when unreadable).
// On a machine shared with other work they tell the cost of a confirmation better than the clock.
double cpuProcesso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double cpuServidor(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString linha = QString::fromLatin1(f.readAll());
    const QStringList campos = linha.mid(linha.lastIndexOf(u')') + 2).split(u' ');
    if (campos.size() < 13)
        return 0;
    // utime and stime are fields 14 and 15 of the line (11 and 12 after the command's name)
    return (campos[11].toDouble() + campos[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

qint64 pidServidor(db::Database& db)
{
    db::Query q(db);
    q.setSQL(QStringLiteral("select pg_backend_pid()"));
    q.Open();
    return q.Fields(0).AsInteger();
}

Medida umaEstacao(Estacao& s, int pecas, int vezes, std::atomic<int>& caixa)
{
    Medida m;
    const qint64 servidor = pidServidor(s.db);
    double cliente0 = 0, servidor0 = 0;
    for (int i = 0; i < vezes + 10; ++i) {
        if (i == 10) {
            cliente0 = cpuProcesso();
            servidor0 = cpuServidor(servidor);
        }
        const quint64 antes = s.db.statementCount();
        const auto t0 = Relogio::now();
        const ResultadoGravacao r = s.confirma(pecas, 10 + 0.001 * (i % 997), caixa++);
        const auto t1 = Relogio::now();
        if (r.situacao != ResultadoGravacao::Situacao::Gravado) {
            ++m.erros;
            if (m.primeiroErro.isEmpty())
                m.primeiroErro = r.erro + r.parada.mensagem;
        }
        if (i < 10)
            continue; // warm-up
        m.tempos.push_back(ms(t1 - t0));
        m.instrucoes.push_back(s.db.statementCount() - antes);
    }
    m.cpuCliente = (cpuProcesso() - cliente0) / vezes;
    m.cpuServidor = (cpuServidor(servidor) - servidor0) / vezes;
    return m;
}

// A negative trolley tare refused while another station holds the order's numbering (it is
// recording on the order): the refusal must neither wait for the lock nor reach the server. A wait
// is cut after 2 s (lock_timeout) and counted as an error.
Medida tareRecusada(Estacao& s, const QString& conninfo, int vezes)
{
    Estacao outra(QStringLiteral("Estacao_Trava"), conninfo);
    outra.db.executeScript(QStringLiteral("BEGIN"));
    TravaNumeracao({double(kOrdem)}, outra.db);
    s.db.executeScript(QStringLiteral("set lock_timeout = '2s'"));
    Medida m;
    for (int i = 0; i < vezes; ++i) {
        EntradaGravacao e = s.e;
        e.caixa.reset();
        e.pecas = 1;
        e.Peso_Gravar = 10;
        e.taraCarretilha = -1;
        const quint64 antes = s.db.statementCount();
        const auto t0 = Relogio::now();
        const ResultadoGravacao r = GravaPesagem(e, s.db);
        m.tempos.push_back(ms(Relogio::now() - t0));
        m.instrucoes.push_back(s.db.statementCount() - antes);
        if (r.situacao != ResultadoGravacao::Situacao::Parada) {
            ++m.erros;
            if (m.primeiroErro.isEmpty())
                m.primeiroErro = r.erro;
        }
    }
    s.db.executeScript(QStringLiteral("reset lock_timeout"));
    outra.db.executeScript(QStringLiteral("ROLLBACK"));
    return m;
}

void relata(const char* titulo, const Medida& m)
{
    char instrucoes[64] = "";
    if (!m.instrucoes.empty()) {
        const auto [menor, maior] = std::minmax_element(m.instrucoes.begin(), m.instrucoes.end());
        std::snprintf(instrucoes, sizeof instrucoes, "statements %llu..%llu  ", (unsigned long long)*menor,
                      (unsigned long long)*maior);
    }
    std::printf("%-58s n=%zu  %sp50 %.2f ms  p95 %.2f ms  p99 %.2f ms  max %.2f ms  errors %d\n",
                titulo, m.tempos.size(), instrucoes, percentil(m.tempos, 50),
                percentil(m.tempos, 95), percentil(m.tempos, 99),
                m.tempos.empty() ? 0 : *std::max_element(m.tempos.begin(), m.tempos.end()), m.erros);
    if (m.cpuCliente > 0 || m.cpuServidor > 0)
        std::printf("  processor time per confirmation: this program %.2f ms, its server process %.2f ms\n",
                    m.cpuCliente, m.cpuServidor);
    if (!m.primeiroErro.isEmpty())
        std::printf("  first error: %s\n", m.primeiroErro.toUtf8().constData());
}

// Every station confirms one one-piece weighing per second for the given time: each at its own
// phase of the second (spread at random, as operators work), or all at the same instant.
Medida variasEstacoes(std::vector<std::unique_ptr<Estacao>>& todas, int segundos, bool alinhadas,
                      std::atomic<int>& caixa)
{
    std::mutex trava;
    Medida juntas;
    std::mt19937 sorteio(5107);
    std::uniform_int_distribution<int> fase(0, 999);
    const auto inicio = Relogio::now() + std::chrono::milliseconds(200);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < todas.size(); ++i) {
        const auto deslocamento = std::chrono::milliseconds(alinhadas ? 0 : fase(sorteio));
        todas[i]->db.releaseThread(); // each station's database goes to its thread
        threads.emplace_back([&, i, deslocamento]() {
            Estacao& s = *todas[i];
            Medida m;
            for (int k = 0; k < segundos; ++k) {
                std::this_thread::sleep_until(inicio + deslocamento + std::chrono::seconds(k));
                const auto t0 = Relogio::now();
                ResultadoGravacao r;
                try {
                    r = s.confirma(1, 10 + 0.001 * k, caixa++);
                } catch (const std::exception& x) {
                    r.situacao = ResultadoGravacao::Situacao::Erro;
                    r.erro = QString::fromUtf8(x.what());
                }
                m.tempos.push_back(ms(Relogio::now() - t0));
                if (r.situacao != ResultadoGravacao::Situacao::Gravado) {
                    ++m.erros;
                    if (m.primeiroErro.isEmpty())
                        m.primeiroErro = r.erro + r.parada.mensagem;
                }
            }
            s.db.releaseThread();
            std::lock_guard<std::mutex> g(trava);
            juntas.tempos.insert(juntas.tempos.end(), m.tempos.begin(), m.tempos.end());
            juntas.erros += m.erros;
            if (juntas.primeiroErro.isEmpty())
                juntas.primeiroErro = m.primeiroErro;
        });
    }
    for (std::thread& t : threads)
        t.join();
    return juntas;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int segundos = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    const int estacoes = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    const int ordens = argc > 3 ? std::clamp(atoi(argv[3]), 1, 4) : 1;
    const int vezes = 300;

    try {
        testsupport::ScratchDatabase base(QStringLiteral("korva_demo"));
        criaCaixas(base, 2 * (2 * (vezes + 10) + 2 * estacoes * (segundos + 2)));
        base.adminExec(QStringLiteral("ANALYZE"));
        const QString conninfo = base.conninfo(QStringLiteral("OPERADOR"));
        std::atomic<int> caixa{kPrimeiraCaixa};
        const auto commits = medidas::DuraveisERelaxados(conninfo);
        char titulo[128];

        for (const int pecas : {1, 5}) {
            for (const medidas::Commits& c : commits) {
                Estacao s(QStringLiteral("Data_Base"), c.conninfo);
                std::snprintf(titulo, sizeof titulo, "1 station, %d piece%s, %s:", pecas, pecas > 1 ? "s" : "", c.nome);
                relata(titulo, umaEstacao(s, pecas, vezes, caixa));
            }
        }
        {
            Estacao s(QStringLiteral("Data_Base"), commits[0].conninfo);
            relata("refused tare, order locked elsewhere:", tareRecusada(s, commits[0].conninfo, vezes / 30));
        }

        for (const bool alinhadas : {false, true}) {
            for (const medidas::Commits& c : commits) {
                std::vector<std::unique_ptr<Estacao>> todas;
                for (int i = 0; i < estacoes; ++i)
                    todas.push_back(std::make_unique<Estacao>(QStringLiteral("Estacao_%1").arg(i + 1), c.conninfo,
                                                              kOrdens[i % ordens]));
                const Medida m = variasEstacoes(todas, segundos, alinhadas, caixa);
                std::snprintf(titulo, sizeof titulo, "%d stations x 1/s, %d s, %d order(s), %s, %s:", estacoes, segundos,
                              ordens, alinhadas ? "same instant" : "own phase", c.nome);
                relata(titulo, m);
            }
        }

        db::Database verifica(QStringLiteral("Verifica"));
        verifica.setConnectionString(conninfo);
        db::Query q(verifica);
        q.setSQL(QStringLiteral("select count(*) - count(distinct (id_ordem_producao, numero)) "
                                "from korva_pec.pesagem_desossa"));
        q.Open();
        std::printf("repeated weighing numbers: %lld\n", q.Fields(0).AsInteger());
        verifica.close();
    } catch (const std::exception& x) {
        std::fprintf(stderr, "bench_confirmacao: %s\n", x.what());
        return 1;
    }
    return 0;
}
