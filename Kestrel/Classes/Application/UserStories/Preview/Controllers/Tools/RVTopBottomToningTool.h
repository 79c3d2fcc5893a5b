#pragma once
// Bi-colour toning and the adjustable gradient: the top and bottom control over the canvas.
#include "RVCanvasTool.h"

class RVTopBottomToningTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    static RVViewController* makeOptionBar(QObject* parent);
};
