#pragma once
// Dims a window's whole content while shown: a translucent black cover that also takes the
// window's mouse events, with the real content (a panel) centred on it.
#include <QWidget>

class RVAbstractDimmWindow : public QWidget {
    Q_OBJECT
public:
    explicit RVAbstractDimmWindow(QWidget* parent = nullptr);
    double dimAlpha() const { return m_alpha; }
    void setDimAlpha(double alpha);
    // Covers `window` (follows its size) and shows; the content keeps its own size, centred.
    void showInWindow(QWidget* window);
    void setContentView(QWidget* content);
    QWidget* contentView() const { return m_content; }
    void dismiss();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void centreContent();
    double m_alpha = 0.5;
    QWidget* m_content = nullptr;
};
