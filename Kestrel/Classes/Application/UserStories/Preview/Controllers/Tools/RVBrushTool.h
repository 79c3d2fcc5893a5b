/*
 * Answers the canvas's questions about the pointer with a plain yes and overrides neither
 * strokeBrush nor drawAtPoint, so a stroke goes the base class's way: drawAtPoint returns false
 * and the edited layer's brush paints it.
 */
#pragma once
// The mask brush: paints the edited layer's mask, the active layer's on entering.
#include "RVCanvasTool.h"

class RVBrushTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    void didEnd(RVCanvasToolContext& context) override;
    void editedLayerDidChange(RVCanvasToolContext& context, const RVLayerPtr& edited) override;
    bool masksEditedLayer() const override { return true; }
    bool offersBrushMenu() const override { return true; }
    bool paintsOnCanvas() const override { return true; }
    double brushRadius(RVToolSettingsProtocol& settings) const override;
    QCursor drawingCursor(RVToolSettingsProtocol& settings) const override;
    static RVViewController* makeOptionBar(QObject* parent);
};
