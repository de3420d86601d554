// Production stop control on a copy of the demo plant (station DESOSSA01, login OPERADOR), with the
// server's clock standing at 10:00 of the demo's day on the module's session and short idle times:
// idle stops, the operator's stops, closing with a reason, stops left open, logoff, and the stop
// connection outliving the module's transactions.
#include "support/UiTestSupport.h"

#include "support/ScratchDatabase.h"

#include "db/Database.h"
#include "db/Query.h"
#include "paradas/Atividade.h"
#include "paradas/U_ControleParadaProducao.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace {

// Expected text of the message the control shows when it finds no active order for the line and
// table it was given; several tests compare it with DialogScript::texts().
const QString kSemOrdem = QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.");
// Expected text each time the stop form refuses to close because no category and reason were
// chosen.
const QString kMotivoObrigatorio = QStringLiteral("ATENÇÃO! É obrigatório informar o motivo da parada!");

using Responder = ui::DialogScript::Responder;

// Clicks the tile of a stop grid that shows the text.
void clica(paradas::TGradeParadas* grade, const QString& texto)
{
    // Compares the tile's whole text, so only an exact match counts; the first matching tile is
    // clicked and the search stops there.
    for (paradas::TTileParada* t : grade->tiles()) {
        if (t->text() == texto) {
            QTest::mouseClick(t, Qt::LeftButton);
            return;
        }
    }
    // A non-fatal failure: the responder still goes on and returns, so the dialog closes and the
    // later expectations report what went wrong.
    ADD_FAILURE() << "no tile " << texto.toStdString();
}

// The stop form answered: whatever the test looks at first, then the category and the reason
// chosen and the form closed.
Responder fecha(const QString& categoria, const QString& motivo,
                std::function<void(TF_ControleParadaProducao&)> antes = {})
{
    // Captures by value, so the category, reason and hook are still valid when the idle timer
    // shows the form later, after fecha's arguments are gone.
    return [=](QDialog& d) {
        // A reference cast throws std::bad_cast if the dialog shown is not the stop form.
        auto& f = dynamic_cast<TF_ControleParadaProducao&>(d);
        // Runs before any tile is clicked, so the hook sees the form as it opened, for example the
        // stop row already written but still without a reason.
        if (antes)
            antes(f);
        // Category before reason: choosing a category clears any reason already picked, so the
        // reverse order would leave no reason selected.
        clica(f.DBCtrlGrid1, categoria);
        clica(f.DBCtrlGrid2, motivo);
        return int(ui::mrOk);
    };
}

