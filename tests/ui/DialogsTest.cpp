// The dialog seam, the message forms and the application's exception routing.
#include "support/UiTestSupport.h"

#include "app/Exceptions.h"
#include "ui/Dialogs.h"
#include "ui/U_Mensagem.h"
#include "ui/U_MensagemPadrao.h"

#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using ui::DialogScript;

TEST(DialogSeam, AnswersInOrderAndRecordsWhatWasShown)
{
    DialogScript script;
    // The script hands out its answers in queue order, one per dialog shown: the warning takes
    // mrOk, the first question takes Yes (true), the second takes mrNo (false), and the first
    // input box returns "7891234".
    script.answer(ui::mrOk).answerButton(QMessageBox::Yes).answer(ui::mrNo).answerText(QStringLiteral("7891234"));
    // The fifth answer cancels the second input box, which then returns its default text "padrão",
    // as the last check below shows.
    script.answer(ui::mrCancel);

    ui::ShowWarning(QStringLiteral("Porta de Comunicação parametrizada \"COM3\" não existe ou está indisponível."));
    EXPECT_TRUE(ui::AskYesNo(QStringLiteral("Deseja estornar a ultima pesagem?")));
    EXPECT_FALSE(ui::AskYesNo(QStringLiteral("Confirma o Logoff da Aplicação?"), QMessageBox::Warning));
    EXPECT_EQ(ui::InputBox(QStringLiteral("Entrada da Desossa - Código de Barras"), QStringLiteral("Código de Barras:")),
              "7891234");
    EXPECT_EQ(ui::InputBox(QStringLiteral("Título"), QStringLiteral("Valor:"), QStringLiteral("padrão")), "padrão");

    // Captions follow the kind of dialog and not the icon: both questions get "Confirmação" even
    // though the second asks for the Warning icon, and input boxes keep the title they were given.
    EXPECT_EQ(script.captions(), (QStringList{".:: Advertência ::.", ".:: Confirmação ::.", ".:: Confirmação ::.",
                                              "Entrada da Desossa - Código de Barras", "Título"}));
    EXPECT_EQ(script.texts().first(), "Porta de Comunicação parametrizada \"COM3\" não existe ou está indisponível.");
    EXPECT_EQ(script.texts().at(3), "Código de Barras:");
    EXPECT_EQ(script.classNames().first(), "QMessageBox");
    // pending() at zero means all five queued answers were used, and unanswered() at zero means no
    // dialog had to fall back to its default.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.unanswered(), 0);
}

TEST(DialogSeam, DialogsBeyondTheScriptGetTheirDefaultAnswer)
{
    // With nothing queued, both dialogs get their default answer and each one counts as
    // unanswered.
    DialogScript script;
    ui::ShowError(QStringLiteral("Terminal: X. É necessário configurar a porta da Balança em Parâmetros de Produção!!"));
    // a question's default button is Yes
    EXPECT_TRUE(ui::AskYesNo(QStringLiteral("Pergunta?")));
    EXPECT_EQ(script.unanswered(), 2);
    EXPECT_EQ(script.captions().first(), ".:: Erro ::.");
    // The error box's default answer is recorded as QMessageBox::Ok.
    EXPECT_EQ(script.shown().first().result, int(QMessageBox::Ok));
}

TEST(DialogSeam, MessageTextsArePlainTextWithLineBreaks)
{
    DialogScript script;
    script.answer(ui::mrOk);
    // The "\r" becomes "\n" and the tags stay literal, so the text is not read as rich text.
    ui::ShowInformation(QStringLiteral("Linha <b>1</b>\rLinha 2"));
    EXPECT_EQ(script.texts().first(), "Linha <b>1</b>\nLinha 2");
}

// A fresh SoundRecorder for each test means sounds.played lists only the sounds played by that
// test's showings.
class MessageForms : public ::testing::Test {
protected:
    uitest::SoundRecorder sounds;
    DialogScript script;
};

