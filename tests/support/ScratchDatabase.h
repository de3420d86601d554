#pragma once

#include <QString>

namespace testsupport {

// A database of its own for a test suite, copied from a template of the private cluster
// ("korva_schema": the schema and server routines; "korva_demo": plus the demo plant), and
// dropped when the object goes. The cluster is the one of scripts/db.sh, reached through PGHOST
// and PGPASSFILE, which CTest sets.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const QString& templateName = QStringLiteral("korva_schema"));
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const QString& name() const { return name_; }
    // A libpq connection string for one of the demo logins (db/demo/logins).
    QString conninfo(const QString& user = QStringLiteral("OPERADOR")) const;
    // Runs SQL as the cluster owner on this database (fixtures that the logins may not write).
    void adminExec(const QString& sql) const;

private:
    QString name_;
};

} // namespace testsupport
