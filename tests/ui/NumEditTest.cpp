// The numeric edit as a widget: typing, leaving, range, painting.
#include "support/UiTestSupport.h"

#include "app/FormatSettings.h"
#include "ui/NumEdit.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using korva::app::FormatSettings;

class NumEditWidget : public ::testing::Test {
protected:
    // A decimal comma and a thousands dot fix the expected texts, and the second field gives
    // leave() somewhere to move focus.
    void SetUp() override
    {
        FormatSettings::SetDecimalSeparator(u',');
        FormatSettings::SetThousandSeparator(u'.');
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        ASSERT_TRUE(uitest::showActive(window));
        edit->setFocus();
        ASSERT_TRUE(uitest::waitFor([&] { return edit->hasFocus(); }));
    }
    // Restores the format settings so later tests do not inherit these separators.
    void TearDown() override { FormatSettings::Reset(); }

    void type(const QString& keys)
    {
        // Each character is sent as a single Latin-1 key click.
        for (QChar c : keys)
            QTest::keyClick(edit, c.toLatin1());
    }
    void leave()
    {
        other->setFocus();
        // Processing events lets the focus-out handling finish before the test checks anything.
        QCoreApplication::processEvents();
    }

    uitest::SoundRecorder sounds;
    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumEditWidget, TypedNumberAndItsFormsFocusedAndNot)
{
    EXPECT_EQ(edit->text(), "0,00");
    EXPECT_EQ(edit->selectedText(), "0,00"); // all selected on entry
    // The typed "." is taken as the decimal separator, so "12.5" shows as "12,5".
    type("12.5");
    EXPECT_EQ(edit->text(), "12,5");
    EXPECT_DOUBLE_EQ(edit->Value(), 12.5);
    leave();
    // Once focus leaves, the display is padded to two decimals.
    EXPECT_EQ(edit->DisplayText(), "12,50");

    // With two decimals .891 shows as ,89, grouped by thousands.
    edit->setValue(1234567.891);
    EXPECT_EQ(edit->DisplayText(), "1.234.567,89");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->DisplayText(), "1234567,89");
    // Raising decimals to 3 pads the text's ,89 to ,890 instead of bringing back .891.
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), "1234567,890"); // the value is the text's
    EXPECT_TRUE(sounds.played.isEmpty());
}

TEST_F(NumEditWidget, FullDecimalsAndTheSign)
{
    edit->setValue(12.5); // "12,50"
    // Position 5 is the end of "12,50"; with the decimals full the 3 is rejected with a beep.
    // Position 3 is just after the comma, and the 7 replaces the 5.
    edit->setCursorPosition(5);
    type("3");
    EXPECT_EQ(edit->text(), "12,50");
    EXPECT_EQ(sounds.played, QStringList{"beep"});
    edit->setCursorPosition(3);
    type("7");
    EXPECT_EQ(edit->text(), "12,75");

    edit->setValue(15);
    edit->setCursorPosition(2);
    // "-" toggles the sign from any position, and the cursor moves one place right to stay after
    // the same digit; a letter is rejected with the second beep.
    type("-");
    EXPECT_EQ(edit->text(), "-15,00");
    EXPECT_EQ(edit->cursorPosition(), 3);
    type("-");
    EXPECT_EQ(edit->text(), "15,00");
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(sounds.played.size(), 2);
}

TEST_F(NumEditWidget, OutOfRangeKeepsTheFocus)
{
    int exits = 0;
    QObject::connect(edit, &TNumEdit::OnExit, edit, [&] { ++exits; });
    edit->setMinValue(0);
    edit->setMaxValue(50);
    // 60 is above the maximum of 50, so leaving is refused: a beep, focus back, all text selected,
    // and no OnExit.
    edit->setValue(60);
    leave();
    EXPECT_EQ(sounds.played, QStringList{"beep"}); // no handler: the beep
    EXPECT_TRUE(uitest::waitFor([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->selectedText(), edit->text());
    EXPECT_EQ(exits, 0);

    int outOfRange = 0;
    // Once OnOutOfRange is connected, it is emitted in place of the beep.
    QObject::connect(edit, &TNumEdit::OnOutOfRange, edit, [&] { ++outOfRange; });
    leave();
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(sounds.played.size(), 1); // the handler instead of the beep
    EXPECT_TRUE(uitest::waitFor([&] { return edit->hasFocus(); }));

    // The upper limit itself is in range, so OnExit fires and focus moves on.
    edit->setValue(50);
    leave();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(other->hasFocus());

    // both limits 0: no range
    edit->setFocus();
    ASSERT_TRUE(uitest::waitFor([&] { return edit->hasFocus(); }));
    edit->setMinValue(0);
    edit->setMaxValue(0);
    edit->setValue(-99999);
    leave();
    EXPECT_EQ(exits, 2);
}

TEST_F(NumEditWidget, ClickIntoTheFieldSelectsAll)
{
    edit->setValue(321);
    leave();
    // A click at x=5 that brings focus into the field selects all of its text.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    ASSERT_TRUE(uitest::waitFor([&] { return edit->hasFocus(); }));
    EXPECT_EQ(edit->selectedText(), "321,00");
}
