/*
 * Builds throwaway PostgreSQL clusters in temporary folders for the tests and drives them with the
 * server's own tools. The constructor starts and loads a cluster through scripts/db.sh, and
 * standbyOf clones a running primary with pg_basebackup. start, stop, crash and promote wrap
 * pg_ctl, and admin runs SQL through psql as the postgres user over the cluster's socket. Each
 * tool runs to completion through run, which throws with the tool's output on failure or timeout.
 * When the test runs as root, the tools run as the postgres system user instead.
 */
#include "ScratchCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <stdexcept>

#include <unistd.h>

namespace testsupport {

namespace {

const QString kPgBin = QStringLiteral("/usr/lib/postgresql/15/bin");

// Throws instead of returning an empty path, so a missing variable fails with a clear message
// rather than a failed script launch.
QString sourceDir()
{
    const QString s = qEnvironmentVariable("KORVA_SOURCE_DIR");
    if (s.isEmpty())
        throw std::runtime_error("KORVA_SOURCE_DIR is not set (CTest sets it)");
    return s;
}

// Runs a program to its end (bounded); throws with its output when it fails.
QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
            int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Merging stderr into stdout puts the tool's error text into the exception message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        throw std::runtime_error(("cannot start " + program).toStdString());
    // On timeout the process is killed and briefly waited for, so it does not outlive the test,
    // and the full command line is reported.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        throw std::runtime_error(("timed out: " + program + u' ' + args.join(u' ')).toStdString());
    }
    const QString out = QString::fromUtf8(p.readAll());
    // A crash and a non-zero exit both count as failure; either way the combined output goes into
    // the exception.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error((program + u' ' + args.join(u' ') + QStringLiteral(": ") + out).toStdString());
    return out;
}

// The server and its tools refuse to run as root: then they run as the "postgres" system user,
// as scripts/db.sh does.
QString asOwner(const QString& program, const QStringList& args, int timeoutMs = 120000)
{
    if (geteuid() == 0)
        return run(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args,
                   QProcessEnvironment::systemEnvironment(), timeoutMs);
    return run(program, args, QProcessEnvironment::systemEnvironment(), timeoutMs);
}

// A folder the server's system user may enter.
std::unique_ptr<QTemporaryDir> newFolder()
{
    auto dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/korva-pg-XXXXXX"));
    if (!dir->isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // The server's system user may not be the folder's owner, so group and others get read and
    // enter rights (0755).
    QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return dir;
}

// Quotes a value for a libpq connection string. Backslashes are doubled first so the backslashes
// added before quotes are not doubled again: a'b becomes 'a\'b'.
QString quoted(const QString& v)
{
    QString s = v;
    s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + s + u'\'';
}

} // namespace

// The paths all hang off the temporary folder. The cluster is started and then loaded, with "demo"
// added to the load arguments when demo is true.
ScratchCluster::ScratchCluster(bool demo)
{
    dir_ = newFolder();
    base_ = dir_->path() + QStringLiteral("/pg");
    data_ = base_ + QStringLiteral("/data");
    sock_ = base_ + QStringLiteral("/run");
    log_ = base_ + QStringLiteral("/server.log");
    db({QStringLiteral("start")});
    if (demo)
        db({QStringLiteral("load"), QStringLiteral("korva"), QStringLiteral("demo")});
    else
        db({QStringLiteral("load"), QStringLiteral("korva")});
}

// The body runs before dir_ is destroyed, so the server is stopped before its folder goes.
// Exceptions are swallowed because a destructor must not throw.
ScratchCluster::~ScratchCluster()
{
    try {
        if (running())
            pgctl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    } catch (...) {
    }
}

void ScratchCluster::db(const QStringList& args) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVA_PG_DIR"), base_);
    // Removed so any port set in the caller's environment does not reach the script.
    env.remove(QStringLiteral("KORVA_PG_PORT"));
    run(sourceDir() + QStringLiteral("/scripts/db.sh"), args, env);
}

