#pragma once
// Crop: the canvas shows the uncropped picture under the crop frame and follows the crop settings.
#include "RVCanvasTool.h"

class RVCropTool : public RVCanvasTool {
public:
    void enter(RVCanvasToolContext& context, const Hold& hold) override;
    void leave(RVCanvasToolContext& context, const Hold& hold) override;
    static RVViewController* makeOptionBar(QObject* parent);
};
