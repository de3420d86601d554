/*
 * A numeric QLineEdit whose text is the only stored value: Value() parses it, and the setters
 * rewrite it in fixed form through ui::numedit. Each typed character is turned into an EditState,
 * passed to FilterKey, and the returned state is written back, so the edit never holds a text the
 * filter would refuse. Leaving the field checks the range; out of range, the focus is taken back
 * through a zero-delay timer. A click that gives the focus sets two flags, so that click and the
 * drag after it select all instead of moving the caret. Unfocused, paintEvent draws DisplayText()
 * in place of the text.
 */
#include "NumEdit.h"
#include "NumEditLogic.h"

#include "app/Exceptions.h"
#include "app/FormatSettings.h"
#include "app/Sound.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

using korva::app::FormatSettings;
namespace ne = ui::numedit;

// The text starts as zero in fixed form, for example "0,00" with the default 2 decimals and ',' as
// separator.
TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(FAlignment);
    setText(ne::FixedText(0, FDecimals, FormatSettings::DecimalSeparator()));
}

// No number is kept apart from the text, so every read parses it again with the current
// process-wide separator.
double TNumEdit::Value() const { return ne::Parse(text(), FormatSettings::DecimalSeparator()); }

void TNumEdit::setValue(double v)
{
    setText(ne::FixedText(v, FDecimals, FormatSettings::DecimalSeparator()));
    selectAllIfFocused();
    update();
}

// The value is read before FDecimals changes so it is re-rendered, not re-parsed; for example
// "1,5" going to 3 decimals becomes "1,500". The count is clamped to 0..255.
void TNumEdit::setDecimals(int d)
{
    const double v = Value();
    FDecimals = qBound(0, d, 255);
    setText(ne::FixedText(v, FDecimals, FormatSettings::DecimalSeparator()));
    selectAllIfFocused();
    update();
}

void TNumEdit::setShowSeparator(bool s)
{
    FShowSeparator = s;
    update();
}

// Only the horizontal bits are stored because paintEvent adds AlignVCenter itself; the edit gets
// the same centring here.
void TNumEdit::SetAlignment(Qt::Alignment a)
{
    FAlignment = a & Qt::AlignHorizontal_Mask;
    setAlignment(FAlignment | Qt::AlignVCenter);
    selectAllIfFocused();
    update();
}

void TNumEdit::selectAllIfFocused()
{
    if (hasFocus())
        selectAll();
}

QString TNumEdit::DisplayText() const
{
    const double v = Value();
    if (FShowSeparator)
        return ne::NumberText(v, FDecimals, FormatSettings::DecimalSeparator(), FormatSettings::ThousandSeparator());
    return ne::FixedText(v, FDecimals, FormatSettings::DecimalSeparator());
}

bool TNumEdit::inRange(double v) const
{
    // Both bounds 0 turn the check off; otherwise the range is inclusive, so with 0..10 a value of
    // 10 passes and 10.01 fails.
    return (FMinValue == 0 && FMaxValue == 0) || (FMinValue <= v && v <= FMaxValue);
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    korva::app::Guarded(this, [&] {
        QChar key;
        // The platform shortcuts are matched first, so Ctrl+C, Ctrl+V and Ctrl+X reach the filter
        // as its control characters and not as letters.
        if (event->matches(QKeySequence::Copy))
            key = QChar(ne::kCopy);
        else if (event->matches(QKeySequence::Paste))
            key = QChar(ne::kPaste);
        else if (event->matches(QKeySequence::Cut))
            key = QChar(ne::kCut);
        else if (event->key() == Qt::Key_Backspace)
            key = QChar(ne::kBackspace);
        else if (!event->text().isEmpty() && event->text().at(0).isPrint()
                 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            key = event->text().at(0);
        // Keys left unmapped, including a printable key with Ctrl, Alt or Meta, get the normal
        // QLineEdit handling.
        if (key.isNull()) {
            // not a typed character: navigation, Enter, Tab, Delete ...
            QLineEdit::keyPressEvent(event);
            return;
        }
        // With no selection, selStart is the caret and selLength stays 0, as FilterKey expects.
        ne::EditState state;
        state.text = text();
        if (hasSelectedText()) {
            state.selStart = selectionStart();
            state.selLength = int(selectedText().size());
        } else {
            state.selStart = cursorPosition();
        }
        // The separator is read on each key, so the filter always follows the current process-wide
        // setting.
        const ne::KeyResult r = ne::FilterKey(state, key, FDecimals, FormatSettings::DecimalSeparator());
        switch (r.action) {
        case ne::KeyAction::Refused:
            korva::app::Sound::Beep();
            event->accept();
            break;
        // Copy, paste and cut are left to QLineEdit's own clipboard handling.
        case ne::KeyAction::PassThrough:
            QLineEdit::keyPressEvent(event);
            break;
        case ne::KeyAction::Applied:
            // setText moves the caret to the end, so it runs only on a real change, and the caret
            // or selection is set after it.
            if (r.state.text != text())
                setText(r.state.text);
            if (r.state.selLength > 0)
                setSelection(r.state.selStart, r.state.selLength);
            else
                setCursorPosition(r.state.selStart);
            event->accept();
            break;
        }
    });
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    // The text is rewritten in fixed form before the base handler, then all of it is selected
    // after that handler so the base handler cannot undo the selection.
    setText(ne::FixedText(Value(), FDecimals, FormatSettings::DecimalSeparator()));
    QLineEdit::focusInEvent(event);
    selectAll();
    // Only mouse focus arms the flag, because only then does a press of the same click follow.
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    // Both click flags are cleared on every exit so a stale flag cannot eat a later click.
    selectOnClick_ = false;
    swallowMouse_ = false;
    if (inRange(Value())) {
        QLineEdit::focusOutEvent(event);
        update();
        korva::app::Guarded(this, [this] { emit OnExit(); });
        return;
    }
    {
        const QSignalBlocker block(this); // no editingFinished: the field was not left
        QLineEdit::focusOutEvent(event);
    }
    // The out-of-range event runs only when something is connected to it; otherwise the field
    // beeps.
    korva::app::Guarded(this, [this] {
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
            emit OnOutOfRange();
        else
            korva::app::Sound::Beep();
    });
    // The focus is taken back after the current focus change ends, since setting it during
    // focusOut would be overridden. QPointer skips the call if the widget is deleted first; a
    // hidden or disabled edit is left alone.
    QPointer<TNumEdit> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && self->isEnabled()) {
            self->setFocus(Qt::OtherFocusReason);
            self->selectAll();
        }
    });
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    // The click that gave the focus selects everything instead of placing the caret.
    if (selectOnClick_) {
        selectOnClick_ = false;
        // swallowMouse_ makes the move and release events of this same click do nothing, so a drag
        // cannot shrink the selection.
        swallowMouse_ = true;
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TNumEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (swallowMouse_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (swallowMouse_) {
        // The release ends the swallowed click; later clicks behave normally.
        swallowMouse_ = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    // Focused, the real text and caret are shown; unfocused, the frame is drawn and DisplayText is
    // painted in its place.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    // The text margins and 2 pixels on each side are removed so the drawn number sits where
    // QLineEdit would put its text.
    r = r.marginsRemoved(m).adjusted(2, 0, -2, 0);
    p.setFont(font());
    // A disabled field paints with the Disabled text colour.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(FAlignment) | Qt::AlignVCenter, DisplayText());
}
