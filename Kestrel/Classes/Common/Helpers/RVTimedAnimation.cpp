/*
 * Runs one animation as a chain of single scheduler tasks, each tick booking the next until the
 * time is up. A non-zero m_token means a tick is booked. Progress comes from the clock, not from
 * counting ticks, so late ticks skip values but do not lengthen the run.
 */
#include "Common/Helpers/RVTimedAnimation.h"

#include <algorithm>

namespace {
constexpr double kFrame = 1.0 / 60;
}

RVTimedAnimation::~RVTimedAnimation()
{
    // The booked task captures this and must not outlive the object. No completion runs here,
    // unlike in stop().
    if (m_token)
        RVScheduler::main().cancel(m_token);
}

void RVTimedAnimation::start(double duration, Step step, Completion completion)
{
    // A run still in progress ends first, and its completion hears false before the new one is set
    // up.
    stop();
    m_start = RVScheduler::main().now();
    m_duration = std::max(0.0, duration);
    m_step = std::move(step);
    m_completion = std::move(completion);
    // A duration shorter than a frame gets its first tick at its end, not a full frame later.
    m_token = RVScheduler::main().after(std::min(kFrame, m_duration), [this] { tick(); });
}

void RVTimedAnimation::stop()
{
    if (!m_token)
        return;
    RVScheduler::main().cancel(m_token);
    m_token = 0;
    m_step = nullptr;
    // Moved out before the call, so the handler can start a new animation without its completion
    // being overwritten.
    if (auto completion = std::move(m_completion))
        completion(false);
}

void RVTimedAnimation::tick()
{
    m_token = 0;
    const double elapsed = RVScheduler::main().now() - m_start;
    // With a duration of 0.25, 0.1 seconds elapsed gives 0.4; the clamp makes the last step
    // exactly 1.
    const double t = m_duration > 0 ? std::clamp(elapsed / m_duration, 0.0, 1.0) : 1.0;
    if (m_step)
        m_step(t);
    if (t < 1.0) {
        m_token = RVScheduler::main().after(kFrame, [this] { tick(); });
        return;
    }
    m_step = nullptr;
    if (auto completion = std::move(m_completion))
        completion(true);
}
