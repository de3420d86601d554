// A second copy of a box label: the verified user's permission, the box's form with a registered
// reason, the box marked and the copy logged by the label thread, and the mark undone when the
// copy does not print. Real logins of the demo plant (db/demo/logins), answered through the dialog
// seam.
#include "GeracaoDemo.h"

#include "labels/U_Impressao2Via.h"

#include "support/ImpressoraRede.h"
#include "ui/Language.h"
#include "ui/U_VerificaSenha.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace labels;
using testsupport::ImpressoraRede;

namespace {

// Each test starts from an empty copy log and with every box unmarked and unshipped, so every mark
// and log row it checks comes from that test alone.
class SegundaVia : public GeracaoDemo {
protected:
    void SetUp() override
    {
        GeracaoDemo::SetUp();
        // The base SetUp runs first, so scratch is ready; clearing expedido matters because the
        // form refuses a shipped box.
        scratch->adminExec(QStringLiteral("delete from korva_pcp.segunda_via;"
                                          "update korva_pcp.lote_entrada set segunda_via = 0, expedido = 0"));
    }
    // The box's copy mark as text: "1" once a copy is under way, "0" after the reset or after the
    // mark is undone.
    QString marca(int id) { return one(QStringLiteral("select segunda_via from korva_pcp.lote_entrada where id_lote_entrada = %1").arg(id)); }
    // Reads each logged copy as box/reason/station, for example "500002/2/DESOSSA01"; returns "-"
    // when the log is empty, which is what the refused cases compare against.
    QString copias()
    {
        // the logins write the copies' log and never read it
        return doDono(QStringLiteral("select coalesce(string_agg(id_lote_entrada || '/' || id_motivo_segunda_via || '/' || estacao, ','), '-')"
                                     "  from korva_pcp.segunda_via"));
    }
};

// Answers the login dialog by typing the user and password and clicking SpeedButton2, so the
// form's own check of the login runs.
ui::DialogScript::Responder entra(const QString& usuario, const QString& senha)
{
    return [=](QDialog& d) {
        // A reference dynamic_cast throws std::bad_cast if the dialog shown is not the login form,
        // so a dialog out of order fails the test.
        auto& f = dynamic_cast<TF_VerificaSenha&>(d);
        f.Usuario->setText(usuario);
        f.Senha->setText(senha);
        f.SpeedButton2->click();
        return int(ui::mrCancel);
    };
}

// Types the reason and presses "&OK"; "&Cancela" when the form is still open afterwards.
ui::DialogScript::Responder motivo(const QString& texto)
{
    return [=](QDialog& d) {
        auto& f = dynamic_cast<TF_Impressao2Via&>(d);
        f.edtMotivo->setText(texto);
        f.SpeedButton2->click();
        // If the click did not close the form, because the reason was refused, Cancel closes it,
        // so the script can go on to the next dialog.
        if (f.isVisible())
            f.SpeedButton1->click();
        return int(ui::mrCancel);
    };
}

} // namespace

TEST_F(SegundaVia, APermittedUserWithARegisteredReasonMarksTheBoxAndLogsOneCopy)
{
    ImpressoraRede impressora;
    ui::DialogScript script;
    QString serie;
    // The script answers two dialogs in order: the login, then the reason form, where typing 2 and
    // then Return looks up the reason's text before OK.
    script.answer(entra(QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"))).answer([&](QDialog& d) {
        auto& f = dynamic_cast<TF_Impressao2Via&>(d);
        // The series number is read from the form before it closes, to be compared with what
        // reaches the printer.
        serie = f.findChild<QLabel*>(QStringLiteral("lblNumeroSerie"))->text();
        QTest::keyClicks(f.edtMotivo, QStringLiteral("2"));
        QTest::keyClick(f.edtMotivo, Qt::Key_Return);
        EXPECT_EQ(f.txtMotivo->text(), "Etiqueta ilegível");
        f.SpeedButton2->click();
        return int(ui::mrCancel);
    });
    // the caller does not know the box's number: the form takes it from the box
    TGeraEtiquetaTesteira* t = ImprimeSegundaVia(nullptr, etiqueta(500002, QString(), impressora.endereco(), 10));
    ASSERT_TRUE(t);
    // The copy prints on the label thread. EsperaTodas waits up to 60 s for every such thread, so
    // the printer and database checks below see the finished copy.
    ASSERT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(60000));
    EXPECT_EQ(script.captions(), (QStringList{"Login", "Impressão Segunda Via "}));
    EXPECT_EQ(serie, "00052002001");
    ASSERT_TRUE(impressora.esperaConexoes(1));
    // The form's number, 00052002001, must appear as field data in the bytes of the first
    // connection the printer received.
    EXPECT_TRUE(impressora.conexoes().value(0).contains("^FD00052002001^FS"));
    EXPECT_EQ(marca(500002), "1");
    // One log row: box 500002, reason 2, station DESOSSA01.
    EXPECT_EQ(copias(), "500002/2/DESOSSA01");
}

