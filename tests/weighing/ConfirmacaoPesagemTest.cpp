// The confirmation of a weighing on the real weighing screen over a copy of the demo plant: three
// pieces of 10 kg recorded in manual mode and from the scale simulator on a pseudo-terminal, each
// refusal of the fixed order with its message, font size, sound and flags (nothing written), the
// weight window through the weighing message form and its log, a database error in the middle of
// the recording undoing everything, a box consumed meanwhile by another station, and a one-packet
// scale.
#include "support/LinhasDeTeste.h"

#include "support/EstacaoDeTeste.h"
#include "PortasDeTeste.h"
#include "support/ServicosGravados.h"

#include "app/Exceptions.h"
#include "app/Sound.h"
#include "db/ConnectionWatch.h"
#include "db/Database.h"
#include "db/Query.h"
#include "devices/ComDataPacket.h"
#include "devices/SessaoBalanca.h"
#include "weighing/RegrasPesagem.h"
#include "ui/AvisoBancoDados.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/NumEdit.h"
#include "ui/U_Mensagem.h"
#include "ui/U_MensagensPesagemDesossa.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/RegrasModos.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSerialPort>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTcpServer>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using linhas::espera;

// The colour of a figure of the weight display.
QString cor(const QLabel* l) { return l->palette().color(QPalette::WindowText).name(); }

// The screen with fake services: the labels printed are counted, and the line's label may fail
// as a printer does.
class TelaConfirmacao : public TF_PesagemDesossaDetalhe {
public:
    // The fake services send the name of each call to this callback. Only "EtiquetaLinha" goes
    // past the counting: it records the timer and may throw. Because the throw happens inside the
    // service call, the screen's confirmation receives it just as it would a printer's error.
    TelaConfirmacao()
    {
        servicos->aoChamar = [this](const QString& chamada) {
            if (chamada == QLatin1String("EtiquetaDestino"))
                ++etiquetasDestino;
            if (chamada != QLatin1String("EtiquetaLinha"))
                return;
            ++etiquetasLinha;
            // Records whether the "Peso Confirmado!" timer was already running when the line's
            // label printed. The success test expects false, so the timer must start only after
            // the printing has finished.
            relogioAoImprimir = Timer1->isActive();
            // Left empty by default, so a label prints without error. The printing-failure test
            // sets it to a lambda that throws a runtime_error or a SilentAbort.
            if (falhaAoImprimir)
                falhaAoImprimir();
        };
        // The callback is installed before the services are handed to the screen, so the first
        // call the screen makes is already counted.
        DefineServicos(servicos->servicos());
    }
    // Members are initialised in declaration order before the constructor body runs, so this
    // pointer already exists when the body installs the callback on it.
    std::shared_ptr<testsupport::ServicosGravados> servicos = testsupport::ServicosGravados::Novos();
    // Counts "EtiquetaDestino" calls; a confirmation on order 2001 is expected to leave it at
    // zero.
    int etiquetasDestino = 0;
    // Counts "EtiquetaLinha" calls, including one that then throws. The printing-failure test
    // relies on this and expects 1 even though the weighing is undone.
    int etiquetasLinha = 0;
    bool relogioAoImprimir = false;
    std::function<void()> falhaAoImprimir;
};

// A dialog as the operator saw it.
struct Dialogo {
    // The refusal table compares this value. An empty expected value in that table means that no
    // dialog at all may appear.
    QString forma; // "linhas", "painel", "pesagem" (weighing message form), "caixa" (message box)
    QString texto;
    // The point size of the widget that actually shows the text. Each refusal case checks it
    // against the size it expects, for example 27, 20 or 16.
    int fonte = 0;
    // Whether the weighing message form offered its "Continuar" button. No refusal in this file
    // expects it to be offered.
    bool continuarVisivel = false;
};

// Answers every dialog and records it; the weighing message form is answered with "Cancela&r".
class Dialogos {
public:
    // Queues eight scripted answers, so one Dialogos can record up to eight dialogs in a test.
    // Each answer stores what the operator would have seen before the dialog is closed.
    Dialogos()
    {
        for (int i = 0; i < 8; ++i)
            script.answer([this](QDialog& d) -> int {
                Dialogo x;
                // Line breaks are kept, so expected texts are written with "\n" where the dialog
                // shows a new line.
                x.texto = ui::WithLineBreaks(ui::DialogText(d));
                if (auto* m = qobject_cast<TF_Mensagem*>(&d)) {
                    // TF_Mensagem lays its text out in one of two ways. When the lines panel is
                    // hidden, the text sits in Panel1, so the font size is read from whichever
                    // widget is really showing it.
                    const bool painel = m->pnlMsgLinhas->isHidden();
                    x.forma = painel ? QStringLiteral("painel") : QStringLiteral("linhas");
                    x.fonte = painel ? m->Panel1->font().pointSize() : m->lblPnlMsg->font().pointSize();
                } else if (auto* p = qobject_cast<TF_MensagensPesagemDesossa*>(&d)) {
                    x.forma = QStringLiteral("pesagem");
                    x.fonte = p->Label1->font().pointSize();
                    x.continuarVisivel = !p->B_Continuar->isHidden();
                    // The weighing form is recorded here because this branch returns early and
                    // never reaches the shared append further down.
                    vistos << x;
                    // Runs the form's own cancel handler rather than just closing the dialog. The
                    // weight-window test needs this, because that cancel is what writes the
                    // refusal into pesagem_desossa_log.
                    p->B_CancelarClick();
                    return ui::mrCancel;
                } else {
                    x.forma = QStringLiteral("caixa");
                    // The title goes in front of the text, so an error box reads ".:: Erro ::. "
                    // followed by the message. The database-error and printing-failure tests
                    // compare against exactly that.
                    x.texto = d.windowTitle() + QStringLiteral(" ") + x.texto;
                }
                vistos << x;
                // Every other dialog is answered OK, which lets the screen continue as it would
                // after the operator acknowledges.
                return ui::mrOk;
            });
    }
    // Only the texts, in the order they were seen. They are used both in equality checks and to
    // explain failed assertions.
    QStringList textos() const
    {
        QStringList l;
        for (const Dialogo& d : vistos)
            l << d.texto;
        return l;
    }
    ui::DialogScript script;
    QList<Dialogo> vistos;
};

class ConfirmacaoPesagem : public EstacaoDeTeste<TelaConfirmacao> {
protected:
    void SetUp() override
    {
        // The base fixture runs first because the lines below use its temporary directory, its
        // sound list and its database helpers.
        EstacaoDeTeste::SetUp();
        // the sound files exist: the OK sound and the error sound are told apart
        for (const char* f : {"Ok.wav", "Erro.wav"}) {
            // Opening a file for writing is enough to create it empty; its content is never used.
            QFile arquivo(dir.filePath(QLatin1String(f)));
            arquivo.open(QIODevice::WriteOnly);
        }
        // Sounds are no longer played. Instead each file name goes into sons in order, so tests
        // can compare sequences such as {"Erro.wav", "Ok.wav"}.
        korva::app::Sound::SetSink([this](const QString& s) { sons << QFileInfo(s).fileName(); });
        // the operator may type weights in the manual mode
        sql(QStringLiteral("update korva_rh.funcionario set pesagem_desossa_manual = 1 where username = 'OPERADOR'"));
    }
    // The station opens no port (manual mode and the checks need none): its reader types into the
    // label field.
    void semPortas()
    {
        // The update has no where clause, so every row of parametro_balanca takes these values.
        sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1, tipo_leitor = 'L', "
                           "porta_leitor = null"));
    }

    // What a confirmation can write: weighings, boxes consumed or made, stock movements, the order
    // lines' situation.
    QString estoque()
    {
        // The five counts are joined into one string with '/'. Any change in any of them makes the
        // before-and-after comparison fail. Consuming a box turns cancelado from 0 to 1, which
        // raises the second count while the third stays the same.
        return umDoDono(QStringLiteral(
            "select (select count(*) from korva_pec.pesagem_desossa) || '/' || "
            "(select count(*) from korva_pcp.lote_entrada where cancelado = 1) || '/' || "
            "(select count(*) from korva_pcp.lote_entrada) || '/' || "
            "(select count(*) from korva_ven.conta_corrente_produto) || '/' || "
            "(select count(*) from korva_pcp.quarteio)"));
    }

    // Defaults to order 2001 on the "Industrializados" line, the order used by the manual path and
    // by most refusals.
    TelaConfirmacao& abre(const QString& ordem = QStringLiteral("2001"), const QString& linha = QStringLiteral("Industrializados"))
    {
        return EstacaoDeTeste::abre(ordem, linha);
    }

    // The entry mode chosen by the operator and the product typed.
    static void modo(TelaConfirmacao& t, int item) { t.cxRadioGroup1->item(item)->click(); }
    static void produto(TelaConfirmacao& t, const QString& codigo)
    {
        // setText alone does not run the checks made when the operator leaves the field, so
        // Edit3Exit is called right after it.
        t.Edit3->setText(codigo);
        t.Edit3Exit(t.Edit3);
    }

    // Order 2001 in manual mode: product 2001, lot 201 of the order, the box 00052001001 read, a
    // typed weight of 10 kg in 3 pieces.
    TelaConfirmacao& manual()
    {
        TelaConfirmacao& t = abre();
        modo(t, weighing::feManual);
        produto(t, QStringLiteral("2001"));
        // Opens the box's lot the way reading its label would, then copies the code and lot into
        // the session label. That is the state a box reading leaves behind.
        t.AbreLoteEntrada(QStringLiteral("00052001001"));
        t.Sessao().etiqueta.CodBarra = QStringLiteral("00052001001");
        t.Sessao().etiqueta.id_lote_entrada = 500001;
        t.Edit2->setValue(10);
        // Three pieces out of 10 kg. kTresPecas expects 3.333, 3.333 and 3.334: the last piece
        // takes the rounding remainder so the sum stays 10.000.
        t.nEdtQtdManual->setValue(3);
        return t;
    }

    // The first column of the query's single answer, read as an integer, for example a count.
    int conta(const QString& s) { return um(s).toInt(); }

    // Records the waits the screen asks for. The one-packet scale test reads the last of them and
    // expects 3000 ms after a refusal.
    linhas::EsperaRegistrada esperas;
};