// Each test builds its own scratch copy of the demo plant, so the stops written by one test never
// reach another.
class ControleParada : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the form is built, so the stops it writes carry the station that paradas()
        // filters on.
        qputenv("ClientName", "DESOSSA01");
        base = std::make_unique<testsupport::ScratchDatabase>(QStringLiteral("korva_demo"));
        banco = std::make_unique<db::Database>(db::kDataBase);
        banco->setConnectionString(base->conninfo(QStringLiteral("OPERADOR")));
        // Selects company 1 on the module's session, the one the stop tables and parameters are
        // read for.
        exec(QStringLiteral("SELECT pkg_korva.set_empresa(1)"));
        // Today's date by the server's clock; the expected timestamps are built from it with as().
        hoje = um(QStringLiteral("SELECT to_char(sysdate(), 'YYYY-MM-DD')"));
        // Pins the server's "now" on this session at 10:00:00 today; every expected start or end
        // of 10:00:00, and the idle stop's 09:59:59, come from it.
        exec(QStringLiteral("SET korva.agora = '%1 10:00:00'").arg(hoje));
    }
    void TearDown() override
    {
        // Torn down in reverse order of building: the form uses the connection, and the connection
        // uses the scratch database.
        form.reset();
        banco.reset();
        base.reset();
        qunsetenv("ClientName");
        // Any error dialog recorded during the test fails it, even when every other expectation
        // held.
        EXPECT_TRUE(erros.messages.isEmpty()) << erros.messages.join(u'|').toStdString();
    }

    // The control as the order list sets it up with stop control on, on a line, with an idle time
    // of its own (milliseconds).
    TF_ControleParadaProducao& controle(std::optional<int> intervaloMs, double linha = 2,
                                        paradas::TPrograma programa = paradas::TPrograma::EntradaProducao)
    {
        // The previous form is destroyed first, so its idle timer cannot open a second stop form
        // while the new one is running.
        form.reset();
        form = std::make_unique<TF_ControleParadaProducao>();
        // std::nullopt leaves the idle time to the company's parameters; a value overrides it in
        // milliseconds.
        form->setIntervaloOcioso(intervaloMs);
        // Logoff would end the process; the recorder keeps the pid it was asked to end instead and
        // reports success.
        form->setTerminador([this](qint64 pid) {
            terminados << pid;
            return true;
        });
        // May show the stop form before it returns, when a stop was left open at the station.
        form->gerenciarParada(programa, linha);
        // The reference is owned by the fixture and is gone on the next call to controle().
        return *form;
    }

    // Runs on the module's own connection, so inside its transaction when one is open.
    void exec(const QString& sql) { banco->executeScript(sql); }
    QString um(const QString& sql)
    {
        db::Query q(*banco);
        q.setSQL(sql);
        q.Open();
        // No row and a NULL first column both give an empty string.
        return q.IsEmpty() || q.Fields(0).IsNull() ? QString() : q.Fields(0).AsString();
    }
    // The station's stops, oldest first: "table|line|start|end|operator|reason|origin".
    QStringList paradas()
    {
        // One string per stop, ordered by id; an open stop shows "-" as its end and, while no
        // reason is chosen, "-" as its reason, e.g. "201|2|<today> 10:00:00|-|OPERADOR|-|0".
        const QString l = um(QStringLiteral(
            "SELECT string_agg(concat_ws('|', id_tabela_pcp, id_linha_producao,"
            "                  to_char(data_hora_inicio, 'YYYY-MM-DD HH24:MI:SS'),"
            "                  coalesce(to_char(data_hora_final, 'YYYY-MM-DD HH24:MI:SS'), '-'), operador,"
            "                  coalesce(id_categoria_parada_motivo::text, '-'), origem_parada), ';'"
            "                  ORDER BY id_controle_parada_producao)"
            "  FROM korva_pcp.controle_parada_producao WHERE estacao_trabalho = 'DESOSSA01'"));
        // string_agg over no rows is NULL and um() turns that into an empty string; splitting it
        // would give one empty entry instead of an empty list.
        return l.isEmpty() ? QStringList() : l.split(u';');
    }
    // as("10:00:00") gives "<today> 10:00:00", the form the stop table's timestamps take in
    // paradas().
    QString as(const QString& hora) const { return hoje + u' ' + hora; }

    uitest::ErrorRecorder erros;
    uitest::SoundRecorder sons;
    std::unique_ptr<testsupport::ScratchDatabase> base;
    std::unique_ptr<db::Database> banco;
    std::unique_ptr<TF_ControleParadaProducao> form;
    QString hoje;
    // Pids handed to the logoff terminator, in the order it was called.
    QList<qint64> terminados;
};

} // namespace

TEST_F(ControleParada, TheIdleTimeIsTheCompanysMinutesOrThirtySeconds)
{
    const struct {
        const char* valor;
        int ms;
    } casos[] = {{"NULL", 30000}, {"0", 30000}, {"5", 300000}};
    for (const auto& c : casos) {
        // Changed through the admin connection before each control is built, so each new control
        // reads the new value.
        base->adminExec(QStringLiteral("UPDATE korva_pcp.parametros SET tempo_ocioso_ctrl_paradas = %1").arg(c.valor));
        EXPECT_EQ(controle(std::nullopt).TimerOcioso->interval(), c.ms) << c.valor;
        EXPECT_TRUE(form->TimerOcioso->isActive());
    }
}

