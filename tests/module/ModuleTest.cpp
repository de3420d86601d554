// The module library through its exports, as the host calls them, on the private cluster.
#include "ModuleFixture.h"

#include "db/Query.h"
#include "module/U_PesagemDesossa.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"

#include <QSettings>
#include <QTemporaryDir>

TEST_F(Module, DBSyncTakesTheSessionRowsAndTheLanguage)
{
    // Rows named with the *BDE* prefix become params entries without the prefix, in order of their
    // number: SERVER NAME (1), USER NAME (2), then LANGUAGE (3). OUTRO has no prefix and is not
    // taken.
    sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 3);
    sessionRow(QStringLiteral("*BDE*SERVER NAME"), QStringLiteral("korva"), 1);
    sessionRow(QStringLiteral("*BDE*USER NAME"), QStringLiteral("OPERADOR"), 2);
    sessionRow(QStringLiteral("OUTRO"), QStringLiteral("fica"), 4);

    dbSync(nullptr, conn, nullptr);
    EXPECT_EQ(params(), (QStringList{"SERVER NAME=korva", "USER NAME=OPERADOR", "LANGUAGE=3"}));
    // DBSync deletes the rows it took and leaves the rest.
    EXPECT_EQ(exec(QStringLiteral("select count(*) from korva.korva_session where name like '*BDE*%'")), "0");
    EXPECT_EQ(exec(QStringLiteral("select count(*) from korva.korva_session")), "1");
    EXPECT_EQ(db::Database::byName(db::kDataBase).handle(), conn);
    // The LANGUAGE value 3 gives English.
    EXPECT_EQ(ui::IdiomaAtivo(), ui::Ingles);

    // a form switches to English, a message built in the code stays Portuguese
    exF(nullptr, 0);
    ASSERT_TRUE(F_PesagemDesossa);
    EXPECT_EQ(F_PesagemDesossa->windowTitle(), "Production Entry");
    EXPECT_EQ(F_PesagemDesossa->B_Sair->text(), "E&xit");
    // QPointer shows later whether the form still exists.
    QPointer<TF_PesagemDesossa> aberta = F_PesagemDesossa.data();
    exec(QStringLiteral("SET korva.agora = '2026-12-15 08:00:00'"));
    // The server reads 08:00 and the workstation 12:00, four hours apart, so the modal call shows
    // only the warning.
    korva::app::SetWorkstationClock([] { return QDateTime(QDate(2026, 12, 15), QTime(12, 0)); });
    ui::DialogScript script;
    script.answer(ui::mrOk);
    exF(nullptr, 1);
    EXPECT_EQ(script.texts(), QStringList{kAviso});

    // a second DBSync without new rows empties the list: back to Portuguese
    dbSync(nullptr, conn, nullptr);
    EXPECT_TRUE(params().isEmpty());
    EXPECT_EQ(ui::IdiomaAtivo(), ui::Portugues);
    ASSERT_TRUE(aberta);
    // The open form switched back to Portuguese with the rest of the application.
    EXPECT_EQ(aberta->windowTitle(), "Entrada Produção");
}

TEST_F(Module, NoSessionRowsMeansPortugueseAndAnEmptyList)
{
    // A LANGUAGE value that is not a number is kept in params but leaves the language Portuguese.
    sessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("inglês"), 1); // not a number
    dbSync(nullptr, conn, nullptr);
    EXPECT_EQ(params(), QStringList{"LANGUAGE=inglês"});
    EXPECT_EQ(ui::IdiomaAtivo(), ui::Portugues);
    dbSync(nullptr, conn, nullptr);
    EXPECT_TRUE(params().isEmpty());
    EXPECT_EQ(ui::IdiomaAtivo(), ui::Portugues);
}

TEST_F(Module, AnErrorOfDBSyncReachesTheHostAndKeepsTheHandle)
{
    PGconn* other = connect(QStringLiteral("dbname=postgres user=OPERADOR"));
    // The exception from the missing session table reaches the caller, and the handle has already
    // changed to the other connection.
    EXPECT_THROW(dbSync(nullptr, other, nullptr), std::exception); // no session table there
    EXPECT_EQ(db::Database::byName(db::kDataBase).handle(), other);
    // This test frees its extra connection itself, since TearDown closes only conn.
    libExit();
    PQfinish(other);
}

