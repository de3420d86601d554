// Scale packets through the station's reading path: the scale's device session (SessaoBalanca:
// the packet splitter, the generic parser, the time stamp, the liveness check and the hand-on of
// the newest reading), with the demo station's scale string "S 012.345kg" + CR.
//
// 1. Throughput on one core: a long stream cut into reads of 1 to 64 bytes, fed to the session;
//    packets per second, CPU time per packet and the share of one core that 100 packets per
//    second would take.
// 2. Sustained rate on a pseudo-terminal: a writer thread sends packets at the given rate (each
//    in two writes); the main thread reads them as the weighing screen does (the session on a
//    QSerialPort, its reading handed on once per turn of the event loop). Reports the main
//    thread's CPU share and the latency from the write of each packet's last byte to the reading
//    the screen receives. With --filtro-atividade the production stop control's watch of the
//    operator's activity is installed on the application, as at a station with stop control on
//    (every event of the thread passes through it).
//
// bench_scale_packets [--pacotes N] [--taxa HZ] [--segundos S] [--filtro-atividade]
#include "devices/SessaoBalanca.h"
#include "paradas/Atividade.h"

#include "QuadrosBalanca.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace devices;

namespace {

double cpuDaThread()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double agora()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The packet of weighing number i: its weight in grams is i (mod 10^6), so the reader knows which
// packet it parsed.
QByteArray pacote(long i)
{
    const long g = i % 1000000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "S %03ld.%03ldkg\r", g / 1000, g % 1000);
    return QByteArray(buf);
}

// The demo station's generic scale: "S 012.345kg" + CR (the simulator's own layout).
TParametrizacaoPeriferico estacao()
{
    TParametrizacaoPeriferico r = devsim::PadraoFormato(devsim::FormatoBalanca::Generico);
    r.Parametrizado = true;
    r.TipoRotinaBalanca = QStringLiteral("G");
    r.BitsSegundos = 9600;
    r.BitsDados = 8;
    r.BitsParada = 1;
    return r;
}

void vazao(long n)
{
    QByteArray fluxo;
    fluxo.reserve(n * 13);
    for (long i = 0; i < n; ++i)
        fluxo += pacote(i);
    std::mt19937 g(7);
    std::vector<int> leituras;
    for (qsizetype feito = 0; feito < fluxo.size();) {
        const int k = std::uniform_int_distribution<int>(1, 64)(g);
        leituras.push_back(k);
        feito += k;
    }

    SessaoBalanca sessao;
    sessao.configura(estacao());
    long lidos = 0;
    double soma = 0;
    QObject::connect(&sessao, &SessaoBalanca::pacote, [&](const LeituraBalanca& l) {
        soma += l.peso;
        ++lidos;
    });

    const double c0 = cpuDaThread();
    const double t0 = agora();
    qsizetype pos = 0;
    for (const int k : leituras) {
        sessao.alimenta(fluxo.mid(pos, k));
        pos += k;
    }
    const double cpu = cpuDaThread() - c0;
    const double parede = agora() - t0;
    std::printf("vazão (um núcleo): %ld pacotes em %.3f s de CPU (%.3f s de relógio), %zu leituras\n", lidos, cpu,
                parede, leituras.size());
    std::printf("  %.0f pacotes/s; %.2f us de CPU por pacote; 100 pacotes/s usariam %.3f%% de um núcleo\n",
                double(lidos) / cpu, cpu / double(lidos) * 1e6, 100.0 * cpu / double(lidos) * 100.0);
    if (lidos != n || soma <= 0)
        std::printf("  ERRO: %ld de %ld pacotes lidos\n", lidos, n);
}