// The three pieces of order 2001 after number 2: number, weight, entry form, box, lot, address.
const char* kTresPecas = "select string_agg(numero || ':' || peso || ':' || forma_entrada || ':' || "
                         "coalesce(id_lote_entrada::text, '-') || ':' || id_parametro_lote || ':' || "
                         "coalesce(id_endereco_almoxarifado::text, '-'), ' ' order by numero) "
                         "from korva_pec.pesagem_desossa where id_ordem_producao = 2001 and numero > 2";

} // namespace

TEST_F(ConfirmacaoPesagem, ThreePiecesOfTenKilosTypedInManualModeAreRecordedInOneTransaction)
{
    // No ports are opened: a manual entry needs no scale and no reader.
    semPortas();
    Dialogos d;
    TelaConfirmacao& t = manual();
    // Opening the screen and typing the data must raise no dialog, so any dialog seen later comes
    // from the confirmation itself.
    ASSERT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
    ASSERT_TRUE(t.B_Confirma->isEnabled());
    // The next piece number is 3, which matches the numbers kTresPecas expects.
    ASSERT_DOUBLE_EQ(t.numero_carcaca, 3);
    // The sounds made while the screen was opening are dropped, so only the confirmation's sounds
    // are compared.
    sons.clear();

    t.B_Confirma->click();

    EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
    EXPECT_FALSE(t.v_erro);
    // 10 kg over three pieces: 3.333 + 3.333 + 3.334 = 10.000. Entry form M, box 500001, lot 3 and
    // address 301 are the same for every piece.
    EXPECT_EQ(um(QLatin1String(kTresPecas)), "3:3.333:M:500001:3:301 4:3.333:M:500001:3:301 5:3.334:M:500001:3:301");
    // their own identifiers, drawn one after the other
    const QString ids = um(QStringLiteral("select string_agg(id_pesagem_desossa::text, ',' order by numero) "
                                          "from korva_pec.pesagem_desossa where id_ordem_producao = 2001 and numero > 2"));
    // The pieces' identifiers must follow one another, for example 41, 42, 43 when the first is
    // 41.
    const QStringList l = ids.split(u',');
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[1].toLongLong(), l[0].toLongLong() + 1);
    EXPECT_EQ(l[2].toLongLong(), l[0].toLongLong() + 2);
    // the box read consumed, the stock movements of the server per piece, all in one transaction
    EXPECT_EQ(um("select cancelado || ' ' || usuario_cancelamento from korva_pcp.lote_entrada where id_lote_entrada = 500001"),
              "1 OPERADOR");
    // Each piece gets an entry movement E and an exit movement S for its own weight. The rows are
    // ordered by piece and then by operation, so the pattern repeats three times.
    EXPECT_EQ(umDoDono("select string_agg(operacao || ':' || quantidade, ' ' order by id_pesagem_desossa, operacao) "
                 "from korva_ven.conta_corrente_produto where id_pesagem_desossa in (" + ids + ")"),
              "E:3.333 S:3.333 E:3.333 S:3.333 E:3.334 S:3.334");
    // xmin is the transaction id that wrote a PostgreSQL row. A single distinct value over all
    // pieces and all movements shows that one transaction wrote everything.
    EXPECT_EQ(umDoDono("select count(distinct xmin::text) from (select xmin from korva_pec.pesagem_desossa where "
                 "id_pesagem_desossa in (" + ids + ") union all select xmin from korva_ven.conta_corrente_produto "
                 "where id_pesagem_desossa in (" + ids + ")) x"),
              "1");
    // The recording transaction is closed: it was committed, since the rows above can be read.
    EXPECT_FALSE(banco->InTransaction());

    // "Peso Confirmado!", the line's label, the OK sound and the screen ready for the next cut
    EXPECT_TRUE(t.Label28->isVisible());
    // The timer that keeps "Peso Confirmado!" on screen is running, while relogioAoImprimir shows
    // it was still stopped at printing time.
    EXPECT_TRUE(t.Timer1->isActive());
    EXPECT_FALSE(t.relogioAoImprimir) << "the 3000 ms of \"Peso Confirmado!\" count from the end of the printing";
    EXPECT_EQ(t.etiquetasLinha, 1) << "the line prints its label (localiza_op_said_prod_codbarra)";
    EXPECT_EQ(t.etiquetasDestino, 0);
    EXPECT_EQ(sons, QStringList{"Ok.wav"});
    // The weight to record is cleared, so pressing F5 again would have no weight to record.
    EXPECT_DOUBLE_EQ(t.Peso_Gravar, 0);
    // 3 plus the three pieces recorded gives 6, the next number, which Edit1 shows too.
    EXPECT_DOUBLE_EQ(t.numero_carcaca, 6);
    EXPECT_DOUBLE_EQ(t.Edit1->Value(), 6);
    EXPECT_TRUE(t.Nova_Pesagem);
    EXPECT_TRUE(t.PermiteGravar);
    EXPECT_TRUE(t.B_Confirma->isEnabled());
    // The box label and the reader field are emptied, but the lot identifier stays in the session.
    EXPECT_TRUE(t.Sessao().etiqueta.CodBarra.isEmpty());
    EXPECT_TRUE(t.Edit6->text().isEmpty());
    EXPECT_TRUE(t.vUltimoCodigoBarraConfirmado.isEmpty());
    EXPECT_DOUBLE_EQ(t.Sessao().etiqueta.id_lote_entrada, 500001);
    // The grid reloads with the newest piece first, so its first row is number 5.
    EXPECT_EQ(t.Q_Principal.FieldByName(QStringLiteral("NUMERO")).AsInteger(), 5) << "the grid shows the newest first";
    EXPECT_TRUE(t.AtualizouOrdem);
    // Confirming pieces leaves order 2001 in situation "P".
    EXPECT_EQ(um("select situacao from korva_pcp.ordem_producao where id_ordem_producao = 2001"), "P");
}