void ScratchCluster::pgctl(const QStringList& args) const
{
    asOwner(kPgBin + QStringLiteral("/pg_ctl"), QStringList{QStringLiteral("-D"), data_} + args);
}

// The paths are filled in here, in the same layout as the constructor's. Under root the tree is
// handed to postgres so the server can write there.
std::unique_ptr<ScratchCluster> ScratchCluster::standbyOf(const ScratchCluster& primary)
{
    std::unique_ptr<ScratchCluster> s(new ScratchCluster(Empty{}));
    s->dir_ = newFolder();
    s->base_ = s->dir_->path() + QStringLiteral("/pg");
    s->data_ = s->base_ + QStringLiteral("/data");
    s->sock_ = s->base_ + QStringLiteral("/run");
    s->log_ = s->base_ + QStringLiteral("/server.log");
    QDir().mkpath(s->sock_);
    if (geteuid() == 0)
        run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres:postgres"), s->base_});

    // (the owner may stream from the local socket: scripts/db.sh allows it)
    asOwner(kPgBin + QStringLiteral("/pg_basebackup"),
            {QStringLiteral("-D"), s->data_, QStringLiteral("-R"), QStringLiteral("-X"), QStringLiteral("stream"),
             QStringLiteral("-c"), QStringLiteral("fast"), QStringLiteral("-h"), primary.sock_, QStringLiteral("-U"),
             QStringLiteral("postgres")});
    // its own socket; the rest of the settings are the primary's
    asOwner(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo \"unix_socket_directories = '%1'\" >> %2/postgresql.conf")
                                                            .arg(s->sock_, s->data_)});
    // libpq ignores a password file that group or others can read, hence 0600 on the copy.
    QFile::copy(primary.passfile(), s->passfile());
    QFile::setPermissions(s->passfile(), QFile::ReadOwner | QFile::WriteOwner);
    s->start();
    return s;
}

void ScratchCluster::start()
{
    // -w with -t 60 waits up to 60 seconds for the server to accept connections; its output goes
    // to log_.
    pgctl({QStringLiteral("-l"), log_, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")});
}

// Fast mode ends the open sessions and shuts down cleanly.
void ScratchCluster::stop() { pgctl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")}); }

// Immediate mode stops without a shutdown checkpoint, so the next start goes through crash
// recovery.
void ScratchCluster::crash()
{
    pgctl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}

void ScratchCluster::promote() { pgctl({QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("promote")}); }

// pg_ctl status exits non-zero when no server runs, and run turns that into an exception; any
// other failure also reads as not running.
bool ScratchCluster::running() const
{
    try {
        pgctl({QStringLiteral("status")});
        return true;
    } catch (...) {
        return false;
    }
}

QString ScratchCluster::conninfo(const QString& user) const { return failoverConninfo(sock_, passfile(), user); }

QString ScratchCluster::failoverConninfo(const QString& hostList, const QString& passfile, const QString& user)
{
    // libpq pairs ports with hosts one to one, so "a,b" gets "5432,5432". With
    // target_session_attrs=read-write, libpq skips a host that does not accept writes.
    const int hosts = int(hostList.count(u',')) + 1;
    QStringList ports;
    for (int i = 0; i < hosts; ++i)
        ports << QStringLiteral("5432");
    return QStringLiteral("host=%1 port=%2 dbname=korva user=%3 passfile=%4 target_session_attrs=read-write "
                          "connect_timeout=5 options='-c synchronous_commit=on'")
        .arg(quoted(hostList), ports.join(u','), quoted(user), quoted(passfile));
}

QString ScratchCluster::admin(const QString& sql) const
{
    // -X skips the startup file, -A and -t print bare unaligned rows, and ON_ERROR_STOP makes an
    // SQL error exit non-zero so run throws.
    const QString out = asOwner(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-q"),
                                                         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), sock_,
                                                         QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
                                                         QStringLiteral("korva"), QStringLiteral("-c"), sql});
    // Only the first line is kept, so a multi-row result yields its first row and no output yields
    // an empty string.
    return out.section(u'\n', 0, 0).trimmed();
}

} // namespace testsupport
