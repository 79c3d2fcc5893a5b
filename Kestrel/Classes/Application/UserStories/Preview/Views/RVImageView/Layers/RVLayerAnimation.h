#pragma once
// Explicit layer animations: a key path ("transform", "position", "opacity") from one value to
// another over a duration, timed on the scheduler's clock so tests drive them with advance().
#include <QPointF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <variant>

using RVAnimatedValue = std::variant<QTransform, QPointF, double>;

enum class RVAnimationTiming { Linear, EaseInOut };

class RVLayerAnimation {
public:
    static constexpr double kDefaultDuration = 0.2;

    static std::shared_ptr<RVLayerAnimation> basic(const QString& keyPath, RVAnimatedValue from,
                                                   RVAnimatedValue to);

    QString keyPath;
    RVAnimatedValue fromValue;
    RVAnimatedValue toValue;
    double duration = kDefaultDuration;
    RVAnimationTiming timing = RVAnimationTiming::EaseInOut;
    // Set when the animation is added to a layer.
    double beginTime = 0;
    // finished is false when the animation was removed or replaced before its end.
    std::function<void(bool finished)> didStop;

    // Progress 0..1 after timing, at scheduler time `now`.
    double progressAt(double now) const;
    bool isFinishedAt(double now) const { return now >= beginTime + duration; }
    RVAnimatedValue valueAt(double now) const;
};

// Ticks running animations on the main scheduler at about 60 frames a second: finishes those whose
// time is up (their didStop runs) and asks the hosts of animating trees to composite again.
class RVLayerAnimationDriver {
public:
    static RVLayerAnimationDriver& shared();
    void track(class RVLayer* layer);
    void untrack(class RVLayer* layer);
    bool isTicking() const { return m_token != 0; }
private:
    void schedule();
    void tick();
    std::vector<class RVLayer*> m_layers;
    unsigned long long m_token = 0;
};
