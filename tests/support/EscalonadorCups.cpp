/*
 * Runs a private CUPS scheduler in a temporary folder for printing tests, plus a printer built
 * from a pair of linked pseudo-terminals. EscalonadorCups writes cupsd.conf and cups-files.conf,
 * points CUPS_SERVER at its own socket, starts cupsd in the foreground and waits until lpstat
 * answers. Queues are then added, rejected, removed or made the default through lpadmin and
 * cupsreject, with each failure's text kept in erro_. The destructor stops cupsd and restores
 * CUPS_SERVER. ImpressoraPty joins two ptys with socat, reads what arrives at the .par end, and
 * can freeze socat so the printer stops taking bytes.
 */
#include "EscalonadorCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>
#include <limits>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

bool escreve(const QString& caminho, const QString& texto)
{
    QFile f(caminho);
    // True only when the whole UTF-8 text was written; a short write counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) == texto.toUtf8().size();
}

// Succeeds only on a normal exit with code 0 within 5 seconds; a program that hangs is killed and
// counts as failure.
bool silencioso(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(programa, argumentos);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Checks cond before each 10 ms sleep, so a condition already true returns at once even when ms is
// 0.
bool espera(const std::function<bool()>& cond, int ms)
{
    QDeadlineTimer prazo(ms);
    while (!cond()) {
        if (prazo.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

// On each failure erro_ is set and pronto_ stays false; a missing folder returns before the
// environment is touched.
EscalonadorCups::EscalonadorCups() : pasta_(QDir::tempPath() + QStringLiteral("/korva-cups-XXXXXX"))
{
    if (!pasta_.isValid()) {
        erro_ = QStringLiteral("sem pasta temporária");
        return;
    }
    const QString d = pasta_.path();
    const bool root = ::geteuid() == 0;
    // the scheduler's backends run as lp and must reach the spool folder
    ::chmod(QFile::encodeName(d).constData(), 0755);
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
        QDir(d).mkpath(QString::fromLatin1(sub));
    // The scheduler listens on a Unix socket inside the folder, so it needs no network port.
    const QString sock = socket();
    escreve(d + QStringLiteral("/cupsd.conf"),
            QStringLiteral("LogLevel warn\n"
                           "Listen %1\n"
                           "Browsing No\n"
                           "BrowseLocalProtocols none\n"
                           "WebInterface No\n"
                           "DefaultShared No\n"
                           "JobRetryInterval 1\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n"
                           "  JobPrivateAccess all\n  JobPrivateValues none\n"
                           "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                           "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                           "</Policy>\n")
                .arg(sock));
    QString arquivos = QStringLiteral("ServerRoot %1\n"
                                      "RequestRoot %1/spool\n"
                                      "TempDir %1/spool/tmp\n"
                                      "CacheDir %1/cache\n"
                                      "StateDir %1/state\n"
                                      "ErrorLog %1/log/error_log\n"
                                      "AccessLog %1/log/access_log\n"
                                      "PageLog %1/log/page_log\n"
                                      "Printcap %1/printcap\n")
                           .arg(d);
    // Only under root does the configuration name lp as the user and group that the scheduler
    // drops to.
    if (root)
        arquivos += QStringLiteral("User lp\nGroup lp\nSystemGroup root\n");
    escreve(d + QStringLiteral("/cups-files.conf"), arquivos);

    // Keeps whether CUPS_SERVER was set and its old value, so the destructor can restore it or
    // unset it. LPDEST and PRINTER are cleared so client tools fall back to this scheduler's
    // default queue.
    tinhaServidor_ = qEnvironmentVariableIsSet("CUPS_SERVER");
    servidorAnterior_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(sock));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    cupsd_.setProgram(QStringLiteral("/usr/sbin/cupsd"));
    // -f keeps cupsd in the foreground as QProcess's child; -c and -s point at the two files just
    // written.
    cupsd_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                         QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start();
    if (!cupsd_.waitForStarted(5000)) {
        erro_ = QStringLiteral("cupsd não iniciou: ") + cupsd_.errorString();
        return;
    }
    // Waits up to 15 s until cupsd has exited, or its socket exists and lpstat -r succeeds. The
    // Running check afterwards tells those two cases apart, and on failure cupsd's output and
    // error log go into erro_.
    pronto_ = espera([&] {
        return cupsd_.state() != QProcess::Running
               || (QFileInfo::exists(sock)
                   && silencioso(QStringLiteral("lpstat"), {QStringLiteral("-r")}));
    }, 15000) && cupsd_.state() == QProcess::Running;
    if (!pronto_)
        erro_ = QStringLiteral("cupsd não ficou pronto: ") + QString::fromUtf8(cupsd_.readAll()) + log();
}

EscalonadorCups::~EscalonadorCups()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate(); // SIGTERM to its pid
        if (!cupsd_.waitForFinished(5000)) {
            cupsd_.kill();
            cupsd_.waitForFinished(2000);
        }
    }
    if (tinhaServidor_)
        qputenv("CUPS_SERVER", servidorAnterior_);
    else
        qunsetenv("CUPS_SERVER");
}

QString EscalonadorCups::socket() const { return pasta_.path() + QStringLiteral("/cups.sock"); }

// Allows 15 s and keeps the merged output, so a failure stores the program's own message in erro_.
bool EscalonadorCups::executa(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished(1000);
        erro_ = programa + QStringLiteral(": sem resposta");
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erro_ = programa + QStringLiteral(": ") + QString::fromUtf8(p.readAll());
        return false;
    }
    return true;
}

