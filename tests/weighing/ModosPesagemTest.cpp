// The weighing screen's entry modes, function keys and toolbar commands on a copy of the demo plant
// (station DESOSSA01), with the station's scale and reader on pseudo-terminals (socat pairs behind
// a port map). The commands whose screens other work builds (confirmation, reversals, returns,
// printers, stops, label reading) are counted by a subclass.
#include "support/LinhasDeTeste.h"

#include "support/EstacaoDeTeste.h"
#include "PortasDeTeste.h"
#include "support/ServicosGravados.h"

#include "app/Exceptions.h"
#include "app/Sound.h"
#include "db/Database.h"
#include "db/Query.h"
#include "devices/ComDataPacket.h"
#include "ui/Dialogs.h"
#include "ui/Language.h"
#include "ui/NumEdit.h"
#include "weighing/ControlesPesagem.h"
#include "weighing/U_ConfiguraPortaSerial.h"
#include "weighing/U_PesagemDesossa.h"
#include "weighing/U_PesagemDesossaDetalhe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSerialPort>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

using linhas::espera;
using linhas::Ponta;

// The screen with the confirmation counted and fake services recording the codes read and the
// commands of the other subsystems.
class TelaModos : public TF_PesagemDesossaDetalhe {
public:
    // Routes every call the recorded services receive: a reading goes to leituras, "LiberaLeitura"
    // is dropped, and any other call goes to chamadas. The services are handed to the screen only
    // after the callback is set.
    TelaModos()
    {
        // "Leitura " is eight characters, so mid(8) keeps only the code. For example, "Leitura R1"
        // is recorded as "R1".
        servicos->aoChamar = [this](const QString& chamada) {
            if (chamada.startsWith(QLatin1String("Leitura ")))
                leituras << chamada.mid(8);
            else if (chamada != QLatin1String("LiberaLeitura"))
                chamadas << chamada;
            // "Retorno" is already in chamadas when the hook runs, so a hook that throws still
            // leaves the call recorded. The hook runs while the return screen is in progress,
            // which lets a test look at the ports at that moment.
            if (chamada == QLatin1String("Retorno") && aoRetornar)
                aoRetornar();
        };
        DefineServicos(servicos->servicos());
    }
    // Records the sender instead of confirming, so tests can count confirmations and check which
    // control raised each one; the key tests expect B_Confirma.
    void B_ConfirmaClick(QObject* sender) override { confirmacoes << sender; }
    // Records the stop as one call, "Parada " plus the table, so the Alt+F12 check reads "Parada
    // 101".
    void IniciaParadaProducao(const QVariant& tabela) override { chamadas << QStringLiteral("Parada ") + tabela.toString(); }

    // Each screen gets its own recorder, so the calls of a screen rebuilt in the middle of a test
    // never mix with the first screen's calls.
    std::shared_ptr<testsupport::ServicosGravados> servicos = testsupport::ServicosGravados::Novos();
    // Senders of B_ConfirmaClick, in call order, including repeats.
    QList<QObject*> confirmacoes;
    // Codes that reached the reader path, with their surrounding spaces kept.
    QStringList leituras;
    // Every other service call plus the stops from IniciaParadaProducao, in call order.
    QStringList chamadas;
    // Optional hook run on each "Retorno"; when it is empty the call is only recorded.
    std::function<void()> aoRetornar;
};

// Fixture opening TelaModos on the station, with the database helpers (sql, abre, tela, lista,
// banco, erros) taken from EstacaoDeTeste.
class ModosPesagem : public EstacaoDeTeste<TelaModos> {
protected:
    void SetUp() override
    {
        EstacaoDeTeste::SetUp();
        // Several tests rely on this user; for example, ChkPesagemManual only shows for SUPERVISOR
        // in the reader-and-scale mode.
        conecta(QStringLiteral("SUPERVISOR"));
    }
    // The update has no filter, so every scale parameter row is marked as a terminal without
    // serial ports. Tests that need no pseudo-terminals call this before opening the screen.
    void semPortas() { sql(QStringLiteral("update korva_pcp.parametro_balanca set terminal_sem_porta_serial = 1")); }

    // The operator picks an entry mode in the radio group.
    void modo(TelaModos& t, int item)
    {
        // The radio item index is the mode constant itself. A disabled item fails here instead of
        // letting the click do nothing unnoticed, and the check after the click confirms that the
        // screen took the mode.
        QRadioButton* b = t.cxRadioGroup1->item(item);
        ASSERT_TRUE(b && b->isEnabled()) << item;
        b->click();
        ASSERT_EQ(t.FormaEntrada(), item);
    }

    // A key pressed on the screen's focused control (the form sees it first).
    void tecla(TelaModos& t, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A key goes to the focused widget only when that widget is inside this screen's window.
        // Otherwise it goes to the form, so a focus left in another window cannot swallow the key.
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == &t ? foco : static_cast<QWidget*>(&t), Qt::Key(key), mods);
    }
};

} // namespace

// ---- Entry modes ----------------------------------------------------------------------------------

