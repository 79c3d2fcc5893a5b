#pragma once
// Chooses the control of one parameter. A parameter's own control type picks from a fixed table
// of known controls only; a type the table lacks, or a control that refuses the parameter, falls
// back to the pop-up (a list of choices) or the slider.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <functional>

class RVSViewController;
class RVParamViewController;

class RVParamViewControllersFactory {
public:
    // A new control, or null for a parameter no row shows (colours, curves and files belong to
    // the editors made for them). A "Separator" parameter gives a separator row.
    static RVSViewController* controllerForParameter(const RVEffectParameterPtr& parameter);

    // A control for a parameter type; answers null when it cannot show the parameter.
    using Maker = std::function<RVParamViewController*(const RVEffectParameterPtr&)>;
    static void registerControllerType(int64_t type, Maker maker);
};
