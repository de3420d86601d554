// The printer forms under the offscreen platform, driven through the dialog seam: the printer
// choice survives reopening, the GRF port form's file, and GRF files sent byte for byte to a
// loopback printer and logged without touching the screen's open transaction.
#include "labels/Grf.h"
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/U_PesagemQuarteioImpressora.h"
#include "labels/U_PortaImpressao.h"

#include "support/BaseDemo.h"
#include "support/ImpressoraRede.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"

#include <QFile>
#include <QTemporaryDir>

using namespace labels;

namespace {

// Reads the whole file. A missing or unreadable file gives an empty array, so a content check then
// fails as a plain mismatch rather than as an error.
QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each form reads its saved port from the folder it is given and writes it back when closed with
// OK. The inner scopes destroy each form before the next one reads the folder, and a fresh
// QTemporaryDir means there is no saved port at all.
TEST(FormulariosImpressora, PrinterChoiceSurvivesReopening)
{
    QTemporaryDir pasta;
    {
        TF_PesagemQuarteioImpressora form(nullptr, pasta.path());
        EXPECT_EQ(form.Porta(), QStringLiteral("PRN")); // nothing saved: the first entry
        form.ComboBox1->setEditText(QStringLiteral("etiq-desossa-1:9100"));
        // The script must exist before the modal run. Its one queued answer closes the form with
        // OK, which is the path that saves the typed host:port.
        ui::DialogScript script;
        script.answer(ui::mrOk);
        ui::ExecModal(form);
    }
    {
        TF_PesagemQuarteioImpressora form(nullptr, pasta.path());
        EXPECT_EQ(form.Porta(), QStringLiteral("etiq-desossa-1:9100"));
        // a typed text that names no port goes back to the last port chosen
        form.ComboBox1->setEditText(QStringLiteral("xyz"));
        // done(mrOk) takes the same save path as the OK answer, without a modal loop. The unknown
        // text is dropped and the earlier port is kept.
        form.done(ui::mrOk);
        EXPECT_EQ(form.Porta(), QStringLiteral("etiq-desossa-1:9100"));
    }
    // the screen's own last port, beside the form's
    EXPECT_TRUE(GravaPortaImpressoraTela(QStringLiteral("F_PesagemDesossaDetalhe"), QStringLiteral("LPT2"), pasta.path()));
    // The per-screen port is stored by screen name in the same folder. Writing it leaves the
    // form's own saved port alone, as the next check shows, and DefinePorta changes only this
    // instance's choice.
    EXPECT_EQ(LePortaImpressoraTela(QStringLiteral("F_PesagemDesossaDetalhe"), pasta.path()), QStringLiteral("LPT2"));
    TF_PesagemQuarteioImpressora form(nullptr, pasta.path());
    EXPECT_EQ(form.Porta(), QStringLiteral("etiq-desossa-1:9100"));
    form.DefinePorta(LePortaImpressoraTela(QStringLiteral("F_PesagemDesossaDetalhe"), pasta.path()));
    EXPECT_EQ(form.Porta(), QStringLiteral("LPT2"));
}

// The first block saves COM2 through the printer form, so the folder holds that form's section.
// The PRN check at the end proves the port form overwrote the file.
TEST(FormulariosImpressora, GrfPortFormWritesItsOneLineFile)
{
    QTemporaryDir pasta;
    {
        TF_PesagemQuarteioImpressora form(nullptr, pasta.path());
        form.ComboBox1->setCurrentText(QStringLiteral("COM2"));
        form.done(ui::mrOk);
    }
    ui::DialogScript script;
    // OK with nothing chosen: the error box, and the form stays open
    script.answer([](QDialog& d) {
        auto& f = static_cast<TF_PortaImpressao&>(d);
        EXPECT_EQ(f.ComboBox1->currentText(), QString());
        f.b_OK->click();
        f.ComboBox1->setCurrentText(QStringLiteral("LPT2"));
        f.b_OK->click();
        return ui::mrOk;
    });
    script.answer(ui::mrOk); // the error box
    TF_PortaImpressao porta(nullptr, pasta.path());
    ui::ExecModal(porta);
    // Index 0 is the port form, so index 1 is the error box's text.
    EXPECT_EQ(script.texts().value(1), QStringLiteral("A porta de impressão não foi selecionada!"));
    // The whole file is this one line, with no line end after it.
    EXPECT_EQ(conteudo(pasta.filePath(QStringLiteral("PORT.INI"))), QByteArray("[PORTA] LPT2"));
    EXPECT_EQ(LePortaGrf(pasta.path()), QStringLiteral("LPT2"));
    // the file no longer has the printer form's section: it starts again from PRN
    TF_PesagemQuarteioImpressora form(nullptr, pasta.path());
    EXPECT_EQ(form.Porta(), QStringLiteral("PRN"));
}

namespace {

// Adds packages 3, 7 and 9 and ties layout 21 to packages 7 and 3. Package 9 is tied to no layout,
// so the selection test can tell marked packages from unmarked ones.
class FormulariosGrf : public BaseDemo {
protected:
    static void SetUpTestSuite()
    {
        BaseDemo::SetUpTestSuite();
        scratch->adminExec(QStringLiteral(
            "INSERT INTO korva_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (3, 'Tabela nutricional'), (7, 'Selo exportação'), (9, 'Outro');"
            "INSERT INTO korva_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (21, 7), (21, 3);"));
    }
    // the log of files sent is the owner's to read
    int registros() { return doDono(QStringLiteral("select count(*) from korva_pcp.arquivos_grf_impressao")).toInt(); }
};

} // namespace

// Key 99 in clausula_in lists the layouts the screen uses. The package form marks every package
// those layouts need, shows one grid row per layout, and clears the key's rows when closed with
// Sair.
TEST_F(FormulariosGrf, PackagesTheScreenLayoutsNeedArePreMarked)
{
    // Rows left by other tests would add layouts and marks, so the list is emptied first.
    exec("delete from korva.clausula_in");
    for (int layout : {10, 20, 21})
        exec(QStringLiteral("insert into korva.clausula_in (chave, numero) values (99, %1)").arg(layout));
    QTemporaryDir pasta;
    ui::DialogScript script;
    std::vector<std::pair<double, bool>> marcas;
    QString layoutsTab;
    // The handler copies the marks and the tab text while the dialog is up, since only the handler
    // sees the dialog.
    script.answer([&](QDialog& d) {
        auto& f = static_cast<TF_ImpressaoEtiquetaInternaGRF&>(d);
        for (const auto& p : f.Pacotes())
            marcas.emplace_back(p.id, p.selecionado);
        layoutsTab = f.PageControl1->tabText(1);
        EXPECT_EQ(f.GridLayouts->model()->rowCount(), 3);
        f.B_Sair->click();
        return ui::mrCancel;
    });
    MostraPacotesGRF(*database, nullptr, pasta.path());
    // Packages 3 and 7 are marked through layout 21. Package 9, tied to no layout, stays unmarked.
    EXPECT_EQ(marcas, (std::vector<std::pair<double, bool>>{{1, true}, {2, true}, {3, true}, {7, true}, {9, false}}));
    EXPECT_EQ(layoutsTab, QStringLiteral("Layouts Utilizados"));
    EXPECT_EQ(one("select count(*) from korva.clausula_in where chave = 99"), QStringLiteral("0")); // emptied by Sair
}

TEST_F(FormulariosGrf, FilesReachThePrinterUnchangedAndAreLoggedOutsideTheOpenTransaction)
{
    testsupport::ImpressoraRede impressora;
    std::vector<grf::Pacote> pacotes = {{true, 1, {}}, {true, 2, {}}};
    // Packages 1 and 2 expand to three files, in the order they are later sent and logged.
    std::vector<grf::Arquivo> arquivos = grf::ArquivosDosPacotes(*database, pacotes);
    ASSERT_EQ(arquivos.size(), 3u);

    // the screen is reading a hook rack: its transaction is open
    database->StartTransaction();
    // This uncommitted row on the test's connection must survive the send untouched.
    exec("insert into korva.clausula_in (chave, numero) values (55, 1)");
    const int antes = registros();

    ui::DialogScript script;
    // The handler presses Enviar while the form is up. The completion box then takes the second
    // queued answer.
    script.answer([](QDialog& d) {
        static_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar&>(d).B_Enviar->click();
        return ui::mrOk;
    });
    script.answer(ui::mrOk); // "Procedimento de Envio concluído!"
    // The station given here is the value the log records as estacao_trabalho.
    TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(*database, arquivos, impressora.endereco(), nullptr, QStringLiteral("DESOSSA01"));
    ui::ExecModal(enviar);
    EXPECT_EQ(script.texts().value(1), QStringLiteral("Procedimento de Envio concluído!"));
    EXPECT_EQ(enviar.Memo1->toPlainText(),
              QStringLiteral("SUCESSO: Arquivo LOGOVT.GRF OK!\nSUCESSO: Arquivo SIF2485.GRF OK!\nSUCESSO: Arquivo CARIMBO.GRF OK!"));
    for (const grf::Arquivo& a : enviar.Arquivos()) {
        EXPECT_FALSE(a.selecionado); // sending again skips it
        EXPECT_EQ(a.status, QStringLiteral("Enviado com sucesso!"));
    }

    // The loopback printer takes one connection per file. Each must equal the stored file text
    // encoded as UTF-8.
    ASSERT_TRUE(impressora.esperaConexoes(3));
    const QStringList esperados = {
        one("select arquivo from korva_pcp.arquivos_grf where id_arquivos_grf = 1"),
        one("select arquivo from korva_pcp.arquivos_grf where id_arquivos_grf = 2"),
        one("select arquivo from korva_pcp.arquivos_grf where id_arquivos_grf = 3")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(impressora.conexoes().value(i), esperados[i].toUtf8()) << i; // byte for byte, no line end

    // the log committed on its own; the screen's transaction is still open and intact
    EXPECT_TRUE(database->InTransaction());
    EXPECT_EQ(one("select count(*) from korva.clausula_in where chave = 55"), QStringLiteral("1"));
    // A second connection, with the operator's credentials, sees the three new log rows while the
    // test's transaction is still open.
    db::Database outra(QStringLiteral("OutraEstacao"));
    outra.setConnectionString(scratch->conninfo(QStringLiteral("OPERADOR")));
    db::Query q(outra);
    q.setSQL(testsupport::ScratchDatabase::ownerRead(
        QStringLiteral("select concat_ws('|', count(*), min(porta_impressao), min(estacao_trabalho), min(usuario_impressao)) "
                       "from korva_pcp.arquivos_grf_impressao")));
    q.Open();
    // concat_ws packs the count and three min values into one field, which is split here into
    // count, port, station and user.
    const QStringList log = q.Fields(0).AsString().split(u'|');
    EXPECT_EQ(log.value(0).toInt(), antes + 3);
    EXPECT_EQ(log.value(1), impressora.endereco());
    EXPECT_EQ(log.value(2), QStringLiteral("DESOSSA01"));
    EXPECT_EQ(log.value(3), QStringLiteral("OPERADOR"));
    // The rollback removes the key-55 row but not the three log rows.
    database->Rollback();
    EXPECT_EQ(registros(), antes + 3);
}

TEST_F(FormulariosGrf, GenericPortFailsEveryFile)
{
    // Package 2 expands to two files. A rejected port therefore gives two error boxes and then the
    // failure summary, three answers in all.
    std::vector<grf::Pacote> pacotes = {{true, 2, {}}};
    ui::DialogScript script;
    script.answer([](QDialog& d) {
        static_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar&>(d).B_Enviar->click();
        return ui::mrOk;
    });
    script.answer(ui::mrOk).answer(ui::mrOk).answer(ui::mrOk);
    TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(*database, grf::ArquivosDosPacotes(*database, pacotes), QStringLiteral("GENERIC"));
    const int antes = registros();
    ui::ExecModal(enviar);
    // mid(1) skips the sending form, which is the first dialog. Each file fails on its own, and
    // none is logged.
    EXPECT_EQ(script.texts().mid(1), (QStringList{QStringLiteral("Porta inválida! (GENERIC)"), QStringLiteral("Porta inválida! (GENERIC)"),
                                                  QStringLiteral("Procedimento de Envio concluído com falhas, verifique e tente novamente!")}));
    EXPECT_EQ(enviar.Memo1->toPlainText(), QStringLiteral("FALHA: Porta inválida! (GENERIC). Arquivo SIF2485.GRF\n"
                                                          "FALHA: Porta inválida! (GENERIC). Arquivo CARIMBO.GRF"));
    EXPECT_EQ(registros(), antes);
    // All three answers were used, so no expected box was skipped.
    EXPECT_EQ(script.unanswered(), 0);
}

// The four forms are built once, before any language is applied, so AplicaIdioma must re-translate
// live forms. The cases end on Portuguese, the language the other tests' expected texts are
// written in.
TEST(FormulariosIdioma, TheFourFormsFollowTheLanguage)
{
    QTemporaryDir pasta;
    db::Database banco(db::kDataBase);
    TF_PesagemQuarteioImpressora impressora(nullptr, pasta.path());
    TF_PortaImpressao porta(nullptr, pasta.path());
    TF_ImpressaoEtiquetaInternaGRF pacotes(banco, nullptr, pasta.path());
    TF_ImpressaoEtiquetaInternaGRF_Enviar arquivos(banco, {}, QStringLiteral("LPT1"));
    struct Caso {
        ui::Idioma idioma;
        QStringList textos;
    };
    const auto textos = [&] {
        return QStringList{impressora.windowTitle(), impressora.Label1->text(), porta.windowTitle(),
                           pacotes.windowTitle(), pacotes.B_Arquivos->text(), pacotes.PageControl1->tabText(1),
                           arquivos.windowTitle(), arquivos.B_Enviar->text()};
    };
    const Caso casos[] = {
        {ui::Ingles, {"Printer", "Label printer port (or network printer host:port):", "Printing Port", "Select GRF Packages",
                      "&Files", "Layouts Used", "Select Files", "&Send"}},
        {ui::Espanhol, {"Impresora", "Puerto de la impresora de etiquetas (o impresora de red host:puerto):",
                        "Puerto de Impresión", "Seleccionar Paquetes GRF", "&Archivos", "Layouts Utilizados",
                        "Seleccionar Archivos", "&Enviar"}},
        {ui::Portugues, {"Impressora", "Porta da impressora de etiquetas (ou impressora de rede host:porta):",
                         "Porta Impressão", "Selecionar Pacotes GRF", "&Arquivos", "Layouts Utilizados",
                         "Selecionar Arquivos", "&Enviar"}},
    };
    for (const Caso& c : casos) {
        ui::AplicaIdioma(c.idioma);
        EXPECT_EQ(textos(), c.textos);
    }
}
