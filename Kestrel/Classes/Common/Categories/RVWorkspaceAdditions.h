#pragma once
// The desktop's transparency preference. The desktop gives no such setting here, so it is a
// process-wide flag (off: translucency allowed) that preferences or tests may set.
class RVWorkspace {
public:
    static bool accessibilityDisplayShouldReduceTransparency();
    static void setAccessibilityDisplayShouldReduceTransparency(bool reduce);
    // Answers true when translucent backgrounds may be used (the name is historical).
    static bool reduceTransparency() { return !accessibilityDisplayShouldReduceTransparency(); }
};
