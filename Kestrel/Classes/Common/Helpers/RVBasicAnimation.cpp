/*
 * Turns the 0 to 1 progress of the timed animation it owns into values between fromValue and
 * toValue, and passes its start and end to the handlers.
 */
#include "Common/Helpers/RVBasicAnimation.h"

std::unique_ptr<RVBasicAnimation> RVBasicAnimation::animationWithKeyPath(const QString& keyPath,
                                                                        CompletionHandler completion, StartHandler start)
{
    auto animation = std::make_unique<RVBasicAnimation>();
    animation->m_keyPath = keyPath;
    animation->m_completion = std::move(completion);
    animation->m_start = std::move(start);
    return animation;
}

void RVBasicAnimation::start()
{
    if (m_start)
        m_start();
    // The duration is fixed here, while the end values and apply are read at each step, so
    // changing them takes effect during a run.
    m_animation.start(duration,
        [this](double t) {
            // From 10 to 20, t = 0.25 gives 12.5.
            if (apply)
                apply(fromValue + (toValue - fromValue) * t);
        },
        [this](bool finished) {
            if (m_completion)
                m_completion(finished);
        });
}

void RVBasicAnimation::stop()
{
    m_animation.stop();
}
