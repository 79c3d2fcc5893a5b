#pragma once
// The size and softness steps of a brush-like tool's settings, as the keys and menu commands give
// them (one unit per press). Each settings class rounds the step as its tool counts it.
class RVBrushStepsProtocol {
public:
    virtual ~RVBrushStepsProtocol() = default;
    virtual void stepBrushSize(double step) = 0;
    // A tool without a softness ignores it.
    virtual void stepBrushSoftness(double step) = 0;
};
