#pragma once
// The pipette loupe: a small panel over the canvas that follows the pointer while the image view
// is in pipette mode. On each pointer move it asks its delegate for a 5 x 5 sample under the
// pointer and shows the sample and the colour of its centre pixel; it hides when the pointer leaves
// the canvas or the mode ends.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

#include "RVPipetLensViewController.h"

class QWidget;
class RVImageView;

class RVPipetLensControllerDelegate {
public:
    virtual ~RVPipetLensControllerDelegate() = default;
    using Result = std::function<void(const QImage& sample, const QColor& centre)>;
    // `globalPoint` on the screen; the answer may come later, once, null when nothing is under it.
    virtual void getLensImageForPoint(QPoint globalPoint, QSize sampleSize, Result result) = 0;
};

class RVPipetLensController : public QObject {
    Q_OBJECT
public:
    // The panel lives over `root`; pointer moves are followed over `imageView`.
    RVPipetLensController(RVImageView* imageView, QWidget* root, RVPipetLensControllerDelegate* delegate);
    ~RVPipetLensController() override;

    RVPipetLensViewController* lensView() const { return m_view; }
    // One pointer position on the screen, as a pointer move hands it on.
    void pointerMovedTo(QPoint globalPoint);
    void hide();

    static constexpr int kSampleSide = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(QPoint globalPoint);

    QPointer<RVImageView> m_imageView;
    QPointer<QWidget> m_root;
    RVPipetLensControllerDelegate* m_delegate;
    QPointer<RVPipetLensViewController> m_view;
    quint64 m_request = 0;
};