TEST_F(MessageForms, MostraMensagemShowsTheTextUnchangedInLinesMode)
{
    bool linesMode = false;
    int pointSize = 0;
    // An answer given as a callable gets the live dialog while it is shown, so it can inspect or
    // drive the dialog before returning the result to record.
    script.answer([&](QDialog& d) {
        auto& m = static_cast<TF_Mensagem&>(d);
        // Lines mode shows pnlMsgLinhas and hides Panel1, the panel used when a screen drives the
        // form.
        linesMode = m.pnlMsgLinhas->isVisible() && !m.Panel1->isVisible();
        pointSize = m.lblPnlMsg->font().pointSize();
        return int(ui::mrOk);
    });
    // The outer spaces are kept and "\r" becomes "\n", and 27 becomes the point size of the
    // message label.
    MostraMensagem(QStringLiteral("  Etiqueta inválida!\rLeia novamente  "), 27);
    EXPECT_EQ(script.classNames(), QStringList{"TF_Mensagem"});
    EXPECT_EQ(script.texts().first(), "  Etiqueta inválida!\nLeia novamente  ");
    EXPECT_TRUE(linesMode);
    EXPECT_EQ(pointSize, 27);
    EXPECT_EQ(sounds.played, QStringList{"beep"}); // no sound file: the beep
}

TEST_F(MessageForms, EveryShowingPlaysTheErrorFileWhenItExists)
{
    sounds.addFile(QStringLiteral("erro.WAV")); // names match without regard to case
    script.answer(ui::mrOk).answer(ui::mrOk);
    // Each of the two showings plays the file again, so it is listed twice.
    MostraMensagem(QStringLiteral("Um"), 20);
    MostraMensagem(QStringLiteral("Dois"), 20);
    EXPECT_EQ(sounds.played, (QStringList{"erro.WAV", "erro.WAV"}));
}

TEST_F(MessageForms, F5ClosesBothModesAndEscClosesNothing)
{
    // closedByEsc starts true, so the test passes only if the callable really ran and Esc left the
    // form open.
    bool closedByEsc = true;
    bool closedByF5 = false;
    script.answer([&](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        closedByEsc = !d.isVisible();
        QTest::keyClick(&d, Qt::Key_F5);
        closedByF5 = !d.isVisible();
        return 42; // would show if nothing had closed it
    });
    MostraMensagem(QStringLiteral("Etiqueta já Lida!"), 30);
    EXPECT_FALSE(closedByEsc);
    EXPECT_TRUE(closedByF5);
    // The recorded result is mrOk from F5, not the 42 the callable returned.
    EXPECT_EQ(script.shown().first().result, ui::mrOk);

    // panel mode, driven by a screen
    TF_Mensagem panel;
    // After ExecModal the global still points at this panel, so showing the form does not reset
    // it.
    F_Mensagem = &panel;
    // In panel mode Panel1's caption is the text that gets recorded.
    panel.Panel1->setCaption(QStringLiteral("Valor da tara carretilha não pode ser menor que zero!"));
    panel.SpeedButton1->setVisible(true);
    panel.SpeedButton2->setVisible(false);
    panel.SpeedButton3->setVisible(false);
    bool linesHidden = false;
    script.answer([&](QDialog& d) {
        linesHidden = !static_cast<TF_Mensagem&>(d).pnlMsgLinhas->isVisible();
        QTest::keyClick(&d, Qt::Key_F5);
        return 42;
    });
    EXPECT_EQ(ui::ExecModal(panel), ui::mrOk);
    EXPECT_TRUE(linesHidden);
    EXPECT_EQ(script.texts().last(), "Valor da tara carretilha não pode ser menor que zero!");
    EXPECT_EQ(F_Mensagem.data(), &panel);

    // "&Não" closes with cancel
    panel.SpeedButton3->setVisible(true);
    script.answer([&](QDialog& d) {
        // A click on the visible "&Não" button ends the modal with mrCancel.
        static_cast<TF_Mensagem&>(d).SpeedButton3->click();
        return 42;
    });
    EXPECT_EQ(ui::ExecModal(panel), ui::mrCancel);
    // This test has three showings, and with no sound file each one plays a beep.
    EXPECT_EQ(sounds.played.size(), 3); // every showing sounds
}

