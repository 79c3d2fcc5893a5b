/*
 * Decides which controller shows a parameter, from the most specific rule to the most general:
 * separator, refused kinds, a registered maker for its control type, then choices or slider.
 */
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "Controllers/RVParamViewController/RVContinuousParamViewController.h"
#include "Controllers/RVParamViewController/RVDiscreteParamViewController.h"
#include "Controllers/RVParamViewController/RVEffectSeparatorViewController.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"

#include <QHash>

namespace {
// The table is a function-local static, so it is built on first use and registration works even
// during static initialisation.
QHash<int64_t, RVParamViewControllersFactory::Maker>& registry()
{
    static QHash<int64_t, RVParamViewControllersFactory::Maker> makers;
    return makers;
}
} // namespace

void RVParamViewControllersFactory::registerControllerType(int64_t type, Maker maker)
{
    // Registering a type again replaces its earlier maker.
    registry().insert(type, std::move(maker));
}

RVSViewController* RVParamViewControllersFactory::controllerForParameter(const RVEffectParameterPtr& parameter)
{
    if (!parameter)
        return nullptr;
    if (parameter->identifier() == u"Separator")
        return new RVEffectSeparatorViewController;
    using Kind = RVEffectParameterProtocol::Kind;
    const Kind kind = parameter->kind();
    if (kind == Kind::Color || kind == Kind::Curve || kind == Kind::Text)
        return nullptr;
    const int64_t type = parameter->viewControllerType();
    if (type != 0) {
        const auto it = registry().constFind(type);
        // An empty maker or a null answer falls through to the generic controls.
        if (it != registry().constEnd() && *it)
            if (RVParamViewController* made = (*it)(parameter))
                return made;
    }
    // Either list is enough for the discrete control; with both empty the parameter counts as
    // continuous.
    if (!parameter->discreteValues().isEmpty() || !parameter->choices().isEmpty())
        return new RVDiscreteParamViewController(parameter);
    return new RVContinuousParamViewController(parameter);
}
