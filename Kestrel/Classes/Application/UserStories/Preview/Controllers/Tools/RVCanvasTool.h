#pragma once
// One canvas tool: what the canvas does when its mode is entered and left, what its pointer draws
// with, and (as the static makeOptionBar) the bar shown above the canvas while it lasts. A window's
// canvas makes one object of each registered tool (RVCanvasToolRegistry) and keeps it while it
// lives, so a tool may hold what its mode needs between entering and leaving.
#include "Controllers/RVPreviewViewController/RVPreviewBrushStroke.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QCursor>
#include <QPointF>

#include <memory>

class QObject;
class RVToolSettingsProtocol;
class RVCanvasToolContext;
class RVMaskBrushController;
class RVToolConfiguratorProtocol;
class RVTransitHold;
class RVViewController;

class RVCanvasTool {
public:
    using Hold = std::shared_ptr<RVTransitHold>;
    virtual ~RVCanvasTool() = default;

    // The start of a transition into this mode: yes calls it off (the tool has told the user why).
    virtual bool refusesEntry(RVCanvasToolContext&) { return false; }
    // The start of a transition out of this mode.
    virtual void willLeave(RVCanvasToolContext&) {}
    // Pre-escape and pre-enter: the step goes on once `hold` is released, exactly once.
    virtual void leave(RVCanvasToolContext& context, const Hold& hold);
    // Unless a tool sets the canvas up, the canvas shows the picture, idle, with no layer edited.
    virtual void enter(RVCanvasToolContext& context, const Hold& hold);
    virtual void didEnter(RVCanvasToolContext&) {}
    // The transition into this mode has ended.
    virtual void didEnd(RVCanvasToolContext&) {}

    // The edited layer changed while this mode is, or is being, entered.
    virtual void editedLayerDidChange(RVCanvasToolContext&, const RVLayerPtr& /*edited*/) {}
    // Whether the tool paints the edited layer's mask: without an edited layer its mode gives way to
    // the hand, and the brush settings' mask display shows the overlay.
    virtual bool masksEditedLayer() const { return false; }
    // Whether a right click on the picture opens the brush menu.
    virtual bool offersBrushMenu() const { return false; }

    // The backgrounds rendered again when the canvas takes a new working processor or turns.
    enum class Backgrounds { None, Cropped, CroppedAndUncropped };
    virtual Backgrounds workingBackgrounds() const { return Backgrounds::CroppedAndUncropped; }

    // The working copy the tool prepares while its mode lasts; none by default.
    virtual RVToolConfiguratorProtocol* configurator() const { return nullptr; }

    // The pointer: whether it paints, the brush it paints with, the drawn cursor and its radius.
    virtual bool paintsOnCanvas() const { return false; }
    virtual RVMaskBrushController* strokeBrush(RVCanvasToolContext& context);
    // Whether the brush shows its own renders while a stroke runs.
    virtual bool showsStrokeRenders() const { return true; }
    virtual double brushRadius(RVToolSettingsProtocol&) const { return 0; }
    virtual QCursor drawingCursor(RVToolSettingsProtocol&) const { return Qt::ArrowCursor; }
    // One event of a stroke: yes when the tool painted it itself; no lets the edited layer's brush
    // paint it, with the stroke's context adjusted by prepareStroke first.
    virtual bool drawAtPoint(RVCanvasToolContext&, QPointF /*point*/, double /*scale*/, double /*pressure*/,
                             RVPreviewBrushStroke::DrawingState)
    {
        return false;
    }
    virtual void prepareStroke(RVCanvasToolContext&, RVPreviewBrushStroke::Context&) {}

    // The option bar of the mode; none by default. Found by the registry as T::makeOptionBar.
    static RVViewController* makeOptionBar(QObject*) { return nullptr; }
};
