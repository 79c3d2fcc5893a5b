#pragma once
// The radial gradient mask: its control over the canvas while the mode lasts.
#include "RVCanvasTool.h"

class RVRadialTool : public RVCanvasTool {
public:
    void willLeave(RVCanvasToolContext& context) override;
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void editedLayerDidChange(RVCanvasToolContext& context, const RVLayerPtr& edited) override;
    bool masksEditedLayer() const override { return true; }
    static RVViewController* makeOptionBar(QObject* parent);
};