TEST_F(ControleParada, AnIdleStationWithAnActiveOrderStopsFromWhenItFellIdle)
{
    // line 2: the station weighed on order 2001 (table 201) today
    ui::DialogScript script;
    QString relogio, linha, desde, estacao;
    script.answer(fecha(QStringLiteral("Manutenção"), QStringLiteral("Quebra da serra fita"),
                        [&](TF_ControleParadaProducao& f) {
                            EXPECT_TRUE(f.isMaximized());
                            EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
                            relogio = f.lblCronometro->text();
                            linha = f.DBTextLinha->text();
                            desde = f.DBTextParadoDesde->text();
                            estacao = f.DBTextEstacao->text();
                            // written when it opens, not when it ends
                            EXPECT_EQ(paradas(), QStringList{"201|2|" + as("09:59:59") + "|-|OPERADOR|-|0"});
                        }));
    // One second of idle time: with the clock pinned at 10:00:00 the stop starts one second
    // earlier, at 09:59:59.
    controle(1000);
    // The form is opened from the idle timer, so the test waits on the event loop, up to ten
    // seconds, for it to be shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !script.shown().isEmpty(); }, 10000));
    EXPECT_EQ(script.classNames(), QStringList{"TF_ControleParadaProducao"});
    // the server's 10:00:00 less the idle second: the clock opens at the idle time
    EXPECT_EQ(relogio, "00:00:01");
    EXPECT_EQ(linha, "Industrializados");
    EXPECT_EQ(desde, QDate::fromString(hoje, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")) + " 09:59:59");
    EXPECT_EQ(estacao, "Desossa - Bancada 01");
    // Closing fills in the end at the server's now and the chosen reason; the start stays at the
    // idle moment.
    EXPECT_EQ(paradas(), QStringList{"201|2|" + as("09:59:59") + "|" + as("10:00:00") + "|OPERADOR|11|0"});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ControleParada, NoActiveOrderOpensNothingAndTheOperatorIsToldWhenHeAsks)
{
    ui::DialogScript script;
    // line 1: the station weighed nothing today on it; no table given
    TF_ControleParadaProducao& f = controle(200, 1);
    QTest::qWait(1000);
    EXPECT_TRUE(script.shown().isEmpty());
    // One OK for each of the two messages about the missing order.
    script.answer(ui::mrOk).answer(ui::mrOk);
    // the operator's stop on an order the station did not weigh (table 101)
    f.setIdTabelaPCP(101);
    f.ativaParadaProducao();
    // a table of another line than the one chosen
    f.setIdTabelaPCP(201);
    f.ativaParadaProducao();
    EXPECT_EQ(script.texts(), (QStringList{kSemOrdem, kSemOrdem}));
    // Neither refusal leaves a stop row behind.
    EXPECT_TRUE(paradas().isEmpty());
}

TEST_F(ControleParada, TheOutputProgramStopsTheOrderOfTheBoxesTheStationMadeToday)
{
    ui::DialogScript script;
    TF_ControleParadaProducao& f = controle(std::nullopt, 1, paradas::TPrograma::SaidaProducao);
    // the demo's boxes were made yesterday at another station; a weighing here does not count
    script.answer(ui::mrOk);
    f.ativaParadaProducao();
    EXPECT_EQ(script.texts(), QStringList{kSemOrdem});

    // a box of table 102 (line 1) made here today
    base->adminExec(QStringLiteral("UPDATE korva_pcp.lote_entrada SET nome_terminal = 'DESOSSA01', id_tabela_pcp = 102,"
                                   " data_producao = timestamp '%1 00:00:00' WHERE id_lote_entrada = 500002").arg(hoje));
    script.clear();
    script.answer(fecha(QStringLiteral("Manutenção"), QStringLiteral("Falha na esteira")));
    f.ativaParadaProducao();
    EXPECT_EQ(script.classNames(), QStringList{"TF_ControleParadaProducao"}) << script.texts().join(u'|').toStdString();
    // Origin 1 here, while the stops of the entry program in the other tests carry origin 0.
    EXPECT_EQ(paradas(), QStringList{"102|1|" + as("10:00:00") + u'|' + as("10:00:00") + "|OPERADOR|13|1"});

    // a table given that the station made no box of
    script.clear();
    script.answer(ui::mrOk);
    f.setIdTabelaPCP(101);
    f.ativaParadaProducao();
    EXPECT_EQ(script.texts(), QStringList{kSemOrdem});
    // The refused request adds no row; only the earlier stop remains.
    EXPECT_EQ(paradas().size(), 1);
}

namespace {

// What goes on at the station while an idle time passes: the operator's work, or the station's own
// traffic (the scale's packets on a serial port and on the network).
class Bancada {
public:
    Bancada()
    {
        edit = new QLineEdit(&janela);
        janela.resize(300, 100);
        janela.show();
        menu.addAction(QStringLiteral("Um"));
        menu.addAction(QStringLiteral("Dois"));
        // a serial port on a pseudo-terminal, read as the screen reads the scale
        mestre = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_TRUE(mestre >= 0 && grantpt(mestre) == 0 && unlockpt(mestre) == 0);
        termios t{};
        tcgetattr(mestre, &t);
        // Raw mode, so the written bytes reach the reader unchanged and without waiting for a line
        // end.
        cfmakeraw(&t);
        tcsetattr(mestre, TCSANOW, &t);
        serial.setPortName(QString::fromLocal8Bit(ptsname(mestre)));
        EXPECT_TRUE(serial.open(QIODevice::ReadOnly)) << serial.errorString().toStdString();
        // Counts the bytes read, so the test can show the scale packets arrived even though they
        // do not count as activity.
        QObject::connect(&serial, &QSerialPort::readyRead, [this] { lidos += serial.readAll().size(); });
        // a network scale on loopback
        EXPECT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
        cliente.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
        EXPECT_TRUE(servidor.waitForNewConnection(5000));
        // The server side of the connection plays the network scale: what it writes arrives at
        // cliente.
        balancaRede = servidor.nextPendingConnection();
        EXPECT_TRUE(cliente.waitForConnected(5000));
        QObject::connect(&cliente, &QTcpSocket::readyRead, [this] { lidos += cliente.readAll().size(); });
    }
    ~Bancada() { ::close(mestre); }

    void mouse(QWidget* w, QEvent::Type tipo, QPoint p)
    {
        // A move carries no button; a press carries the left button as cause and as held; a
        // release carries it as cause only.
        QMouseEvent e(tipo, p, w->mapToGlobal(p), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      tipo == QEvent::MouseButtonRelease || tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        // Delivered straight to the widget and synchronously, without going through the window
        // system.
        QCoreApplication::sendEvent(w, &e);
    }

    QWidget janela;
    QLineEdit* edit;
    QMenu menu;
    int mestre = -1;
    QSerialPort serial;
    QTcpServer servidor;
    QTcpSocket cliente;
    QTcpSocket* balancaRede = nullptr;
    qint64 lidos = 0;
    // Counter the traffic steps use to alternate the pointer's position between calls.
    int vez = 0;
};

struct Trafego {
    const char* nome;
    bool atividade;
    // Sends one occurrence of the traffic; the test repeats it every 100 ms.
    std::function<void(Bancada&)> uma; // one occurrence
};

} // namespace

TEST_F(ControleParada, KeysClicksMenusConfirmationsAndWedgeReadsKeepTheStationActiveMouseMovesAndPacketsDoNot)
{
    const Trafego casos[] = {
        {"tecla", true, [](Bancada& b) { QTest::keyClick(b.edit, Qt::Key_A); }},
        {"clique", true, [](Bancada& b) { QTest::mouseClick(b.edit, Qt::LeftButton); }},
        {"menu", true,
         [](Bancada& b) {
             // Opened once; later calls only move the pointer over it.
             if (!b.menu.isVisible())
                 b.menu.popup(b.janela.mapToGlobal(QPoint(10, 10)));
             // Alternates the hover between y = 5 and y = 25, over the two entries, so the menu
             // keeps changing its highlighted action.
             b.mouse(&b.menu, QEvent::MouseMove, QPoint(10, 5 + (++b.vez % 2) * 20));
         }},
        {"confirmação", true,
         [](Bancada& b) { QCoreApplication::postEvent(&b.janela, new QEvent(paradas::EventoAtividade)); }},
        {"leitor de teclado", true,
         [](Bancada& b) {
             // A wedge reader types the whole label as keys and ends it with Return.
             QTest::keyClicks(b.edit, QStringLiteral("00052006001"));
             QTest::keyClick(b.edit, Qt::Key_Return);
         }},
        {"mouse", false, [](Bancada& b) { b.mouse(b.edit, QEvent::MouseMove, QPoint(5 + (++b.vez % 50), 5)); }},
        {"balança serial", false,
         [](Bancada& b) { EXPECT_EQ(::write(b.mestre, "S 012.345kg\r", 12), 12); }},
        {"balança de rede", false, [](Bancada& b) { b.balancaRede->write("S 012.345kg\r"); }},
    };
    for (const Trafego& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh station for each case, so no window, port or socket is left over from the case
        // before.
        Bancada bancada;
        ui::DialogScript script;
        script.answer(fecha(QStringLiteral("Pausa Operacional"), QStringLiteral("Troca de turno")));
        // Idle time of 500 ms, against a loop of up to 1300 ms with one occurrence every 100 ms.
        controle(500);
        QElapsedTimer t;
        t.start();
        // Traffic that counts as activity keeps restarting the idle time, so no form opens;
        // traffic that does not lets the 500 ms run out and the form opens within the loop.
        while (t.elapsed() < 1300 && script.shown().isEmpty()) {
            c.uma(bancada);
            QTest::qWait(100);
        }
        EXPECT_EQ(script.shown().size(), c.atividade ? 0 : 1);
        bancada.menu.hide();
        // For the scale cases, proof that the bytes were read, so the idle stop is not due to
        // nothing having been sent.
        if (QByteArray(c.nome).startsWith("balança")) {
            EXPECT_GT(bancada.lidos, 0); // the packets did arrive
        }
    }
}

TEST_F(ControleParada, ClosingWithoutACategoryAndAReasonIsRefusedByEscAndByTheWindowsClose)
{
    ui::DialogScript script;
    script.answer([&](QDialog& d) {
        auto& f = dynamic_cast<TF_ControleParadaProducao&>(d);
        // Escape does not close the form while no reason is chosen; it shows the required-reason
        // message.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        f.close();
        EXPECT_TRUE(f.isVisible());
        // a reason of one category, then another category: the reason is gone with its category
        clica(f.DBCtrlGrid1, QStringLiteral("Manutenção"));
        clica(f.DBCtrlGrid2, QStringLiteral("Falha na esteira"));
        clica(f.DBCtrlGrid1, QStringLiteral("Limpeza e Higienização"));
        // −1: no reason selected in the reason grid.
        EXPECT_EQ(f.DBCtrlGrid2->selecionado(), -1);
        // "Voltar" with a category and no reason is refused like Escape and the window close.
        f.SpeedButton1->click(); // "&Voltar"
        EXPECT_TRUE(f.isVisible());
        clica(f.DBCtrlGrid2, QStringLiteral("Contaminação na mesa"));
        f.SpeedButton1->click();
        EXPECT_FALSE(f.isVisible());
        // The result returned here does not undo the stop: it has already been closed with its
        // reason.
        return int(ui::mrCancel);
    });
    // Three OKs for the three required-reason messages: Escape, the window close and the first
    // "Voltar".
    script.answer(ui::mrOk).answer(ui::mrOk).answer(ui::mrOk);
    // A one-minute idle time, so no idle stop opens while the test runs.
    TF_ControleParadaProducao& f = controle(60000);
    f.setIdTabelaPCP(201);
    f.ativaParadaProducao();
    EXPECT_EQ(script.texts().mid(1), (QStringList{kMotivoObrigatorio, kMotivoObrigatorio, kMotivoObrigatorio}));
    // the operator's stop starts at the server's time
    EXPECT_EQ(paradas(), QStringList{"201|2|" + as("10:00:00") + "|" + as("10:00:00") + "|OPERADOR|32|0"});
}

TEST_F(ControleParada, AStopLeftOpenComesBackAtTheNextStartWithTheCurrentUserAndItsHours)
{
    // left open two days and five hours ago by the supervisor, on another line
    base->adminExec(QStringLiteral(
        "INSERT INTO korva_pcp.controle_parada_producao (id_controle_parada_producao, id_linha_producao, id_tabela_pcp,"
        "  estacao_trabalho, data_hora_inicio, operador, origem_parada)"
        " VALUES (900, 1, 101, 'DESOSSA01', timestamp '%1 10:00:00' - interval '53 hours', 'SUPERVISOR', 0)")
                        .arg(hoje));
    ui::DialogScript script;
    QString operador, relogio, linha;
    QStringList noBanco;
    script.answer(fecha(QStringLiteral("Falta de Matéria-Prima"), QStringLiteral("Aguardando carcaças do abate"),
                        [&](TF_ControleParadaProducao& f) {
                            operador = f.DBTextOperador->text();
                            relogio = f.lblCronometro->text();
                            linha = f.DBTextLinha->text();
                            noBanco = paradas();
                        }));
    controle(60000);
    // The open stop is shown during controle() itself, before any idle time passes.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(operador, "OPERADOR");
    // The clock counts from the old start: 53 hours before 10:00:00 gives 53:00:00.
    EXPECT_EQ(relogio, "53:00:00");
    EXPECT_EQ(linha, "Desossa Bovinos");
    const QString inicio = um(QStringLiteral("SELECT to_char(timestamp '%1 10:00:00' - interval '53 hours', "
                                             "'YYYY-MM-DD HH24:MI:SS')").arg(hoje));
    // taken over by the session's user as it shows, before any reason
    EXPECT_EQ(noBanco, QStringList{"101|1|" + inicio + "|-|OPERADOR|-|0"});
    EXPECT_EQ(paradas(), QStringList{"101|1|" + inicio + "|" + as("10:00:00") + "|OPERADOR|22|0"});
}

TEST_F(ControleParada, LogoffAsksThenEndsThisProcessAloneAndTheStopStaysOpen)
{
    ui::DialogScript script;
    script.answer([&](QDialog& d) {
        auto& f = dynamic_cast<TF_ControleParadaProducao&>(d);
        // Answered by the first queued mrNo: nothing is ended.
        f.B_Logoff->click(); // answered No
        EXPECT_TRUE(terminados.isEmpty());
        // Answered by mrYes: the terminator is called with this process's pid.
        f.B_Logoff->click(); // answered Yes
        // The recorder does not end anything, so the form is hidden by hand, as if the program
        // were gone.
        f.hide();            // the program is gone
        return int(ui::mrCancel);
    });
    script.answer(ui::mrNo).answer(ui::mrYes);
    TF_ControleParadaProducao& f = controle(60000);
    f.setIdTabelaPCP(201);
    f.ativaParadaProducao();
    EXPECT_EQ(script.texts().mid(1), (QStringList{"Confirma o Logoff da Aplicação?", "Confirma o Logoff da Aplicação?"}));
    EXPECT_EQ(terminados, QList<qint64>{QCoreApplication::applicationPid()});
    // Logoff gives the stop no end and no reason; it stays open for the next start.
    EXPECT_EQ(paradas(), QStringList{"201|2|" + as("10:00:00") + "|-|OPERADOR|-|0"});
}

TEST(EncerraProcesso, EndsThisProcessWithExitCodeZeroAndNoOtherOfTheSameProgram)
{
    const QString ajuda = QStringLiteral(KORVA_ENCERRA_PROCESSO_AJUDA);
    QProcess outro; // another session of the same program
    outro.start(ajuda, {QStringLiteral("espera")});
    // Waits for the helper's first output, so it is surely running before the other is asked to
    // end it.
    ASSERT_TRUE(outro.waitForReadyRead(10000));
    QProcess este;
    // Asked to end another process of the same program, the helper prints "recusado" and exits
    // with code 0.
    este.start(ajuda, {QStringLiteral("encerra"), QString::number(outro.processId())});
    ASSERT_TRUE(este.waitForFinished(10000));
    EXPECT_EQ(este.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(este.exitCode(), 0);
    EXPECT_EQ(este.readAllStandardOutput(), "recusado\n");
    // The other session is left running; it is killed only to clean up.
    EXPECT_EQ(outro.state(), QProcess::Running);
    outro.kill();
    outro.waitForFinished(5000);
}

TEST_F(ControleParada, AStopOpenedInsideAnotherTransactionOutlivesItsRollback)
{
    // a hook rack being read owns a transaction of the module's connection
    banco->StartTransaction();
    exec(QStringLiteral("UPDATE korva_pcp.ordem_producao SET situacao = 'P' WHERE id_ordem_producao = 1002"));
    ui::DialogScript script;
    script.answer(fecha(QStringLiteral("Manutenção"), QStringLiteral("Falha na esteira")));
    script.answer(fecha(QStringLiteral("Manutenção"), QStringLiteral("Ajuste ou aferição da balança")));
    TF_ControleParadaProducao& f = controle(500);
    // one by the operator, one by idleness
    f.setIdTabelaPCP(201);
    // The operator's stop; the idle time of 500 ms then opens the second one.
    f.ativaParadaProducao();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.shown().size() == 2; }, 10000));
    // Rolls back the order's update; the two stops must survive, which shows they were not written
    // inside this transaction.
    banco->Rollback();
    // "-" means the column went back to NULL, so the rollback did reach the update.
    EXPECT_EQ(um(QStringLiteral("SELECT coalesce(situacao, '-') FROM korva_pcp.ordem_producao WHERE id_ordem_producao = 1002")), "-");
    const QStringList l = paradas();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], "201|2|" + as("10:00:00") + "|" + as("10:00:00") + "|OPERADOR|13|0");
    // The idle stop's start depends on when the idle time ran out, so only its operator, reason
    // and origin are checked.
    EXPECT_TRUE(l[1].endsWith("|OPERADOR|12|0")) << l[1].toStdString();
}

