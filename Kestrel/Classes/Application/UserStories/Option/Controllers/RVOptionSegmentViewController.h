#pragma once
// The strip above the canvas that shows the option bar of the current mode: a fresh bar after each
// entry into a mode, faded in before the transition ends and faded out at the change check of the
// transition that leaves it.
#include "RVOptionControllersFactory.h"

#include "Common/Controllers/RVViewController.h"
#include "Common/Helpers/RVTimedAnimation.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QColor>
#include <QPointer>
#include <QGraphicsOpacityEffect>

class RVAppStateProtocol;

class RVOptionSegmentViewController : public RVViewController, public RVOptionSegmentProtocol {
    Q_OBJECT
public:
    static constexpr double kFadeDuration = 0.25;

    explicit RVOptionSegmentViewController(QObject* parent = nullptr);

    RVNotificationObserverList notificationObserversForMainModel() override;
    RVViewController* currentContainer() const { return m_currentContainer; }
    double alpha() const;

    void show();
    void hide();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    // The strip's colours (a kind of document may paint it its own way): white 0.11 and, for its
    // lower edge, white 0.15, both at 0.8.
    virtual QColor backgroundColor() const;
    virtual QColor borderColor() const;

private:
    std::shared_ptr<RVAppStateProtocol> appState() const;
    void setAlpha(double alpha);
    void fadeTo(double alpha, std::function<void()> done);
    void syncOptionKey(RVAppStateProtocol& state, std::uint64_t mode);

    RVOptionControllersFactory m_factory;
    QPointer<RVViewController> m_currentContainer;
    QPointer<QGraphicsOpacityEffect> m_opacity;
    RVTimedAnimation m_fade;
};
