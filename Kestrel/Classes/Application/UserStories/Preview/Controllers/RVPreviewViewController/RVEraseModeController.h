#pragma once
// The canvas side of erase mode: shows the lasso overlay over the visible picture while the draw
// mode is 3 and hand mode is off, keeps it there as the view pans and zooms, and adds each closed
// lasso to the working copy's marking as one history step.
#include "Views/RVPolygonView/RVPolygonView.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointer>

#include <functional>
#include <memory>

class RVDocumentProtocol;
class RVImageView;

class RVEraseModeController final : public RVPolygonViewDelegate {
public:
    // `markingDidChange` runs after a lasso changed the marking (the canvas renders it).
    RVEraseModeController(std::weak_ptr<RVDocumentProtocol> document, RVImageView* container,
                          std::function<void()> markingDidChange = {});
    ~RVEraseModeController() override;

    void updatePolygonFrame();
    void validatePolygonView();
    RVPolygonView* polygonView() const { return m_polygonView; }

    void polygonViewPoligonPath(RVPolygonView* view, const QPolygonF& path) override;

private:
    void showPolygonView();
    void hidePolygonView();

    std::weak_ptr<RVDocumentProtocol> m_document;
    QPointer<RVImageView> m_container;
    QPointer<RVPolygonView> m_polygonView;
    std::function<void()> m_markingDidChange;
    RVObserverRegistration m_modeObserver, m_handObserver;
};
