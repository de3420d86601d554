// The production order list on a copy of the demo plant (station DESOSSA01, login OPERADOR),
// driven headless through the dialog seam.
#include "support/UiTestSupport.h"

#include "support/ScratchDatabase.h"

#include "app/Clock.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/U_LoginLiberacaoPesagemDesossa.h"
#include "weighing/GradeOrdens.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QHeaderView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each refusal text is compared whole with what the dialog seam recorded. This one is expected
// both when the date field is set past the server's date and when the list opens under a
// workstation clock ahead of it.
const QString kDataPosterior = QStringLiteral("Data ordem não pode ser maior que a atual !");
// Names the login OPERADOR that SetUp connects with. It is the only text shown when production by
// location is on and that login has no location row.
const QString kSemLocal = QStringLiteral("Nenhum \"Local de Produção\" cadastrado para o usuário OPERADOR.\n"
                                         " Informe o Local de Produção nos Parâmetros para continuar !");
// Comes second in script.texts(), after the login dialog itself, so the tests read it with
// value(1).
const QString kSenhaErrada = QStringLiteral("Senha e usuário não combinam !");

// Answers the supervisor login with a name and a password and presses "&OK".
ui::DialogScript::Responder login(const QString& usuario, const QString& senha)
{
    // Name and password are captured by value, so the responder stays valid after login() returns.
    // Clicking SpeedButton2 runs the dialog's own check, and any message that check raises is
    // recorded after the login dialog. The supervisor test shows the closing going ahead even
    // though mrCancel is returned here.
    return [usuario, senha](QDialog& d) {
        // A reference dynamic_cast throws std::bad_cast when the scripted dialog is of another
        // class, so a responder consumed out of order fails loudly instead of typing into the
        // wrong widgets.
        auto& f = dynamic_cast<TF_LoginLiberacaoPesagemDesossa&>(d);
        // EXPECT rather than ASSERT, so a wrong prefilled name is reported and the login still
        // goes on.
        EXPECT_EQ(f.Edit1->text(), "OPERADOR"); // the current user comes first
        f.Edit1->setText(usuario);
        f.Edit2->setText(senha);
        f.SpeedButton2->click();
        return int(ui::mrCancel);
    };
}

