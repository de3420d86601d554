/*
 * Loads the module library the way the host does and lets each test drive it over one scratch
 * database per suite. SetUpTestSuite creates the database, loads the library and resolves the
 * three exports. Each test opens its own libpq connection, which stands in for the host's and is
 * what a test passes to dbSync. TearDown calls libExit, then clears the workstation clock
 * override, then closes that connection, so every test starts with no library forms and the real
 * clock. exec reads results through the same connection, so it sees the session rows and settings
 * the library sees.
 */
#pragma once

// The module library loaded through its exports as the host loads it, over a scratch database of
// the private cluster; the test's own libpq connection plays the host's.
#include "support/UiTestSupport.h"

#include "support/ScratchDatabase.h"

#include "app/Clock.h"
#include "db/Database.h"

#include <libpq-fe.h>

#include <QLibrary>

#include <gtest/gtest.h>

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, unsigned char);
using LibExitFn = void (*)();

// The warning expected whenever the workstation clock is more than three hours from the server's,
// as ModuleTest checks case by case.
inline const QString kAviso = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

class Module : public ::testing::Test {
protected:
    // Runs once per suite; an ASSERT failing here ends SetUpTestSuite early and leaves the later
    // pointers null.
    static void SetUpTestSuite()
    {
        scratch = new testsupport::ScratchDatabase(QStringLiteral("korva_schema"));
        library = new QLibrary(QStringLiteral(KORVA_MODULE_FILE));
        ASSERT_TRUE(library->load()) << library->errorString().toStdString();
        dbSync = reinterpret_cast<DBSyncFn>(library->resolve("DBSync"));
        exF = reinterpret_cast<ExFn>(library->resolve("Ex_F_PesagemDesossa"));
        libExit = reinterpret_cast<LibExitFn>(library->resolve("LibExit"));
        // All three exports must resolve, because the tests call them without checking for null.
        ASSERT_TRUE(dbSync && exF && libExit);
    }
    static void TearDownTestSuite()
    {
        // Unloads the library only after every test of the suite has called libExit in its
        // TearDown.
        library->unload();
        delete library;
        delete scratch;
    }
    void SetUp() override { conn = connect(scratch->conninfo()); }
    void TearDown() override
    {
        // libExit runs before PQfinish, while the connection the library was given through dbSync
        // is still open.
        libExit();
        korva::app::SetWorkstationClock(nullptr);
        PQfinish(conn);
    }

    // A failed connection is recorded as a test failure, but the handle is still returned, and the
    // caller frees it with PQfinish.
    static PGconn* connect(const QString& conninfo)
    {
        PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
        EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        return c;
    }
    // A statement on the host's connection; the first value of the first row.
    QString exec(const QString& sql)
    {
        PGresult* r = PQexec(conn, sql.toUtf8().constData());
        const auto st = PQresultStatus(r);
        EXPECT_TRUE(st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) << PQresultErrorMessage(r);
        // The result is an empty string for a command, or for a query that returns no rows.
        QString v = (st == PGRES_TUPLES_OK && PQntuples(r) > 0) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }
    // A session row of the host ("*BDE*" + name).
    void sessionRow(const QString& name, const QString& value, int order)
    {
        // The order column sets the order of the entries in params(): ModuleTest inserts LANGUAGE
        // with order 3 and gets it last.
        exec(QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('%1', '%2', %3)")
                 .arg(name, value)
                 .arg(order));
    }
    static QStringList params() { return db::Database::byName(db::kDataBase).params(); }

    // These statics are shared by every test of the suite; conn below is per test.
    static inline testsupport::ScratchDatabase* scratch = nullptr;
    static inline QLibrary* library = nullptr;
    static inline DBSyncFn dbSync = nullptr;
    static inline ExFn exF = nullptr;
    static inline LibExitFn libExit = nullptr;
    PGconn* conn = nullptr;
};

