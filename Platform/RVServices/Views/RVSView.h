#pragma once
// A plain view that fills itself with one colour (none: transparent).
#include <QColor>
#include <QWidget>

class RVSView : public QWidget {
    Q_OBJECT
public:
    explicit RVSView(QWidget* parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    QColor m_color;
};