TEST_F(Module, ModalListOpensOnlyWithinThreeHoursOfTheServerClock)
{
    dbSync(nullptr, conn, nullptr);
    exec(QStringLiteral("SET korva.agora = '2026-12-15 08:00:00'"));
    const QDateTime servidor(QDate(2026, 12, 15), QTime(8, 0));
    struct Case {
        qint64 segundos;
        bool abre;
    };
    // Exactly three hours either way opens the list, and one second more refuses it; for example,
    // 3 * 3600 + 1 = 10801 s is refused.
    const Case cases[] = {{0, true},          {3 * 3600, true},   {3 * 3600 + 1, false},
                          {-3 * 3600, true},  {-3 * 3600 - 1, false}, {-26 * 3600, false}};
    for (const Case& c : cases) {
        // The clock is read when exF runs, inside this iteration, so capturing c by reference
        // stays valid.
        korva::app::SetWorkstationClock([&] { return servidor.addSecs(c.segundos); });
        ui::DialogScript script;
        script.answer(ui::mrOk);
        exF(nullptr, 1);
        if (c.abre) {
            EXPECT_EQ(script.classNames(), QStringList{"TF_PesagemDesossa"}) << c.segundos;
            EXPECT_EQ(script.captions(), QStringList{"Entrada Produção"});
        } else {
            EXPECT_EQ(script.texts(), QStringList{kAviso}) << c.segundos;
            EXPECT_EQ(script.captions(), QStringList{".:: Advertência ::."});
        }
        // Whether it opened or not, the modal list is gone once exF returns.
        EXPECT_FALSE(F_PesagemDesossa) << "the modal list is freed before returning";
    }

    // without the modal loop the list opens whatever the clocks say, and stays
    korva::app::SetWorkstationClock([&] { return servidor.addSecs(5 * 3600); });
    ui::DialogScript script;
    exF(nullptr, 0);
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_TRUE(F_PesagemDesossa);
    EXPECT_TRUE(F_PesagemDesossa->isVisible());
    QPointer<TF_PesagemDesossa> primeira = F_PesagemDesossa.data();
    exF(nullptr, 0);
    EXPECT_NE(F_PesagemDesossa.data(), primeira.data()); // each call a new list
    EXPECT_TRUE(primeira);
    // libExit deletes every list still open.
    libExit(); // the lists live until the library goes
    EXPECT_FALSE(primeira);
}

TEST_F(Module, OwnConnectionTakesTheRoleFormatsAndCompany)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("desossa.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Database/ConnectionString"), scratch->conninfo());
    }
    // KORVA_CONFIG points the library to the settings file with the connection string, so with no
    // DBSync it connects on its own.
    qputenv("KORVA_CONFIG", ini.toUtf8());
    exF(nullptr, 0); // no DBSync: the first statement connects by itself
    {
        db::Query q(db::kDataBase);
        q.setSQL(QStringLiteral("select current_user PAPEL, session_user USUARIO, pkg_korva.get_empresa() EMPRESA, "
                                "current_setting('DateStyle') ESTILO"));
        q.Open();
        // The connection switches to the role korva_user, while session_user stays OPERADOR, the
        // login of the connection string.
        EXPECT_EQ(q.FieldByName(QStringLiteral("PAPEL")).AsString(), "korva_user");
        EXPECT_EQ(q.FieldByName(QStringLiteral("USUARIO")).AsString(), "OPERADOR");
        EXPECT_EQ(q.FieldByName(QStringLiteral("EMPRESA")).AsInteger(), 1);
        // Dates use ISO output with day-month-year input.
        EXPECT_EQ(q.FieldByName(QStringLiteral("ESTILO")).AsString(), "ISO, DMY");
    }
    libExit();

    // the role is an identifier of the settings, nothing else
    {
        QSettings s(ini, QSettings::IniFormat);
        // A role that is not a plain identifier is refused: opening the list throws instead of
        // running the text.
        s.setValue(QStringLiteral("Database/Role"), QStringLiteral("korva_user; drop table x"));
    }
    EXPECT_THROW(exF(nullptr, 0), std::exception);
    // Removes the variable so that later tests do not connect through the settings file.
    qunsetenv("KORVA_CONFIG");
}
