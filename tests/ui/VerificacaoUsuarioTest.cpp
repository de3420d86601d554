// The weighing message form with its log, the supervisor's release and the user verification,
// with real logins on a copy of the demo plant (db/demo/logins).
#include "support/UiTestSupport.h"

#include "support/ScratchDatabase.h"

#include "app/Clock.h"
#include "db/Database.h"
#include "db/Query.h"
#include "ui/Dialogs.h"
#include "ui/U_LoginLiberacaoPesagemDesossa.h"
#include "ui/U_MensagensPesagemDesossa.h"
#include "ui/U_VerificaSenha.h"
#include "weighing/LogPesagemDesossa.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSenhaErrada = QStringLiteral("Senha e usuário não combinam !");

// The weighing screen as the message form sees it: its fields and its log routine.
class TelaDeTeste : public ui::ITelaMensagensPesagem {
public:
    explicit TelaDeTeste(db::Database& banco) : banco_(banco) {}
    void setCancelou(bool c) override
    {
        Cancelou = c;
        historico << c;
    }
    void GravaLog() override
    {
        weighing::GravaLogPesagem(banco_, {IdPesagem, IdOrdem, QDateTime(korva::app::WorkstationNow().date(), QTime(0, 0)),
                                           Usuario_conectado, Mensagem});
    }
    bool Cancelou = true;
    QList<bool> historico;
    QString Mensagem = QStringLiteral("PESO INVÁLIDO - ID_PESAGEM: 77 NÚMERO: 3 PESO: 41.250");
    QString Usuario_conectado = QStringLiteral("OPERADOR");
    double IdPesagem = 77;
    double IdOrdem = 1001;

private:
    db::Database& banco_;
};

class Verificacao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        base = new testsupport::ScratchDatabase(QStringLiteral("korva_demo"));
        base->allowOwnerProbe();
    }
    static void TearDownTestSuite() { delete base; }
    void SetUp() override
    {
        banco = std::make_unique<db::Database>(db::kDataBase);
        banco->setConnectionString(base->conninfo(QStringLiteral("OPERADOR")));
        base->adminExec(QStringLiteral("delete from korva_pec.pesagem_desossa_log"));
    }
    void TearDown() override { banco.reset(); }

    QString valor(const QString& sql)
    {
        db::Query q(*banco);
        q.setSQL(sql);
        q.Open();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    // the weighing log is the owner's to read
    QString valorDoDono(const QString& sql) { return valor(testsupport::ScratchDatabase::ownerRead(sql)); }
    QString logs() { return valorDoDono(QStringLiteral("select count(*) from korva_pec.pesagem_desossa_log")); }

    static inline testsupport::ScratchDatabase* base = nullptr;
    std::unique_ptr<db::Database> banco;
};

// Answers a login form with a name and a password and presses "&OK".
template <class Form>
ui::DialogScript::Responder entra(QLineEdit* Form::*usuario, QLineEdit* Form::*senha, const QString& u, const QString& s)
{
    return [=](QDialog& d) {
        auto& f = dynamic_cast<Form&>(d);
        (f.*usuario)->setText(u);
        (f.*senha)->setText(s);
        f.SpeedButton2->click();
        return int(ui::mrCancel);
    };
}

ui::DialogScript::Responder supervisor(const QString& u, const QString& s)
{
    return entra(&TF_LoginLiberacaoPesagemDesossa::Edit1, &TF_LoginLiberacaoPesagemDesossa::Edit2, u, s);
}

} // namespace

TEST_F(Verificacao, TheServerDecidesWhoLogsIn)
{
    struct Caso {
        const char* usuario;
        const char* senha;
        bool conectou;
        bool supervisor;
    };
    const Caso casos[] = {
        {"SUPERVISOR", "supervisor", true, true},
        {"OPERADOR", "operador", true, false},
        {"OPERADOR", "errada", false, false},
        {"OPERADOR", "", false, false},       // the password file of the tests knows it: not used
        {"NINGUEM", "qualquer", false, false},
        {"operador", "operador", false, false}, // login names are upper case
        {"postgres", "qualquer", false, false}, // let in without a password (trust): no verification
    };
    for (const Caso& c : casos) {
        const ui::LoginVerificado r = ui::VerificaLogin(*banco, QStringLiteral("Database_Senha"),
                                                        QString::fromUtf8(c.usuario), QString::fromUtf8(c.senha));
        EXPECT_EQ(r.conectou, c.conectou) << c.usuario << "/" << c.senha;
        EXPECT_EQ(r.supervisor, c.supervisor) << c.usuario << "/" << c.senha;
        EXPECT_FALSE(db::Database::find(QStringLiteral("Database_Senha"))) << "closed at once";
    }
    EXPECT_EQ(valor(QStringLiteral("select session_user")), "OPERADOR"); // the main connection is untouched
}

