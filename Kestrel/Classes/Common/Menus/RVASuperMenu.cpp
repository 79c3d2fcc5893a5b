#include "Common/Menus/RVASuperMenu.h"

#include "Common/Menus/RVMenuStyles.h"

#include "RVServices/RVSApplication.h"
#include "RVServices/Views/RVNSPopoverAdapter.h"

std::unique_ptr<RVSuperPopoverController> RVASuperMenu::popoverControllerForSender(QWidget* sender,
                                                                                  std::optional<QPointF> eventPosition,
                                                                                  QWidget* content)
{
    // Inside the photo library menus open in the host-style popover.
    if (RVSApplication::launchMode() == RVLaunchModePhotosExtension)
        return RVNSPopoverAdapter::popoverWithContentViewController(content, sender ? sender->window() : nullptr);
    auto popover = RVSuperMenu::popoverControllerForSender(sender, eventPosition, content);
    popover->layout().alignWithFromViewEdge = true;
    return popover;
}

RVAppStyleMenuItem::RVAppStyleMenuItem(const QString& title, Action action, const QIcon& image)
    : RVExtendedSuperMenuItem(title, std::move(action))
{
    setImage(image);
    setSettings(RVSuperMenuItemSettingsApplicationStyle::applicationStyle());
}

RVAppStyleMenuItem* RVAppStyleMenuItem::separatorItem()
{
    auto* item = new RVAppStyleMenuItem;
    item->markAsSeparator();
    return item;
}

RVASuperPopoverController::RVASuperPopoverController(RVSViewController* contentViewController, QWidget* ownerWindow)
    : RVSuperPopoverController(contentViewController ? contentViewController->view() : nullptr, ownerWindow)
    , m_contentController(contentViewController)
{
    if (contentViewController)
        contentViewController->setParent(this);
}
