#pragma once
// The clone-and-stamp overlay of the canvas: it follows the pointer with the brush ring, marks the
// source with a cross, and turns clicks and drags into the tool's steps for its delegate. The next
// click chooses the source (mode 0) or the stamp point and starts painting (mode 1); while painting
// (mode 2) the source cross moves with the brush. A click with Alt always chooses the source.
// Points are widget coordinates of the overlay. The source marker is the Mirrorpoint helper's
// window when the helper runs, else drawn here.
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <memory>

class RVMirrorpoint;

class RVCloneAndStampView;

class RVCloneAndStampViewDelegate {
public:
    virtual ~RVCloneAndStampViewDelegate() = default;
    virtual void viewChooseClonePoint(RVCloneAndStampView* view, QPointF point) = 0;
    virtual void viewChooseStampPoint(RVCloneAndStampView* view, QPointF point, double pressure) = 0;
    virtual void viewDrawToPoint(RVCloneAndStampView* view, QPointF point, double pressure) = 0;
    virtual void viewEndDrawAtPoint(RVCloneAndStampView* view, QPointF point) = 0;
    virtual void viewMoveToPoint(RVCloneAndStampView* view, QPointF point) { (void)view; (void)point; }
    virtual void viewOptionFlagDidChange(RVCloneAndStampView* view, bool pressed) { (void)view; (void)pressed; }
    virtual void viewDidHideBrushCursor(RVCloneAndStampView* view) { (void)view; }
};

class RVCloneAndStampView : public QWidget {
    Q_OBJECT
public:
    enum Mode { ChooseSource = 0, ChooseStamp = 1, Painting = 2 };

    explicit RVCloneAndStampView(QWidget* parent = nullptr);
    ~RVCloneAndStampView() override;

    void setDelegate(RVCloneAndStampViewDelegate* delegate) { m_delegate = delegate; }
    int mode() const { return m_mode; }
    void setMode(int mode);
    bool isOptionPressed() const { return m_optionPressed; }
    QPointF currentPosition() const { return m_position; }

    double brushRadius() const { return m_brushRadius; }   // widget pixels
    void setBrushRadius(double radius);
    double softness() const { return m_softness; }
    void setSoftness(double softness) { m_softness = softness; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    void setEraseMode(bool erase);
    void showBrushCursor();
    // Where a click counts: the visible picture.
    void setWorkingRegion(const QRectF& region) { m_workingRegion = region; update(); }
    void setClonePoint(QPointF point);
    QPointF clonePoint() const { return m_clonePoint; }
    void setStampPoint(QPointF point);
    void setForceHideMirrorpoint(bool hide);
    // The helper's client, made when the view is first shown (none where no helper can run).
    RVMirrorpoint* mirrorpoint() const { return m_mirrorpoint.get(); }
    void setMirrorpointExecutable(const QString& path) { m_mirrorpointExecutable = path; }
    // Whether the source marker is drawn in this view (no helper is connected).
    bool drawsSourceMarker() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setOptionPressed(bool pressed);
    // Where the source cross stands: fixed before painting, moving with the brush while painting.
    QPointF sourceMarker() const;
    // The helper's hidden, frozen, position and offset from this view's state.
    void adjustMirrorpoint();

    RVCloneAndStampViewDelegate* m_delegate = nullptr;
    int m_mode = ChooseSource;
    QPointF m_position;
    QPointF m_clonePoint;
    QPointF m_stampPoint;
    QRectF m_workingRegion;
    double m_brushRadius = 25;
    double m_softness = 0;
    double m_opacity = 100;
    bool m_eraseMode = false;
    bool m_optionPressed = false;
    bool m_hasClonePoint = false;
    bool m_pressed = false;
    bool m_hideMirrorpoint = false;
    bool m_cursorShown = false;
    std::unique_ptr<RVMirrorpoint> m_mirrorpoint;
    QString m_mirrorpointExecutable;
};
