#pragma once
// Dodge and burn: strokes paint its own layer with its settings' brush, one named step each.
#include "RVCanvasTool.h"

class RVDodgeBurnTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    bool paintsOnCanvas() const override { return true; }
    RVMaskBrushController* strokeBrush(RVCanvasToolContext& context) override;
    double brushRadius(RVToolSettingsProtocol& settings) const override;
    QCursor drawingCursor(RVToolSettingsProtocol& settings) const override;
    bool drawAtPoint(RVCanvasToolContext& context, QPointF point, double scale, double pressure,
                     RVPreviewBrushStroke::DrawingState state) override;
    static RVViewController* makeOptionBar(QObject* parent);
};
