/*
 * TPanel is a sunken frame that draws its caption centred over the contents, after the frame, with
 * line breaks applied by WithLineBreaks.
 */
#include "Panel.h"
#include "Dialogs.h"

#include <QPainter>

namespace ui {

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
}

void TPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TPanel::setBevel(int width)
{
    // The frame style is set again so the width always applies to a sunken panel.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(width);
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    // An empty caption leaves only the frame.
    if (caption_.isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(contentsRect(), Qt::AlignCenter, WithLineBreaks(caption_));
}

} // namespace ui