TEST_F(ModosPesagem, EachModeShowsEnablesAndOpensItsOwnOnAStationWithAPtyScaleAndReader)
{
    // Builds the scale and reader pseudo-terminal pairs and the port map under the test directory;
    // prontas() tells whether they came up.
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    ui::DialogScript script;
    TelaModos& t = abre();
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    // The line's default entry mode is reader and scale, so the screen opens in that mode.
    ASSERT_EQ(t.FormaEntrada(), weighing::feLeitorBalanca);
    ASSERT_TRUE(t.ComPortBalanca);
    // The test writes to the far end of the reader pair, and the screen reads the near end through
    // ComPortLeitor.
    Ponta leitor(portas.leitor.b());

    // The expected state for one mode: which panels show, which controls are enabled, whether the
    // weight can be typed, and which ports are open.
    struct Linha {
        int modo;
        bool tara, enderecamento, peso, etiqueta, quantidade, seletor, pesagemManual;
        bool f1, confirma, gancheira, pesoDigitado, leitorAberto, balancaAberta;
    };
    // reader and scale -> scale -> manual -> reader -> reader and scale -> scale -> reader and scale
    // -> scale -> reader
    const Linha balanca{weighing::feBalanca, true, true, true, false, false, true, false,
                        true, false, true, false, false, true};
    // Manual mode is the only row with a typed weight, a quantity panel and an enabled B_Confirma.
    const Linha manual{weighing::feManual, false, true, false, false, true, false, false,
                       false, true, true, true, false, true};
    const Linha leitura{weighing::feLeitor, false, false, false, true, false, false, false,
                        false, false, false, false, true, true};
    const Linha ambos{weighing::feLeitorBalanca, true, false, true, true, false, true, true,
                      false, false, true, false, true, true};
    // The screen starts in reader and scale, so the first row is the change from that mode to
    // scale. All four rows keep the scale port open; only the reader port follows the mode.
    const Linha tabela[] = {balanca, manual, leitura, ambos, balanca, ambos, balanca, leitura};
    // Each pass writes a new code (R1, R2, and so on), so a code left over from an earlier pass
    // cannot satisfy the current check.
    int codigo = 0;
    for (const Linha& l : tabela) {
        SCOPED_TRACE(l.modo);
        t.DBGrid1->setFocus(); // the lot field's exit would enable F1 in manual mode
        modo(t, l.modo);
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(!t.Panel3->isHidden(), l.tara);
        EXPECT_EQ(!t.Panel_Enderecamento->isHidden(), l.enderecamento);
        EXPECT_EQ(!t.Panel9->isHidden(), l.peso);
        EXPECT_EQ(!t.Panel_Etiqueta->isHidden(), l.etiqueta);
        EXPECT_EQ(!t.pnlQtdManual->isHidden(), l.quantidade);
        EXPECT_EQ(!t.cmbBalanca->isHidden(), l.seletor);
        EXPECT_EQ(!t.ChkPesagemManual->isHidden(), l.pesagemManual);
        EXPECT_EQ(t.SpeedButton10->isEnabled(), l.f1);
        EXPECT_EQ(t.B_Confirma->isEnabled(), l.confirma);
        EXPECT_EQ(t.cbGancheira->isEnabled(), l.gancheira);
        EXPECT_EQ(!t.Edit2->isReadOnly(), l.pesoDigitado);
        EXPECT_EQ(t.ComPortLeitor->isOpen(), l.leitorAberto);
        EXPECT_EQ(t.ComPortBalanca->isOpen(), l.balancaAberta);
        // Only manual mode turns the entry-mode check off.
        EXPECT_EQ(t.verifica_forma_entrada, l.modo != weighing::feManual);
        EXPECT_FALSE(t.Pesando);
        EXPECT_TRUE(t.Nova_Pesagem);
        // the reader delivers exactly when it is open
        const QString texto = QStringLiteral("R%1").arg(++codigo);
        t.leituras.clear();
        ASSERT_TRUE(leitor.escreve(texto.toLatin1() + "\r"));
        if (l.leitorAberto) {
            EXPECT_TRUE(espera([&] { return t.leituras.contains(texto); })) << t.leituras.join(u',').toStdString();
        } else {
            // No arrival can be polled for, so the test waits a fixed 150 ms and then checks that
            // nothing came.
            QTest::qWait(150);
            EXPECT_TRUE(t.leituras.isEmpty()) << t.leituras.join(u',').toStdString();
        }
    }
    // the mode before the change is remembered
    modo(t, weighing::feBalanca);
    // The last row left the screen in reader mode, so the switch to scale remembers feLeitor.
    EXPECT_EQ(t.indexFormaEntradaAntigo, weighing::feLeitor);
    // the reader's settings were stored when it closed
    QSettings ini(dir.path() + QStringLiteral("/CALVETRO/PORT.INI"), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/Port")).toString(), "COM2");
}

TEST_F(ModosPesagem, AModeNeedingAnUnconfiguredDeviceNamesItAndRearrangesNothing)
{
    // no reader port: the reader modes are refused, the scale modes are not
    semPortas();
    // With the reader port cleared, only the modes that need the reader are refused.
    sql(QStringLiteral("update korva_pcp.parametro_balanca set porta_leitor = null"));
    ui::DialogScript script;
    TelaModos& t = abre();
    const QString semLeitor =
        QStringLiteral("Terminal: DESOSSA01. É necessário configurar a porta do Leitor em Parâmetros de Produção!!");
    // Opening the screen applies the default mode, which needs the reader, so the error shows once
    // before any click.
    EXPECT_EQ(script.texts(), QStringList{semLeitor}) << "the show's own mode change";
    EXPECT_EQ(script.captions(), QStringList{".:: Erro ::."});
    script.clear();
    modo(t, weighing::feBalanca);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(t.Panel_Etiqueta->isHidden());
    EXPECT_FALSE(t.Panel3->isHidden());
    modo(t, weighing::feLeitor);
    EXPECT_EQ(script.texts(), QStringList{semLeitor});
    // The refusal leaves the radio button on the new item while the panels keep the scale mode's
    // layout.
    EXPECT_EQ(t.FormaEntrada(), weighing::feLeitor) << "the new item stays chosen";
    EXPECT_TRUE(t.Panel_Etiqueta->isHidden()) << "the panels stay as they were";
    EXPECT_FALSE(t.Panel3->isHidden());
    EXPECT_FALSE(t.Panel9->isHidden());
    EXPECT_TRUE(t.SpeedButton10->isEnabled());

    // a network scale without its address
    script.clear();
    // Restores the reader port, then makes item 12 the default scale with no IP, so the refusal
    // comes from the scale.
    sql(QStringLiteral("update korva_pcp.parametro_balanca set porta_leitor = 'COM2'"));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set padrao = 0 where id_parametro_balanca_item = 11"));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set padrao = 1, ip = null where id_parametro_balanca_item = 12"));
    // Both objects are dropped so that abre builds a new screen and list from the changed rows.
    tela.reset();
    lista.reset();
    TelaModos& r = abre();
    // Other messages may come first, so only the last one is checked.
    EXPECT_EQ(script.texts().value(script.texts().size() - 1),
              "Terminal: DESOSSA01. É necessário configurar o IP da Balança em Parâmetros de Produção!!")
        << script.texts().join(u'|').toStdString();
    EXPECT_FALSE(r.ComPortLeitor->isOpen());
}

