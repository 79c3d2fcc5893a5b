#include "Application/UserStories/Main/RVApplicationWindowEnvironment.h"

#include "Application/Protocols/RVQueMainModelProtocol.h"
#include "Application/UserStories/HDRMerge/RVQueOptionSegmentViewController.h"

#include "Application/Injector/RVInjectorService.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Application/UserStories/Main/RVCorDocumentController.h"
#include "Application/UserStories/Toolbar/Controllers/RVEffectSelection/RVEffectSelectionController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

bool failsOnUnboundPanel()
{
#ifndef NDEBUG
    return true;
#else
    return !qEnvironmentVariableIsEmpty("RV_STRICT_PANELS");
#endif
}

} // namespace

void RVApplicationWindowEnvironment::openDocument()
{
    if (m_controller)
        m_controller->openDocument(true);
}

void RVApplicationWindowEnvironment::openDocumentInNewTab()
{
    if (m_controller)
        m_controller->openDocument(true, false);   // the open panel; the chosen files become tabs of this window
}

void RVApplicationWindowEnvironment::openFiles(const QStringList& paths, RVTransitHold hold)
{
    if (!m_controller || paths.isEmpty())
        return;   // the hold lets go of itself
    m_controller->applicationOpenFiles(paths);
    // The list opens after its delay; the window that waits lets its transition go once the
    // documents have taken it on, on the same turn.
    auto kept = std::make_shared<RVTransitHold>(std::move(hold));
    RVScheduler::main().after(RVCorDocumentController::kOpenListDelay, [kept] { kept->release(); });
}

bool RVApplicationWindowEnvironment::isOpenByDrag() const
{
    return m_controller && m_controller->isOpenByDrag();
}

int RVApplicationWindowEnvironment::documentCount() const
{
    return m_controller ? int(m_controller->documents().size()) : 0;
}

void RVApplicationWindowEnvironment::modeDidChange()
{
    if (m_controller)
        m_controller->modeDidChange();
}

void RVApplicationWindowEnvironment::showBatchProcessing()
{
    if (m_controller)
        m_controller->showBatchProcessing();
}

void RVApplicationWindowEnvironment::fireUsageEvent(const QString& name)
{
    usageEventOfFactoryNamed(name).fire();
}

RVViewController* RVApplicationWindowEnvironment::makePanel(RVWindowPanel panel,
                                                            const std::shared_ptr<RVMainModelProtocol>& model,
                                                            QObject* parent)
{
    if (panel == RVWindowPanel::DocList)
        return nullptr;
    if (RVViewController* made = makeBoundPanel(panel, model, parent))
        return made;
    RV_LOG_ERROR(QStringLiteral("no controller is bound for the %1 panel").arg(RVWindowPanelName(panel)));
    if (failsOnUnboundPanel()) {
        std::fflush(nullptr);
        std::_Exit(kUnboundPanelStatus);   // the window half built: nothing is to be saved or closed
    }
    return RVWindowEnvironment::makePanel(panel, model, parent);
}

RVViewController* RVApplicationWindowEnvironment::makeBoundPanel(RVWindowPanel panel,
                                                                 const std::shared_ptr<RVMainModelProtocol>& model,
                                                                 QObject* parent)
{
    RVViewController* made = nullptr;
    switch (panel) {
    case RVWindowPanel::Main: made = RVInjectorService::makeViewControllerByProtocol<RVMainProtocol>(model, parent); break;
    case RVWindowPanel::Topbar: made = RVInjectorService::makeViewControllerByProtocol<RVTopbarProtocol>(model, parent); break;
    case RVWindowPanel::Toolbar: made = RVInjectorService::makeViewControllerByProtocol<RVToolbarProtocol>(model, parent); break;
    case RVWindowPanel::OptionSegment:
        // A document of the HDR kind has its own colours for the bar.
        if (dynamic_cast<const RVQueMainModelProtocol*>(model.get())) {
            made = new RVQueOptionSegmentViewController(parent);
            made->setMainModel(model);
        } else {
            made = RVInjectorService::makeViewControllerByProtocol<RVOptionSegmentProtocol>(model, parent);
        }
        break;
    case RVWindowPanel::Preview: made = RVInjectorService::makeViewControllerByProtocol<RVPreviewProtocol>(model, parent); break;
    case RVWindowPanel::Presets: made = RVInjectorService::makeViewControllerByProtocol<RVPresetViewProtocol>(model, parent); break;
    case RVWindowPanel::OpenImage: made = RVInjectorService::makeViewControllerByProtocol<RVOpenImageControllerProtocol>(model, parent); break;
    case RVWindowPanel::DocList: break;
    case RVWindowPanel::Onboarding:
        made = RVInjectorService::makeViewControllerByProtocol<RVOnboardingViewControllerProtocol>(model, parent);
        break;
    case RVWindowPanel::FiltersCatalog: {
        auto* catalogue = new RVEffectSelectionController(parent);
        if (model)
            catalogue->setMainModel(model);
        made = catalogue;
        break;
    }
    }
    return made;
}

std::shared_ptr<RVOnboardingViewControllerProtocol> RVApplicationWindowEnvironment::onboardingClass()
{
    return RVInjectorService::makeInstanceByProtocol<RVOnboardingViewControllerProtocol>();
}