TEST_F(ConfirmacaoPesagem, ThreePiecesOfTenKilosOnAHookRackFromTheSimulatedScale)
{
    // Each ParSocat is a pseudo-terminal pair. The screen uses end a and the simulator uses end b
    // of the scale pair.
    linhas::ParSocat balanca(dir.path(), QStringLiteral("com1"));
    linhas::ParSocat leitor(dir.path(), QStringLiteral("com2"));
    ASSERT_TRUE(balanca.pronto() && leitor.pronto());
    // Maps the port names COM1 and COM2 from the station's parameters to the pseudo-terminals' a
    // ends.
    linhas::MapaDeTeste mapa(dir.path(), {{QStringLiteral("COM1"), balanca.a()}, {QStringLiteral("COM2"), leitor.a()}});
    // The simulator starts with a weight of 0 and sends packets at the rate given by "--taxa 40".
    linhas::Simulador simulador(QStringLiteral(KORVA_SCALE_SIM),
                                {QStringLiteral("--dispositivo"), balanca.b(), QStringLiteral("--peso"), QStringLiteral("0"),
                                 QStringLiteral("--taxa"), QStringLiteral("40")});
    ASSERT_TRUE(simulador.pronto());
    Dialogos d;
    TelaConfirmacao& t = abre();
    modo(t, weighing::feBalanca);
    // Choosing the scale mode opens the scale's port.
    ASSERT_TRUE(t.ComPortBalanca && t.ComPortBalanca->isOpen());
    produto(t, QStringLiteral("2001"));
    ASSERT_TRUE(t.Pesando) << "a product with its lot opens the weighing in the scale mode";
    ASSERT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
    // the operator confirms with F5 (no automatic weighing); three pieces hang on the rack
    t.CheckBox1->setChecked(false);
    t.cbGancheira->setChecked(true);
    // setChecked does not run the screen's click handler, so cbGancheiraClick is called after it,
    // as a click would do.
    t.cbGancheiraClick();
    t.SpinGancheira->setValue(3);
    // The tare is read after the rack is set for three pieces, so it includes whatever the rack
    // adds. The gross sent below is then 10 + tara, which leaves 10 kg net.
    const double tara = t.TaraTotal();
    // The display first has to show an empty scale, so the 10 kg that follows reads as a new
    // piece.
    ASSERT_TRUE(espera([&] { return t.Label8->text() == "0.000"; }, 10000)) << t.Label8->text().toStdString();
    simulador.comando("peso " + QByteArray::number(10 + tara, 'f', 3));
    // Waits until the screen is ready to confirm and holds a net weight above 9 kg. The assertion
    // that follows checks it is exactly 10.
    ASSERT_TRUE(espera([&] { return t.B_Confirma->isEnabled() && t.Peso_Gravar > 9; }, 10000));
    ASSERT_DOUBLE_EQ(t.Peso_Gravar, 10);
    sons.clear();
    // F5 pressed on the grid confirms, just as the operator does it.
    QTest::keyClick(t.DBGrid1, Qt::Key_F5);

    EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
    // no weight window for a rack of several pieces; no box is read in the scale mode
    EXPECT_EQ(um(QLatin1String(kTresPecas)), "3:3.333:B:-:3:301 4:3.333:B:-:3:301 5:3.334:B:-:3:301");
    // In the scale mode each piece gets only an entry movement E, whereas the manual mode gives E
    // and S.
    EXPECT_EQ(umDoDono("select string_agg(operacao || ':' || quantidade, ' ' order by id_pesagem_desossa) "
                 "from korva_ven.conta_corrente_produto c join korva_pec.pesagem_desossa p using (id_pesagem_desossa) "
                 "where p.id_ordem_producao = 2001 and p.numero > 2"),
              "E:3.333 E:3.333 E:3.334");
    EXPECT_EQ(sons, QStringList{"Ok.wav"});
    EXPECT_DOUBLE_EQ(t.Peso_Gravar, 0);
    // Unlike the manual test, a new weighing does not start at once; the next piece waits for the
    // scale to be emptied.
    EXPECT_FALSE(t.Nova_Pesagem) << "the next piece waits for the scale to be emptied";
    EXPECT_TRUE(t.Pesando) << "the weighing stays open in the scale mode";
    // 3 plus three pieces: the next number is 6.
    EXPECT_DOUBLE_EQ(t.Edit1->Value(), 6);
}

// ---- Refusals ----------------------------------------------------------------------------------------

namespace {

struct Recusa {
    // A label printed by SCOPED_TRACE, so a failure shows which case it was.
    const char* caso;
    const char* antes;                 // SQL before the screen opens ("" none)
    QString ordem, linha;
    // Runs after the manual-mode defaults are typed, so it can change just the one field its
    // refusal needs.
    std::function<void(TelaConfirmacao&)> prepara; // the situation, on the screen in manual mode
    QString forma;                     // how the message is shown ("" none)
    QString texto;
    // The expected point size of the message's text, compared only when a dialog is expected.
    int fonte;
    // How many times "Erro.wav" is expected: the screen plays it once, and a message form may play
    // it again.
    int sonsErro;                      // "Erro.wav": the screen's and the message form's own
    bool ok;                           // the OK sound of the reset
    // Two cases override this with false: refusal 3, whose message still appears, and refusal 12,
    // the silent case.
    bool erro = true;                  // v_erro raised
};

} // namespace