TEST_F(ModosPesagem, AScaleWithoutAPortIsRefusedInTheScaleModes)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    // Clears the scale port in both tables, so neither source can supply it.
    sql(QStringLiteral("update korva_pcp.parametro_balanca set porta = null"));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set porta = null"));
    // The line opens in reader mode, where no scale is needed.
    sql(QStringLiteral("update korva_pcp.linha_producao set forma_entrada_padrao = 'L'"));
    ui::DialogScript script;
    TelaModos& t = abre();
    ASSERT_EQ(t.FormaEntrada(), weighing::feLeitor);
    EXPECT_FALSE(script.texts().join(u'|').contains(QStringLiteral("Terminal:"))) << "the reader mode needs no scale";
    EXPECT_TRUE(t.ComPortLeitor->isOpen());
    script.clear();
    modo(t, weighing::feBalanca);
    EXPECT_EQ(script.texts().value(script.texts().size() - 1),
              "Terminal: DESOSSA01. É necessário configurar a porta da Balança em Parâmetros de Produção!!")
        << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(t.ComPortLeitor->isOpen()) << "the reader stays open";
    // The refused change keeps the reader layout: the label panel shows and the tare panel stays
    // hidden.
    EXPECT_FALSE(t.Panel_Etiqueta->isHidden());
    EXPECT_TRUE(t.Panel3->isHidden());
}

// ---- Opening and closing a weighing ---------------------------------------------------------------

