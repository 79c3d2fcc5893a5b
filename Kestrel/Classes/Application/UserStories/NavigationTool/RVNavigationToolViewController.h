#pragma once
// The tools palette: a strip of buttons that chooses the canvas tool of a document window (hand,
// mask brush, gradient and radial masks, clone and stamp, free transform, erase, denoise, crop) and
// a button that opens the Photoshop filter plug-ins menu. A tool button starts the transition into
// its mode directly, without a reaction mark; the button of the current mode shows pushed.
#include "Common/Controllers/RVViewController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "Common/Menus/RVASuperMenu.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QPointer>

#include <functional>
#include <vector>

class RVModeMachineProtocol;
class RVMainModelProtocol;

class RVNavigationToolViewController : public RVViewController, public RVNavigationToolProtocol {
    Q_OBJECT
public:
    explicit RVNavigationToolViewController(QObject* parent = nullptr);
    ~RVNavigationToolViewController() override;

    // The menu of plug-ins for the plug-ins button, whose choice runs the plug-in on the document.
    // The host-integration side binds it; without it the menu holds no plug-ins.
    using PluginsMenuMaker = std::function<RVASuperMenu*(const std::shared_ptr<RVMainModelProtocol>& document)>;
    static void setPluginsMenuMaker(PluginsMenuMaker maker);

    void changeModeAction(RVAbstractButton* sender);
    void validationButton();
    void pluginsButtonDidPress(RVAbstractButton* sender);
    void configurePluginsButtonVisibility();

    RVAbstractButton* handButton() const { return m_tools.size() > 0 ? m_tools[0].data() : nullptr; }
    // The tool button of a mode, or null.
    RVAbstractButton* buttonForMode(std::uint64_t mode) const;
    RVAbstractButton* pluginsButton() const { return m_pluginsButton; }
    RVASuperMenu* pluginsMenu() const { return m_pluginsMenu; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<RVModeMachineProtocol> appState() const;

    std::vector<QPointer<RVAbstractButton>> m_tools;
    QPointer<RVAbstractButton> m_pluginsButton;
    QPointer<RVASuperMenu> m_pluginsMenu;
    RVObserverRegistration m_transitEnd;
};
