#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A PostgreSQL cluster of a test's own, made by scripts/db.sh in a private temporary folder (so
// it has the project's settings: durable commits, the demo logins) and listening only on a unix
// socket there: the test may stop it, crash it, or make a streaming standby of it without
// touching the private cluster other tests use. Every wait is bounded; the destructor stops what
// runs and removes the folder.
class ScratchCluster {
public:
    // A new cluster with database "korva" loaded from db/ (with the demo plant when demo is set).
    explicit ScratchCluster(bool demo = true);
    ~ScratchCluster();
    ScratchCluster(const ScratchCluster&) = delete;
    ScratchCluster& operator=(const ScratchCluster&) = delete;

    // A streaming standby of primary made with pg_basebackup, started and replaying.
    static std::unique_ptr<ScratchCluster> standbyOf(const ScratchCluster& primary);

    void start();
    // pg_ctl stop -m fast (sessions ended, a clean shut-down) or -m immediate (a crash).
    void stop();
    void crash();
    // pg_ctl promote: the standby becomes a primary that takes writes.
    void promote();
    bool running() const;

    // The folder of the unix socket ("host" of a libpq connection string).
    QString socketDir() const { return sock_; }
    QString passfile() const { return base_ + QStringLiteral("/pgpass"); }
    // A libpq connection string for a demo login on database "korva"; durable commits in the
    // session whatever the environment says.
    QString conninfo(const QString& user = QStringLiteral("OPERADOR")) const;
    // The same for several clusters listed in order, taking the one that accepts writes.
    static QString failoverConninfo(const QString& hostList, const QString& passfile,
                                    const QString& user = QStringLiteral("OPERADOR"));

    // The first column of the first row of a statement of the cluster owner on "korva" (empty
    // without a row); throws on an error.
    QString admin(const QString& sql) const;

private:
    struct Empty {};
    explicit ScratchCluster(Empty) {}
    void db(const QStringList& args) const;
    void pgctl(const QStringList& args) const;

    std::unique_ptr<QTemporaryDir> dir_;
    QString base_;
    QString data_;
    QString sock_;
    QString log_;
};

} // namespace testsupport
