#pragma once

#include <QLineEdit>

// Single-line edit for decimal numbers (weights, tares, counts).
//
// Focused, it shows the plain number with `Decimals` decimals, all selected on entry, and filters
// the keys so that only a number can be typed (ui::numedit::FilterKey). Unfocused, it paints the
// number itself: with thousands separators when ShowSeparator is set, aligned by Alignment. On
// leaving it checks the range [MinValue, MaxValue] (both 0: no range): outside it, OnOutOfRange is
// emitted (the beep when nothing is connected to it), the text is selected and the focus comes
// back; OnExit is not emitted then. Screens use OnExit as the field's exit event.
//
// The separators are the process-wide ones (korva::app::FormatSettings), as the workstation's
// regional settings; every refused key beeps (korva::app::Sound::Beep).
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE SetAlignment)
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double Value() const;
    void setValue(double v);
    int Decimals() const { return FDecimals; }
    void setDecimals(int d);
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool s);
    double MinValue() const { return FMinValue; }
    void setMinValue(double v) { FMinValue = v; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double v) { FMaxValue = v; }
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment a);

    // What the control paints when it does not have the focus.
    QString DisplayText() const;

signals:
    void OnOutOfRange();
    void OnExit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool inRange(double v) const;
    void selectAllIfFocused();

    Qt::Alignment FAlignment = Qt::AlignRight;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    bool selectOnClick_ = false;
    bool swallowMouse_ = false;
};
