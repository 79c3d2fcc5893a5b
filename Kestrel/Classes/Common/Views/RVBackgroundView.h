#pragma once
// A background that fills with a colour, or else a pattern image, then draws an optional
// selection frame and a centred image (fit, fill or stretched) with an optional dark gradient;
// it can move its window.
#include <QColor>
#include <QImage>
#include <QWidget>

class RVBackgroundView : public QWidget {
    Q_OBJECT
public:
    enum ContentMode : int { Stretch = 0, AspectFit = 1, AspectFill = 2 };

    explicit RVBackgroundView(QWidget* parent = nullptr);

    QColor backgroundColor() const { return m_color; }
    void setBackgroundColor(const QColor& color);
    QImage backgroundImage() const { return m_image; }
    void setBackgroundImage(const QImage& image);
    QString patternImageName() const { return m_patternName; }
    void setPatternImageName(const QString& name);
    QString backgroundImageName() const { return m_imageName; }
    // The image is loaded at the next drawing, unless an image is already set.
    void setBackgroundImageName(const QString& name) { m_imageName = name; }
    bool canMoveWindow() const { return m_canMoveWindow; }
    void setCanMoveWindow(bool can) { m_canMoveWindow = can; }
    bool drawsSelectionFrame() const { return m_drawsSelectionFrame; }
    void setDrawsSelectionFrame(bool draws);
    int contentMode() const { return m_contentMode; }
    void setContentMode(int mode);
    bool drawPatternToImage() const { return m_drawPatternToImage; }
    void setDrawPatternToImage(bool value) { m_drawPatternToImage = value; }
    bool applyGradient() const { return m_applyGradient; }
    void setApplyGradient(bool value);

    // Where an image of `imageSize` lands in `bounds` for a mode (pure).
    static QRectF imageRect(const QSizeF& imageSize, const QSizeF& bounds, int contentMode);

signals:
    void contentModeChanged(int mode);
    // A Control-click arrives as a right click.
    void rightMouseDown(const QPointF& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QColor m_color;
    QImage m_image;
    QString m_patternName;
    QString m_imageName;
    bool m_canMoveWindow = false;
    bool m_drawsSelectionFrame = false;
    int m_contentMode = 0;
    bool m_drawPatternToImage = false;
    bool m_applyGradient = false;
    QPoint m_grab;
};