TEST_F(Verificacao, VerifyingAUser)
{
    ui::DialogScript script;
    // a user typed in lower case is verified in upper case; the form is centred on the desktop
    // also when a screen in a corner owns it, and the password shows as "*"
    QWidget dono;
    dono.setGeometry(0, 0, 160, 120);
    dono.show();
    script.answer([](QDialog& d) {
        auto& f = dynamic_cast<TF_VerificaSenha&>(d);
        const QPoint centro = f.screen()->availableGeometry().center();
        EXPECT_LE((f.frameGeometry().center() - centro).manhattanLength(), 2);
        EXPECT_EQ(f.Usuario->text(), "OPERADOR"); // the current user first
        EXPECT_FALSE(f.Conectou);
        f.Usuario->clear();
        QTest::keyClicks(f.Usuario, QStringLiteral("supervisor"));
        EXPECT_EQ(f.Usuario->text(), "SUPERVISOR");
        QTest::keyClicks(f.Senha, QStringLiteral("SUPERVISOR")); // typed in lower case
        EXPECT_EQ(f.Senha->displayText(), QString(10, u'*'));
        QTest::keyClick(f.Senha, Qt::Key_Return);
        return int(ui::mrCancel);
    });
    {
        TF_VerificaSenha f(&dono);
        EXPECT_EQ(ui::ExecModal(f), ui::mrOk);
        EXPECT_TRUE(f.Conectou);
        EXPECT_EQ(f.Usuario->text(), "SUPERVISOR");
        EXPECT_TRUE(f.Senha->text().isEmpty()) << "the password is not kept";
    }
    EXPECT_EQ(script.captions(), QStringList{"Login"});

    // an empty password, then Esc in the password field with a wrong one: both attempt the login,
    // are refused and leave the form open; "&Cancela" closes it
    script.clear();
    bool aberto = false;
    script.answer([&](QDialog& d) {
              auto& f = dynamic_cast<TF_VerificaSenha&>(d);
              f.SpeedButton2->click();
              f.Senha->setText(QStringLiteral("errada"));
              QTest::keyClick(f.Senha, Qt::Key_Escape);
              aberto = f.isVisible();
              f.SpeedButton1->click();
              return int(ui::mrCancel);
          })
        .answer(ui::mrOk)
        .answer(ui::mrOk);
    {
        TF_VerificaSenha f;
        EXPECT_EQ(ui::ExecModal(f), ui::mrCancel);
        EXPECT_FALSE(f.Conectou);
    }
    EXPECT_TRUE(aberto);
    EXPECT_EQ(script.texts().mid(1), (QStringList{kSenhaErrada, kSenhaErrada}));
    EXPECT_EQ(script.unanswered(), 0);
}

