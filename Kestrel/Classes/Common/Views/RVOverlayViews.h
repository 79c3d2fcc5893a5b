#pragma once
// Plain overlay views: edges darkened by four gradients; an option-bar background with rounded
// corners, a border and an optional translucent backdrop; a view that keeps the arrow cursor over
// itself; and an image view that can swallow clicks and size itself to its image.
#include <QColor>
#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <optional>

class RVBackgroundGradientView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
protected:
    void paintEvent(QPaintEvent* event) override;
};

// Corner bits: 1 top left, 2 top right, 4 bottom left, 8 bottom right (top-left origin).
class RVBlurView : public QWidget {
    Q_OBJECT
public:
    explicit RVBlurView(QWidget* parent = nullptr);
    bool blurEnabled() const { return m_blurEnabled; }
    void setBlurEnabled(bool enabled);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor& color);
    std::uint64_t roundedCorners() const { return m_corners; }
    void setRoundedCorners(std::uint64_t corners);
    // Whether a translucent backdrop may be used.
    static bool supportBlurredBackground();
    QWidget* blurredView() const { return m_blurred; }
    // The same corners for a view whose y axis points up: the top and bottom bits swap.
    static std::uint64_t unflippedCorners(std::uint64_t corners);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_blurEnabled = false;
    QColor m_background;
    QColor m_border;
    std::uint64_t m_corners = 0;
    QWidget* m_blurred = nullptr;
};

class RVArrowCursorView : public QWidget {
    Q_OBJECT
public:
    explicit RVArrowCursorView(QWidget* parent = nullptr);
    bool isCustomCursorEnabled() const { return m_enabled; }
    void setCustomCursorEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = false;
};

class RVUIImageView : public QLabel {
    Q_OBJECT
public:
    explicit RVUIImageView(QWidget* parent = nullptr);
    bool imageResizesView() const { return m_resizes; }
    void setImageResizesView(bool resizes);
    bool passesTouchesThrough() const { return m_passes; }
    void setPassesTouchesThrough(bool passes);
    std::optional<bool> isMouseDownCanMoveWindow() const { return m_canMoveWindow; }
    void setMouseDownCanMoveWindow(std::optional<bool> value) { m_canMoveWindow = value; }
    bool mouseDownCanMoveWindow() const { return m_canMoveWindow.value_or(true); }
    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    QSize sizeHint() const override;

private:
    bool m_resizes = false;
    bool m_passes = false;
    std::optional<bool> m_canMoveWindow;
    QImage m_image;
};
