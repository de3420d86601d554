#pragma once

#include "support/BaseDemo.h"

#include <QDate>

// A copy of the demo plant for the reading tests: each case runs inside a transaction that is
// rolled back (fixtures written as the owner go with it), and knows the server's day.
class BaseLeitura : public BaseDemo {
protected:
    void SetUp() override
    {
        BaseDemo::SetUp();
        database->StartTransaction();
        hoje = QDate::fromString(one("select to_char(sysdate(), 'YYYY-MM-DD')"), Qt::ISODate);
    }
    void TearDown() override
    {
        database->Rollback();
        BaseDemo::TearDown();
    }

    QDate hoje;
};
