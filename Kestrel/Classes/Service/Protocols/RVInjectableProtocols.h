#pragma once
// The protocols the injector makes objects for, besides the application state's and the engine's.
// Each is adopted by the controller, service or model that implements it; an implementation bound to
// a window also adopts RVContentProtocol and receives the window's main model.
#include "RVUIReactionProtocol.h"
#include "RVUIValidatorProtocol.h"

#include <QString>

#include <cstdint>

#define RV_DECLARE_PROTOCOL(name)                                                                  \
    class name {                                                                                   \
    public:                                                                                        \
        virtual ~name() = default;                                                                 \
    }

// Window-level controllers.
RV_DECLARE_PROTOCOL(RVMainProtocol);
RV_DECLARE_PROTOCOL(RVTopbarProtocol);
RV_DECLARE_PROTOCOL(RVOptionSegmentProtocol);
RV_DECLARE_PROTOCOL(RVToolbarProtocol);
RV_DECLARE_PROTOCOL(RVPreviewProtocol);
RV_DECLARE_PROTOCOL(RVPresetViewProtocol);
RV_DECLARE_PROTOCOL(RVNavigationToolProtocol);
RV_DECLARE_PROTOCOL(RVImageInfoProtocol);
RV_DECLARE_PROTOCOL(RVOpenImageControllerProtocol);
RV_DECLARE_PROTOCOL(RVAdjustSavePresetProtocol);

// The onboarding screen. Whether it was shown is kept in "settings.plist" of the shared container.
class RVOnboardingViewControllerProtocol {
public:
    virtual ~RVOnboardingViewControllerProtocol() = default;
    virtual bool onboardingAlreadyShown() = 0;
    virtual void setOnboardingAlreadyShown() = 0;
};

// Right-hand panels.
RV_DECLARE_PROTOCOL(RVToolbarHeaderProtocol);
RV_DECLARE_PROTOCOL(RVHistogramProtocol);
RV_DECLARE_PROTOCOL(RVLayerListProtocol);
RV_DECLARE_PROTOCOL(RVAdjustListProtocol);
RV_DECLARE_PROTOCOL(RVLayersListHeaderProtocol);
RV_DECLARE_PROTOCOL(RVWorkspaceSelectionProtocol);
RV_DECLARE_PROTOCOL(RVAdjustListHeaderProtocol);
RV_DECLARE_PROTOCOL(RVHeaderToolsProtocol);

// Services of a document: RVUIValidatorProtocol and RVUIReactionProtocol (their own headers).

// Models.
RV_DECLARE_PROTOCOL(RVPresetViewModelProtocol);

#undef RV_DECLARE_PROTOCOL