TEST_F(ControleParada, AStopThatCannotBeWrittenIsToldAndAnEndThatCannotLeavesItOpenForTheNextStart)
{
    ui::DialogScript script;
    TF_ControleParadaProducao& f = controle(60000);
    f.setIdTabelaPCP(201);
    // the server refuses the stop
    base->adminExec(QStringLiteral("ALTER TABLE korva_pcp.controle_parada_producao ADD CONSTRAINT recusa"
                                   " CHECK (estacao_trabalho <> 'DESOSSA01')"));
    script.answer(ui::mrOk);
    f.ativaParadaProducao();
    EXPECT_EQ(script.texts(), QStringList{"Erro na inserção da Parada!"});
    EXPECT_TRUE(paradas().isEmpty());

    // the server refuses its end with reason 12: the form closes, the stop stays open
    base->adminExec(QStringLiteral("ALTER TABLE korva_pcp.controle_parada_producao DROP CONSTRAINT recusa;"
                                   "ALTER TABLE korva_pcp.controle_parada_producao ADD CONSTRAINT recusa"
                                   " CHECK (id_categoria_parada_motivo IS DISTINCT FROM 12)"));
    script.clear();
    // The second answer closes the error message raised when the end cannot be written.
    script.answer(fecha(QStringLiteral("Manutenção"), QStringLiteral("Ajuste ou aferição da balança"))).answer(ui::mrOk);
    f.ativaParadaProducao();
    EXPECT_EQ(script.texts().mid(1), QStringList{"Erro ao gravar o motivo da parada!"});
    EXPECT_EQ(script.captions().mid(1), QStringList{".:: Erro ::."});
    EXPECT_FALSE(f.isVisible());
    // The row keeps no end and no reason after the refused end.
    EXPECT_EQ(paradas(), QStringList{"201|2|" + as("10:00:00") + "|-|OPERADOR|-|0"});

    // the next start shows it again
    script.clear();
    script.answer(fecha(QStringLiteral("Manutenção"), QStringLiteral("Falha na esteira")));
    // A new control finds the open stop and shows it again, and this time it closes with another
    // reason.
    controle(60000);
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(paradas(), QStringList{"201|2|" + as("10:00:00") + "|" + as("10:00:00") + "|OPERADOR|13|0"});
}

