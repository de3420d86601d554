#pragma once

#include <QFrame>
#include <QString>

namespace ui {

// A panel with a caption of its own drawn centred, as the suite's panels: message panels show
// their text this way. Plain text; a caption with line breaks is drawn line under line.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TPanel(QWidget* parent = nullptr);

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Lowered inner bevel of the given width.
    void setBevel(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace ui
