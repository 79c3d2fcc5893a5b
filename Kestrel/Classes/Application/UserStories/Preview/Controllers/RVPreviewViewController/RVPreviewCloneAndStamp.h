#pragma once
// The preview's side of clone and stamp: it owns the clone-and-stamp overlay, turns its clicks and
// drags into steps of the engine's clone-and-stamp processor, shows that processor's picture of the
// visible region, and on apply adds the painted clone to the document as a layer above the active
// one, in one history step.
#include "Views/RVCloneAndStampView/RVCloneAndStampView.h"

#include "RVObserverSet.h"
#include "RVFoundation/RVScheduler.h"

#include <QPointer>

class RVPreviewViewController;

class RVPreviewCloneAndStamp : public RVCloneAndStampViewDelegate {
public:
    explicit RVPreviewCloneAndStamp(RVPreviewViewController* controller);
    ~RVPreviewCloneAndStamp() override;

    RVCloneAndStampView* view() const { return m_view; }
    void setMode(int mode);
    // Shown only while the window goes to or stays in clone and stamp, and not in hand mode.
    void validateVisibility();
    // The overlay over the visible picture, the markers on their image pixels, the picture again.
    void adjust();
    // The settings' changes and apply while the mode lasts.
    void observeSettings(bool observe);
    void cloneAndStampDidApply();
    void handModeDidChange();
    // The processor's picture of the visible region, when it still matches on arrival.
    void updateResult();

    // RVCloneAndStampViewDelegate
    void viewChooseClonePoint(RVCloneAndStampView* view, QPointF point) override;
    void viewChooseStampPoint(RVCloneAndStampView* view, QPointF point, double pressure) override;
    void viewDrawToPoint(RVCloneAndStampView* view, QPointF point, double pressure) override;
    void viewEndDrawAtPoint(RVCloneAndStampView* view, QPointF point) override;

private:
    RVCloneAndStampView* ensureView();
    // A point of the overlay in pixels of the cropped image.
    QPointF croppedImagePoint(QPointF viewPoint) const;
    void copySettingsToView();

    RVPreviewViewController* m_controller;
    QPointer<RVCloneAndStampView> m_view;
    RVObserverSet m_settingsObservers;
    double m_lastPressure = 0;
};