TEST_F(ConfirmacaoPesagem, EachRefusalOfTheFixedOrderShowsItsMessageAndWritesNothing)
{
    semPortas();
    // Builds a preparation step that only clicks the given entry mode.
    const auto emModo = [](int m) { return [m](TelaConfirmacao& t) { t.cxRadioGroup1->item(m)->click(); }; };
    const QList<Recusa> casos{
        {"3: the order's raw material comes from a reception without this product",
         "insert into korva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, tipo_recepcao, data_recepcao) "
         "values (7002, 1, 'R', sysdate()); "
         "update korva_pcp.ordem_producao set id_recepcao_produto = 7002 where id_ordem_producao = 2001",
         "2001", "Industrializados", nullptr, "linhas",
         "Produto não permitido!\nO lote de matéria prima 2001 da Ordem de Produção 201 está relacionado à recepção "
         "[7002] e este produto não foi recepcionado!",
         18, 1, false, false},
        {"5: a product outside the order's family", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) { t.Edit3->setText(QStringLiteral("1001")); }, "linhas",
         "O Produto 1001 não pertence à Família Matéria-Prima Industrial", 27, 1, false},
        {"6: a concluded planning table, before the empty lot", "", "2001", "Industrializados",
         [this](TelaConfirmacao& t) {
             // The planning table is concluded after the screen is already open, so the check
             // happens at confirmation. The lot field is also cleared, which shows that this check
             // comes before the lot check.
             sql(QStringLiteral("update korva_pcp.tabela_pcp set situacao = 'C' where id_tabela_pcp = 201"));
             t.Edit4->clear();
         },
         "linhas", "Operação não Permitida! Ordem de Produção já conclúida! ", 27, 2, false},
        {"7: reader and scale without a label, before the traceability check", "", "2001", "Industrializados",
         emModo(weighing::feLeitorBalanca), "linhas",
         "Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! ", 27, 2, false},
        {"9: reader and scale with a box label and no traceability label", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) {
             t.cxRadioGroup1->item(weighing::feLeitorBalanca)->click();
             // A box code in the reader field, but no traceability label in the session.
             t.Edit6->setText(QStringLiteral("00052001001"));
         },
         "linhas",
         "É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!", 27, 2, false},
        {"10: a third party's composite product outside reader and scale", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) { t.Sessao().etiqueta.LeuProdutoCompostoBalanca = true; }, "linhas",
         "É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com produto composto!",
         27, 2, false},
        {"11: no product (stock-control version 2: no family check)", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) {
             // With stock-control version 2 the family check is skipped, so an empty product
             // reaches the product check.
             t.versaoControleEstoque = 2;
             t.Edit3->clear();
         },
         "linhas",
         "É necessário informar o produto!", 27, 2, false},
        {"12: the confirm button disabled: silent", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) { t.B_Confirma->setEnabled(false); }, "", "", 0, 0, false, false},
        {"16: no weight typed: refused", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) { t.Edit2->setValue(0); }, "linhas", "Peso inválido! Informe um peso maior que zero.",
         27, 2, false},
        {"13: no entry mode", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) { t.cxRadioGroup1->setItemIndex(-1); }, "linhas",
         "Informe a \"Forma de Entrada\" para continuar !", 20, 2, false},
        {"14: a carcass the export destination cannot check", "", "1002", "Desossa Bovinos",
         [](TelaConfirmacao& t) {
             // Order 1002's own product is typed in reader mode with the demo box code. The button
             // is enabled by hand, because the handler is called directly.
             t.cxRadioGroup1->item(weighing::feLeitor)->click();
             t.Edit3->setText(QStringLiteral("1002"));
             t.Edit6->setText(QStringLiteral("00052001001"));
             t.B_Confirma->setEnabled(true); // as the label read leaves it
         },
         "linhas",
         "A etiqueta lida não foi gerada pela pesagem de Quarteio!\nNão é possível obter dados necessários para "
         "validação de exigências do destino informado nos Itens da Ordem de Venda desta O.P. !\nEsta etiqueta não "
         "pode ser lida nesta O.P.!",
         16, 2, false},
        {"15: a box slaughtered on another day than the order's raw material",
         "update korva_pec.destino_abate set data_abate = 1 where id_destino_abate = 1", "1001", "Desossa Bovinos",
         [](TelaConfirmacao& t) {
             // The slaughter date of order 1001's raw material was changed before the screen
             // opened. Its text contains a date, so it is checked only by its form and size here,
             // and in full by its own test.
             t.cxRadioGroup1->item(weighing::feLeitor)->click();
             t.Edit3->setText(QStringLiteral("1001"));
             t.Edit6->setText(QStringLiteral("00052001001"));
             t.B_Confirma->setEnabled(true);
         },
         "painel", "", 15, 2, false},
        {"18: no weight of the industrial order left",
         "update korva_pcp.ordem_producao set quantidade = 1 where id_ordem_producao = 2001", "2001", "Industrializados",
         nullptr, "linhas", "Operação não Permitida! Quantidade de peças esgotada! ", 27, 1, false},
        {"18: no piece of the product left on a boning order",
         "update korva_pcp.ordem_producao set quantidade = 0 where id_ordem_producao = 1001", "1001", "Desossa Bovinos",
         nullptr, "linhas", "Operação não Permitida! Quantidade de peças esgotada! ", 27, 1, false},
        {"18: none left, but the company does not demand the order's raw material: the lot check is next",
         "update korva_pcp.ordem_producao set quantidade = 0 where id_ordem_producao = 1001; "
         "update korva_pcp.parametros set exige_produto_materia_prima_op = 0",
         "1001", "Desossa Bovinos", [](TelaConfirmacao& t) { t.Edit4->clear(); }, "pesagem",
         "É necessário informar o Lote!!!", 20, 1, false},
        {"22: no lot", "", "2001", "Industrializados", [](TelaConfirmacao& t) { t.Edit4->clear(); }, "pesagem",
         "É necessário informar o Lote!!!", 20, 1, false},
        {"22: a lot the user may not use", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) { t.id_parametro_lote = 2; }, "pesagem",
         "Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de Lote!!!", 12, 1, false},
        {"loop 7: a negative trolley tare", "", "2001", "Industrializados",
         [](TelaConfirmacao& t) { t.NumEdit1->setValue(-1); },
         "painel", "Valor da tara carretilha não pode ser menor que zero!", 20, 2, false},
        {"box: consumed by another station meanwhile", "", "2001", "Industrializados",
         [this](TelaConfirmacao&) {
             // another station weighed the box of order 2002 after this one read it
             sql(QStringLiteral("insert into korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, "
                                "peso, sequencial_produto, id_lote_entrada, forma_entrada, usuario, nome_terminal, data_movimento) "
                                "values (899999, 2002, 1, 24.85, 10, 500001, 'L', 'OPERADOR', 'DESOSSA02', sysdate()); "
                                "update korva_pcp.lote_entrada set cancelado = 1 where id_lote_entrada = 500001"));
         },
         "painel", "Caixa 00052001001 já foi consumida por outra pesagem!", 20, 2, false},
    };
    // Each case gets a fresh copy of the demo database, so SQL from one case cannot affect the
    // next.
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.caso);
        // The screen and its list are reset before the connection, so none of them still uses a
        // connection that is about to go away.
        tela.reset();
        lista.reset();
        banco.reset();
        // A new copy of "korva_demo". The changes made in SetUp are not in it, so they are applied
        // again below.
        base = std::make_unique<testsupport::ScratchDatabase>(QStringLiteral("korva_demo"));
        base->allowOwnerProbe();
        sql(QStringLiteral("update korva_rh.funcionario set pesagem_desossa_manual = 1 where username = 'OPERADOR'"));
        semPortas();
        // An empty string in antes means no SQL is run before the screen opens.
        if (*c.antes)
            sql(QString::fromUtf8(c.antes));
        tela.reset();
        lista.reset();
        banco.reset();
        // A new connection as OPERADOR to the new copy, opened after the case's SQL has been
        // applied.
        banco = std::make_unique<db::Database>(db::kDataBase);
        banco->setConnectionString(base->conninfo(QStringLiteral("OPERADOR")));
        Dialogos d;
        TelaConfirmacao& t = abre(c.ordem, c.linha);
        modo(t, weighing::feManual);
        // The product is taken from the order itself, so orders 1001, 1002 and 2001 each get their
        // own matching product.
        produto(t, t.Q_OrdemProducao.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString());
        t.AbreLoteEntrada(QStringLiteral("00052001001"));
        t.Sessao().etiqueta.CodBarra = QStringLiteral("00052001001");
        t.Sessao().etiqueta.id_lote_entrada = 500001;
        t.Edit2->setValue(10);
        if (c.prepara)
            c.prepara(t);
        // Setting up the case must not raise a dialog; otherwise the single dialog expected below
        // could come from the wrong place.
        ASSERT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
        // The stock counts and the box's cancelado flag are read before the click and compared
        // after it.
        const QString antes = estoque();
        const QString caixa = um(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001"));
        sons.clear();
        // Cleared so the flag checked below can come only from this confirmation.
        t.v_erro = false;

        // The handler is called directly because QAbstractButton::click() does nothing while the
        // button is disabled. This lets case 12 reach the handler's own check with the button off.
        t.B_ConfirmaClick(t.B_Confirma);

        if (c.forma.isEmpty()) {
            EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
            // A silent refusal leaves the box code as the last confirmed barcode, whereas a
            // success empties it.
            EXPECT_EQ(t.vUltimoCodigoBarraConfirmado, "00052001001");
        } else {
            ASSERT_EQ(d.vistos.size(), 1) << d.textos().join(u'|').toStdString();
            EXPECT_EQ(d.vistos[0].forma, c.forma);
            // An empty expected text skips the comparison; this is used for the slaughter-date
            // case.
            if (!c.texto.isEmpty()) {
                EXPECT_EQ(d.vistos[0].texto, c.texto);
            }
            EXPECT_EQ(d.vistos[0].fonte, c.fonte);
            EXPECT_FALSE(d.vistos[0].continuarVisivel);
        }
        EXPECT_EQ(t.v_erro, c.erro);
        EXPECT_EQ(sons.count(QStringLiteral("Erro.wav")), c.sonsErro) << sons.join(u' ').toStdString();
        EXPECT_EQ(sons.contains(QStringLiteral("Ok.wav")), c.ok) << sons.join(u' ').toStdString();
        // Every refusal writes nothing: the five counts and the box's flag stay the same, and no
        // transaction is left open.
        EXPECT_EQ(estoque(), antes) << "nothing written";
        EXPECT_EQ(um(QStringLiteral("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001")), caixa);
        EXPECT_FALSE(banco->InTransaction());
        // The screen is dropped at the end of each case, so the next case's resets find nothing
        // still attached to the database.
        tela.reset();
        lista.reset();
    }
}