// Each test gets a fresh scratch copy of korva_demo and a connection as OPERADOR. The form reads
// the station name from ClientName.
class ListaOrdens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any form is built, because the form takes NomeTerminal from it. One test
        // overrides it with DESOSSA09 before calling abre().
        qputenv("ClientName", "DESOSSA01");
        base = std::make_unique<testsupport::ScratchDatabase>(QStringLiteral("korva_demo"));
        base->allowOwnerProbe();
        banco = std::make_unique<db::Database>(db::kDataBase);
        // The same login as the form's user, so the helpers below see what the form sees;
        // valorDoDono goes through ownerRead for tables this login may not read.
        banco->setConnectionString(base->conninfo(QStringLiteral("OPERADOR")));
    }
    // Teardown runs in dependency order.
    void TearDown() override
    {
        // The form goes first, while the connection and the scratch database it reads still exist.
        form.reset();
        banco.reset();
        base.reset();
        // Tests that pin the workstation clock would otherwise leak their fixed time into the next
        // test.
        korva::app::SetWorkstationClock(nullptr);
        qunsetenv("ClientName");
    }

    // The list as the module opens it (shown, so that its show runs).
    TF_PesagemDesossa& abre()
    {
        // The global pointer is set because other screens read the list through it: the weighing
        // screen's responder in OpeningTheWeighingScreenOnlyForStartedOrders sees the chosen order
        // this way.
        form = std::make_unique<TF_PesagemDesossa>();
        F_PesagemDesossa = form.get();
        // Showing the form runs its show handling, which loads the list. The tests read ordens()
        // right after abre() without refreshing.
        form->show();
        return *form;
    }
    // One value of a statement on the test's connection.
    QString valor(const QString& sql)
    {
        db::Query q(*banco);
        q.setSQL(sql);
        q.Open();
        // Returns the first field of the first row, or an empty QString when the statement returns
        // no rows.
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    // valor() of what the logins may not read (the weighing log), read with the owner's rights.
    QString valorDoDono(const QString& sql) { return valor(testsupport::ScratchDatabase::ownerRead(sql)); }
    // A column of every row of the grid, in the grid's record order.
    QStringList coluna(const QString& campo)
    {
        QStringList l;
        // Walks registros() rather than the view's rows. On grouped lines the model's top-level
        // rows are group headings, as the industrial test's index(0, 0) shows.
        for (int r = 0; r < form->cxGrid1->modelo->registros(); ++r)
            l << form->cxGrid1->modelo->valor(r, campo).toString();
        return l;
    }
    // Order ids come back as strings, so expectations compare against QStringList literals.
    QStringList ordens() { return coluna(QStringLiteral("ID_ORDEM_PRODUCAO")); }
    void escolheLinha(const QString& descricao)
    {
        const int i = form->DBLookupComboBox2->findText(descricao);
        ASSERT_GE(i, 0) << descricao.toStdString();
        form->DBLookupComboBox2->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction.
        // Emitting it here runs the form's handling of a chosen line. A failed ASSERT above
        // returns only from this helper.
        emit form->DBLookupComboBox2->activated(i);
    }
    void focaOrdem(const QString& id)
    {
        const int r = ordens().indexOf(id);
        ASSERT_GE(r, 0) << id.toStdString();
        // PosicionaOrdem is given r + 1, for example 1002 at index 1 gives 2. The assertion that
        // follows confirms the form landed on the id.
        form->PosicionaOrdem(r + 1);
        ASSERT_EQ(form->CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString(), id);
    }
    // Today's date is taken from the server's sysdate, not the workstation clock, because the date
    // check compares with the server.
    QDate hoje() { return QDate::fromString(valor(QStringLiteral("select to_char(sysdate(), 'YYYY-MM-DD')")), Qt::ISODate); }

    std::unique_ptr<testsupport::ScratchDatabase> base;
    std::unique_ptr<db::Database> banco;
    // Members are destroyed in reverse order: form, connection, scratch base. This matches the
    // explicit resets in TearDown.
    std::unique_ptr<TF_PesagemDesossa> form;
};

} // namespace

