#pragma once

// The demo station DESOSSA01 on a copy of the demo plant, for the tests of the weighing screen:
// its environment (station name, temporary folder for PORT.INI, sound folder), the sounds played
// and the exceptions that reached the application's handler (none is expected), the database of a
// login, and the order list and the weighing screen opened on an order. Tela is the test's own
// subclass of the screen.
#include "support/ScratchDatabase.h"

#include "app/Exceptions.h"
#include "app/Sound.h"
#include "db/Database.h"
#include "db/Query.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

template <class Tela>
class EstacaoDeTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("ClientName", "DESOSSA01");
        tmpdirAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        qputenv("KORVA_SOUND_DIR", dir.path().toUtf8());
        korva::app::Sound::SetSink([this](const QString& s) { sons << s; });
        korva::app::SetExceptionHandler([this](QObject*, std::exception_ptr e) { erros << korva::app::ExceptionMessage(e); });
        base = std::make_unique<testsupport::ScratchDatabase>(QStringLiteral("korva_demo"));
        base->allowOwnerProbe();
        conecta(QStringLiteral("OPERADOR"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        korva::app::SetExceptionHandler(nullptr);
        tela.reset();
        lista.reset();
        banco.reset();
        base.reset();
        korva::app::Sound::SetSink(nullptr);
        qunsetenv("KORVA_SOUND_DIR");
        qputenv("TMPDIR", tmpdirAnterior);
        qunsetenv("ClientName");
    }

    // The screens' database as the login (the screens are closed first).
    void conecta(const QString& login)
    {
        tela.reset();
        lista.reset();
        banco.reset();
        banco = std::make_unique<db::Database>(db::kDataBase);
        banco->setConnectionString(base->conninfo(login));
    }
    // A statement of the plant's administrator (set-up of a case).
    void sql(const QString& s) { base->adminExec(s); }
    // The first value of a query on the screens' connection (empty when there is no row).
    QString um(const QString& s)
    {
        db::Query q(*banco);
        q.setSQL(s);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }

    // um() of what the logins may not read (the stock account, the weighing log), read with the
    // owner's rights inside the screens' own transaction.
    QString umDoDono(const QString& s) { return um(testsupport::ScratchDatabase::ownerRead(s)); }

    // The order list on the line (when one is given) and the order, then the weighing screen for
    // it, shown and active.
    Tela& abre(const QString& ordem = QStringLiteral("1001"), const QString& linha = QString())
    {
        tela.reset();
        lista = std::make_unique<TF_PesagemDesossa>();
        F_PesagemDesossa = lista.get();
        lista->show();
        if (!linha.isEmpty()) {
            const int i = lista->DBLookupComboBox2->findText(linha);
            EXPECT_GE(i, 0) << linha.toStdString();
            if (lista->DBLookupComboBox2->currentIndex() != i) {
                lista->DBLookupComboBox2->setCurrentIndex(i);
                emit lista->DBLookupComboBox2->activated(i);
            }
        }
        db::Query& q = lista->Q_PesagemDesossa;
        for (int r = 1; r <= q.RecordCount(); ++r) {
            q.setRecNo(r);
            if (q.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsString() == ordem) {
                lista->PosicionaOrdem(r);
                break;
            }
        }
        EXPECT_EQ(lista->CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString().toStdString(), ordem.toStdString());
        tela = std::make_unique<Tela>();
        F_PesagemDesossaDetalhe = tela.get();
        tela->show();
        ativa(*tela);
        return *tela;
    }

    // The screen active again (after a dialog), so that focus moves reach its fields.
    static void ativa(QWidget& t)
    {
        t.activateWindow();
        QApplication::setActiveWindow(&t);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&t, 3000));
    }

    QTemporaryDir dir;
    QByteArray tmpdirAnterior;
    QStringList sons;  // the sounds played
    QStringList erros; // exceptions that reached the application's handler
    std::unique_ptr<testsupport::ScratchDatabase> base;
    std::unique_ptr<db::Database> banco;
    std::unique_ptr<TF_PesagemDesossa> lista;
    std::unique_ptr<Tela> tela;
};
