#pragma once
// Hands left-button presses, drags and releases on as leftMouseDown/Dragged/Up. Subclasses do their
// set-up in commonInit(), which they call from their own constructor.
#include <QWidget>

class QMouseEvent;

class RVSMouseEventTrackingView : public QWidget {
    Q_OBJECT
public:
    explicit RVSMouseEventTrackingView(QWidget* parent = nullptr);
protected:
    virtual void commonInit() {}
    virtual void leftMouseDown(QMouseEvent*) {}
    virtual void leftMouseDragged(QMouseEvent*) {}
    virtual void leftMouseUp(QMouseEvent*) {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