TEST_F(Verificacao, OnlyASupervisorReleases)
{
    ui::DialogScript script;
    script.answer(supervisor(QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor")));
    {
        TF_LoginLiberacaoPesagemDesossa f;
        ui::ExecModal(f);
        EXPECT_TRUE(f.Conected);
        EXPECT_EQ(f.Username, "SUPERVISOR");
        EXPECT_EQ(QString::number(f.UserCode), valor(QStringLiteral("select oid from pg_roles where rolname = 'SUPERVISOR'")));
        EXPECT_TRUE(f.Edit2->text().isEmpty());
    }
    EXPECT_EQ(script.captions(), QStringList{"Login para Liberação"});

    // an operator's own credentials, a wrong password: no release, and the reason
    struct Caso {
        const char* usuario;
        const char* senha;
        QString mensagem;
    };
    const Caso casos[] = {{"OPERADOR", "operador", QStringLiteral("O usuário OPERADOR não tem permissão para liberar.")},
                          {"SUPERVISOR", "operador", kSenhaErrada}};
    for (const Caso& c : casos) {
        script.clear();
        script.answer(supervisor(QString::fromUtf8(c.usuario), QString::fromUtf8(c.senha))).answer(ui::mrOk);
        TF_LoginLiberacaoPesagemDesossa f;
        ui::ExecModal(f);
        EXPECT_FALSE(f.Conected) << c.usuario;
        EXPECT_EQ(f.UserCode, 0);
        EXPECT_EQ(script.texts().value(1), c.mensagem);
    }

    // Enter in the password is "&OK"
    script.clear();
    script.answer([](QDialog& d) {
        auto& f = dynamic_cast<TF_LoginLiberacaoPesagemDesossa&>(d);
        f.Edit1->clear();
        QTest::keyClicks(f.Edit1, QStringLiteral("supervisor"));
        QTest::keyClicks(f.Edit2, QStringLiteral("supervisor"));
        EXPECT_EQ(f.Edit2->displayText(), QString(10, u'*'));
        QTest::keyClick(f.Edit2, Qt::Key_Return);
        return int(ui::mrCancel);
    });
    TF_LoginLiberacaoPesagemDesossa f;
    EXPECT_EQ(ui::ExecModal(f), ui::mrOk);
    EXPECT_TRUE(f.Conected);
}

TEST_F(Verificacao, TheMessageFormCountsEveryCloseAsARefusal)
{
    TelaDeTeste tela(*banco);
    ui::DialogScript script;

    // the close box: a refusal, no log row
    script.answer([](QDialog& d) {
        d.close();
        return int(ui::mrCancel);
    });
    {
        TF_MensagensPesagemDesossa f(nullptr, tela);
        f.Label1->setText(QStringLiteral("Peso Inválido !!! 41,25 acima do peso máximo 40,00"));
        f.B_Continuar->setVisible(false);
        ui::ExecModal(f);
    }
    EXPECT_EQ(script.captions(), QStringList{"Mensagem"});
    EXPECT_EQ(script.texts(), QStringList{"Peso Inválido !!! 41,25 acima do peso máximo 40,00"});
    EXPECT_EQ(tela.historico.value(0), false); // cleared at show
    EXPECT_TRUE(tela.Cancelou);
    EXPECT_EQ(logs(), "0");

    // "Cancela&r": a refusal and one log row with LIBERACAO 1
    script.clear();
    tela.Mensagem = QString(260, u'x');
    script.answer([](QDialog& d) {
        dynamic_cast<TF_MensagensPesagemDesossa&>(d).B_Cancelar->click();
        return int(ui::mrCancel);
    });
    {
        TF_MensagensPesagemDesossa f(nullptr, tela);
        ui::ExecModal(f);
    }
    EXPECT_TRUE(tela.Cancelou);
    EXPECT_EQ(valorDoDono(QStringLiteral("select concat_ws('|', id_pesagem_desossa, to_char(data, 'YYYY-MM-DD HH24:MI:SS'), "
                                   "username, length(descricao), liberacao, id_ordem_producao) from korva_pec.pesagem_desossa_log")),
              QStringLiteral("77|%1 00:00:00|OPERADOR|250|1|1001")
                  .arg(korva::app::WorkstationNow().date().toString(QStringLiteral("yyyy-MM-dd"))));
}

TEST_F(Verificacao, TheMessageFormsReleaseWritesTheLogAndAccepts)
{
    TelaDeTeste tela(*banco);
    ui::DialogScript script;

    // a refused release leaves the form open and the weighing refused for now: Cancelou false
    bool aberto = false;
    script.answer([&](QDialog& d) {
              auto& f = dynamic_cast<TF_MensagensPesagemDesossa&>(d);
              f.B_Continuar->click();
              aberto = f.isVisible();
              EXPECT_FALSE(tela.Cancelou);
              // then the supervisor
              f.B_Continuar->click();
              return int(ui::mrCancel);
          })
        .answer(supervisor(QStringLiteral("SUPERVISOR"), QStringLiteral("errada")))
        .answer(ui::mrOk)
        .answer(supervisor(QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor")));
    {
        TF_MensagensPesagemDesossa f(nullptr, tela);
        EXPECT_EQ(ui::ExecModal(f), ui::mrOk);
    }
    EXPECT_TRUE(aberto);
    EXPECT_FALSE(tela.Cancelou) << "a release lets the weighing be recorded";
    EXPECT_EQ(script.texts().value(2), kSenhaErrada);
    EXPECT_EQ(valorDoDono(QStringLiteral("select concat_ws('|', descricao, liberacao) from korva_pec.pesagem_desossa_log")),
              "PESO INVÁLIDO - ID_PESAGEM: 77 NÚMERO: 3 PESO: 41.250|1");
    EXPECT_EQ(logs(), "1");
    EXPECT_EQ(script.unanswered(), 0);
}

TEST_F(Verificacao, AFailedLogInsertReachesTheCaller)
{
    TelaDeTeste tela(*banco);
    tela.Usuario_conectado = QString(40, u'U'); // longer than the column
    EXPECT_THROW(tela.GravaLog(), db::DbError);
    EXPECT_EQ(logs(), "0");
}