TEST_F(ModosPesagem, F1OpensAndClosesTheWeighingInScaleModeAndDoesNothingWhenDisabled)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    ui::DialogScript script;
    TelaModos& t = abre();
    modo(t, weighing::feBalanca);
    EXPECT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
    // F1 opens the weighing and switches the scale on; the caption then offers closing, in red.
    tecla(t, Qt::Key_F1);
    EXPECT_TRUE(t.Pesando);
    EXPECT_TRUE(t.b_Liga->isChecked());
    EXPECT_EQ(t.SpeedButton10->text(), "F1-E&ncerrar");
    EXPECT_EQ(t.SpeedButton10->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    // Ctrl+F1 toggles too, so it closes the open weighing and turns the caption back to green.
    tecla(t, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_FALSE(t.Pesando);
    EXPECT_FALSE(t.b_Liga->isChecked());
    EXPECT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
    EXPECT_EQ(t.SpeedButton10->palette().color(QPalette::ButtonText), QColor(0, 128, 0));

    // the product field switches the scale off
    tecla(t, Qt::Key_F1);
    ASSERT_TRUE(t.b_Liga->isChecked());
    // TabFocusReason makes the move look like the operator's, so the field's entry handling runs
    // and switches the scale off.
    t.Edit3->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(t.b_Liga->isChecked());

    // reader mode: F1 is disabled and does nothing
    modo(t, weighing::feLeitor);
    // In reader mode F1 is disabled, and the key must not go around the button.
    ASSERT_FALSE(t.SpeedButton10->isEnabled());
    const QString antes = t.SpeedButton10->text();
    tecla(t, Qt::Key_F1);
    EXPECT_FALSE(t.Pesando);
    EXPECT_EQ(t.SpeedButton10->text(), antes);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ModosPesagem, AClosedOrderIgnoresEveryKeyAndRefusesToOpenAWeighing)
{
    semPortas();
    // With production control off and stop control on, the order's state decides on its own
    // whether weighings are allowed.
    sql(QStringLiteral("update korva_pcp.parametros set utiliza_controle_producao = 0, utiliza_controle_paradas = 1"));
    // This state marks order 1001 as closed (OrdemEncerrada is true).
    sql(QStringLiteral("update korva_pcp.ordem_producao set situacao = 'A' where id_ordem_producao = 1001"));
    ui::DialogScript script;
    TelaModos& t = abre();
    ASSERT_EQ(t.FormaEntrada(), weighing::feLeitorBalanca);
    ASSERT_EQ(lista->CampoOrdem(QStringLiteral("SITUACAO")).toString(), "A");
    EXPECT_TRUE(t.OrdemEncerrada());
    EXPECT_TRUE(script.shown().isEmpty()) << "the label reading mode opens no weighing by F1";
    t.DBGrid1->setFocus();
    // Every function key is pressed with each of the four modifiers, plus the code-entry shortcut.
    // None of them may show a dialog, confirm, call a service, read a code or move the focus.
    for (int f = Qt::Key_F1; f <= Qt::Key_F12; ++f)
        for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                        Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)})
            tecla(t, f, m);
    tecla(t, Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(t.confirmacoes.isEmpty());
    EXPECT_TRUE(t.chamadas.isEmpty()) << t.chamadas.join(u',').toStdString();
    EXPECT_TRUE(t.leituras.isEmpty());
    EXPECT_FALSE(t.Pesando);
    EXPECT_FALSE(t.CheckBox2->isChecked());
    EXPECT_FALSE(t.cbGancheira->isChecked());
    EXPECT_TRUE(t.DBGrid1->hasFocus());

    // the scale mode closes (F1) the weighing: refused, only "Sair" is left
    modo(t, weighing::feBalanca);
    // Switching to scale mode tries to open a weighing as F1 would. The refusal locks the product,
    // F1, the lookup and the confirmation, and leaves only B_Sair enabled.
    EXPECT_EQ(script.texts(), QStringList{"Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "});
    EXPECT_EQ(script.captions(), QStringList{".:: Advertência ::."});
    EXPECT_FALSE(t.Pesando);
    EXPECT_FALSE(t.b_Liga->isChecked());
    EXPECT_TRUE(t.Edit3->isReadOnly());
    EXPECT_FALSE(t.SpeedButton10->isEnabled());
    EXPECT_FALSE(t.DBLookupComboBox1->isEnabled());
    EXPECT_FALSE(t.B_Confirma->isEnabled());
    EXPECT_TRUE(t.B_Sair->isEnabled());

    // with production control the order's own state rules: the weighing opens
    script.clear();
    // The same closed order, now with production control on; the screen is rebuilt so the new
    // parameter is read.
    sql(QStringLiteral("update korva_pcp.parametros set utiliza_controle_producao = 1"));
    tela.reset();
    lista.reset();
    TelaModos& c = abre();
    modo(c, weighing::feBalanca);
    c.SpeedButton10->click();
    EXPECT_TRUE(c.Pesando);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ModosPesagem, AnOrderMovedByGroupedByLotLabelsWeighsItsOwnProductAndF3InTheLabelFieldLooksItUp)
{
    semPortas();
    // Reader type 'L' with no reader port is the setting that the keyboard wedge test below also
    // uses.
    sql(QStringLiteral("update korva_pcp.parametro_balanca set tipo_leitor = 'L', porta_leitor = null"));
    ui::DialogScript script;
    // Order 2004 on the "Industrializados" line, whose product should become 2003 in every
    // weighing mode.
    TelaModos& t = abre(QStringLiteral("2004"), QStringLiteral("Industrializados"));
    int consultas = 0;
    // Counts the clicks on the lookup button, so the test can tell which command F3 ran.
    QObject::connect(t.btnOp, &QToolButton::clicked, &t, [&] { ++consultas; });
    // every mode with the scale or typed weight takes the order's product and shows the look-up
    for (int m : {weighing::feBalanca, weighing::feManual, weighing::feLeitorBalanca}) {
        SCOPED_TRACE(m);
        // The fields are emptied before each mode, so every mode has to fill them again itself.
        t.Edit3->clear();
        t.Label13->clear();
        t.DBGrid1->setFocus();
        modo(t, m);
        EXPECT_EQ(t.Edit3->text(), "2003");
        EXPECT_EQ(t.Label13->text(), "Gordura Bovina Industrial");
        EXPECT_FALSE(t.btnOp->isHidden());
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();

    // F3 in the label field is the look-up while its button shows, the species otherwise
    t.b_Liga->setChecked(true);
    t.Edit6->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(t.Edit6->hasFocus());
    tecla(t, Qt::Key_F3);
    EXPECT_EQ(consultas, 1);
    EXPECT_TRUE(t.b_Liga->isChecked());
    // With the lookup button hidden, F3 in the label field falls back to the species command.
    t.btnOp->setVisible(false);
    tecla(t, Qt::Key_F3);
    EXPECT_EQ(consultas, 1);
    EXPECT_FALSE(t.b_Liga->isChecked()) << "the species' command";
}

// ---- Keys ---------------------------------------------------------------------------------------------

TEST_F(ModosPesagem, AltSReachesSairInEveryLanguageAndTheFocusStartsOnWhatIsMissing)
{
    semPortas();
    struct Caso {
        ui::Idioma idioma;
        Qt::Key tecla; // the mnemonic of "&Sair" in the language
    };
    // English uses X as the mnemonic of the exit button, while Portuguese and Spanish use S.
    for (const Caso& c : {Caso{ui::Portugues, Qt::Key_S}, Caso{ui::Espanhol, Qt::Key_S}, Caso{ui::Ingles, Qt::Key_X}}) {
        SCOPED_TRACE(int(c.idioma));
        ui::DialogScript script;
        // order 1002 brings its lot: the product is what the operator types first
        TelaModos& t = abre(QStringLiteral("1002"));
        EXPECT_EQ(t.Edit4->text(), "102");
        EXPECT_EQ(QApplication::focusWidget(), t.Edit3);
        // The language changes after the screen opens, so the translated captions and mnemonics
        // are the ones checked.
        ui::AplicaIdioma(c.idioma);
        // no other control of the screen takes the letter of "Sair"
        const QChar letra = QChar(c.tecla).toLower();
        for (QAbstractButton* b : t.findChildren<QAbstractButton*>()) {
            if (b == t.B_Sair || !b->isVisibleTo(&t))
                continue;
            // The mnemonic is the character after the first '&'. A clash is any other visible
            // button whose mnemonic matches the exit letter, ignoring case.
            const qsizetype i = b->text().indexOf(u'&');
            EXPECT_FALSE(i >= 0 && i + 1 < b->text().size() && b->text().at(i + 1).toLower() == letra)
                << b->objectName().toStdString() << " " << b->text().toStdString();
        }
        tecla(t, c.tecla, Qt::AltModifier);
        // Closing is not immediate, so the test waits up to 2000 ms for the screen to hide.
        EXPECT_TRUE(espera([&] { return !t.isVisible(); }, 2000)) << "Alt+" << char(c.tecla) << " closes the screen";
        // Portuguese is restored for the next language and for the tests that follow.
        ui::AplicaIdioma(ui::Portugues);
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
    }
}

TEST_F(ModosPesagem, FunctionKeysReachTheirCommandsWithTheirModifiers)
{
    semPortas();
    sql(QStringLiteral("update korva_pcp.parametros set utiliza_controle_paradas = 1"));
    ui::DialogScript script;
    TelaModos& t = abre();
    ASSERT_EQ(t.FormaEntrada(), weighing::feLeitorBalanca);
    t.DBGrid1->setFocus();

    // F5 confirms whatever is held, also with the button disabled (the confirmation checks it)
    ASSERT_FALSE(t.B_Confirma->isEnabled());
    tecla(t, Qt::Key_F5);
    tecla(t, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(t.confirmacoes, (QList<QObject*>{t.B_Confirma, t.B_Confirma}));
    // Alt+F10 reverses labels, Ctrl+F10 and F10 the last weighing
    tecla(t, Qt::Key_F10, Qt::AltModifier);
    tecla(t, Qt::Key_F10, Qt::ControlModifier);
    tecla(t, Qt::Key_F10);
    // Alt+F10 runs the label reversal; Ctrl+F10 and plain F10 both run the last-weighing reversal.
    EXPECT_EQ(t.chamadas, (QStringList{"EstornaEtiquetas", "Ultima", "Ultima"}));
    // Ctrl+F3 and Ctrl+F2 focus the product and the lot
    tecla(t, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(t.Edit3->hasFocus());
    tecla(t, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(t.Edit4->hasFocus());
    // F2, F3, F6, F11: the scale off, the weighing button to "Abrir", focus on their field
    const struct {
        int tecla;
        QWidget* campo;
    } foco[] = {{Qt::Key_F2, t.Edit3}, {Qt::Key_F3, t.DBLookupComboBox1}, {Qt::Key_F4, t.DBLookupComboBox2},
                {Qt::Key_F6, t.DBLookupComboBox3}, {Qt::Key_F11, t.Edit4}, {Qt::Key_F7, t.Edit2}};
    for (const auto& f : foco) {
        SCOPED_TRACE(f.tecla - Qt::Key_F1 + 1);
        t.DBGrid1->setFocus();
        t.b_Liga->setChecked(true);
        // The caption is set to the closing text by hand, so the reset to "F1-&Abrir" can be seen.
        t.SpeedButton10->setText(QStringLiteral("F1-E&ncerrar"));
        tecla(t, f.tecla, Qt::ShiftModifier);
        EXPECT_TRUE(f.campo->hasFocus());
        if (f.tecla != Qt::Key_F7) {
            EXPECT_FALSE(t.b_Liga->isChecked());
            EXPECT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
        }
    }
    // F12 toggles typing the label by hand
    t.DBGrid1->setFocus();
    tecla(t, Qt::Key_F12);
    EXPECT_TRUE(t.CheckBox2->isChecked());
    EXPECT_TRUE(t.Edit6->isEnabled());
    t.DBGrid1->setFocus();
    // Ctrl+F12 toggles back, disabling the label field again.
    tecla(t, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_FALSE(t.CheckBox2->isChecked());
    EXPECT_FALSE(t.Edit6->isEnabled());
    // F8: the hook rack
    tecla(t, Qt::Key_F8);
    EXPECT_TRUE(t.cbGancheira->isChecked());
    // Shift+Ctrl+E: a code typed in an input box goes the reader's way; an empty one nowhere
    script.answerText(QStringLiteral(" R0012345678901A1 "));
    tecla(t, Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier);
    script.answerText(QStringLiteral("   "));
    tecla(t, Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(t.leituras, QStringList{" R0012345678901A1 "});
    EXPECT_EQ(script.captions(), (QStringList{"Entrada da Desossa - Código de Barras", "Entrada da Desossa - Código de Barras"}));
    EXPECT_EQ(script.texts().value(0), "Código de Barras:");
    // Alt+F12 closes an open weighing first, then starts a stop of the order's table
    t.chamadas.clear();
    // In scale mode F1 opens a weighing, so Alt+F12 has one to close before it starts the stop.
    modo(t, weighing::feBalanca);
    tecla(t, Qt::Key_F1);
    ASSERT_TRUE(t.Pesando);
    tecla(t, Qt::Key_F12, Qt::AltModifier);
    EXPECT_FALSE(t.Pesando);
    // 101 is the table of this order, as passed to IniciaParadaProducao.
    EXPECT_EQ(t.chamadas, QStringList{"Parada 101"});
    EXPECT_FALSE(t.CheckBox2->isChecked()) << "Alt+F12 is not F12";
    // in the scale mode Shift+Ctrl+E is nothing
    script.clear();
    // Code entry by hand exists only in the reader modes.
    tecla(t, Qt::Key_E, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ModosPesagem, F9GoesToTheTareOrTellsThatItIsFixed)
{
    semPortas();
    ui::DialogScript script;
    TelaModos& t = abre();
    modo(t, weighing::feBalanca);
    t.DBGrid1->setFocus();
    // With a free tare, F9 moves the focus to the tare field.
    tecla(t, Qt::Key_F9);
    EXPECT_TRUE(t.NumEdit1->hasFocus());
    EXPECT_TRUE(script.shown().isEmpty());
    // With a fixed tare, F9 explains why the tare cannot be edited instead of moving the focus.
    t.tara_fixa = true;
    t.DBGrid1->setFocus();
    tecla(t, Qt::Key_F9);
    EXPECT_EQ(script.texts(), QStringList{"A tara da Carretilha foi fixada nos parâmetros com o valor atual!"});
    // called without a sender (by the screen itself) it says nothing
    script.clear();
    // A null sender means the call came from the screen itself, and the message is shown only for
    // an operator's key or click.
    t.SpeedButton2Click(nullptr);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ModosPesagem, ManualModeConfirmsWhenTheQuantityFieldIsLeft)
{
    semPortas();
    ui::DialogScript script;
    TelaModos& t = abre();
    modo(t, weighing::feManual);
    EXPECT_TRUE(t.Edit2->hasFocus());
    EXPECT_FALSE(t.Edit2->isReadOnly());
    EXPECT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
    // Leaving the weight field confirms nothing in manual mode; leaving the quantity with a weight
    // present confirms once.
    t.Edit2->setValue(12.5);
    t.nEdtQtdManual->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(t.confirmacoes.isEmpty()) << "leaving the weight is no confirmation in manual mode";
    t.nEdtQtdManual->setValue(2);
    t.Edit3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.confirmacoes, QList<QObject*>{t.B_Confirma});
    // no weight: leaving the quantity confirms nothing
    t.Edit2->setValue(0);
    t.nEdtQtdManual->setFocus(Qt::TabFocusReason);
    t.Edit3->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.confirmacoes.size(), 1);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ModosPesagem, AKeyboardWedgeReaderKeepsTheLabelFieldEnabledInTheReaderModes)
{
    semPortas();
    sql(QStringLiteral("update korva_pcp.parametro_balanca set tipo_leitor = 'L', porta_leitor = null"));
    ui::DialogScript script;
    TelaModos& t = abre();
    for (int m : {weighing::feLeitor, weighing::feLeitorBalanca}) {
        SCOPED_TRACE(m);
        modo(t, m);
        // A keyboard wedge reader needs the typed-label box checked, so the box stays checked but
        // hidden, and the label field stays enabled in both reader modes.
        EXPECT_TRUE(t.CheckBox2->isHidden());
        EXPECT_TRUE(t.CheckBox2->isChecked());
        EXPECT_FALSE(t.Panel_Etiqueta->isHidden());
        EXPECT_TRUE(t.Edit6->isEnabled());
        t.DBGrid1->setFocus();
        tecla(t, Qt::Key_F12);
        EXPECT_TRUE(t.Edit6->isEnabled()) << "F12 cannot switch off the hidden box";
        EXPECT_TRUE(t.CheckBox2->isChecked());
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ModosPesagem, ThePesagemManualBoxSwitchesBetweenTypedAndScaleWeight)
{
    semPortas();
    ui::DialogScript script;
    TelaModos& t = abre();
    ASSERT_EQ(t.FormaEntrada(), weighing::feLeitorBalanca);
    ASSERT_FALSE(t.ChkPesagemManual->isHidden()) << "SUPERVISOR weighs by hand with the reader";
    // Checking the box switches to typed weight: the weight becomes editable, confirmation is
    // enabled, the weight panel hides, and the scale and weighing stop.
    t.ChkPesagemManual->click();
    EXPECT_FALSE(t.Edit2->isReadOnly());
    EXPECT_TRUE(t.B_Confirma->isEnabled());
    EXPECT_TRUE(t.Panel9->isHidden());
    EXPECT_FALSE(t.b_Liga->isChecked());
    EXPECT_FALSE(t.Pesando);
    // Unchecking returns to scale weight and opens the weighing again with the scale on.
    t.ChkPesagemManual->click();
    EXPECT_TRUE(t.Edit2->isReadOnly());
    EXPECT_FALSE(t.B_Confirma->isEnabled());
    EXPECT_FALSE(t.Panel9->isHidden());
    EXPECT_TRUE(t.b_Liga->isChecked());
    EXPECT_TRUE(t.Pesando);
    // a change to the scale mode unchecks and hides it
    t.ChkPesagemManual->click();
    modo(t, weighing::feBalanca);
    EXPECT_TRUE(t.ChkPesagemManual->isHidden());
    EXPECT_FALSE(t.ChkPesagemManual->isChecked());
    EXPECT_FALSE(t.B_Confirma->isEnabled());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

// ---- Toolbar ------------------------------------------------------------------------------------------

TEST_F(ModosPesagem, TheReaderSetUpDialogReopensTheReaderWithTheChosenSettingsAndStoresThem)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    ui::DialogScript script;
    TelaModos& t = abre();
    ASSERT_TRUE(t.ComPortLeitor->isOpen());
    // The reader opens at 9600 baud from the stored settings before the dialog changes them.
    ASSERT_EQ(t.ComPortLeitor->baudRate(), 9600);
    bool fechadaNoDialogo = false;
    // The answer checks that the reader is closed while the dialog is up, then picks 19200 by its
    // item data and the even parity item before accepting.
    script.answer([&](QDialog& d) {
        auto& f = static_cast<TF_ConfiguraPortaSerial&>(d);
        fechadaNoDialogo = !t.ComPortLeitor->isOpen();
        EXPECT_EQ(f.cmbPorta->currentText(), "COM2");
        EXPECT_EQ(f.cmbVelocidade->currentText(), "9600");
        f.cmbVelocidade->setCurrentIndex(f.cmbVelocidade->findData(19200));
        f.cmbParidade->setCurrentIndex(2); // even
        f.SpeedButton2->click();
        return int(ui::mrOk);
    });
    t.B_ConfLeitor->click();
    // The port is closed before the dialog opens, so the dialog works on a free device.
    EXPECT_TRUE(fechadaNoDialogo);
    EXPECT_EQ(script.classNames(), QStringList{"TF_ConfiguraPortaSerial"});
    ASSERT_TRUE(t.ComPortLeitor->isOpen());
    EXPECT_EQ(t.ComPortLeitor->baudRate(), 19200);
    EXPECT_EQ(t.ComPortLeitor->parity(), QSerialPort::EvenParity);
    QSettings ini(dir.path() + QStringLiteral("/CALVETRO/PORT.INI"), QSettings::IniFormat);
    // Accepting stores the new baud rate and parity in PORT.INI as well as applying them to the
    // port.
    EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/BaudRate")).toInt(), 19200);
    EXPECT_EQ(ini.value(QStringLiteral("ComPortLeitor/Parity")).toString(), "Even");
    // and it reads codes again
    Ponta leitor(portas.leitor.b());
    ASSERT_TRUE(leitor.escreve("R77\r"));
    EXPECT_TRUE(espera([&] { return t.leituras == QStringList{"R77"}; })) << t.leituras.join(u',').toStdString();

    // cancelled: the port opens again as it was
    script.clear();
    // On cancel the port is reopened with its current settings, which are still the 19200 chosen
    // above.
    script.answer(ui::mrCancel);
    t.B_ConfLeitor->click();
    EXPECT_TRUE(t.ComPortLeitor->isOpen());
    EXPECT_EQ(t.ComPortLeitor->baudRate(), 19200);
}

TEST_F(ModosPesagem, TheReturnScreenGetsTheDevicesAndGivesThemBackAlsoWhenItFails)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    ui::DialogScript script;
    TelaModos& t = abre();
    ASSERT_TRUE(t.btnRetornarMateriaPrima->isEnabled());
    // The scale port is held in a local pointer for the hook, which checks this object while the
    // return screen runs.
    QSerialPort* balanca = t.ComPortBalanca;
    ASSERT_TRUE(balanca && balanca->isOpen());
    bool livres = false;
    // The hook records whether both ports were closed at the moment the return screen ran.
    t.aoRetornar = [&] { livres = !t.ComPortLeitor->isOpen() && !balanca->isOpen(); };
    t.btnRetornarMateriaPrima->click();
    EXPECT_EQ(t.chamadas, QStringList{"Retorno"});
    EXPECT_TRUE(livres);
    EXPECT_TRUE(t.ComPortLeitor->isOpen());
    EXPECT_TRUE(t.ComPortBalanca->isOpen());

    // A failing return screen must still give both ports back.
    t.aoRetornar = [] { throw std::runtime_error("A tela de retorno falhou."); };
    t.btnRetornarMateriaPrima->click();
    // The fixture collects the exception's message in erros instead of letting it escape the
    // click.
    EXPECT_EQ(erros, QStringList{"A tela de retorno falhou."});
    erros.clear();
    EXPECT_TRUE(t.ComPortLeitor->isOpen());
    EXPECT_TRUE(t.ComPortBalanca->isOpen());
}

TEST_F(ModosPesagem, GrfPackagesPrintersAndStopsGetWhatTheyNeed)
{
    semPortas();
    ui::DialogScript script;
    TelaModos& t = abre(QStringLiteral("1002"));
    // Loading GRF stores the layout numbers as key 99 in the IN-clause helper table, and the test
    // reads them back in order.
    t.B_CarregarGRF->click();
    db::Query chaves(*banco);
    chaves.setSQL(QStringLiteral("select numero from korva.clausula_in where chave = 99 order by numero"));
    chaves.Open();
    QStringList layouts;
    for (; !chaves.Eof(); chaves.Next())
        layouts << chaves.Fields(0).AsString();
    EXPECT_EQ(layouts, (QStringList{"20", "21"})) << "the destination's layout and the line's";
    t.b_Impressora->click();
    // Both commands are recorded as service calls, in the order they were clicked.
    EXPECT_EQ(t.chamadas, (QStringList{"GRF", "Impressora"}));
    // the stop button only while its panel shows
    t.chamadas.clear();
    // The stop panel is not showing, so the stop command does nothing.
    t.b_pararClick();
    EXPECT_TRUE(t.chamadas.isEmpty());
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ModosPesagem, TheScreenSpeaksSpanishAndEnglishAndItsCommandsStillWork)
{
    semPortas();
    ui::DialogScript script;
    TelaModos& t = abre();
    modo(t, weighing::feBalanca);
    // Scale mode was chosen first, so the F1 caption being retranslated is the opening one.
    ui::AplicaIdioma(ui::Espanhol);
    EXPECT_EQ(t.windowTitle(), "Detalles Entrada Producción");
    EXPECT_EQ(t.cxRadioGroup1->title(), "Forma de Entrada");
    EXPECT_EQ(t.cxRadioGroup1->item(weighing::feLeitorBalanca)->text(), "Lector y Balanza");
    EXPECT_EQ(t.B_Confirma->text(), "F5 - &Confirma");
    EXPECT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
    ui::AplicaIdioma(ui::Ingles);
    EXPECT_EQ(t.cxRadioGroup1->title(), "Entry Mode");
    EXPECT_EQ(t.SpeedButton10->text(), "F1-&Open");
    EXPECT_EQ(t.lblPeso->text(), "Net Weight");
    // F1 knows its captions in any language
    t.DBGrid1->setFocus();
    tecla(t, Qt::Key_F1);
    EXPECT_TRUE(t.Pesando);
    // Each language has its own pair of F1 captions, and the toggle uses the current language's
    // pair.
    EXPECT_EQ(t.SpeedButton10->text(), "F1-C&lose");
    tecla(t, Qt::Key_F1);
    EXPECT_FALSE(t.Pesando);
    // the caption keeps what it says, not what the weighing flag says: F2 leaves a weighing open
    // with "F1-&Abrir"
    tecla(t, Qt::Key_F1);
    // F2 switches the scale off and resets the caption to the opening text, but leaves Pesando
    // set.
    tecla(t, Qt::Key_F2);
    EXPECT_TRUE(t.Pesando);
    EXPECT_EQ(t.SpeedButton10->text(), "F1-&Open");
    // The caption is retranslated by what it currently says, not by Pesando, so it stays the
    // opening text in every language.
    ui::AplicaIdioma(ui::Espanhol);
    EXPECT_EQ(t.SpeedButton10->text(), "F1-&Abrir");
    ui::AplicaIdioma(ui::Ingles);
    EXPECT_EQ(t.SpeedButton10->text(), "F1-&Open");
    {
        // The dialog is built directly in English and destroyed at the end of the block, without
        // going through the dialog script.
        TF_ConfiguraPortaSerial dialogo(t.ComPortLeitor, &t);
        EXPECT_EQ(dialogo.windowTitle(), "Serial Port Settings");
        EXPECT_EQ(dialogo.cmbParidade->itemText(1), "Odd");
    }
    ui::AplicaIdioma(ui::Portugues);
    EXPECT_EQ(t.cxRadioGroup1->title(), "Forma Entrada");
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}

TEST_F(ModosPesagem, AModeChangeKeepsTheScaleTheOperatorChoseInTheCombo)
{
    PortasDeTeste portas(dir.path());
    ASSERT_TRUE(portas.prontas());
    // A local TCP server stands in for the network scale of item 12; its port is written to that
    // item.
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    sql(QStringLiteral("update korva_pcp.parametro_balanca_item set ip_porta = %1 where id_parametro_balanca_item = 12")
            .arg(servidor.serverPort()));
    ui::DialogScript script;
    TelaModos& t = abre();
    ASSERT_TRUE(t.ComPortBalanca && t.ComPortBalanca->isOpen()) << "the default scale on COM1";
    QSerialPort* serial = t.ComPortBalanca;
    // The combo lists the serial default scale and the network scale.
    ASSERT_EQ(t.cmbBalanca->count(), 2);
    t.cmbBalanca->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal the operator's choice would raise is
    // emitted by hand.
    emit t.cmbBalanca->activated(1);
    // Choosing the network scale connects to the server and closes the default serial port.
    ASSERT_TRUE(espera([&] { return servidor.hasPendingConnections(); }));
    EXPECT_EQ(t.ssClientBalanca->state(), QAbstractSocket::ConnectedState);
    EXPECT_FALSE(serial->isOpen());
    // A mode change in either scale mode must keep the chosen network scale: the socket stays
    // connected, the serial port stays closed, and the combo stays on item 1.
    for (int m : {weighing::feBalanca, weighing::feLeitorBalanca}) {
        SCOPED_TRACE(m);
        modo(t, m);
        EXPECT_EQ(t.parametroPeriferico.balancaComunicacao, "I");
        EXPECT_EQ(t.ssClientBalanca->state(), QAbstractSocket::ConnectedState);
        EXPECT_FALSE(serial->isOpen()) << "the default scale is not taken back";
        EXPECT_EQ(t.cmbBalanca->currentIndex(), 1);
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
}
