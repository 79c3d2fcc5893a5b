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
RV_INTERIM_CONTROLLER(RVOptionSegmentViewController, RVOptionSegmentProtocol);

// Right-hand panels.
RV_INTERIM_CONTROLLER(RVHistogramViewController, RVHistogramProtocol);
RV_INTERIM_CONTROLLER(RVLayerListViewController, RVLayerListProtocol);
RV_INTERIM_CONTROLLER(RVLayersListHeaderController, RVLayersListHeaderProtocol);

#undef RV_INTERIM_CONTROLLER

