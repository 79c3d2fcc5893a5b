#pragma once
// Stand-ins for the controllers, services and models the injector binds that have no real class
// yet. Each adopts its protocol and holds the window's main model; a real class of the same name
// replaces its stand-in.
#include "RVInterimContent.h"
#include "Application/Window/Support/RVPlaceholderController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "Common/Controllers/RVMainModelProtocol.h"

// Controllers are empty placeholder panels, so a window can hold them in its containers.
#define RV_INTERIM_CONTROLLER(name, protocol)                                                      \
    class name : public RVPlaceholderController, public protocol {                                 \
    public:                                                                                        \
        explicit name(QObject* parent = nullptr) : RVPlaceholderController(QStringLiteral(#name), parent) {} \
    }

// Window-level controllers.
RV_INTERIM_CONTROLLER(RVTopbarViewController, RVTopbarProtocol);
class RVCorTopbarViewController : public RVTopbarViewController {
public:
    using RVTopbarViewController::RVTopbarViewController;
};
RV_INTERIM_CONTROLLER(RVOptionSegmentViewController, RVOptionSegmentProtocol);
RV_INTERIM_CONTROLLER(RVToolbarViewController, RVToolbarProtocol);
RV_INTERIM_CONTROLLER(RVNavigationToolViewController, RVNavigationToolProtocol);
RV_INTERIM_CONTROLLER(RVInfoViewController, RVImageInfoProtocol);
RV_INTERIM_CONTROLLER(RVSaveAsPresetViewController, RVAdjustSavePresetProtocol);

// The looks strip has a view model, not a main model.
class RVPresetViewController : public RVPresetViewProtocol {
public:
    ~RVPresetViewController() override { delete m_view; }
    QWidget* contentView()
    {
        if (!m_view)
            m_view = new QWidget;
        return m_view;
    }
private:
    QPointer<QWidget> m_view;
};

// Right-hand panels.
RV_INTERIM_CONTROLLER(RVAdjustHeaderViewController, RVToolbarHeaderProtocol);
class RVCorAdjustHeaderViewController : public RVAdjustHeaderViewController {
public:
    using RVAdjustHeaderViewController::RVAdjustHeaderViewController;
};
RV_INTERIM_CONTROLLER(RVHistogramViewController, RVHistogramProtocol);
RV_INTERIM_CONTROLLER(RVLayerListViewController, RVLayerListProtocol);
RV_INTERIM_CONTROLLER(RVAdjustListViewController, RVAdjustListProtocol);
RV_INTERIM_CONTROLLER(RVLayersListHeaderController, RVLayersListHeaderProtocol);
RV_INTERIM_CONTROLLER(RVWorkspaceSelectionController, RVWorkspaceSelectionProtocol);
RV_INTERIM_CONTROLLER(RVAdjustListHeaderController, RVAdjustListHeaderProtocol);
RV_INTERIM_CONTROLLER(RVHeaderToolsController, RVHeaderToolsProtocol);

#undef RV_INTERIM_CONTROLLER

// Models.
class RVPresetViewModel : public RVPresetViewModelProtocol, public RVInterimContent {};

// The onboarding screen's class: remembers in "settings.plist" of the shared container whether it
// was shown.
class RVUserLevelViewController : public RVOnboardingViewControllerProtocol, public RVInterimContent {
public:
    bool onboardingAlreadyShown() override;
    void setOnboardingAlreadyShown() override;
};
