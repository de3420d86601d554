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

// One piece of work that is kept or undone as a whole, wherever it runs: it opens the transaction
// when none is open, and a numbered savepoint of the open transaction otherwise (whoever opened
// the transaction commits or undoes the rest). commit() ends the transaction it opened, or keeps
// its work in the open one; rollback(), or leaving the scope without commit(), undoes its work and
// only its work.
class UnitOfWork {
public:
    explicit UnitOfWork(Database& db) : db_(db)
    {
        if (db_.InTransaction())
            savepoint_ = db_.beginSavepoint();
        else
            db_.StartTransaction();
    }
    ~UnitOfWork()
    {
        if (!done_) {
            try {
                undo();
            } catch (...) {
                // the connection is gone: the server has rolled back already
            }
        }
    }
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Whether this unit opened the transaction (its commit() is the transaction's commit).
    bool ownsTransaction() const { return savepoint_ == 0; }

    void commit()
    {
        done_ = true;
        if (savepoint_)
            db_.releaseSavepoint(savepoint_);
        else
            db_.Commit();
    }
    void rollback()
    {
        done_ = true;
        undo();
    }

private:
    void undo()
    {
        if (savepoint_)
            db_.rollbackToSavepoint(savepoint_);
        else
            db_.Rollback();
    }

    Database& db_;
    int savepoint_ = 0; // 0: this unit opened the transaction
    bool done_ = false;
};

// Inside an open transaction, a statement whose failure is expected and dealt with must not spoil
// the transaction: the savepoint undoes just that statement. Outside a transaction it does nothing.
class Savepoint {
public:
    explicit Savepoint(Database& db) : db_(db), number_(db.InTransaction() ? db.beginSavepoint() : 0) {}
    ~Savepoint()
    {
        if (number_ && !released_) {
            try {
                db_.rollbackToSavepoint(number_);
            } catch (...) {
            }
        }
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release()
    {
        if (number_ && !released_)
            db_.releaseSavepoint(number_);
        released_ = true;
    }

private:
    Database& db_;
    int number_;
    bool released_ = false;
};

} // namespace db
