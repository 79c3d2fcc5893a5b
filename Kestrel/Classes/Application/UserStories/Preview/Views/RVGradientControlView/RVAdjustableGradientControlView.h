#pragma once
// A linear gradient control over a gradient that already exists: it starts in the move state, so
// the first press moves, turns or stretches the gradient instead of drawing a new one.
#include "RVGradientControlView.h"

class RVAdjustableGradientControlView : public RVGradientControlView {
    Q_OBJECT
public:
    explicit RVAdjustableGradientControlView(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