TEST_F(SegundaVia, WithoutPermissionOrWithoutReasonNothingIsPrintedOrWritten)
{
    struct Caso {
        QString usuario;
        QString senha;
        QString motivo;
        QStringList mensagens;
    };
    // Each case gives a login, a reason and the one message expected last. OPERADOR lacks the
    // permission. A reason of "0" and an empty reason get the same "missing reason" message. 99 is
    // not a registered reason.
    const QList<Caso> casos = {
        {QStringLiteral("OPERADOR"), QStringLiteral("operador"), {},
         {QStringLiteral("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de "
                         "funcionário!")}},
        {QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"), QStringLiteral("0"),
         {QStringLiteral("É obrigatório informar o motivo da 2ª Via da Etiqueta!")}},
        {QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"), QString(),
         {QStringLiteral("É obrigatório informar o motivo da 2ª Via da Etiqueta!")}},
        {QStringLiteral("SUPERVISOR"), QStringLiteral("supervisor"), QStringLiteral("99"),
         {QStringLiteral("Motivo Impressão 2ª Via não Localizado!")}},
    };
    // A single printer serves all cases, so the check at the end proves that no case sent it any
    // byte.
    ImpressoraRede impressora;
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.usuario + u'/' + c.motivo).toStdString());
        ui::DialogScript script;
        script.answer(entra(c.usuario, c.senha));
        // Only SUPERVISOR reaches the reason form, so OPERADOR's script holds just the login and
        // the message. unanswered() == 0 then proves that every queued answer was used.
        if (!c.motivo.isNull() || c.usuario == u"SUPERVISOR")
            script.answer(motivo(c.motivo));
        script.answer(ui::mrOk);
        EXPECT_EQ(ImprimeSegundaVia(nullptr, etiqueta(500002, QString(), impressora.endereco(), 10)), nullptr);
        // Only the last text shown is compared; texts shown before it in the same case are
        // ignored.
        EXPECT_EQ(script.texts().mid(script.texts().size() - 1), c.mensagens);
        EXPECT_EQ(script.unanswered(), 0);
    }
    // Waits for any label thread before checking the printer and the database, so a copy that
    // finished late would still be caught.
    EXPECT_TRUE(TGeraEtiquetaTesteira::EsperaTodas(5000));
    // No byte may arrive within 200 ms.
    EXPECT_FALSE(impressora.esperaBytes(1, 200));
    EXPECT_EQ(marca(500002), "0");
    EXPECT_EQ(copias(), "-");
}

