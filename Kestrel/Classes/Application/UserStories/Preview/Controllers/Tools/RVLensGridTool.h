#pragma once
// Lens correction and transform tuning: the plain canvas, with the line-up grid taken down on leaving.
#include "RVCanvasTool.h"

class RVLensGridTool : public RVCanvasTool {
public:
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
};
