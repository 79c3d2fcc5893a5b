/*
 * Shows the option bar of the current mode in a strip that fades in and out. Notifications from
 * the app state drive it: show() replaces the old bar with one from the factory, and hide() fades
 * the strip out and then detaches the bar's content. Each of the two retains the transit under a
 * tag before its fade and releases it with the same tag when the fade ends. Opacity and mouse
 * input change together in setAlpha(), so a fully faded strip takes no clicks.
 */
#include "RVOptionSegmentViewController.h"

#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVEraseSettings.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QVBoxLayout>

RVOptionSegmentViewController::RVOptionSegmentViewController(QObject* parent) : RVViewController(parent) {}

QWidget* RVOptionSegmentViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("optionSegment"));
    view->setAttribute(Qt::WA_StyledBackground);
    const auto css = [](const QColor& c) {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    };
    view->setStyleSheet(QStringLiteral("#optionSegment { background: %1; border-bottom: 1px solid %2; }")
                            .arg(css(backgroundColor()), css(borderColor())));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    return view;
}

QColor RVOptionSegmentViewController::backgroundColor() const
{
    return QColor(28, 28, 28, 204);
}

QColor RVOptionSegmentViewController::borderColor() const
{
    return QColor(38, 38, 38, 204);
}

void RVOptionSegmentViewController::viewDidLoad()
{
    // The effect must exist before setAlpha() uses it. The strip starts out invisible and waits
    // for the first show().
    m_opacity = new QGraphicsOpacityEffect(view());
    view()->setGraphicsEffect(m_opacity);
    setAlpha(0);
}

double RVOptionSegmentViewController::alpha() const
{
    // Before the effect is made, the strip counts as fully opaque.
    return m_opacity ? m_opacity->opacity() : 1;
}

void RVOptionSegmentViewController::setAlpha(double alpha)
{
    // Asking for the view first gets it loaded, since viewDidLoad() makes the effect used on the
    // next line.
    view();
    m_opacity->setOpacity(alpha);
    // Hidden, the strip lets the clicks through to nothing: it takes no input.
    view()->setAttribute(Qt::WA_TransparentForMouseEvents, alpha <= 0);
}

std::shared_ptr<RVAppStateProtocol> RVOptionSegmentViewController::appState() const
{
    const auto model = mainModel();
    return model ? model->appState() : nullptr;
}

RVNotificationObserverList RVOptionSegmentViewController::notificationObserversForMainModel()
{
    const auto model = mainModel();
    const void* state = model ? model->appStateSender() : nullptr;
    return {
        RVNotificationObserver::instanceWithTarget(this, [this](const RVNotification&) { hide(); }, kRVTransitHideSubbarNotification, state),
        RVNotificationObserver::instanceWithTarget(this, [this](const RVNotification&) { show(); }, kRVTransitPostEnterNotification, state),
        RVNotificationObserver::instanceWithTarget(this, [this](const RVNotification&) { show(); }, kRVForceShowSubbar, state),
    };
}

void RVOptionSegmentViewController::fadeTo(double alpha, std::function<void()> done)
{
    // The fade starts from the present opacity, so reversing one halfway causes no jump. From 0.4
    // to 1, a progress of 0.5 gives 0.7.
    const double from = this->alpha();
    m_fade.stop();
    m_fade.start(kFadeDuration, [this, from, alpha](double t) { setAlpha(from + (alpha - from) * t); },
                 [this, alpha, done = std::move(done)](bool) {
                     // Sets the exact target whatever the flag says, and before the follow-up
                     // runs.
                     setAlpha(alpha);
                     if (done)
                         done();
                 });
}

void RVOptionSegmentViewController::syncOptionKey(RVAppStateProtocol& state, std::uint64_t mode)
{
    // Asks for the key's state directly, so a key already held when the mode is entered reaches
    // the settings. Modes other than brush and erase are left alone.
    const bool option = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    if (mode == RVModeBrush)
        state.brushSettings().syncAltPressed(option);
    else if (mode == RVModeErase)
        state.eraseSettings().syncAltPressed(option);
}

void RVOptionSegmentViewController::show()
{
    const auto state = appState();
    // In the pipette mode the bar already on show stays as it is.
    if (!state || state->isToMode({RVModePipette}))
        return;
    syncOptionKey(*state, state->toMode());
    if (m_currentContainer) {
        // The old content leaves the strip at once, while its controller is deleted later from the
        // event loop, so code of that bar still running can finish.
        if (QWidget* old = m_currentContainer->contentView())
            old->setParent(nullptr);
        m_currentContainer->deleteLater();
    }
    m_currentContainer = m_factory.optionControllerForMode(state->toMode(), mainModel(), this);
    // A mode without a bar ends here, before the transit is retained, so there is nothing to
    // release.
    if (!m_currentContainer)
        return;
    const QString tag = RV_TRANSIT_TAG;
    state->transitRetain(tag);
    QWidget* content = m_currentContainer->contentView();
    view()->layout()->addWidget(content);
    content->show();
    // The weak pointer keeps a running fade from prolonging the app state's life.
    std::weak_ptr<RVAppStateProtocol> weakState = state;
    fadeTo(1, [weakState, tag] {
        if (const auto s = weakState.lock())
            s->transitRelease(tag);
    });
}

void RVOptionSegmentViewController::hide()
{
    const auto state = appState();
    // With no bar there is nothing to fade, and the transit is not retained.
    if (!m_currentContainer || !state)
        return;
    const QString tag = RV_TRANSIT_TAG;
    state->transitRetain(tag);
    std::weak_ptr<RVAppStateProtocol> weakState = state;
    // Remembers the bar being hidden, because show() may put another in its place before the fade
    // ends. The current bar is not cleared here; the next show() disposes of it.
    QPointer<RVViewController> bar = m_currentContainer;
    fadeTo(0, [weakState, tag, bar] {
        if (bar && bar->isViewLoaded())
            bar->contentView()->setParent(nullptr);
        if (const auto s = weakState.lock())
            s->transitRelease(tag);
    });
}