TEST_F(SegundaVia, ACopyThatDoesNotPrintLeavesTheBoxUnmarkedAndItsRowLogged)
{
    // A port path that cannot be opened, so the copy fails before anything is sent.
    const QString semPorta = QStringLiteral("/nonexistent/korva/impressora");
    struct Caso {
        QString porta;
        double layout;
        QString mensagem;
        QString durante = QStringLiteral("1"); // the mark while the operator reads
    };
    ImpressoraRede impressora;
    const QList<Caso> casos = {
        {semPorta, 10, QStringLiteral("Problemas ao abrir a porta ") + semPorta + QStringLiteral(" da impressora !")},
        {semPorta, 20, QStringLiteral("Problemas ao abrir a porta ") + semPorta + QStringLiteral(" da impressora !")},
        // a layout that does not exist ends the run, and the box does not stay marked either
        {impressora.endereco(), 999, QStringLiteral("Verifique a existência do Layout Informado(999)!")},
        // so does an error of the server that ends the run before the print file is printed (the
        // layout's use cannot be stamped): the mark is undone before the message
        {impressora.endereco(), 97, QStringLiteral("Carimbo do layout recusado"), QStringLiteral("0")},
    };
    // Layout 97 copies the row of layout 20 and has one fixed field. The trigger makes any update
    // of layout 97 fail, so stamping its use raises "Carimbo do layout recusado" from the server.
    scratch->adminExec(QStringLiteral(R"(
        INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql)
          SELECT 97, descricao, ativo, novo_layout, sql FROM korva_ven.layout_exp WHERE id_layout_exp = 20;
        INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES (971, 97, 1, 0);
        INSERT INTO korva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, nome)
          VALUES (9711, 971, 1, 'C', '^XA^XZ', 'Vazia');
        CREATE FUNCTION korva_ven.recusa_carimbo() RETURNS trigger LANGUAGE plpgsql AS
          $$ BEGIN RAISE EXCEPTION 'Carimbo do layout recusado'; END $$;
        CREATE TRIGGER recusa_carimbo BEFORE UPDATE ON korva_ven.layout_exp
          FOR EACH ROW WHEN (old.id_layout_exp = 97) EXECUTE FUNCTION korva_ven.recusa_carimbo();
    )"));
    // Each failed copy still logs one row for reason 3, so after the nth case the count must be n.
    int linhas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        ui::DialogScript script;
        QString durante;
        // The message box is the only dialog. Reading the mark inside it shows the state while the
        // operator reads: "1" in the first three cases, "0" in the layout 97 case.
        script.answer([&](QDialog&) {
            durante = marca(500002); // marked while the copy is on its way
            return int(ui::mrOk);
        });
        TEtiqueta e = etiqueta(500002, QStringLiteral("00052002001"), c.porta, c.layout);
        // Builds a copy directly, with no login and no form, and the reason already chosen.
        e.seta2ViaImpressa = true;
        e.idMotivoSegundaVia = 3;
        const ResultadoEtiquetas r = roda(e);
        EXPECT_FALSE(r.retornoValidacaoTesteira);
        EXPECT_EQ(script.texts(), QStringList{c.mensagem});
        EXPECT_EQ(durante, c.durante);
        // Whatever the cause of the failure, the mark is back to "0" once the run ends.
        EXPECT_EQ(marca(500002), "0");
        EXPECT_EQ(doDono(QStringLiteral("select count(*) from korva_pcp.segunda_via where id_lote_entrada = 500002 and id_motivo_segunda_via = 3")),
                  QString::number(++linhas));
    }
    // Dropping the trigger lets layout 97 be updated again by what runs afterwards on this
    // database.
    scratch->adminExec(QStringLiteral("DROP TRIGGER recusa_carimbo ON korva_ven.layout_exp;"
                                      "DROP FUNCTION korva_ven.recusa_carimbo()"));
    EXPECT_FALSE(impressora.esperaBytes(1, 200));
    // A failed copy leaves no print file behind.
    EXPECT_EQ(arquivos(), QStringList());
}

