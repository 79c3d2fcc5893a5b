#pragma once
// The menus a document builds for the brush and mask buttons of the tool sub-bars and for the mask
// submenus of the layer menus: items for command marks (hidden marks give none), the brush's
// size, softness and opacity sliders, the mask's density and feather sliders, and the pen-pressure
// items. Items act on the document through weak references: an item left over after its document,
// layer or tool has gone changes nothing.
#include "Common/Menus/RVASuperMenu.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QCursor>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class RVBaseSettings;
class RVDocument;
class RVMainModelProtocol;

class RVDocumentBrushMenus {
public:
    explicit RVDocumentBrushMenus(std::weak_ptr<RVDocument> document);
    ~RVDocumentBrushMenus();

    // The localized title of a command mark of these menus; empty for others.
    static QString titleForMark(std::int64_t mark);
    // An item for the mark acting on `layer`, or nullptr when the mark is hidden or has no title.
    RVAppStyleMenuItem* itemForMark(std::int64_t mark, const RVLayerPtr& layer);

    // Type 1: the tool-bar super menu; 2: the same with the arrow up. Other types give none.
    std::unique_ptr<RVASuperMenu> editMaskMenuForLayer(const RVLayerPtr& layer, int type);
    // Type 0: the plain menu.
    std::unique_ptr<QMenu> plainMaskMenuForLayer(const RVLayerPtr& layer);
    // The mask commands of `layer` in a plain menu: type 0 fill, copy and paste; type 1 fill,
    // invert, clear, copy, paste and, for a layer of the stack, show mask. Hidden marks are left
    // out, the others enabled and titled by the document's validator; each acts on the layer.
    static void fillMaskMenu(QMenu& menu, const std::shared_ptr<RVMainModelProtocol>& document, const RVLayerPtr& layer, int type);
    // The sub-bar's mask button, for the edited layer; in brush mode with the density and feather sliders.
    std::unique_ptr<RVASuperMenu> maskMenuForSubbar();
    // The sub-bar's brush button; kept until it closes, then `closeCallback` runs.
    RVASuperMenu* brushMenuForSubbar(std::function<void()> closeCallback = {});
    RVASuperMenu* brushMenu() const { return m_brushMenu.get(); }

    // Shows the menus (the reactions of the mask and brush buttons and the brush context menu).
    void showMaskSubbarMenu(QWidget* sender);
    void showBrushSubbarMenu(QWidget* sender);
    void showBrushContextMenu(QWidget* view, QPointF position);

    // Slider items; nullptr outside the brush and clone-and-stamp modes (size, softness, opacity)
    // or for a layer without a mask (density, feather).
    RVASuperMenuWidgetItem* sizeSlider();
    RVASuperMenuWidgetItem* softnessSlider();
    RVASuperMenuWidgetItem* opacitySlider();
    RVASuperMenuWidgetItem* densitySliderForLayer(const RVLayerPtr& layer);
    RVASuperMenuWidgetItem* featherSliderForLayer(const RVLayerPtr& layer);

    // The pen-pressure items, made once until the brush menu closes.
    RVAppStyleMenuItem* penAdjustRadiusItem();
    RVAppStyleMenuItem* penAdjustOpacityItem();
    bool penAdjustRadiusItemState() const;
    bool penAdjustOpacityItemState() const;

    // The brush cursor the size and softness sliders show while they change.
    void setBrushCursorProvider(std::function<QCursor()> provider) { m_brushCursor = std::move(provider); }

private:
    RVBaseSettings* currentSettings() const;
    RVASuperMenuWidgetItem* brushSlider(const QString& title, std::int64_t min, std::int64_t max,
                                        std::int64_t def, double scale,
                                        std::function<double(RVBaseSettings&)> read,
                                        std::function<void(RVBaseSettings&, double)> write, bool brushCursor);
    std::unique_ptr<RVASuperMenu> superMenu(int type) const;
    void addSubbarEntries(RVASuperMenu& menu, const RVLayerPtr& layer);
    void brushMenuDidClose();
    RVAppStyleMenuItem* penItem(std::int64_t mark, QPointer<RVAppStyleMenuItem>& kept);

    std::weak_ptr<RVDocument> m_document;
    std::function<QCursor()> m_brushCursor;
    std::unique_ptr<RVASuperMenu> m_brushMenu;
    std::function<void()> m_brushMenuClosed;
    QPointer<RVAppStyleMenuItem> m_penAdjustRadiusItem;
    QPointer<RVAppStyleMenuItem> m_penAdjustOpacityItem;
    std::unique_ptr<RVASuperMenu> m_maskMenu;   // the shown sub-bar mask menu
};
