/*
 * Gives the simulator programs three shared services: opening the one line chosen on the command
 * line, quitting the event loop on a signal, and passing standard input to a handler one line at a
 * time. Signals use a pipe: the handler only writes a byte, and a socket notifier on the read end
 * quits the application from inside the event loop. EncerraComSinais must run after the
 * QCoreApplication exists, because both its notifier and its quit connection are tied to that
 * instance.
 */
#include "Execucao.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

namespace devsim {

namespace {

int tuboSinais[2] = {-1, -1};

// Runs asynchronously, so it only writes one byte to the pipe. The byte's value is never looked
// at.
void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(tuboSinais[1], &c, 1);
}

} // namespace

const QStringList& OpcoesDeLinha()
{
    static const QStringList o = {QStringLiteral("pty"), QStringLiteral("dispositivo"),
                                  QStringLiteral("tcp"), QStringLiteral("host")};
    return o;
}

bool AbreLinha(const Opcoes& opcoes, LinhaSimulada& linha, QString* erro)
{
    // Counts which of the three line options are present. --host does not count. For example,
    // --pty and --tcp together give 2 and fail.
    const int escolhas = int(opcoes.tem(QStringLiteral("pty"))) + int(opcoes.tem(QStringLiteral("dispositivo")))
                         + int(opcoes.tem(QStringLiteral("tcp")));
    if (escolhas != 1) {
        *erro = QStringLiteral("escolha uma linha: --pty LINK, --dispositivo CAMINHO ou --tcp PORTA");
        return false;
    }
    if (opcoes.tem(QStringLiteral("pty")))
        return linha.abrePty(opcoes.valor(QStringLiteral("pty")), erro);
    if (opcoes.tem(QStringLiteral("dispositivo")))
        return linha.abreDispositivo(opcoes.valor(QStringLiteral("dispositivo")), erro);
    bool ok = false;
    // A value of 0 is accepted here. "abc" fails toUInt, and "70000" parses but fails the range
    // check.
    const uint porta = opcoes.valor(QStringLiteral("tcp")).toUInt(&ok);
    if (!ok || porta > 65535) {
        *erro = QStringLiteral("porta TCP inválida: ") + opcoes.valor(QStringLiteral("tcp"));
        return false;
    }
    // Only a literal address parses, so a host name gives a null address and the error.
    const QHostAddress host(opcoes.valor(QStringLiteral("host"), QStringLiteral("127.0.0.1")));
    if (host.isNull()) {
        *erro = QStringLiteral("endereço inválido: ") + opcoes.valor(QStringLiteral("host"));
        return false;
    }
    return linha.escutaTcp(host, quint16(porta), erro);
}

void EncerraComSinais()
{
    // If the pipe fails, no handlers are installed and the signals keep their default action.
    if (::pipe(tuboSinais) != 0)
        return;
    auto* n = new QSocketNotifier(tuboSinais[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(n, &QSocketNotifier::activated, QCoreApplication::instance(), [] {
        char c;
        // Drains the byte so the notifier does not fire again for the same signal.
        [[maybe_unused]] const ssize_t r = ::read(tuboSinais[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // With SIGPIPE ignored, a write to a closed peer returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
}

void LeComandos(QObject* contexto, std::function<void(const QString&)> trata)
{
    auto* n = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, contexto);
    auto* resto = new QByteArray;
    // The partial-line buffer lives on the heap and is freed together with the notifier.
    QObject::connect(n, &QObject::destroyed, [resto] { delete resto; });
    QObject::connect(n, &QSocketNotifier::activated, contexto, [n, resto, trata] {
        char buf[512];
        const ssize_t lido = ::read(STDIN_FILENO, buf, sizeof buf);
        // End of input or a read error turns the notifier off for good, so it never fires in a
        // loop.
        if (lido <= 0) {
            n->setEnabled(false);
            return;
        }
        resto->append(buf, lido);
        qsizetype i;
        // Text after the last newline stays in resto for the next read. For example, "peso 3\nze"
        // delivers "peso 3" and keeps "ze".
        while ((i = resto->indexOf('\n')) >= 0) {
            const QString linha = QString::fromUtf8(resto->left(i)).trimmed();
            resto->remove(0, i + 1);
            if (!linha.isEmpty())
                trata(linha);
        }
    });
}

} // namespace devsim
