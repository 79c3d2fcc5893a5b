#pragma once
// An animation of one property that reports its start and its end (finished or stopped early)
// through handlers it owns.
#include "Common/Helpers/RVTimedAnimation.h"

#include <QString>

#include <functional>
#include <memory>

class RVBasicAnimation {
public:
    using CompletionHandler = std::function<void(bool finished)>;
    using StartHandler = std::function<void()>;

    static std::unique_ptr<RVBasicAnimation> animationWithKeyPath(const QString& keyPath, CompletionHandler completion,
                                                                 StartHandler start);

    QString keyPath() const { return m_keyPath; }
    double duration = 0.25;
    double fromValue = 0;
    double toValue = 1;
    // Receives each value on the way.
    std::function<void(double)> apply;

    void start();
    // Removes the animation: the completion hears `false` when it had not finished.
    void stop();
    bool isRunning() const { return m_animation.isRunning(); }

private:
    QString m_keyPath;
    CompletionHandler m_completion;
    StartHandler m_start;
    RVTimedAnimation m_animation;
};
