#include "RVApplicationBindings.h"

#include "Application/Document/Actions/RVDocumentKeyCommands.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Model/RVDocumentEnvironment.h"
#include "Application/Document/Model/RVDocumentFactory.h"
#include "Application/Injector/RVInjectorService.h"
#include "Application/UserStories/Main/RVApplicationWindowEnvironment.h"
#include "Application/UserStories/Main/RVDocumentController.h"
#include "Application/UserStories/Main/RVDocumentWindowMaker.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVInjectableProtocols.h"
#include "Service/Services/RVAppStateService.h"

#include <QPointer>

namespace {

template <class P>
std::shared_ptr<P> madeFor(RVDocument& document)
{
    return RVInjectorService::makeInstanceByProtocol<P>(document.shared_from_this());
}

} // namespace

namespace RVApplicationBindings {

void install(RVDocumentController& controller)
{
    QPointer<RVDocumentController> documents(&controller);

    auto& factory = RVDocumentFactory::shared();
    factory.makeAppState = [] {
        return std::dynamic_pointer_cast<RVAppStateService>(RVInjectorService::makeInstanceByProtocol<RVAppStateProtocol>());
    };
    factory.makeValidator = [](RVDocument& document) { return madeFor<RVUIValidatorProtocol>(document); };
    factory.makeReaction = [](RVDocument& document) { return madeFor<RVUIReactionProtocol>(document); };
    factory.makeProgressCoordinator = [](RVDocument& document) { return madeFor<RVProgressDelegate>(document); };
    RVDocumentWindowMaker::install();

    auto& environment = RVDocumentEnvironment::shared();
    environment.openEmptyDocument = [documents] {
        if (documents)
            documents->openDocument(false);
    };
    environment.modeDidChange = [documents] {
        if (documents)
            documents->modeDidChange();
    };
    environment.onboardingAlreadyShown = [] {
        const auto onboarding = RVInjectorService::makeInstanceByProtocol<RVOnboardingViewControllerProtocol>();
        return !onboarding || onboarding->onboardingAlreadyShown();
    };
    environment.handleKeyCommand = [](RVDocument& document, const QKeyEvent& event) {
        RVDocumentKeyTarget target(document);
        return RVDocumentKeyCommands::handleKeyEvent(event, target);
    };

    RVWindowEnvironment::setShared(std::make_shared<RVApplicationWindowEnvironment>(&controller));
}

} // namespace RVApplicationBindings