TEST_F(SegundaVia, TheFormClosesOnlyWithARegisteredReasonForABoxInStock)
{
    ui::DialogScript script;
    QStringList passos;
    script.answer([&](QDialog& d) {
              auto& f = dynamic_cast<TF_Impressao2Via&>(d);
              // Before any input, the reason's text shows "-".
              EXPECT_EQ(f.txtMotivo->text(), "-");
              // Each of the three inputs is refused. Its click opens the message box, which one of
              // the queued mrOk answers closes, and leaves the form open with an empty text,
              // giving entries such as "abc:1:".
              for (const char* texto : {"abc", "99", "1.5"}) {
                  f.edtMotivo->setText(QString::fromLatin1(texto));
                  f.SpeedButton2->click();
                  passos << QStringLiteral("%1:%2:%3").arg(texto).arg(f.isVisible()).arg(f.txtMotivo->text());
              }
              // Spaces around the number are accepted: " 1 " finds reason 1, "Etiqueta
              // danificada", and closes the form with mrOk.
              f.edtMotivo->setText(QStringLiteral(" 1 "));
              f.SpeedButton2->click();
              return int(ui::mrCancel);
          })
        .answer(ui::mrOk)
        .answer(ui::mrOk)
        .answer(ui::mrOk);
    {
        // The form is built directly with the box's id, so no login is involved.
        TF_Impressao2Via f;
        f.idLoteEntrada = 500002;
        EXPECT_EQ(ui::ExecModal(f), ui::mrOk);
        EXPECT_EQ(f.idMotivo(), QVariant(qlonglong(1)));
        EXPECT_EQ(f.txtMotivo->text(), "Etiqueta danificada");
    }
    // an unknown reason, or one that is not a number, is refused in the form's message box
    EXPECT_EQ(passos, (QStringList{"abc:1:", "99:1:", "1.5:1:"}));
    // mid(1) skips the first dialog shown, the form itself; the three that follow are the form's
    // message boxes.
    EXPECT_EQ(script.texts().mid(1), QStringList(3, QStringLiteral("Motivo Impressão 2ª Via não Localizado!")));
    EXPECT_EQ(script.classNames().mid(1), QStringList(3, QStringLiteral("TF_ImpressaoEtiquetasMensagem")));

    // a shipped box cannot get a second copy: the message, and the form closes unconfirmed
    scratch->adminExec(QStringLiteral("update korva_pcp.lote_entrada set expedido = 1 where id_lote_entrada = 500002"));
    script.clear();
    // Reason 1 is valid, so what refuses here is the shipped state, and mrOk closes the message
    // that follows.
    script.answer(motivo(QStringLiteral("1"))).answer(ui::mrOk);
    {
        TF_Impressao2Via f;
        f.idLoteEntrada = 500002;
        // The form closes with mrCancel and no reason, so a caller would print nothing.
        EXPECT_EQ(ui::ExecModal(f), ui::mrCancel);
        EXPECT_TRUE(f.idMotivo().isNull());
    }
    EXPECT_EQ(script.texts().mid(1), QStringList{"Número de Etiqueta inexistente ou já expedida!\nCaso a etiqueta for expedida, "
                                                 "utilize a reimpressão."});
}

TEST(MensagemSegundaVia, EscAnswersNo)
{
    korva::app::Sound::SetSink([](const QString&) {});
    ui::DialogScript script;
    script.answer([](QDialog& d) {
        // Esc closes the box with mrCancel and sets resultado to 7, even though the No button is
        // hidden.
        QTest::keyClick(&d, Qt::Key_Escape);
        return int(ui::mrOk);
    });
    TF_ImpressaoEtiquetasMensagem m;
    m.btnNao->hide();
    m.Panel1->setCaption(QStringLiteral("Texto"));
    EXPECT_EQ(ui::ExecModal(m), ui::mrCancel);
    EXPECT_EQ(m.resultado, 7);
    // The object outlives the dialog, and a click on OK changes resultado to 1.
    m.btnOK->click();
    EXPECT_EQ(m.resultado, 1);
    korva::app::Sound::SetSink(nullptr);
}