TEST_F(ListaOrdens, OnlyOrdersReleasedToTheStationWhileTerminalControlIsOn)
{
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(f.NomeTerminal, "DESOSSA01");
    EXPECT_EQ(f.DBLookupComboBox2->currentText(), "Desossa Bovinos");
    EXPECT_EQ(f.IdLinhaProducao(), 1);
    // The date field starts from the workstation clock, which TearDown resets to the default.
    EXPECT_EQ(f.DataOrdem(), korva::app::WorkstationNow().date());
    // order 1005 is released to station DESOSSA02 only
    EXPECT_EQ(ordens(), (QStringList{"1001", "1002", "1003", "1004"}));
    EXPECT_TRUE(f.btnIniciar->isEnabled());
    EXPECT_FALSE(f.lblTerminal->isHidden());
    EXPECT_EQ(f.txtTerminal->text(), "Desossa - Bancada 01");
    EXPECT_EQ(f.AliasTerminal, "Desossa - Bancada 01");
    EXPECT_TRUE(f.parametro_balanca);
    EXPECT_EQ(f.numero_decimais, 3);
    EXPECT_FALSE(f.UsandoLocalProducao);
    EXPECT_EQ(f.LocalProducao, 0);
    // the first order is the chosen one: its note, and the weighing screen's view of it
    EXPECT_EQ(f.DBMemo1->toPlainText(), "Priorizar as carcaças do lote 1520.");
    // The list's query is positioned on its first row, the same order the note above shows.
    EXPECT_EQ(f.Q_PesagemDesossa.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsInteger(), 1001);
    EXPECT_EQ(f.Q_Linha.FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsInteger(), 1);
    // a deboning line: no process, no situation filter, slaughter date and plate, planned quantity
    EXPECT_TRUE(f.cmbProcessos->isHidden());
    EXPECT_TRUE(f.pnlFiltraSituacao->isHidden());
    auto* g = f.cxGrid1;
    EXPECT_TRUE(g->colunaVisivel(QStringLiteral("DATA_ABATE")));
    EXPECT_TRUE(g->colunaVisivel(QStringLiteral("PLACA")));
    EXPECT_TRUE(g->colunaVisivel(QStringLiteral("QUANTIDADE")));
    EXPECT_TRUE(g->colunaVisivel(QStringLiteral("ID_TABELA_PCP")));
    EXPECT_TRUE(g->colunaVisivel(QStringLiteral("SITUACAO_TABELA_PCP")));
    EXPECT_FALSE(g->colunaVisivel(QStringLiteral("SITUACAO_OP")));
    EXPECT_FALSE(g->colunaVisivel(QStringLiteral("CODIGO_UNIDADE_MEDIDA")));
    EXPECT_FALSE(g->colunaVisivel(QStringLiteral("SITUACAO")));
    EXPECT_TRUE(g->modelo->agrupamento().isEmpty());
    EXPECT_TRUE(f.B_EncerrarOP->isHidden());
    // Three header bands; only the middle one, over the quantity columns, has a caption.
    EXPECT_EQ(g->cabecalho->bandas(), (QStringList{QString(), "Quantidade", QString()}));
    EXPECT_EQ(g->rodape->Texto(QStringLiteral("QUANTIDADE")), "6640");
    EXPECT_EQ(g->rodape->Texto(QStringLiteral("PESADAS")), "1261"); // the closed order 1004: 1,261.48 kg
    // the demo uses yield control without stop control: the button of a manual closing and the
    // stop panel stay hidden
    EXPECT_TRUE(f.B_Encerra->isHidden());
    EXPECT_TRUE(f.pnlParar->isHidden());
    // the row colours: 1001 is being weighed and started (green), 1004 closed (grey)
    EXPECT_EQ(g->delegado->cores(0, false).texto, weighing::kVerde);
    // cores() takes a record row and whether it has focus. Row 3 is order 1004, and with focus
    // only the background changes.
    EXPECT_EQ(g->delegado->cores(3, false).texto, weighing::kCinza);
    EXPECT_EQ(g->delegado->cores(3, true).fundo, weighing::kAzulFoco);

    // terminal control off: every order of the line and day
    base->adminExec(QStringLiteral("update korva_pcp.parametros set controla_producao_terminal = 0"));
    // The parameter change takes effect on a new search. The grid order is not by id: 1005 lands
    // second.
    f.B_LocalizaClick();
    EXPECT_EQ(ordens(), (QStringList{"1001", "1005", "1002", "1003", "1004"}));
    EXPECT_TRUE(f.lblTerminal->isHidden());
    EXPECT_TRUE(f.txtTerminal->isHidden());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ListaOrdens, AStationWithoutParametersListsNothingUnderTerminalControl)
{
    qputenv("ClientName", "DESOSSA09");
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    // DESOSSA09 has no scale parameters, so the list is empty, start is disabled, decimals fall
    // back to 2 and the alias is blank.
    EXPECT_EQ(f.NomeTerminal, "DESOSSA09");
    EXPECT_TRUE(ordens().isEmpty());
    EXPECT_FALSE(f.btnIniciar->isEnabled());
    EXPECT_FALSE(f.parametro_balanca);
    EXPECT_EQ(f.numero_decimais, 2);
    EXPECT_EQ(f.AliasTerminal, "");
    EXPECT_EQ(f.txtTerminal->text(), "");
    EXPECT_TRUE(script.shown().isEmpty());
    // opening an order of an empty list does nothing
    f.b_detalheClick();
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ListaOrdens, RealisedIsTheWeightOfKgOrdersAndTheCountOfUnitOrders)
{
    ui::DialogScript script;
    abre();
    escolheLinha(QStringLiteral("Industrializados"));
    const int i = ordens().indexOf("2001");
    ASSERT_GE(i, 0);
    const double kg = valor(QStringLiteral("select sum(peso) from korva_pec.pesagem_desossa where id_ordem_producao = 2001")).toDouble();
    const QString pesagens = valor(QStringLiteral("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001"));
    ASSERT_GT(kg, 0);
    // Guards the demo data this test relies on: some weight, and a count that is not 1.
    ASSERT_NE(pesagens, "1");
    auto* m = form->cxGrid1->modelo;
    const int c = m->coluna(QStringLiteral("PESADAS"));
    EXPECT_DOUBLE_EQ(m->valor(i, QStringLiteral("PESADAS")).toDouble(), kg);
    // The stored value is the raw weight, while the display role goes through FormataQuantidade.
    EXPECT_EQ(m->data(m->indiceDe(i, c)).toString(), weighing::FormataQuantidade(kg));

    // With unit UN, after a new search, PESADAS holds the weighing count instead of the weight.
    base->adminExec(QStringLiteral("update korva_pcp.ordem_producao set codigo_unidade_medida = 'UN' where id_ordem_producao = 2001"));
    form->B_LocalizaClick();
    // The row is looked up again because the search may reorder the records.
    const int j = ordens().indexOf("2001");
    EXPECT_EQ(m->valor(j, QStringLiteral("PESADAS")).toString(), pesagens);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ListaOrdens, AnIndustrialLineGroupsByTableAndFiltersBySituation)
{
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    escolheLinha(QStringLiteral("Industrializados"));
    auto* g = f.cxGrid1;
    EXPECT_FALSE(f.pnlFiltraSituacao->isHidden());
    EXPECT_FALSE(f.cmbProcessos->isHidden());
    EXPECT_EQ(f.cmbProcessos->currentText(), "Moagem");
    EXPECT_EQ(f.IdProcesso(), 2);
    // Default situation filter: programmed off, started and closed on.
    EXPECT_FALSE(f.chkProgramada->isChecked());
    EXPECT_TRUE(f.chkIniciado->isChecked());
    EXPECT_TRUE(f.chkEncerrada->isChecked());
    // process "Moagem", active and deactivated orders
    EXPECT_EQ(ordens(), (QStringList{"2001", "2004", "2002"}));
    EXPECT_EQ(coluna(QStringLiteral("SITUACAO_OP")), (QStringList{"Ativa", "Ativa", "Desativada"}));
    // Grouped by DESC_QUEBRA, with the two group rows first in the model and both expanded.
    EXPECT_EQ(g->modelo->agrupamento(), "DESC_QUEBRA");
    EXPECT_EQ(g->modelo->grupos(), (QStringList{"201 - Moagem Retalho 80/20", "202 - Carne Moída - Acém"}));
    EXPECT_EQ(g->modelo->data(g->modelo->index(0, 0)).toString(), "O. P. : 201 - Moagem Retalho 80/20");
    EXPECT_TRUE(g->view->isExpanded(g->modelo->index(0, 0)));
    EXPECT_TRUE(g->view->isExpanded(g->modelo->index(1, 0)));
    EXPECT_FALSE(g->colunaVisivel(QStringLiteral("ID_TABELA_PCP")));
    EXPECT_FALSE(g->colunaVisivel(QStringLiteral("DESCRICAO_TABELA_PCP")));
    // the heading spans the row from its first visible column ("O. P." is hidden on these lines)
    int primeira = -1;
    // Walks header sections in visual order and maps each to its logical column. The first
    // non-hidden one is where the group heading's text sits.
    for (int v = 0; v < g->view->header()->count() && primeira < 0; ++v)
        if (!g->view->isColumnHidden(g->view->header()->logicalIndex(v)))
            primeira = g->view->header()->logicalIndex(v);
    // Greater than 0 shows column 0 is hidden on this line, so the heading cannot live there.
    ASSERT_GT(primeira, 0);
    EXPECT_TRUE(g->view->isFirstColumnSpanned(1, QModelIndex()));
    EXPECT_EQ(g->modelo->data(g->modelo->index(1, primeira)).toString(), "O. P. : 202 - Carne Moída - Acém");
    EXPECT_TRUE(g->colunaVisivel(QStringLiteral("SITUACAO_OP")));
    EXPECT_FALSE(g->colunaVisivel(QStringLiteral("SITUACAO_TABELA_PCP")));
    EXPECT_FALSE(g->colunaVisivel(QStringLiteral("DATA_ABATE")));
    EXPECT_TRUE(g->colunaVisivel(QStringLiteral("CODIGO_UNIDADE_MEDIDA")));
    EXPECT_FALSE(f.B_EncerrarOP->isHidden());

    // every box unchecked: nothing
    f.chkIniciado->click();
    EXPECT_EQ(ordens(), QStringList{"2002"});
    f.chkEncerrada->click();
    EXPECT_TRUE(ordens().isEmpty());
    EXPECT_FALSE(f.btnIniciar->isEnabled());
    // the other process, its programmed order
    f.chkProgramada->click();
    f.cmbProcessos->setCurrentIndex(1);
    emit f.cmbProcessos->activated(1);
    EXPECT_EQ(f.IdProcesso(), 3);
    EXPECT_EQ(ordens(), QStringList{"2003"});
    EXPECT_EQ(f.Q_Processo.FieldByName(QStringLiteral("DESCRICAO_PROCESSO")).AsString(), "Formação de Hambúrguer");

    // back to the deboning line: flat again
    escolheLinha(QStringLiteral("Desossa Bovinos"));
    EXPECT_TRUE(g->modelo->agrupamento().isEmpty());
    EXPECT_TRUE(f.pnlFiltraSituacao->isHidden());
    EXPECT_EQ(ordens().size(), 4);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ListaOrdens, ADateAfterTheServersDateIsRefused)
{
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    ASSERT_EQ(ordens().size(), 4);
    // Setting the date runs the check at once. The refusal closes the query, leaving no rows and
    // start disabled.
    f.AdrockDateTimeEdit1->setDate(hoje().addDays(1));
    EXPECT_EQ(script.texts(), QStringList{kDataPosterior});
    EXPECT_EQ(script.captions(), QStringList{".:: Erro ::."});
    EXPECT_FALSE(f.Q_PesagemDesossa.Active());
    EXPECT_TRUE(ordens().isEmpty());
    EXPECT_FALSE(f.btnIniciar->isEnabled());
    // leaving the date makes the same check
    script.clear();
    // The exit handler repeats the same check and the same message.
    f.AdrockDateTimeEdit1Exit();
    EXPECT_EQ(script.texts(), QStringList{kDataPosterior});

    // the workstation's clock a day ahead: the list opens on a day the server has not reached
    script.clear();
    // The old form is destroyed first, so only the new one exists and F_PesagemDesossa points at
    // it.
    form.reset();
    const QDate amanha = hoje().addDays(1);
    // The clock returns tomorrow 06:00. The form's default date then runs ahead of the server, and
    // the refusal appears while the list opens.
    korva::app::SetWorkstationClock([amanha] { return QDateTime(amanha, QTime(6, 0)); });
    abre();
    EXPECT_EQ(script.texts(), QStringList{kDataPosterior});
    EXPECT_TRUE(ordens().isEmpty());

    // yesterday is fine (and empty)
    script.clear();
    // Yesterday passes: the query is opened, and the demo has no orders that day.
    form->AdrockDateTimeEdit1->setDate(hoje().addDays(-1));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(form->Q_PesagemDesossa.Active());
    EXPECT_TRUE(ordens().isEmpty());
}

