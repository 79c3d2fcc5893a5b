#include "Support/RVWindowEnvironment.h"

#include "Main/RVMainViewController.h"
#include "OpenImage/RVOpenImageController.h"
#include "Support/RVPlaceholderController.h"

#include "Common/Helpers/GXCommon.h"
#include "RVServices/RVSApplication.h"

namespace {
std::shared_ptr<RVWindowEnvironment>& sharedSlot()
{
    static std::shared_ptr<RVWindowEnvironment> environment;
    return environment;
}
} // namespace

RVWindowEnvironment& RVWindowEnvironment::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<RVWindowEnvironment>();
    return *slot;
}

void RVWindowEnvironment::setShared(std::shared_ptr<RVWindowEnvironment> environment)
{
    sharedSlot() = std::move(environment);
}

bool RVWindowEnvironment::openLink(const QString& address, std::function<void()> failed)
{
    return GXCommon::openLink(address, std::move(failed));
}

std::uint64_t RVWindowEnvironment::launchMode() const
{
    return RVSApplication::launchMode();
}

RVViewController* RVWindowEnvironment::makePanel(RVWindowPanel panel, const std::shared_ptr<RVMainModelProtocol>& model,
                                                 QObject* parent)
{
    RVViewController* controller = nullptr;
    switch (panel) {
    case RVWindowPanel::Main: controller = new RVMainViewController(parent); break;
    case RVWindowPanel::OpenImage: controller = new RVOpenImageController(parent); break;
    case RVWindowPanel::Topbar: controller = new RVPlaceholderController(QStringLiteral("topbar"), parent); break;
    case RVWindowPanel::Toolbar: controller = new RVPlaceholderController(QStringLiteral("toolbar"), parent); break;
    case RVWindowPanel::OptionSegment: controller = new RVPlaceholderController(QStringLiteral("options"), parent); break;
    case RVWindowPanel::Preview: controller = new RVPlaceholderController(QStringLiteral("preview"), parent); break;
    case RVWindowPanel::Presets: controller = new RVPlaceholderController(QStringLiteral("presets"), parent); break;
    case RVWindowPanel::DocList: controller = new RVPlaceholderController(QStringLiteral("doclist"), parent); break;
    case RVWindowPanel::FiltersCatalog: controller = new RVPlaceholderController(QStringLiteral("catalog"), parent); break;
    case RVWindowPanel::Onboarding: controller = new RVPlaceholderController(QStringLiteral("onboarding"), parent); break;
    }
    if (controller && model)
        controller->setMainModel(model);
    return controller;
}