TEST_F(ConfirmacaoPesagem, WhileARacksLabelsAreReadTheRackFlagIsRaisedOnlyByTheRefusalsThatAskForIt)
{
    semPortas();
    struct Caso {
        const char* caso;
        std::function<void(TelaConfirmacao&)> prepara;
        // The value erroEtqGancheira should take after the refusal. Only refusal 10 raises it.
        bool marca; // erroEtqGancheira
    };
    const QList<Caso> casos{
        {"9: no traceability label in reader and scale",
         [](TelaConfirmacao& t) {
             t.cxRadioGroup1->item(weighing::feLeitorBalanca)->click();
             t.Edit6->setText(QStringLiteral("00052001001"));
         },
         false},
        {"10: a third party's composite product outside reader and scale",
         [](TelaConfirmacao& t) { t.Sessao().etiqueta.LeuProdutoCompostoBalanca = true; }, true},
        {"11: no product",
         [](TelaConfirmacao& t) {
             t.versaoControleEstoque = 2;
             t.Edit3->clear();
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Dialogos d;
        TelaConfirmacao& t = manual();
        c.prepara(t);
        // Set after the preparation step, so a rack's labels are being read when F5 is pressed.
        // The flag is cleared so that only this click can raise it.
        t.Sessao().etiqueta.lendo_gancheira = true;
        t.erroEtqGancheira = false;
        t.B_ConfirmaClick(t.B_Confirma);
        // Each case shows exactly one message and sets v_erro, whether or not the flag is raised.
        ASSERT_EQ(d.vistos.size(), 1) << d.textos().join(u'|').toStdString();
        EXPECT_TRUE(t.v_erro);
        EXPECT_EQ(t.erroEtqGancheira, c.marca);
    }
}

TEST_F(ConfirmacaoPesagem, AManualQuantityCountsWholePiecesAndAtLeastOne)
{
    semPortas();
    Dialogos d;
    TelaConfirmacao& t = abre();
    modo(t, weighing::feManual);
    produto(t, QStringLiteral("2001"));
    // Choosing manual mode shows the quantity panel.
    ASSERT_FALSE(t.pnlQtdManual->isHidden());
    struct Caso {
        const char* quantidade;
        const char* pesos;
    };
    // a fraction below one piece weighs one piece, as nothing or less does
    for (const Caso& c : {Caso{"2.7", "5 5"}, Caso{"0", "10"}, Caso{"-1", "10"}, Caso{"0.5", "10"}}) {
        SCOPED_TRACE(c.quantidade);
        // The current number is kept before each confirmation, so the query reads only the pieces
        // from this round.
        const double primeiro = t.numero_carcaca;
        t.Edit2->setValue(10);
        // setText rather than setValue, so text such as "2.7", "-1" or "0.5" goes through the
        // field's own reading.
        t.nEdtQtdManual->setText(QString::fromLatin1(c.quantidade));
        t.B_Confirma->click();
        EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
        // trim_scale drops trailing zeros, so 5.000 reads as "5". For "2.7", two whole pieces give
        // "5 5"; for 0, -1 and 0.5 a single piece gives "10".
        EXPECT_EQ(um(QStringLiteral("select string_agg(trim_scale(peso)::text, ' ' order by numero) from korva_pec.pesagem_desossa "
                                    "where id_ordem_producao = 2001 and numero >= %1")
                         .arg(primeiro)),
                  c.pesos);
    }
}

TEST_F(ConfirmacaoPesagem, TheSlaughterDateRefusalNamesTheBoxsDate)
{
    semPortas();
    // the home market's destination wants the slaughter dates of box and order to agree
    sql(QStringLiteral("update korva_pec.destino_abate set data_abate = 1 where id_destino_abate = 1"));
    Dialogos d;
    // Order 1001 on the boning line, in reader mode with the demo box read and 30 kg typed.
    TelaConfirmacao& t = abre(QStringLiteral("1001"), QStringLiteral("Desossa Bovinos"));
    modo(t, weighing::feLeitor);
    produto(t, QStringLiteral("1001"));
    t.Edit6->setText(QStringLiteral("00052001001"));
    t.AbreLoteEntrada(QStringLiteral("00052001001"));
    t.Edit2->setValue(30);
    t.B_Confirma->setEnabled(true); // as the label read leaves it
    t.B_ConfirmaClick(t.B_Confirma);
    ASSERT_EQ(d.vistos.size(), 1) << d.textos().join(u'|').toStdString();
    // The expected date is read from the box's lot, formatted as DD/MM/YYYY, so the test does not
    // depend on the demo's own dates.
    const QString data = um("select to_char(data_abate, 'DD/MM/YYYY') from korva_pcp.lote_entrada where id_lote_entrada = 500001");
    EXPECT_EQ(d.vistos[0].texto, "Data de Abate lido(" + data + ") diferente da Matéria-Prima Informada na OP!");
    EXPECT_TRUE(t.v_erro);
}

TEST_F(ConfirmacaoPesagem, AWeightOutsideTheWindowIsLoggedOnCancelAndRecordsNothing)
{
    semPortas();
    Dialogos d;
    TelaConfirmacao& t = abre();
    modo(t, weighing::feBalanca);
    produto(t, QStringLiteral("2001"));
    ASSERT_TRUE(t.Pesando);
    // product 2001 weighs 25 kg on average: the window is 40 % of it to 60 % above it
    struct Caso {
        double peso;
        const char* texto;
    };
    for (const Caso& c : {Caso{7.99, "Peso Inválido !!! 7.99 abaixo do peso mínimo 10.00"},
                          Caso{40.01, "Peso Inválido !!! 40.01 acima do peso máximo 40.00"}}) {
        SCOPED_TRACE(c.peso);
        d.vistos.clear();
        sons.clear();
        // The first refusal closes the weighing, so the second case opens it again with F1.
        if (!t.Pesando)
            t.SpeedButton10Click(); // F1 opens the weighing again
        // The weight and readiness are set directly, with no scale attached, as the scale's
        // reading would leave them.
        t.Peso_Gravar = c.peso;
        t.Nova_Pesagem = true;
        t.B_Confirma->setEnabled(true);
        const QString antes = estoque();
        // The log count is read as the owner, before the click.
        const int logs = umDoDono(QStringLiteral("select count(*) from korva_pec.pesagem_desossa_log")).toInt();
        const double numero = t.numero_carcaca;

        t.B_Confirma->click();

        ASSERT_EQ(d.vistos.size(), 1) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(d.vistos[0].forma, "pesagem");
        EXPECT_EQ(d.vistos[0].texto, c.texto);
        EXPECT_EQ(d.vistos[0].fonte, 16);
        EXPECT_FALSE(d.vistos[0].continuarVisivel) << "no supervisor's release offered";
        EXPECT_FALSE(t.PermiteGravar);
        EXPECT_TRUE(t.v_erro);
        // A weight outside the window closes the weighing and leaves the piece number unchanged.
        EXPECT_FALSE(t.Pesando) << "the weighing was closed (F1)";
        EXPECT_EQ(estoque(), antes);
        EXPECT_DOUBLE_EQ(t.numero_carcaca, numero);
        // "Cancela&r" logged the refusal with the identifier drawn for it
        ASSERT_EQ(umDoDono(QStringLiteral("select count(*) from korva_pec.pesagem_desossa_log")).toInt(), logs + 1);
        const QString log = umDoDono(QStringLiteral("select descricao || '|' || username || '|' || id_ordem_producao "
                                              "from korva_pec.pesagem_desossa_log order by id_pesagem_desossa_log desc limit 1"));
        // The peso is written as QString::number gives it, for example "7.99". It is escaped
        // because its dot would otherwise match any character. The piece is logged as number 3 on
        // order 2001 by OPERADOR.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^PESO INVÁLIDO - ID_PESAGEM: \\d+ NÚMERO: 3 PESO: %1 \\|OPERADOR\\|2001$")
                                           .arg(QRegularExpression::escape(QString::number(c.peso))))
                        .match(log)
                        .hasMatch())
            << log.toStdString();
        // the error sound, then the reset's OK sound
        EXPECT_EQ(sons, (QStringList{"Erro.wav", "Ok.wav"}));
    }
}

TEST_F(ConfirmacaoPesagem, ADatabaseErrorInTheThirdPieceLeavesNothingAndTheScreenGoesOn)
{
    semPortas();
    Dialogos d;
    TelaConfirmacao& t = manual();
    const QString antes = estoque();
    // NOT VALID means the rows already in the table are not checked. Pieces 3 and 4 insert
    // normally, and only piece 5, the third of this confirmation, breaks the constraint while the
    // transaction is open.
    sql(QStringLiteral("alter table korva_pec.pesagem_desossa add constraint teste_terceira check (numero <> 5) not valid"));
    sons.clear();
    t.B_Confirma->click();
    // The constraint is dropped right after the click, so the second confirmation below is not
    // blocked by it.
    sql(QStringLiteral("alter table korva_pec.pesagem_desossa drop constraint teste_terceira"));

    ASSERT_EQ(d.vistos.size(), 1) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(d.vistos[0].forma, "caixa");
    // The error box's title, the server's message (which names the constraint) and the screen's
    // own closing line.
    EXPECT_TRUE(d.vistos[0].texto.startsWith(".:: Erro ::. ")) << d.vistos[0].texto.toStdString();
    EXPECT_TRUE(d.vistos[0].texto.contains("teste_terceira")) << d.vistos[0].texto.toStdString();
    EXPECT_TRUE(d.vistos[0].texto.endsWith("\nProblemas ao confirmar processo. Processo cancelado!"))
        << d.vistos[0].texto.toStdString();
    EXPECT_EQ(estoque(), antes) << "no piece, no box change, no movement";
    // The box's consumption was rolled back together with pieces 3 and 4, so the box can be used
    // again.
    EXPECT_EQ(um("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001"), "0");
    EXPECT_FALSE(banco->InTransaction());
    // The numbering stays at 3, so the retry records pieces 3, 4 and 5 again.
    EXPECT_DOUBLE_EQ(t.numero_carcaca, 3);
    EXPECT_DOUBLE_EQ(t.Edit1->Value(), 3);
    EXPECT_TRUE(t.B_Confirma->isEnabled());
    EXPECT_TRUE(t.Nova_Pesagem);
    EXPECT_FALSE(t.Label28->isVisible());

    // the next confirmation records
    d.vistos.clear();
    // The box lot, weight and quantity are entered again before the second attempt, which then
    // writes the same three pieces as the first test.
    t.AbreLoteEntrada(QStringLiteral("00052001001"));
    t.Edit2->setValue(10);
    t.nEdtQtdManual->setValue(3);
    t.B_Confirma->click();
    EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(um(QLatin1String(kTresPecas)), "3:3.333:M:500001:3:301 4:3.333:M:500001:3:301 5:3.334:M:500001:3:301");
}

