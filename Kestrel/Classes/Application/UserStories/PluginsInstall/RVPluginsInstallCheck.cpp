/*
 * Runs a plug-in check after a document load, put off until no top-level window has an active
 * progress. The load notification starts a chain of delayed steps; each asks the busy predicate
 * and either schedules the next step or runs the check and ends the chain.
 */
#include "Application/UserStories/PluginsInstall/RVPluginsInstallCheck.h"

#include "Application/UserStories/PluginsInstall/RVSPluginsInstaller.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Common/Progress/RVProgress.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"

#include <QApplication>
#include <QWidget>

namespace RVPluginsInstallCheck {

namespace {
constexpr double kInterval = 0.2;
}

bool anyProgressShown()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (RVProgress::isProgressActive(window))
            return true;
    return false;
}

void checkWhenIdle(std::function<bool()> busy, std::function<void()> check)
{
    // The first question also waits for the interval. If a progress ends 0.5 s after the load, the
    // steps at about 0.2 and 0.4 s find it busy and the check runs at about 0.6 s.
    RVScheduler::main().after(kInterval, [busy = std::move(busy), check = std::move(check)]() mutable {
        if (busy && busy()) {
            // Both functions move on to the next step, which the mutable lambda allows; this step
            // must not use them afterwards.
            checkWhenIdle(std::move(busy), std::move(check));
            return;
        }
        if (check)
            check();
    });
}

void startWatchingLoads()
{
    if (RVSApplication::launchMode() == RVLaunchModePhotosExtension)
        return;
    // Being static, the registration is made once and lasts until the program ends, so calling
    // this again adds no second observer.
    static RVObserverRegistration loads = RVNotificationCenter::defaultCenter().observe(kRVDocumentDidLoad, nullptr, [](const RVNotification&) {
        checkWhenIdle(anyProgressShown, [] {
            RVSPluginsInstaller().checkAndUpdatePlugins();
            RV_LOG_DEBUG(QStringLiteral("host plug-ins checked after a load"));
        });
    });
}

} // namespace RVPluginsInstallCheck
