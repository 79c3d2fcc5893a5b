#pragma once
// A strip filled from a top colour down to a bottom colour inside a border, with rounded corners.
// A missing colour is drawn as grey.
#include <QColor>
#include <QWidget>

class GradientView : public QWidget {
    Q_OBJECT
public:
    explicit GradientView(QWidget* parent = nullptr);

    QColor topColor() const { return m_topColor; }
    void setTopColor(const QColor& color);
    QColor bottomColor() const { return m_bottomColor; }
    void setBottomColor(const QColor& color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color) { m_borderColor = color; }

    // The drawing, for menu rows that show a pair as an image.
    static void draw(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom, double borderWidth,
                     double cornerRadius, const QColor& borderColor);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_topColor, m_bottomColor;
    double m_borderWidth = 1, m_cornerRadius = 2;
    QColor m_borderColor = QColor(30, 30, 30);
};