TEST_F(MessageForms, MensagemPadraoTrimsAndSoundsOnlyWhenAsked)
{
    bool onlyOk = false;
    bool escClosed = true;
    script.answer([&](QDialog& d) {
        auto& m = static_cast<TF_MensagemPadrao&>(d);
        // With these arguments only btnOk is shown, and Esc does not close the form.
        onlyOk = m.btnOk->isVisible() && !m.btnSim->isVisible() && !m.btnNao->isVisible();
        QTest::keyClick(&d, Qt::Key_Escape);
        escClosed = !d.isVisible();
        // Return presses Ok, so the recorded result is mrOk even though the callable returns 42.
        QTest::keyClick(&d, Qt::Key_Return);
        return 42;
    });
    // The text is trimmed, the caption is "Mensagem", and true asks for the beep.
    MensagemPadrao(QStringLiteral("   Impressora não encontrada.  "), 24, true);
    EXPECT_EQ(script.texts().first(), "Impressora não encontrada.");
    EXPECT_EQ(script.captions().first(), "Mensagem");
    EXPECT_EQ(script.shown().first().result, ui::mrOk); // Enter pressed "Ok"
    EXPECT_TRUE(onlyOk);
    EXPECT_FALSE(escClosed);
    EXPECT_EQ(sounds.played, QStringList{"beep"});

    script.answer(ui::mrOk);
    // Passing false shows the message without a sound, so the list still holds one beep.
    MensagemPadrao(QStringLiteral("Sem som"), 12, false);
    EXPECT_EQ(sounds.played, QStringList{"beep"}); // silent
}

// ---- exceptions ----

namespace {

// A widget whose mouse press runs onPress, so an exception can be thrown from inside an event
// handler instead of a connected slot; onPress must be set before the widget is clicked.
class Throwing : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onPress;

protected:
    void mousePressEvent(QMouseEvent*) override { onPress(); }
};

} // namespace

TEST(Exceptions, EscapingHandlersReachTheInstalledHandler)
{
    // For the life of this test the recorder captures each message and sender that reaches the
    // installed exception handler.
    uitest::ErrorRecorder errors;
    QPushButton button;
    int after = 0;
    // Wrapping the lambda in Slot sends its exception to the handler with &button as the sender,
    // instead of letting it leave the signal emission.
    QObject::connect(&button, &QPushButton::clicked, &button, korva::app::Slot(&button, [] {
                         throw std::runtime_error("ERROR:  Lote não encontrado");
                     }));
    // This slot is connected after the throwing one, and its count of 1 shows that later slots
    // still run.
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++after; });
    button.click();
    EXPECT_EQ(errors.messages, QStringList{"ERROR:  Lote não encontrado"});
    EXPECT_EQ(errors.senders.first(), &button);
    EXPECT_EQ(after, 1); // the emission went on

    // a silent abort ends the handler without a message
    QObject::connect(&button, &QPushButton::toggled, &button,
                     korva::app::Slot(&button, [](bool) { korva::app::Abort(); }));
    button.setCheckable(true);
    // setChecked emits toggled, and Abort ends that slot without adding a message, so the count
    // stays 1.
    button.setChecked(true);
    EXPECT_EQ(errors.messages.size(), 1);

    // an event handler's exception goes through the application object
    Throwing widget;
    widget.resize(50, 50);
    widget.onPress = [] { throw std::runtime_error("falha no clique"); };
    widget.show();
    // The click's press calls mousePressEvent, which runs onPress.
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(errors.messages.last(), "falha no clique");
    widget.onPress = [] { korva::app::Abort(); };
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(errors.messages.size(), 2);
}

TEST(Exceptions, AnErrorOfTheHandlerItselfIsNotShownAgain)
{
    int calls = 0;
    // The handler counts its calls and then throws, to see whether HandleException calls it again
    // with its own error.
    korva::app::SetExceptionHandler([&](QObject*, std::exception_ptr) {
        ++calls;
        throw std::runtime_error("o formulário de erro falhou");
    });
    // calls at 1, and no exception escaping this call, show that the handler's own failure is
    // swallowed and not passed back to it.
    korva::app::HandleException(nullptr, std::make_exception_ptr(std::runtime_error("x")));
    // Clearing the handler keeps this throwing handler away from later tests.
    korva::app::SetExceptionHandler(nullptr);
    EXPECT_EQ(calls, 1);
}
