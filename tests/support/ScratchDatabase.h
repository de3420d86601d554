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

    // For tests that run as a login and must write or read what no login may (a fixture that rolls
    // back with the test's transaction, the stock account, the weighing log): functions of this copy
    // only, granted to its logins, that run SQL with the owner's rights inside the login's own
    // transaction. ownerWrite(sql) is a statement that runs sql; ownerRead(sql) one whose single
    // value is the first column of sql's first row, as text (NULL without a row).
    void allowOwnerProbe() const;
    static QString ownerWrite(const QString& sql);
    static QString ownerRead(const QString& sql);

private:
    QString name_;
};

} // namespace testsupport