TEST_F(ConfirmacaoPesagem, ALabelThatCannotBePrintedUndoesTheWeighing)
{
    semPortas();
    struct Caso {
        const char* caso;
        std::function<void()> falha;
        const char* texto; // the error's own text in the box
        // When set, the test opens a transaction itself before clicking, standing for the one a
        // rack reading keeps open.
        bool rack;         // a hook rack being read owns the transaction
    };
    const QList<Caso> casos{
        {"printer error", [] { throw std::runtime_error("Impressora desligada"); }, "Impressora desligada", false},
        {"silent abort", [] { throw korva::app::SilentAbort(); }, "Operation aborted", false},
        {"printer error while a rack's labels are read", [] { throw std::runtime_error("Impressora desligada"); },
         "Impressora desligada", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Dialogos d;
        TelaConfirmacao& t = manual();
        t.falhaAoImprimir = c.falha;
        if (c.rack) {
            // The test's own transaction. The failed confirmation must leave it open rather than
            // roll it back or commit it.
            banco->StartTransaction();
            t.Sessao().etiqueta.lendo_gancheira = true;
        }
        const QString antes = estoque();
        sons.clear();

        t.B_Confirma->click();

        ASSERT_EQ(d.vistos.size(), 1) << d.textos().join(u'|').toStdString();
        EXPECT_EQ(d.vistos[0].texto, QStringLiteral(".:: Erro ::. ") + QString::fromUtf8(c.texto)
                                         + QStringLiteral("\nProblemas ao confirmar processo. Processo cancelado!"));
        // The line's label was attempted exactly once, and it was that attempt which threw.
        EXPECT_EQ(t.etiquetasLinha, 1);
        EXPECT_EQ(estoque(), antes) << "no piece, no box change, no movement";
        EXPECT_EQ(um("select cancelado from korva_pcp.lote_entrada where id_lote_entrada = 500001"), "0");
        // Without a rack nothing stays open. With a rack, the transaction the test opened is still
        // there.
        EXPECT_EQ(banco->InTransaction(), c.rack) << "the rack's transaction stays its owner's";
        EXPECT_DOUBLE_EQ(t.numero_carcaca, 3);
        EXPECT_DOUBLE_EQ(t.Edit1->Value(), 3);
        EXPECT_FALSE(t.Label28->isVisible());
        // the screen goes on as after a success
        EXPECT_EQ(sons, QStringList{"Ok.wav"});
        EXPECT_TRUE(t.Nova_Pesagem);
        EXPECT_TRUE(t.B_Confirma->isEnabled());
        // The test rolls back its own transaction, so the next case starts without one.
        if (c.rack)
            banco->Rollback();
    }
}

TEST_F(ConfirmacaoPesagem, AOnePacketScaleIsAskedForTheWeightAndItsAnswerIsRecorded)
{
    // the station's scale speaks the Prix protocol: F5 sends its command character
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set protocolo_captura_peso = 1, "
                       "comando_leitura_balanca = 5 where id_parametro_balanca_item = 11"));
    linhas::ParSocat balanca(dir.path(), QStringLiteral("com1"));
    linhas::ParSocat leitor(dir.path(), QStringLiteral("com2"));
    ASSERT_TRUE(balanca.pronto() && leitor.pronto());
    linhas::MapaDeTeste mapa(dir.path(), {{QStringLiteral("COM1"), balanca.a()}, {QStringLiteral("COM2"), leitor.a()}});
    Dialogos d;
    TelaConfirmacao& t = abre();
    modo(t, weighing::feBalanca);
    // The protocol flag comes from parametro_balanca_item row 11, updated before the screen
    // opened.
    ASSERT_EQ(t.parametroPeriferico.protocoloBalancaPrix, 1);
    ASSERT_TRUE(t.ComPortBalanca && t.ComPortBalanca->isOpen());
    // The test opens end b of the scale pair itself and acts as the scale, reading the command and
    // writing the answer.
    QSerialPort escala;
    escala.setPortName(balanca.b());
    ASSERT_TRUE(escala.open(QIODevice::ReadWrite));

    // closed weighing: F5 is refused
    t.SpeedButton10->setEnabled(true);
    ASSERT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
    produto(t, QStringLiteral("2001"));
    // Typing the product may open the weighing, so F1 closes it again to test the closed state.
    if (t.Pesando)
        t.SpeedButton10Click();
    ASSERT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
    t.B_Confirma->click();
    ASSERT_EQ(d.textos(), QStringList{"É Necessário abrir a pesagem! "});
    EXPECT_TRUE(t.v_erro);
    // After the refusal the screen waits 3000 ms, which gives the scale time.
    EXPECT_EQ(esperas.pedidas.back(), 3000) << "the scale gets time after a refusal";
    EXPECT_TRUE(t.Pesando);
    EXPECT_TRUE(t.lblAguardandoPesagem->isVisibleTo(&t));

    // open weighing: F5 asks the scale and records nothing
    d.vistos.clear();
    t.SpeedButton10Click();
    ASSERT_EQ(t.SpeedButton10->text(), "F1-E&ncerrar");
    const QString antes = estoque();
    t.B_Confirma->click();
    // The only byte sent is 5, the command character set in comando_leitura_balanca.
    ASSERT_TRUE(espera([&] { return escala.bytesAvailable() > 0 || escala.waitForReadyRead(10); }, 5000));
    EXPECT_EQ(escala.readAll(), QByteArray(1, char(5)));
    EXPECT_TRUE(t.Nova_Pesagem);
    // Asking the scale records nothing: the weighing waits for the answer, and the stock counts
    // stay the same.
    EXPECT_FALSE(t.Pesando);
    EXPECT_EQ(estoque(), antes);

    // the scale's answer runs the confirmation with the scale as sender
    t.Pesando = true;
    sons.clear();
    // The frame is "S ", the gross weight padded with zeros to seven characters, then "kg\r". With
    // a tare of 1.2 kg it reads "S 021.200kg\r", which leaves 20 kg net.
    escala.write("S " + QByteArray::number(20 + t.TaraTotal(), 'f', 3).rightJustified(7, '0') + "kg\r");
    escala.flush();
    // Three rows on order 2001 means the demo's pieces 1 and 2 plus the new piece 3, recorded from
    // the answer with entry form B.
    ASSERT_TRUE(espera([&] { return conta("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001") == 3; },
                       10000))
        << d.textos().join(u'|').toStdString();
    EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(um("select numero || ':' || forma_entrada from korva_pec.pesagem_desossa where id_ordem_producao = 2001 and numero = 3"),
              "3:B");
    EXPECT_TRUE(sons.contains("Ok.wav"));
    EXPECT_TRUE(t.B_Confirma->isEnabled());
}

// ---- The weighing at the line: the scale's signal, refusals while readings keep coming, bounds ----

TEST_F(ConfirmacaoPesagem, AScaleThatStopsOrVanishesShowsNoWeightAndF5RefusesUntilItComesBackByItself)
{
    // the station's scale has no signal after 300 ms without a packet
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set tempo_sem_sinal = 300 where id_parametro_balanca_item = 11"));
    // A factory for the simulator, so a new one can be started on the recreated pseudo-terminal
    // with the same weight.
    const auto simula = [](const QString& ponta, const QByteArray& peso) {
        return std::make_unique<linhas::Simulador>(QStringLiteral(KORVA_SCALE_SIM),
                                                   QStringList{QStringLiteral("--dispositivo"), ponta, QStringLiteral("--peso"),
                                                               QString::fromLatin1(peso), QStringLiteral("--taxa"), QStringLiteral("40")});
    };
    // Held through a pointer, so the pseudo-terminal pair can be destroyed to stand for a device
    // that vanishes.
    auto balanca = std::make_unique<linhas::ParSocat>(dir.path(), QStringLiteral("com1"));
    linhas::ParSocat leitor(dir.path(), QStringLiteral("com2"));
    ASSERT_TRUE(balanca->pronto() && leitor.pronto());
    linhas::MapaDeTeste mapa(dir.path(), {{QStringLiteral("COM1"), balanca->a()}, {QStringLiteral("COM2"), leitor.a()}});
    auto simulador = simula(balanca->b(), "0");
    ASSERT_TRUE(simulador->pronto());
    Dialogos d;
    TelaConfirmacao& t = abre();
    modo(t, weighing::feBalanca);
    produto(t, QStringLiteral("2001"));
    t.CheckBox1->setChecked(false);
    ASSERT_TRUE(espera([&] { return t.Label8->text() == "0.000"; }, 10000)) << t.Label8->text().toStdString();
    // 22.5 kg net on the scale
    const QByteArray bruto = QByteArray::number(22.5 + t.TaraTotal(), 'f', 3);
    // The display shows 22.500 net once the scale's reading has settled to "ESTÁVEL".
    simulador->comando("peso " + bruto);
    ASSERT_TRUE(espera([&] { return t.B_Confirma->isEnabled() && t.Label22->text() == "22.500"; }, 10000))
        << t.Label22->text().toStdString() << " " << d.textos().join(u'|').toStdString();
    EXPECT_EQ(t.lblEstadoBalanca->text(), "ESTÁVEL");
    const QString antes = estoque();

    // the scale stops sending: no weight, not ready, F5 says why
    simulador.reset();
    ASSERT_TRUE(espera([&] { return t.lblEstadoBalanca->text() == "SEM SINAL DA BALANÇA"; }, 3000));
    EXPECT_TRUE(t.Label8->text().isEmpty());
    EXPECT_TRUE(t.Label22->text().isEmpty());
    EXPECT_FALSE(t.Sessao().mostrador.liquidoMostrado);
    EXPECT_FALSE(t.B_Confirma->isEnabled());
    EXPECT_DOUBLE_EQ(t.Peso_Gravar, 0);
    t.B_ConfirmaClick(t.B_Confirma);
    // The refusal's text is the weighing rules' no-signal message, and nothing is written.
    EXPECT_EQ(d.textos(), QStringList{weighing::MensagemBalancaSemSinal()});
    EXPECT_EQ(estoque(), antes);

    // its pseudo-terminal goes too, as when the USB adapter is pulled: the port is closed once and
    // retried quietly, the screen stays idle and F5 still refuses
    balanca.reset();
    ASSERT_TRUE(espera([&] { return t.sessaoBalanca->estado() == devices::EstadoDispositivo::Perdido; }, 3000));
    // The predicate is never true, so this is a plain 1.5 s pause during which the lost port is
    // retried.
    espera([] { return false; }, 1500);
    // During that pause: one loss counted, fewer than 20 ignored errors and at most three
    // reopening attempts.
    EXPECT_EQ(t.sessaoBalanca->vigia().perdas(), 1);
    EXPECT_LT(t.sessaoBalanca->vigia().errosIgnorados(), 20);
    EXPECT_LE(t.sessaoBalanca->vigia().tentativas(), 3);
    EXPECT_EQ(t.lblEstadoBalanca->text(), "SEM SINAL DA BALANÇA");
    t.B_ConfirmaClick(t.B_Confirma);
    // A second refusal adds a second dialog, with the stock counts unchanged.
    EXPECT_EQ(d.vistos.size(), 2);
    EXPECT_EQ(estoque(), antes);

    // the device is back: the weight returns with nobody touching the screen, and F5 records it
    balanca = std::make_unique<linhas::ParSocat>(dir.path(), QStringLiteral("com1"));
    ASSERT_TRUE(balanca->pronto());
    simulador = simula(balanca->b(), bruto);
    ASSERT_TRUE(simulador->pronto());
    ASSERT_TRUE(espera([&] { return t.B_Confirma->isEnabled() && t.Label22->text() == "22.500"; }, 10000))
        << t.Label22->text().toStdString();
    EXPECT_EQ(t.lblEstadoBalanca->text(), "ESTÁVEL");
    d.vistos.clear();
    // Once the weight is back, F5 records piece 3, without any new dialog.
    t.B_Confirma->click();
    EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(conta("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001"), 3);
}

