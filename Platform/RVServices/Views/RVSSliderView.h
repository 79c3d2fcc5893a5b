#pragma once
// The parameter slider: a title, a value read-out and a track with a knob. The fill runs from
// `fillValueFrom` (the minimum when unset) to the value.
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
    void setSlidingCursor(const QCursor& cursor) { m_slidingCursor = cursor; }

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

private:
    double valueAt(double x) const;

    QString m_title;
    double m_min = 0, m_max = 100, m_default = 0, m_value = 0;
    std::optional<double> m_fillFrom;
    QFont m_titleFont, m_valueFont;
    QCursor m_slidingCursor;
    bool m_tracking = false;
    ValueBlock m_didChange, m_didEnd;
};
