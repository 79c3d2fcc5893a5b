#pragma once
// The wheel and trackpad rules of the image view: the gesture's moving state (rest, panning,
// zooming), what each event does in it, and the zoom factor of a step.

namespace RVImageViewWheel {

enum class MovingState { Idle = 0, Panning = 1, Zooming = 2 };
enum class Action { None, Zoom, Pan };

struct Input {
    bool precise = false;     // pixel deltas (a trackpad), not wheel notches
    bool option = false;      // the Option (Alt) key is held
    bool hasPhase = false;    // the event belongs to a gesture with begin and end
    bool atRest = true;       // no gesture running: no phase, or its end; not momentum
    bool momentum = false;    // the scrolling goes on after the fingers left
};

// What the event does; `state` follows the gesture.
Action step(MovingState& state, const Input& input);

// The zoom of one event: a notch up by 1.2 and down by its inverse; trackpad pixels by
// 1 + d / 300 up and its inverse down, so that in then out returns to the same scale.
double zoomFactor(bool precise, double pixelDeltaY, int angleDelta);

} // namespace RVImageViewWheel
