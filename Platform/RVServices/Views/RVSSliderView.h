#pragma once
// The parameter slider: a title, a value read-out and a track with a knob. The fill runs from
// `fillValueFrom` (the minimum when unset) to the value; a slider with gradient colours draws them
// as its track instead. With the focus, the arrow keys step the value (Shift: ten steps).
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class RVSSliderView : public QWidget {
    Q_OBJECT
public:
    using ValueBlock = std::function<void(double)>;
    using NumberFormatter = std::function<QString(double)>;

    explicit RVSSliderView(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    double minValue() const { return m_min; }
    void setMinValue(double value);
    double maxValue() const { return m_max; }
    void setMaxValue(double value);
    double defaultValue() const { return m_default; }
    void setDefaultValue(double value) { m_default = value; }
    double value() const { return m_value; }
    void setValue(double value);     // clamped; calls no handler
    std::optional<double> fillValueFrom() const { return m_fillFrom; }
    void setFillValueFrom(std::optional<double> value);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    QFont valueFont() const { return m_valueFont; }
    void setValueFont(const QFont& font);
    // The least height at which the title and the read-out stand whole above the track.
    int titledHeight() const;
    void setSlidingCursor(const QCursor& cursor) { m_slidingCursor = cursor; }
    // The read-out of a value; none: the value rounded to a whole number.
    void setNumberFormatter(NumberFormatter formatter);
    // Colours drawn along the track, at `positions` (0..1, one per colour; evenly spread when the
    // counts differ). No colours: the plain track with its fill.
    QList<QColor> gradientColors() const { return m_gradientColors; }
    void setGradientColors(const QList<QColor>& colors);
    QList<double> gradientColorsPositions() const { return m_gradientPositions; }
    void setGradientColorsPositions(const QList<double>& positions);
    // What one arrow key moves the value by; 0 (the default): a hundredth of the range.
    void setHotkeyChangeStep(double step) { m_hotkeyStep = step; }
    double keyStep(bool large) const;

    void setSliderDidChangeValueBlock(ValueBlock block) { m_didChange = std::move(block); }
    void setSliderDidEndChangingValueBlock(ValueBlock block) { m_didEnd = std::move(block); }
    const ValueBlock& sliderDidChangeValueBlock() const { return m_didChange; }

    // The knob's rectangle in this view's coordinates.
    QRectF knobRect() const;
    QRectF trackRect() const;
    // The text shown for a value; subclasses may blank it.
    virtual QString validateStringValue(const QString& text) const { return text; }
    QString displayedValueText() const;

    QSize sizeHint() const override { return QSize(160, 34); }

    // A user change: clamps, stores and reports through the change handler.
    void userSetValue(double value);

protected:
    // Called for each user change after the value is stored.
    virtual void sliderDidChangeValue();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double valueAt(double x) const;
    static bool isStepKey(const QKeyEvent& key);

    QString m_title;
    double m_min = 0, m_max = 100, m_default = 0, m_value = 0;
    std::optional<double> m_fillFrom;
    QFont m_titleFont, m_valueFont;
    QCursor m_slidingCursor;
    bool m_tracking = false;
    ValueBlock m_didChange, m_didEnd;
    NumberFormatter m_formatter;
    QList<QColor> m_gradientColors;
    QList<double> m_gradientPositions;
    double m_hotkeyStep = 0;
};
