#pragma once

#include "Database.h"

namespace db {

// A transaction on a database that rolls back when it goes out of scope without commit().
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.StartTransaction(); }
    ~Transaction()
    {
        if (!done_) {
            try {
                db_.Rollback();
            } catch (...) {
                // the connection is gone: the server has rolled back already
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        done_ = true;
        db_.Commit();
    }
    void rollback()
    {
        done_ = true;
        db_.Rollback();
    }

private:
    Database& db_;
    bool done_ = false;
};

// Inside an open transaction, a statement whose failure is expected and dealt with must not spoil
// the transaction: the savepoint undoes just that statement. Outside a transaction it does nothing.
class Savepoint {
public:
    explicit Savepoint(Database& db) : db_(db), active_(db.InTransaction())
    {
        if (active_)
            db_.executeScript(QStringLiteral("SAVEPOINT korva_sp"));
    }
    ~Savepoint()
    {
        if (active_ && !released_) {
            try {
                db_.executeScript(QStringLiteral("ROLLBACK TO SAVEPOINT korva_sp; RELEASE SAVEPOINT korva_sp"));
            } catch (...) {
            }
        }
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release()
    {
        if (active_ && !released_)
            db_.executeScript(QStringLiteral("RELEASE SAVEPOINT korva_sp"));
        released_ = true;
    }

private:
    Database& db_;
    bool active_;
    bool released_ = false;
};

} // namespace db
