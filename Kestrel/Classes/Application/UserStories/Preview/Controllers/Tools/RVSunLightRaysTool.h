#pragma once
// Sun rays tuning: the rays' control over the canvas.
#include "RVCanvasTool.h"

class RVSunLightRaysTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    static RVViewController* makeOptionBar(QObject* parent);
};
