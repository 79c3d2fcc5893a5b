#pragma once
// The pipette: the lens follows the pointer and a click picks the white balance.
#include "RVCanvasTool.h"

class RVPipetteTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
};
