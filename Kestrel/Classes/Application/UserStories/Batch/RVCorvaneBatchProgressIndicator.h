#pragma once
// The batch progress bar: a rounded track in `progressColor` with a rounded fill in `fillColor`
// whose width is the done share of the run.
#include <QColor>
#include <QWidget>

class RVCorvaneBatchProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit RVCorvaneBatchProgressIndicator(QWidget* parent = nullptr);

    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }
    double currentValue() const { return m_current; }
    void setMinValue(double value);
    void setMaxValue(double value);
    void setCurrentValue(double value);
    QColor progressColor() const { return m_progressColor; }
    QColor fillColor() const { return m_fillColor; }
    void setProgressColor(const QColor& color);
    void setFillColor(const QColor& color);

    // The fill's width in a bar `width` wide: none while the range is empty.
    double fillWidth(double width) const;

    QSize sizeHint() const override { return {320, 10}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_min = 0;
    double m_max = 0;
    double m_current = 0;
    QColor m_progressColor = QColor(0x1E, 0x24, 0x2A);
    QColor m_fillColor = QColor(0x3C, 0xA8, 0xD8);
};