// The second copy's form and message box on a real display (tests/labels/captura-segunda-via.sh):
// the whole screen, with the form over the box of the demo plant and the message box over it.
TEST_F(SegundaVia, CapturaDoFormulario)
{
    const QString arquivo = qEnvironmentVariable("KORVA_CAPTURA_TELA");
    // Skipped unless the environment names the picture file, so ordinary runs never grab the
    // screen.
    if (arquivo.isEmpty())
        GTEST_SKIP() << "KORVA_CAPTURA_TELA names the picture";
    TF_Impressao2Via f;
    f.idLoteEntrada = 500002;
    f.show();
    f.edtMotivo->setText(QStringLiteral("2"));
    // Fills in the reason's text as the Return key would, without a click.
    f.ValidaMotivo();
    QTest::qWait(500);
    QString sozinho = arquivo;
    // replace changes the copy, so for example tela.png gives tela-form.png: the form alone,
    // before the message box opens.
    ASSERT_TRUE(f.screen()->grabWindow(0).save(sozinho.replace(QStringLiteral(".png"), QStringLiteral("-form.png"))));
    f.F_Mensagem->Panel1->setCaption(QStringLiteral("É obrigatório informar o motivo da 2ª Via da Etiqueta!"));
    // Shows the message box without its Sim and Nao buttons.
    f.F_Mensagem->btnSim->hide();
    f.F_Mensagem->btnNao->hide();
    f.F_Mensagem->show();
    QTest::qWait(800);
    const QPixmap tela = f.screen()->grabWindow(0);
    ASSERT_TRUE(tela.save(arquivo)) << arquivo.toStdString();
    // Prints the path so the capture script can pick up the file.
    std::printf("captura: %s\n", qPrintable(arquivo));
}

TEST(SegundaViaIdioma, FormTextsFollowTheLanguage)
{
    // The form is built over kDataBase without the fixture, so only its texts are checked.
    db::Database banco(db::kDataBase);
    TF_Impressao2Via f(nullptr, banco);
    // Switching the language retranslates a form that already exists, including its message box
    // child.
    ui::AplicaIdioma(ui::Ingles);
    EXPECT_EQ(f.windowTitle(), "Second Copy Printing ");
    EXPECT_EQ(f.grpDetalhes->title(), "Label Details");
    EXPECT_EQ(f.F_Mensagem->btnNao->text(), "&No");
    ui::AplicaIdioma(ui::Espanhol);
    EXPECT_EQ(f.windowTitle(), "Impresión Segunda Vía ");
    EXPECT_EQ(f.lblMotivo->text(), "Motivo");
    // Returns to Portuguese so that later tests see the default texts.
    ui::AplicaIdioma(ui::Portugues);
    EXPECT_EQ(f.windowTitle(), "Impressão Segunda Via ");
}

TEST_F(SegundaVia, TheCarcassTagsSlaughterRecordsAreMarkedPrintedThenCopied)
{
    ImpressoraRede impressora;
    TEtiqueta e = etiqueta(500002, QStringLiteral("00052002001"), impressora.endereco(), 95);
    e.setaImpressaoClassificacaoFinalRastreabilidade = true;
    e.cracha = QStringLiteral("C0010003");
    // The slaughter date is read from record 1000000000003 in ISO form, so the label falls on that
    // record's day.
    e.dataAbate = QDateTime::fromString(
        one("select to_char(data_abate, 'YYYY-MM-DD\"T\"HH24:MI:SS') from korva_pec.registro_abate where id_registro_abate = 1000000000003"),
        Qt::ISODate);
    // One entry per tag: the tag's last character, then imprimiu, then segunda_via, then the
    // copying user or "-". For example, "1:10-" means printed, not copied.
    auto registros = [&] {
        return one("select string_agg(right(cracha, 1) || ':' || coalesce(imprimiu, 0) || coalesce(segunda_via, 0)"
                   "  || coalesce(usuario_segunda_via, '-'), ' ' order by cracha)"
                   "  from korva_pec.registro_abate where cracha in ('C0010001', 'C0010004', 'C0020005')");
    };
    // the tag's lot of the day (the first four characters) is marked printed
    roda(e);
    // C0010001 and C0010004 share the first four characters C001 with the printed tag C0010003 and
    // are marked; C0020005 is not.
    EXPECT_EQ(registros(), "1:10- 4:10- 5:00-");
    // a second copy of a printed one is marked copied by the session's user
    e.seta2ViaImpressa = true;
    e.idMotivoSegundaVia = 1;
    roda(e);
    // The same two records get segunda_via 1 and the session's user, OPERADOR.
    EXPECT_EQ(registros(), "1:11OPERADOR 4:11OPERADOR 5:00-");
    // recebidas waits for two print jobs: the first print and its copy.
    EXPECT_EQ(recebidas(impressora, 2).size(), 2);
}
