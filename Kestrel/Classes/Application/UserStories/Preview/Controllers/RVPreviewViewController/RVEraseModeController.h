#pragma once
// The canvas side of erase mode: shows the lasso overlay over the visible picture while the draw
// mode is 3 and hand mode is off, keeps it there as the view pans and zooms, and adds each closed
// lasso to the working copy's marking as one history step.
#include "Views/RVPolygonView/RVPolygonView.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointer>

#include <memory>

class RVDocument;
class RVImageView;

class RVEraseModeController final : public RVPolygonViewDelegate {
public:
    RVEraseModeController(std::weak_ptr<RVDocument> document, RVImageView* container);
    ~RVEraseModeController() override;

    void updatePolygonFrame();
    void validatePolygonView();
    RVPolygonView* polygonView() const { return m_polygonView; }

    void polygonViewPoligonPath(RVPolygonView* view, const QPolygonF& path) override;

private:
    void showPolygonView();
    void hidePolygonView();

    std::weak_ptr<RVDocument> m_document;
    QPointer<RVImageView> m_container;
    QPointer<RVPolygonView> m_polygonView;
    RVObserverRegistration m_modeObserver, m_handObserver;
};
