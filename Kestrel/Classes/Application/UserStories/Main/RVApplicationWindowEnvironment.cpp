#include "Application/UserStories/Main/RVApplicationWindowEnvironment.h"

#include "Application/Protocols/RVQueMainModelProtocol.h"
#include "Application/UserStories/HDRMerge/RVQueOptionSegmentViewController.h"

#include "Application/Injector/RVInjectorService.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Application/UserStories/Main/RVCorDocumentController.h"
#include "Application/UserStories/Toolbar/Controllers/RVEffectSelection/RVEffectSelectionController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "RVFoundation/RVScheduler.h"

#include <QUrl>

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
    case RVWindowPanel::DocList:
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
    return made ? made : RVWindowEnvironment::makePanel(panel, model, parent);
}

std::shared_ptr<RVOnboardingViewControllerProtocol> RVApplicationWindowEnvironment::onboardingClass()
{
    return RVInjectorService::makeInstanceByProtocol<RVOnboardingViewControllerProtocol>();
}