TEST_F(ConfirmacaoPesagem, TheNetworkScaleLosesItsSignalAndComesBackTheSameWay)
{
    int tcp = 0;
    {
        // Listening on port 0 picks a free port. The server is closed at the end of the block, so
        // the simulator can bind that port.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        tcp = livre.serverPort();
    }
    const auto simula = [tcp](const QByteArray& peso) {
        return std::make_unique<linhas::Simulador>(QStringLiteral(KORVA_SCALE_SIM),
                                                   QStringList{QStringLiteral("--tcp"), QString::number(tcp), QStringLiteral("--peso"),
                                                               QString::fromLatin1(peso), QStringLiteral("--taxa"), QStringLiteral("40")});
    };
    auto simulador = simula("0");
    ASSERT_TRUE(simulador->pronto());
    // Row 11 stops being the default scale and row 12 becomes it, on the chosen port, with the
    // same 300 ms no-signal time.
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set padrao = 0 where id_parametro_balanca_item = 11"));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set padrao = 1, ip_porta = %1, tempo_sem_sinal = 300 "
                       "where id_parametro_balanca_item = 12")
            .arg(tcp));
    semPortas();
    // Keeps the reader settings from semPortas but clears the terminal flag it had set.
    sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 0"));
    Dialogos d;
    TelaConfirmacao& t = abre();
    modo(t, weighing::feBalanca);
    produto(t, QStringLiteral("2001"));
    t.CheckBox1->setChecked(false);
    ASSERT_TRUE(espera([&] { return t.Label8->text() == "0.000"; }, 10000)) << d.textos().join(u'|').toStdString();
    const QByteArray bruto = QByteArray::number(22.5 + t.TaraTotal(), 'f', 3);
    simulador->comando("peso " + bruto);
    ASSERT_TRUE(espera([&] { return t.B_Confirma->isEnabled() && t.Label22->text() == "22.500"; }, 10000));
    d.vistos.clear();

    simulador.reset();
    ASSERT_TRUE(espera([&] { return t.lblEstadoBalanca->text() == "SEM SINAL DA BALANÇA"; }, 3000));
    EXPECT_TRUE(t.Label22->text().isEmpty());
    t.B_ConfirmaClick(t.B_Confirma);
    EXPECT_EQ(d.textos(), QStringList{weighing::MensagemBalancaSemSinal()});

    simulador = simula(bruto);
    ASSERT_TRUE(simulador->pronto());
    EXPECT_TRUE(espera([&] { return t.B_Confirma->isEnabled() && t.Label22->text() == "22.500"; }, 10000));
    // The one dialog is the F5 refusal made while the signal was gone; reconnecting adds none.
    EXPECT_EQ(d.vistos.size(), 1) << "reconnecting asks nothing of the operator";
}

