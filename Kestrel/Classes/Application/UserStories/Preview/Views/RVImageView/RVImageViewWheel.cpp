#include "RVImageViewWheel.h"

#include <cmath>

namespace RVImageViewWheel {

Action step(MovingState& state, const Input& input)
{
    bool wheelZoom = false;
    if (state == MovingState::Zooming && !input.option)
        state = MovingState::Panning;
    if (state != MovingState::Idle) {
        if (input.atRest)
            state = MovingState::Idle;
    } else if (input.precise && input.option) {
        state = MovingState::Zooming;
    } else if (!input.precise) {
        wheelZoom = true;   // a notch of a classic wheel is always at rest
    } else if (input.hasPhase && !input.atRest) {
        state = MovingState::Panning;
    }
    // A trackpad event without gesture phases (as some systems send them) pans on its own.
    if (wheelZoom || (state == MovingState::Zooming && !input.momentum))
        return Action::Zoom;
    if (state == MovingState::Idle || state == MovingState::Panning)
        return Action::Pan;
    return Action::None;
}

double zoomFactor(bool precise, double pixelDeltaY, int angleDelta)
{
    constexpr double kNotch = 1.2;
    if (precise) {
        const double up = 1 + std::abs(pixelDeltaY) / 300.0;
        return pixelDeltaY >= 0 ? up : 1 / up;
    }
    return angleDelta > 0 ? kNotch : 1 / kNotch;
}

} // namespace RVImageViewWheel