TEST_F(ControleParada, TheStopFormFitsTheStationsDisplayInEveryLanguage)
{
    ui::DialogScript script;
    script.answer([&](QDialog& d) {
        auto& f = dynamic_cast<TF_ControleParadaProducao&>(d);
        clica(f.DBCtrlGrid1, QStringLiteral("Falta de Matéria-Prima"));
        // the longest texts the data shows (descriptions of 60 letters)
        f.DBTextLinha->setText(QStringLiteral("Linha de Desossa de Bovinos - Cortes Especiais de Exportação"));
        f.DBTextEstacao->setText(QStringLiteral("Bancada de Desossa Número Doze - Sala de Cortes Refrigerada"));
        f.lblCronometro->setText(QStringLiteral("100:00:00"));
        // Leaves the maximized state so setGeometry can set each size the test tries.
        f.setWindowState(Qt::WindowNoState);
        // True when the widget's rectangle, mapped into the form, lies wholly inside the form.
        const auto dentro = [&](QWidget* w) { return f.rect().contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())); };
        for (int idioma : {ui::Portugues, ui::Espanhol, ui::Ingles}) {
            SCOPED_TRACE(idioma);
            ui::AplicaIdioma(idioma);
            for (const QSize& tamanho : {QSize(1024, 768), QSize(1280, 1024)}) {
                SCOPED_TRACE(tamanho.width());
                f.setGeometry(QRect(QPoint(0, 0), tamanho));
                // Lays the form out at the new size at once, before the sizes are read.
                f.layout()->activate();
                QCoreApplication::processEvents();
                EXPECT_EQ(f.size(), tamanho) << "the form fits the display";
                for (QWidget* w : std::initializer_list<QWidget*>{f.B_Logoff, f.SpeedButton1, f.lblTitulo, f.DBTextOperador,
                                                                  f.DBTextEstacao, f.DBTextLinha, f.DBTextParadoDesde,
                                                                  f.lblCronometro, f.DBCtrlGrid1, f.DBCtrlGrid2})
                    EXPECT_TRUE(dentro(w)) << w->objectName().toStdString() << " in sight";
                // Each button must be at least as wide as its text and icon need in the current
                // language.
                for (QToolButton* b : {f.B_Logoff, f.SpeedButton1})
                    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
                // Each label must be wide enough to show its whole text in the current language.
                for (QLabel* l : {f.lblTitulo, f.lblOperador, f.lblEstacao, f.lblLinha, f.lblParadoDesde, f.lblCronometro})
                    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
            }
        }
        // Back to Portuguese, so the tile texts clicked below and the later tests see the default
        // texts.
        ui::AplicaIdioma(ui::Portugues);

        // a picture of the form on a virtual display (tests/paradas/captura-parada.sh)
        const QByteArray arquivo = qgetenv("KORVA_CAPTURA_PARADA");
        // Only when the capture variable is set; otherwise this block is skipped.
        if (!arquivo.isEmpty()) {
            const QByteArray idioma = qgetenv("KORVA_CAPTURA_IDIOMA");
            ui::AplicaIdioma(idioma == "es" ? ui::Espanhol : idioma == "en" ? ui::Ingles : ui::Portugues);
            // Refreshes the clock's text from the stop before the picture is taken.
            f.cronoTimerTimer();
            f.DBTextLinha->setText(f.Parada()->descricaoLinha);
            f.DBTextEstacao->setText(f.Parada()->descricaoEstacao);
            f.setWindowState(Qt::WindowMaximized);
            f.setGeometry(f.screen()->availableGeometry());
            QTest::qWait(500);
            const QPixmap imagem = f.screen()->grabWindow(f.winId());
            EXPECT_TRUE(imagem.save(QString::fromLocal8Bit(arquivo))) << arquivo.constData();
            std::printf("captura: %s\n", arquivo.constData());
            ui::AplicaIdioma(ui::Portugues);
        }
        // A reason is chosen last, so the form closes and the stop gets its end.
        clica(f.DBCtrlGrid2, QStringLiteral("Aguardando carcaças do abate"));
        return int(ui::mrOk);
    });
    TF_ControleParadaProducao& f = controle(60000);
    f.setIdTabelaPCP(201);
    f.ativaParadaProducao();
    ASSERT_EQ(script.classNames(), QStringList{"TF_ControleParadaProducao"});
    EXPECT_EQ(paradas(), QStringList{"201|2|" + as("10:00:00") + "|" + as("10:00:00") + "|OPERADOR|22|0"});
}