TEST_F(ConfirmacaoPesagem, ReadingsThatArriveWhileARefusalIsOpenStartNoFurtherConfirmation)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    linhas::Simulador simulador(QStringLiteral(KORVA_SCALE_SIM),
                                {QStringLiteral("--dispositivo"), portas.balanca.b(), QStringLiteral("--peso"),
                                 QStringLiteral("0"), QStringLiteral("--taxa"), QStringLiteral("40")});
    ASSERT_TRUE(simulador.pronto());
    struct Caso {
        const char* nome;
        std::function<void(TelaConfirmacao&)> prepara;
        // The net weight put on the scale, to which the tare is added before sending.
        double liquido;
        QString mensagem;
        // Whether the refusal closes the weighing, which shows in the F1 button's text.
        bool fechaPesagem;
    };
    const QList<Caso> casos{
        {"a product outside the order's family, automatic weighing on",
         [](TelaConfirmacao& t) { t.Edit3->setText(QStringLiteral("1001")); }, 25,
         QStringLiteral("O Produto 1001 não pertence à Família Matéria-Prima Industrial"), false},
        {"a weight above the product's window", nullptr, 45,
         QStringLiteral("Peso Inválido !!! 45.00 acima do peso máximo 40.00"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // the operator reads the first message while the scale goes on sending its weight
        QStringList vistos;
        int pacotes = 0;
        ui::DialogScript script;
        // Forty answers are queued, far more than the one or two dialogs expected, so an extra
        // confirmation would show as extra texts rather than an unanswered dialog.
        for (int i = 0; i < 40; ++i)
            script.answer([&](QDialog& dialogo) -> int {
                vistos << ui::WithLineBreaks(ui::DialogText(dialogo));
                // Only the first dialog blocks: it waits for forty more packets, up to 5 s, so
                // readings keep arriving while the message is open.
                if (vistos.size() == 1) {
                    const int antes = pacotes;
                    espera([&] { return pacotes >= antes + 40; }, 5000);
                }
                if (auto* p = qobject_cast<TF_MensagensPesagemDesossa*>(&dialogo)) {
                    p->B_CancelarClick();
                    return ui::mrCancel;
                }
                return ui::mrOk;
            });
        TelaConfirmacao& t = abre();
        // Counts every packet the scale session delivers, which the first dialog's answer waits
        // on.
        QObject::connect(t.sessaoBalanca, &devices::SessaoBalanca::pacote, &t, [&] { ++pacotes; });
        modo(t, weighing::feBalanca);
        produto(t, QStringLiteral("2001"));
        ASSERT_TRUE(t.Pesando);
        // Automatic weighing is on, so a stable weight starts a confirmation without F5.
        ASSERT_TRUE(t.CheckBox1->isChecked()) << "automatic weighing";
        if (c.prepara)
            c.prepara(t);
        ASSERT_TRUE(espera([&] { return t.Label8->text() == "0.000"; }, 10000)) << t.Label8->text().toStdString();
        const QString antes = estoque();
        const QByteArray peso = QByteArray::number(c.liquido + t.TaraTotal(), 'f', 3);

        simulador.comando("peso " + peso);
        ASSERT_TRUE(espera([&] { return !vistos.isEmpty(); }, 10000));
        // the same weight stays on the scale for a while: no second message
        espera([] { return false; }, 1500);
        EXPECT_EQ(vistos, QStringList{c.mensagem});
        EXPECT_EQ(estoque(), antes);
        // The family refusal keeps the weighing open; the window refusal closes it.
        EXPECT_EQ(t.SpeedButton10->text(), c.fechaPesagem ? "F1-&Abrir" : "F1-E&ncerrar");

        // the scale emptied: the display follows it, and F5 looks as it acts
        simulador.comando("zero");
        EXPECT_TRUE(espera([&] { return t.Label8->text() == "0.000"; }, 5000)) << t.Label8->text().toStdString();
        EXPECT_FALSE(t.B_Confirma->isEnabled());
        if (c.fechaPesagem) {
            // With the weighing closed, the net display turns grey.
            EXPECT_EQ(cor(t.Label22), "#c8c8c8") << "no weighing is open";
        } else {
            // a new piece is a new weighing: it is confirmed (and refused) once more
            simulador.comando("peso " + peso);
            EXPECT_TRUE(espera([&] { return vistos.size() == 2; }, 10000));
            espera([] { return false; }, 500);
            EXPECT_EQ(vistos.size(), 2);
        }
        // The scale is emptied and the screen dropped, so the next case starts from zero with a
        // new screen.
        simulador.comando("zero");
        tela.reset();
    }
}

TEST_F(ConfirmacaoPesagem, ManualWeightsAndTaresStayWithinTheStationsBounds)
{
    semPortas();
    Dialogos d;
    TelaConfirmacao& t = manual();
    // One piece per confirmation, so each accepted weight adds one row.
    t.nEdtQtdManual->setValue(1);
    const auto pesagens = [this] { return conta("select count(*) from korva_pec.pesagem_desossa where id_ordem_producao = 2001"); };
    const int inicio = pesagens();
    struct Caso {
        const char* peso;
        const char* mensagem; // "" records it
    };
    // the station's maximum is 1,000 kg unless its parameters say otherwise
    for (const Caso& c :
         {Caso{"99999999999", "Peso inválido! O peso informado (99,999,999,999.000 kg) é maior que o peso máximo da "
                              "estação (1,000.000 kg)."},
          Caso{"-5", "Peso inválido! Informe um peso maior que zero."}, Caso{"0", "Peso inválido! Informe um peso maior que zero."},
          Caso{"1000.001", "Peso inválido! O peso informado (1,000.001 kg) é maior que o peso máximo da estação (1,000.000 kg)."},
          Caso{"1000", ""}}) {
        SCOPED_TRACE(c.peso);
        d.vistos.clear();
        const int antes = pesagens();
        // setText, so the typed text goes through the field's own reading, including "-5".
        t.Edit2->setText(QLatin1String(c.peso));
        t.B_Confirma->click();
        if (*c.mensagem) {
            EXPECT_EQ(d.textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(pesagens(), antes);
            EXPECT_TRUE(t.v_erro);
        } else {
            EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
            EXPECT_EQ(pesagens(), antes + 1);
        }
    }
    // the weight typed is confirmed once: the field is emptied and a second F5 records nothing
    EXPECT_TRUE(t.Edit2->text().isEmpty());
    d.vistos.clear();
    t.B_Confirma->click();
    EXPECT_EQ(d.textos(), QStringList{"Peso inválido! Informe um peso maior que zero."});
    // Only the 1000 kg weight was recorded since the start of the test.
    EXPECT_EQ(pesagens(), inicio + 1);

    // a tare at the maximum is refused where it is typed and again by F5
    d.vistos.clear();
    // A tare of 1e20 is refused as soon as the field is left; NumEdit1Exit is called because
    // setValue does not leave the field.
    t.NumEdit1->setValue(1e20);
    t.NumEdit1Exit();
    ASSERT_EQ(d.vistos.size(), 1);
    EXPECT_EQ(d.vistos[0].forma, "painel");
    EXPECT_TRUE(d.vistos[0].texto.startsWith("Valor da tara carretilha (")) << d.vistos[0].texto.toStdString();
    EXPECT_TRUE(d.vistos[0].texto.endsWith("deve ser menor que o peso máximo da estação (1,000.000 kg)!"));
    t.Edit2->setValue(10);
    t.B_Confirma->click();
    // F5 refuses the same tare again in a second dialog, and no row is added.
    EXPECT_EQ(d.vistos.size(), 2);
    EXPECT_TRUE(d.vistos.value(1).texto.startsWith("Valor da tara carretilha (")) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(pesagens(), inicio + 1);

    // the station's own maximum (no box read this time: the first weighing consumed it)
    sql(QStringLiteral("update korva_pcp.parametro_balanca set peso_maximo_manual = 50"));
    // The screen is reopened so it reads the new parameter of 50 kg.
    tela.reset();
    Dialogos d2;
    TelaConfirmacao& u = abre();
    modo(u, weighing::feManual);
    produto(u, QStringLiteral("2001"));
    u.nEdtQtdManual->setValue(1);
    u.Edit2->setValue(60);
    u.B_Confirma->click();
    EXPECT_EQ(d2.textos(),
              QStringList{"Peso inválido! O peso informado (60.000 kg) é maior que o peso máximo da estação (50.000 kg)."});
    d2.vistos.clear();
    // 50 kg, equal to the station's maximum, is accepted; that makes two pieces since the start.
    u.Edit2->setValue(50);
    u.B_Confirma->click();
    EXPECT_TRUE(d2.vistos.isEmpty()) << d2.textos().join(u'|').toStdString();
    EXPECT_EQ(pesagens(), inicio + 2);
}

TEST_F(ConfirmacaoPesagem, WhileTheDatabaseIsLostABandSaysSoAndConfirmingIsRefusedUntilItIsBackByItself)
{
    semPortas();
    Dialogos d;
    TelaConfirmacao& t = manual();
    // The band is found by its object name on the screen.
    auto* banda = t.findChild<ui::AvisoBancoDados*>(QStringLiteral("lblBancoInacessivel"));
    ASSERT_TRUE(banda);
    EXPECT_TRUE(banda->isHidden());
    const QString antes = estoque();
    // the loss lasts until the test lets the watch reconnect
    db::ConnectionWatch& watch = banco->watch();
    // An hour between retries keeps the connection lost until the test lowers the interval.
    watch.setRetryInterval(3600 * 1000);
    // Ends the server process whose pid the helper's connection reports. The band that follows
    // shows the screen saw the loss.
    sql(QStringLiteral("select pg_terminate_backend(%1)").arg(um(QStringLiteral("select pg_backend_pid()"))));

    // the idle screen finds it by itself and tells it with the connection's own text
    ASSERT_TRUE(espera([&] { return banda->isVisible(); }, 10000));
    EXPECT_TRUE(banda->text().startsWith(QStringLiteral("Banco de dados inacessível! Reconectando..."))) << banda->text().toStdString();
    EXPECT_TRUE(banda->text().contains(QStringLiteral("terminating connection due to administrator command")))
        << banda->text().toStdString();
    // The band spans the whole width of the screen.
    EXPECT_EQ(banda->width(), t.width());

    // Only when the capture variable names a file: the screen is maximised in the chosen language
    // ("es", "en", otherwise Portuguese) and saved as an image.
    const QByteArray arquivo = qgetenv("KORVA_CAPTURA_TELA");
    if (!arquivo.isEmpty()) {
        const QByteArray idioma = qgetenv("KORVA_CAPTURA_IDIOMA");
        ui::AplicaIdioma(idioma == "es" ? ui::Espanhol : idioma == "en" ? ui::Ingles : ui::Portugues);
        t.showMaximized();
        t.setGeometry(t.screen()->availableGeometry());
        espera([] { return false; }, 500);
        EXPECT_EQ(banda->width(), t.width());
        ASSERT_TRUE(t.screen()->grabWindow(t.winId()).save(QString::fromLocal8Bit(arquivo))) << arquivo.constData();
        std::printf("captura: %s\n", arquivo.constData());
    }

    // a confirmation meanwhile is refused at once with the band's text, and sends nothing
    const quint64 enviadas = banco->statementCount();
    sons.clear();
    t.B_Confirma->click();
    ASSERT_EQ(d.vistos.size(), 1) << d.textos().join(u'|').toStdString();
    // The refusal's text is the band's own message, including the server's reason.
    EXPECT_EQ(d.vistos[0].texto, ui::WithLineBreaks(banda->mensagem()));
    EXPECT_TRUE(d.vistos[0].texto.contains(QStringLiteral("terminating connection due to administrator command")));
    EXPECT_EQ(d.vistos[0].fonte, 27);
    EXPECT_EQ(sons, (QStringList{"Erro.wav", "Erro.wav"})) << "the screen's and the message form's own, as every refusal";
    EXPECT_TRUE(t.v_erro);
    EXPECT_EQ(banco->statementCount(), enviadas);
    EXPECT_TRUE(banda->isVisible());

    // back: the band goes by itself, the order and the mode are as they were, nothing was written,
    // and the next confirmation records
    watch.setRetryInterval(0);
    ASSERT_TRUE(espera([&] { return banda->isHidden(); }, 15000)) << banda->text().toStdString();
    // After reconnecting, the mode and the order are the same as before the loss.
    EXPECT_EQ(t.FormaEntrada(), weighing::feManual);
    EXPECT_EQ(t.Q_OrdemProducao.FieldByName(QStringLiteral("ID_ORDEM_PRODUCAO")).AsString(), "2001");
    EXPECT_EQ(estoque(), antes);
    d.vistos.clear();
    // The box lot, weight and quantity are entered again, and the confirmation writes the same
    // three pieces as the first test.
    t.AbreLoteEntrada(QStringLiteral("00052001001"));
    t.Edit2->setValue(10);
    t.nEdtQtdManual->setValue(3);
    t.B_Confirma->click();
    EXPECT_TRUE(d.vistos.isEmpty()) << d.textos().join(u'|').toStdString();
    EXPECT_EQ(um(QLatin1String(kTresPecas)), "3:3.333:M:500001:3:301 4:3.333:M:500001:3:301 5:3.334:M:500001:3:301");
}
