#pragma once
// The mask-tool menu: Brush, Radial Mask, Gradient Mask and Luminosity. Opened for a layer, it makes
// that layer the active and edited one before the mode changes; the mode items show the current
// mode checked.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QMenu>
#include <QPointer>

#include <memory>

class RVMainModelProtocol;

class RVBrushToolSelectionController : public QObject {
    Q_OBJECT
public:
    static RVBrushToolSelectionController* selectionControllerWithMainModel(const std::shared_ptr<RVMainModelProtocol>& document,
                                                                           QObject* parent)
    {
        return selectionControllerWithMainModel(document, nullptr, parent);
    }
    static RVBrushToolSelectionController* selectionControllerWithMainModel(const std::shared_ptr<RVMainModelProtocol>& document,
                                                                           const RVLayerPtr& layer, QObject* parent);
    ~RVBrushToolSelectionController() override;

    QMenu* menu() const { return m_menu; }
    // Shows the menu below the anchor.
    void show(QWidget* anchor);
    // Item states for the current mode.
    void validateMenu();

    void changeModeAction(std::uint64_t mode);
    void luminosityMaskAction();

private:
    explicit RVBrushToolSelectionController(QObject* parent) : QObject(parent) {}
    std::weak_ptr<RVMainModelProtocol> m_document;
    std::weak_ptr<RVLayerProtocol> m_representedLayer;
    QPointer<QMenu> m_menu;
};
