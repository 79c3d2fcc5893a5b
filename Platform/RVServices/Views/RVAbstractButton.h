#pragma once
// The panels' flat button: a title and/or image, a pushed state that stays until cleared (menus and
// popovers opened by the button clear it when they close), and its own enabled flag.
#include <QAbstractButton>
#include <QColor>
#include <QPointF>

class RVAbstractButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit RVAbstractButton(QWidget* parent = nullptr);

    bool pushed() const { return m_pushed; }
    void setPushed(bool pushed);
    bool buttonEnabled() const { return isEnabled(); }
    void setButtonEnabled(bool enabled) { setEnabled(enabled); }

    QPointF textOffset() const { return m_textOffset; }
    void setTextOffset(const QPointF& offset);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    QColor mouseOverFontColor() const { return m_mouseOverFontColor; }
    void setMouseOverFontColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_pushed = false;
    bool m_hovered = false;
    QPointF m_textOffset;
    QColor m_fontColor = QColor(220, 220, 220);
    QColor m_mouseOverFontColor;
    QColor m_backgroundColor;
};
