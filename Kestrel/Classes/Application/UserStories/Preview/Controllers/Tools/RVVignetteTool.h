#pragma once
// Vignette tuning: a click on the canvas sets the vignette's centre on the fitted picture.
#include "RVCanvasTool.h"

class RVVignetteTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    static RVViewController* makeOptionBar(QObject* parent);
};