TEST_F(ListaOrdens, AUserWithoutAProductionLocationIsToldSoAndSeesNothing)
{
    // Production by location is turned on and this login's location row is removed.
    base->adminExec(QStringLiteral("update korva_pcp.parametros set producao_por_local = 1;"
                                   "delete from korva_pcp.local_producao_usuario where usuario = 'OPERADOR'"));
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    EXPECT_TRUE(f.UsandoLocalProducao);
    // -1 is the value held when the user has no location, and the list query is not opened.
    EXPECT_EQ(f.LocalProducao, -1);
    EXPECT_EQ(script.texts(), QStringList{kSemLocal});
    EXPECT_EQ(script.captions(), QStringList{".:: Erro ::."});
    EXPECT_FALSE(f.Q_PesagemDesossa.Active());
    EXPECT_TRUE(ordens().isEmpty());
}

TEST_F(ListaOrdens, AnOrderWeighedOnlyAtAnotherLocationDropsOut)
{
    base->adminExec(QStringLiteral("update korva_pcp.parametros set producao_por_local = 1"));
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    escolheLinha(QStringLiteral("Industrializados"));
    // The user's location is 1, and the location column shows its code and description.
    EXPECT_EQ(f.LocalProducao, 1);
    EXPECT_EQ(ordens(), (QStringList{"2001", "2004", "2002"}));
    EXPECT_EQ(coluna(QStringLiteral("DESCRICAO_LOCAL")).value(0), "1 - Sala de Desossa");

    // Moving all of order 2001's weighings to location 2 drops it from a location-1 list after the
    // next search.
    base->adminExec(QStringLiteral("update korva_pec.pesagem_desossa set id_local_producao = 2 where id_ordem_producao = 2001"));
    f.B_LocalizaClick();
    EXPECT_EQ(ordens(), (QStringList{"2004", "2002"}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ListaOrdens, OpeningTheWeighingScreenOnlyForStartedOrders)
{
    // the station without serial devices: the weighing screen opens no port here
    base->adminExec(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1"));
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    focaOrdem(QStringLiteral("1002"));
    QString visto;
    // Runs while the weighing screen is modal. The global detail pointer is the dialog itself, and
    // the list still holds the focused order.
    script.answer([&](QDialog& d) {
        // the weighing screen reads the list's chosen order while it is open
        EXPECT_EQ(F_PesagemDesossaDetalhe.data(), &d);
        visto = F_PesagemDesossa->CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString();
        return int(ui::mrCancel);
    });
    f.btnIniciar->click();
    EXPECT_EQ(script.classNames(), QStringList{"TF_PesagemDesossaDetalhe"});
    EXPECT_EQ(script.captions(), QStringList{"Detalhes Entrada Produção"});
    EXPECT_EQ(visto, "1002");
    // The global is cleared once the dialog returns.
    EXPECT_FALSE(F_PesagemDesossaDetalhe) << "released after use";
    // the list was read again and stays on the order
    EXPECT_EQ(f.CampoOrdem(QStringLiteral("ID_ORDEM_PRODUCAO")).toString(), "1002");

    // an order production control has not started: refused, the list read again
    script.clear();
    focaOrdem(QStringLiteral("1003"));
    // After the plate change the start is refused. The list is read again, and the new plate shows
    // in its row.
    base->adminExec(QStringLiteral("update korva_pcp.ordem_producao set placa = 'NOV0A00' where id_ordem_producao = 1003"));
    f.btnIniciar->click();
    EXPECT_EQ(script.texts(),
              QStringList{"Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. "});
    EXPECT_EQ(script.captions(), QStringList{".:: Advertência ::."});
    EXPECT_FALSE(F_PesagemDesossaDetalhe);
    EXPECT_EQ(f.CampoOrdem(QStringLiteral("PLACA")).toString(), "NOV0A00");
}

TEST_F(ListaOrdens, ClosingAnOrderByHandNeedsASupervisor)
{
    // Without yield control the manual closing button shows and the table-situation column hides.
    base->adminExec(QStringLiteral("update korva.config_korva set utiliza_rendimento = 0"));
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    EXPECT_FALSE(f.B_Encerra->isHidden());
    EXPECT_FALSE(f.cxGrid1->colunaVisivel(QStringLiteral("SITUACAO_TABELA_PCP")));
    EXPECT_EQ(f.Label7->text(), "Pendente");
    focaOrdem(QStringLiteral("1001"));
    // The log is read with owner rights, since the OPERADOR login may not read it.
    const auto logs = [&] { return valorDoDono(QStringLiteral("select count(*) from korva_pec.pesagem_desossa_log")); };
    const auto situacao = [&] {
        return valor(QStringLiteral("select situacao from korva_pcp.ordem_producao where id_ordem_producao = 1001"));
    };
    const QString logsAntes = logs();

    // cancelling the login changes nothing
    script.answer(ui::mrCancel);
    f.B_Encerra->click();
    EXPECT_EQ(script.classNames(), QStringList{"TF_LoginLiberacaoPesagemDesossa"});
    EXPECT_EQ(script.captions(), QStringList{"Login para Liberação"});
    // a wrong password: told so, nothing changes
    script.clear();
    // Answers are consumed in order: the login responder, then mrOk for the message it raises.
    script.answer(login(QStringLiteral("SUPERVISOR"), QStringLiteral("errada"))).answer(ui::mrOk);
    f.B_Encerra->click();
    EXPECT_EQ(script.texts().value(1), kSenhaErrada);
    // the operator's own login is no release
    script.clear();
    script.answer(login(QStringLiteral("OPERADOR"), QStringLiteral("operador"))).answer(ui::mrOk);
    f.B_Encerra->click();
    EXPECT_EQ(script.texts().value(1), "O usuário OPERADOR não tem permissão para liberar.");
    EXPECT_EQ(logs(), logsAntes);
    EXPECT_EQ(situacao(), "P");

    // the supervisor: the log row and the new state, in one transaction
    script.clear();
    // A fixed clock makes the log row's timestamp predictable to the second.
    const QDateTime agora(hoje(), QTime(10, 30, 15));
    korva::app::SetWorkstationClock([agora] { return agora; });
    // Only the login is answered: a successful release raises no further dialog, so one dialog is
    // shown.
    script.answer(login(QStringLiteral("supervisor"), QStringLiteral("supervisor")));
    f.B_Encerra->click();
    EXPECT_EQ(script.shown().size(), 1) << script.texts().join(u'|').toStdString();
    EXPECT_EQ(situacao(), "A");
    EXPECT_EQ(logs().toInt(), logsAntes.toInt() + 1);
    // The log row records the connected login, OPERADOR, not the supervisor who released it, plus
    // the previous state P.
    EXPECT_EQ(valorDoDono(QStringLiteral("select concat_ws('|', id_pesagem_desossa, to_char(data, 'YYYY-MM-DD HH24:MI:SS'), "
                                   "username, descricao, liberacao) from korva_pec.pesagem_desossa_log "
                                   "where id_ordem_producao = 1001")),
              QStringLiteral("0|%1|OPERADOR|ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: P |0")
                  .arg(agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    EXPECT_EQ(valorDoDono(QStringLiteral("select descricao from korva_pec.pesagem_desossa_log where id_ordem_producao = 1001")),
              "ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: P ");
    // In PostgreSQL, xmin is the id of the transaction that wrote the row version. Equal values
    // prove the log insert and the state update committed together.
    EXPECT_EQ(valorDoDono(QStringLiteral("select (select xmin from korva_pec.pesagem_desossa_log where id_ordem_producao = 1001)::text")),
              valor(QStringLiteral("select (select xmin from korva_pcp.ordem_producao where id_ordem_producao = 1001)::text")));
    // the row shows the new state: closed, printable
    EXPECT_EQ(f.CampoOrdem(QStringLiteral("SITUACAO")).toString(), "A");
    EXPECT_TRUE(f.b_imprime->isEnabled());

    // closing it again: only the message
    script.clear();
    // An already closed order gets only the message, and no second log row is written.
    script.answer(login(QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"))).answer(ui::mrOk);
    f.B_Encerra->click();
    EXPECT_EQ(script.texts().value(1), "Ordem Já Encerrada ou Finalizada Automaticamente!");
    EXPECT_EQ(logs().toInt(), logsAntes.toInt() + 1);
}

TEST_F(ListaOrdens, FinishingTheProductionEntryOfAnIndustrialTable)
{
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    escolheLinha(QStringLiteral("Industrializados"));
    // The table's situation comes from the server package: "A" active, "S" after finishing in this
    // test.
    const auto historico = [&] { return valor(QStringLiteral("select pkg_historico_horas_tabela_pcp.situacao_historico(201)")); };

    // a table that is not started
    focaOrdem(QStringLiteral("2002"));
    // A table that is not started: the confirmation is answered Yes, then the warning OK.
    script.answer(ui::mrYes).answer(ui::mrOk);
    f.B_EncerrarOP->click();
    EXPECT_EQ(script.texts(), (QStringList{"Deseja desativar a Entrada da Produção da O.P. 202 ? ",
                                           "Atenção! A O. P. 202 não esta iniciada. Por favor, verifique!"}));
    // answering No does nothing
    script.clear();
    focaOrdem(QStringLiteral("2001"));
    // Answering No ends after the question and leaves table 201 active.
    script.answer(ui::mrNo);
    f.B_EncerrarOP->click();
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(historico(), "A");

    // finishing: the table's entry stops, the list shows it deactivated
    script.clear();
    script.answer(ui::mrYes);
    f.B_EncerrarOP->click();
    EXPECT_EQ(script.texts(), QStringList{"Deseja desativar a Entrada da Produção da O.P. 201 ? "});
    EXPECT_EQ(historico(), "S");
    EXPECT_EQ(valor(QStringLiteral("select motivo from korva_pcp.historico_horas_tabela_pcp where id_tabela_pcp = 201 "
                                   "and data_fim is not null order by data_fim desc limit 1")),
              "Produção Finalizada");
    // No transaction is left open after the finishing.
    EXPECT_FALSE(banco->InTransaction());
    // All three rows read Desativada after the list is refreshed.
    EXPECT_EQ(coluna(QStringLiteral("SITUACAO_OP")), (QStringList{"Desativada", "Desativada", "Desativada"}));

    // changed by another program while the list was shown: told so, the list read again
    base->adminExec(QStringLiteral("select pkg_historico_horas_tabela_pcp.ativa_desativa(201, 'Retomada', 'E')"));
    ASSERT_EQ(historico(), "A");
    script.clear();
    focaOrdem(QStringLiteral("2001"));
    script.answer(ui::mrYes).answer(ui::mrOk);
    f.B_EncerrarOP->click();
    EXPECT_EQ(script.texts().value(1),
              "Atenção!A OP 201 pode ter sido alterada por outro programa e não está com a situação correta! "
              "Para prosseguir é necessário atualizar a tela.");
    EXPECT_EQ(historico(), "A");
    // The reload brings the row back to Ativa.
    EXPECT_EQ(f.CampoOrdem(QStringLiteral("SITUACAO_OP")).toString(), "Ativa");
}

TEST_F(ListaOrdens, ASwallowedErrorOfTheLocationLookUpsKeepsTheTransaction)
{
    // Renaming the columns makes both location look-ups fail on the server.
    base->adminExec(QStringLiteral("alter table korva_pcp.parametros rename column producao_por_local to producao_por_local_x;"
                                   "alter table korva_pcp.local_producao_usuario rename column id_local_producao to id_local_x"));
    // Built without show(), so no list is loaded; only the two look-ups run.
    TF_PesagemDesossa f;
    db::Transaction t(*banco);
    // A statement runs inside the transaction before the look-ups, so their failure happens inside
    // it.
    valor(QStringLiteral("select 1"));
    // The failing look-ups return false and -1. The connection must stay usable, which the next
    // query and the commit check.
    EXPECT_FALSE(f.UsaProducaoPorLocal());
    EXPECT_EQ(f.LocalProducaoUsuario(), -1);
    EXPECT_FALSE(banco->InFailedTransaction());
    EXPECT_EQ(valor(QStringLiteral("select 2")), "2");
    t.commit();
}

TEST_F(ListaOrdens, TheListFitsTheStationsDisplayAndIsReadFromAfar)
{
    ui::DialogScript script;
    TF_PesagemDesossa& f = abre();
    for (int idioma : {ui::Portugues, ui::Espanhol, ui::Ingles}) {
        SCOPED_TRACE(idioma);
        ui::AplicaIdioma(idioma);
        for (const char* linha : {"Desossa Bovinos", "Industrializados"}) {
            escolheLinha(QString::fromUtf8(linha));
            // 1024x768 less the window's frame
            EXPECT_LE(f.minimumSizeHint().width(), 1008) << linha;
            EXPECT_LE(f.minimumSizeHint().height(), 728) << linha;
        }
    }
    // The language is restored so the later checks, and later tests, run in Portuguese.
    ui::AplicaIdioma(ui::Portugues);
    EXPECT_LE(f.width(), f.screen()->availableGeometry().width());
    // The grid font is at least 12 points, so it can be read from a distance.
    EXPECT_GE(f.cxGrid1->view->font().pointSize(), 12);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}
