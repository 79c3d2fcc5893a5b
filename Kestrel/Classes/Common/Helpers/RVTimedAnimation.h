#pragma once
// An animation over the main scheduler's clock: step(t) with t from 0 to 1 at about 60 Hz for the
// duration, then the completion with `finished` true; stop() ends it early with false. A duration
// of 0 still completes on the next main-queue turn, as an animation group of no length does.
#include "RVFoundation/RVScheduler.h"

#include <functional>
#include <memory>

class RVTimedAnimation {
public:
    using Step = std::function<void(double)>;
    using Completion = std::function<void(bool finished)>;

    RVTimedAnimation() = default;
    ~RVTimedAnimation();
    RVTimedAnimation(const RVTimedAnimation&) = delete;
    RVTimedAnimation& operator=(const RVTimedAnimation&) = delete;

    void start(double duration, Step step, Completion completion = {});
    // Ends a running animation: the completion runs with false. Nothing when none runs.
    void stop();
    bool isRunning() const { return m_token != 0; }

    // Ease-out timing: fast start, slow end.
    static double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

private:
    void tick();
    double m_start = 0;
    double m_duration = 0;
    Step m_step;
    Completion m_completion;
    RVTaskToken m_token = 0;
};