int sustentado(int argc, char** argv, double taxa, double segundos, bool filtroAtividade)
{
    QCoreApplication app(argc, argv);
    // the stop control's idle timer, started again by every activity the watch sees
    QTimer ocioso;
    ocioso.setSingleShot(true);
    ocioso.setInterval(30000);
    std::unique_ptr<paradas::FiltroAtividade> filtro;
    if (filtroAtividade) {
        filtro = std::make_unique<paradas::FiltroAtividade>([&ocioso] { ocioso.start(); });
        ocioso.start();
    }
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    if (mestre < 0 || grantpt(mestre) != 0 || unlockpt(mestre) != 0) {
        std::perror("pty");
        return 1;
    }
    termios t {};
    tcgetattr(mestre, &t);
    cfmakeraw(&t);
    tcsetattr(mestre, TCSANOW, &t);

    SessaoBalanca sessao;
    TParametrizacaoPeriferico r = estacao();
    r.PortaComunicacao = QString::fromLocal8Bit(ptsname(mestre));
    QSerialPort* porta = sessao.portaSerial(r.PortaComunicacao);
    if (!sessao.abreSerial(porta, r)) {
        std::fprintf(stderr, "porta: %s\n", qPrintable(porta->errorString()));
        return 1;
    }

    const long total = long(taxa * segundos);
    std::vector<std::atomic<double>> enviado(size_t(total + 1));
    std::vector<double> latencias;
    latencias.reserve(size_t(total));
    QObject::connect(&sessao, &SessaoBalanca::leitura, [&](const LeituraBalanca& l) {
        const double t1 = agora();
        const long i = std::lround(l.peso * 1000.0);
        if (i >= 1 && i <= total) {
            const double t0 = enviado[size_t(i)].load();
            if (t0 > 0)
                latencias.push_back((t1 - t0) * 1000.0);
        }
    });

    std::atomic<bool> terminou {false};
    std::thread escritor([&] {
        const auto periodo = std::chrono::duration<double>(1.0 / taxa);
        auto proximo = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        for (long i = 1; i <= total; ++i) {
            std::this_thread::sleep_until(proximo);
            proximo += std::chrono::duration_cast<std::chrono::steady_clock::duration>(periodo);
            const QByteArray p = pacote(i);
            const qsizetype meio = p.size() / 2;
            if (::write(mestre, p.constData(), size_t(meio)) != meio)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            // Taken just before the write of the last bytes, so the reader never sees a packet
            // whose time is not yet stored (the write itself, a few microseconds, counts in).
            enviado[size_t(i)].store(agora());
            const ssize_t resto = ::write(mestre, p.constData() + meio, size_t(p.size() - meio));
            if (resto != p.size() - meio)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        terminou = true;
    });

    QTimer fim;
    QObject::connect(&fim, &QTimer::timeout, [&] {
        if (terminou)
            app.quit();
    });
    fim.start(50);
    const double c0 = cpuDaThread();
    const double t0 = agora();
    app.exec();
    const double cpu = cpuDaThread() - c0;
    const double parede = agora() - t0;
    escritor.join();

    std::sort(latencias.begin(), latencias.end());
    auto q = [&](double f) {
        return latencias.empty() ? 0.0 : latencias[std::min(latencias.size() - 1, size_t(f * double(latencias.size())))];
    };
    std::printf("sustentado: %.0f pacotes/s por %.1f s num pseudo-terminal (cada pacote em duas escritas)%s\n", taxa,
                parede, filtroAtividade ? ", com o filtro de atividade" : "");
    std::printf("  %zu de %ld pacotes lidos; thread de leitura: %.3f s de CPU = %.2f%% de um núcleo\n",
                latencias.size(), total, cpu, 100.0 * cpu / parede);
    std::printf("  latência do último byte ao peso lido: mediana %.3f ms, p99 %.3f ms, máxima %.3f ms\n", q(0.5),
                q(0.99), latencias.empty() ? 0.0 : latencias.back());
    if (qEnvironmentVariableIsSet("BENCH_DETALHE"))
        for (double l : latencias)
            if (l > 1)
                std::printf("    %.3f\n", l);
    ::close(mestre);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    long pacotes = 2000000;
    double taxa = 100;
    double segundos = 10;
    bool filtro = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--filtro-atividade")
            filtro = true;
        else if (a == "--pacotes" && i + 1 < argc)
            pacotes = std::atol(argv[++i]);
        else if (a == "--taxa" && i + 1 < argc)
            taxa = std::atof(argv[++i]);
        else if (a == "--segundos" && i + 1 < argc)
            segundos = std::atof(argv[++i]);
    }
    vazao(pacotes);
    return sustentado(argc, argv, taxa, segundos, filtro);
}
