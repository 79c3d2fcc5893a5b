#pragma once
// The tools' option bar of an HDR document: the ordinary bar on the HDR screens' darker blue-grey,
// without a visible lower edge.
#include "Application/UserStories/Option/Controllers/RVOptionSegmentViewController.h"

class RVQueOptionSegmentViewController : public RVOptionSegmentViewController {
    Q_OBJECT
public:
    using RVOptionSegmentViewController::RVOptionSegmentViewController;

protected:
    QColor backgroundColor() const override { return QColor::fromRgbF(24 / 255.f, 29 / 255.f, 34 / 255.f, 0.9f); }
    QColor borderColor() const override { return QColor(255, 255, 255, 0); }
};
