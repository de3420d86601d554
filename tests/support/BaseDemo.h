#pragma once

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/ScratchDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts in test messages as text.
#ifndef KORVA_PRINTTO_QSTRING
#define KORVA_PRINTTO_QSTRING
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif

// A copy of the demo plant for a test suite, reached as the operator of the demo station with the
// session's company set, as the module works (a suite that tests what only the server's own
// routines may do reaches it as the cluster owner instead: login()).
class BaseDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch = new testsupport::ScratchDatabase(QStringLiteral("korva_demo"));
        scratch->allowOwnerProbe();
    }
    static void TearDownTestSuite()
    {
        delete scratch;
        scratch = nullptr;
    }
    void SetUp() override
    {
        database = std::make_unique<db::Database>(db::kDataBase);
        database->setConnectionString(scratch->conninfo(login()));
        exec("select pkg_korva.set_empresa(1)");
    }
    virtual QString login() const { return QStringLiteral("OPERADOR"); }

    // As the cluster owner, inside the test's own transaction (ScratchDatabase::allowOwnerProbe):
    // fixtures no login may write, and one() of what no login may read.
    void comoDono(const QString& sql) { exec(testsupport::ScratchDatabase::ownerWrite(sql)); }
    QString doDono(const QString& sql) { return one(testsupport::ScratchDatabase::ownerRead(sql)); }

    void exec(const QString& sql) { database->executeScript(sql); }

    // The first column of the first row as text; "<null>" for NULL, "<none>" without a row.
    QString one(const QString& sql)
    {
        db::Query q(*database);
        q.setSQL(sql);
        q.Open();
        if (q.IsEmpty())
            return QStringLiteral("<none>");
        return q.Fields(0).IsNull() ? QStringLiteral("<null>") : q.Fields(0).AsString();
    }

    // The server's text of the error the statement raises (empty when it raises none); inside a
    // transaction the statement runs under a savepoint, so the transaction stays usable.
    QString erro(const QString& sql)
    {
        db::Savepoint sp(*database);
        try {
            database->executeScript(sql);
            sp.release();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    static testsupport::ScratchDatabase* scratch;
    std::unique_ptr<db::Database> database;
};