bool EscalonadorCups::adicionaFilaRaw(const QString& nome, quint16 porta)
{
    // -E enables the queue and makes it accept jobs; -m raw sends job bytes unchanged to port
    // porta on the local host.
    return executa(QStringLiteral("/usr/sbin/lpadmin"),
                   {QStringLiteral("-p"), nome, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("socket://127.0.0.1:%1").arg(porta), QStringLiteral("-m"), QStringLiteral("raw")});
}

bool EscalonadorCups::removeFila(const QString& nome)
{
    return executa(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), nome});
}

// The queue stays defined but refuses new jobs.
bool EscalonadorCups::rejeita(const QString& nome) { return executa(QStringLiteral("/usr/sbin/cupsreject"), {nome}); }

bool EscalonadorCups::definePadrao(const QString& nome)
{
    return executa(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), nome});
}

QString EscalonadorCups::log() const
{
    QFile f(pasta_.path() + QStringLiteral("/log/error_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ---- ImpressoraPty ----

ImpressoraPty::ImpressoraPty(const QString& pasta, const QString& nome)
    : a_(pasta + QStringLiteral("/") + nome), b_(pasta + QStringLiteral("/") + nome + QStringLiteral(".par"))
{
    socat_.setProgram(QStringLiteral("socat"));
    // Two raw pseudo-terminals without echo, joined so bytes written at a_ come out at b_.
    socat_.setArguments({QStringLiteral("pty,raw,echo=0,link=") + a_, QStringLiteral("pty,raw,echo=0,link=") + b_});
    socat_.start();
    if (!socat_.waitForStarted(5000)
        || !espera([this] { return QFileInfo::exists(a_) && QFileInfo::exists(b_); }, 5000))
        return;
    // Opened non-blocking so le can poll and read without hanging; O_NOCTTY keeps the pty from
    // becoming the controlling terminal.
    fd_ = ::open(QFile::encodeName(b_).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    pronta_ = fd_ >= 0;
}

ImpressoraPty::~ImpressoraPty()
{
    if (fd_ >= 0)
        ::close(fd_);
    desliga();
}

// Stops at n bytes, at the deadline or at a read error other than EAGAIN or EINTR. Each read takes
// up to 64 KiB at once, so the result can hold more than n bytes. Each poll waits at least 1 ms.
QByteArray ImpressoraPty::le(qsizetype n, int ms)
{
    QByteArray r;
    QDeadlineTimer prazo(ms);
    while (fd_ >= 0 && r.size() < n && !prazo.hasExpired()) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(std::max<qint64>(1, prazo.remainingTime()))) <= 0)
            continue;
        char buf[65536];
        const ssize_t k = ::read(fd_, buf, sizeof buf);
        if (k > 0)
            r.append(buf, k);
        else if (k < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return r;
}

// With n at its maximum, only the deadline ends the read, so everything that arrives within ms is
// collected.
QByteArray ImpressoraPty::leDurante(int ms) { return le(std::numeric_limits<qsizetype>::max(), ms); }

void ImpressoraPty::pausa()
{
    // SIGSTOP freezes socat so nothing more is drained from the pty; pausada_ keeps the signal
    // from being sent twice and lets continua know what to undo.
    if (socat_.state() == QProcess::Running && !pausada_) {
        ::kill(pid_t(socat_.processId()), SIGSTOP);
        pausada_ = true;
    }
}

void ImpressoraPty::continua()
{
    if (pausada_) {
        ::kill(pid_t(socat_.processId()), SIGCONT);
        pausada_ = false;
    }
}

void ImpressoraPty::desliga()
{
    if (socat_.state() == QProcess::NotRunning)
        return;
    // A stopped process acts on SIGTERM only once resumed, so socat is continued first. After it
    // ends, this waits up to 2 s for the a_ link to disappear.
    continua();
    socat_.terminate();
    if (!socat_.waitForFinished(3000)) {
        socat_.kill();
        socat_.waitForFinished(1000);
    }
    espera([this] { return !QFileInfo::exists(a_); }, 2000);
}

} // namespace testsupport
