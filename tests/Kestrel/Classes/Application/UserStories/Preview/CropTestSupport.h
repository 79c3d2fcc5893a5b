#pragma once
// A delegate of the image view that records every crop description it is offered and answers
// with `accepts`.
#include "RVImageView.h"
#include "RVImageViewDelegate.h"

#include "RVClasses/RVTCropDescription.h"

#include <vector>

struct CropDelegate : RVImageViewDelegate {
    bool accepts = true;
    std::vector<RVTCropDescription> reported;
    bool imageViewDidModifyCropDescription(RVImageView*, const RVTCropDescription& d) override
    {
        reported.push_back(d);
        return accepts;
    }
};
