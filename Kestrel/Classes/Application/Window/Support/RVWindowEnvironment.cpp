/*
 * Supplies the default answers to what the window classes ask of the application, and holds the
 * one shared instance that gives them. shared() creates a default instance on first use, and
 * setShared() swaps in another. Link opening and the launch mode are passed on to
 * application-level helpers, while makePanel() picks a controller class and binds the model to it.
 */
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

// Replacing the environment gives up the slot's hold on the old one, so a reference from shared()
// must not be kept across this call. After a null argument the next shared() makes a fresh
// default.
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

QString RVWindowPanelName(RVWindowPanel panel)
{
    switch (panel) {
    case RVWindowPanel::Main: return QStringLiteral("main");
    case RVWindowPanel::Topbar: return QStringLiteral("topbar");
    case RVWindowPanel::Toolbar: return QStringLiteral("toolbar");
    case RVWindowPanel::OptionSegment: return QStringLiteral("options");
    case RVWindowPanel::Preview: return QStringLiteral("preview");
    case RVWindowPanel::Presets: return QStringLiteral("presets");
    case RVWindowPanel::DocList: return QStringLiteral("doclist");
    case RVWindowPanel::FiltersCatalog: return QStringLiteral("catalog");
    case RVWindowPanel::OpenImage: return QStringLiteral("open image");
    case RVWindowPanel::Onboarding: return QStringLiteral("onboarding");
    }
    return {};
}

RVViewController* RVWindowEnvironment::makePanel(RVWindowPanel panel, const std::shared_ptr<RVMainModelProtocol>& model,
                                                 QObject* parent)
{
    RVViewController* controller = nullptr;
    switch (panel) {
    case RVWindowPanel::Main: controller = new RVMainViewController(parent); break;
    case RVWindowPanel::OpenImage: controller = new RVOpenImageController(parent); break;
    // Only the main and open-image panels get controllers of their own here; the others get a
    // placeholder whose view carries the panel's name.
    default: controller = new RVPlaceholderController(RVWindowPanelName(panel), parent); break;
    }
    if (controller && model)
        controller->setMainModel(model);
    return controller;
}
