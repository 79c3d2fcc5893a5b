/*
 * Passes the debug window's edits to the settings model and funnels that model's change calls into
 * one handler. The model is held weakly, so this object does not keep it alive; once it is gone,
 * or if none was given, the edits do nothing.
 */
#include "RVCorDebugViewModel.h"

RVCorDebugViewModel::RVCorDebugViewModel(std::shared_ptr<RVCorDebugModel> model, std::unique_ptr<RVLcpModel> lcp)
    : m_model(model), m_lcp(std::move(lcp))
{
    if (model)
        model->addListener(this);
}

RVCorDebugViewModel::~RVCorDebugViewModel()
{
    // The model was handed a plain pointer to this object, so it must be taken back before the
    // object goes.
    if (const auto model = m_model.lock())
        model->removeListener(this);
}

// The new value comes from the model's current one, so two calls restore the first state.
void RVCorDebugViewModel::changeShowFpsFlag() { withModel([](RVCorDebugModel& m) { m.setShowFPS(!m.showFPS()); }); }
void RVCorDebugViewModel::changeFastRawOpeningFlag() { withModel([](RVCorDebugModel& m) { m.setFastRAWOpeningEnabled(!m.fastRAWOpeningEnabled()); }); }
void RVCorDebugViewModel::changeShowDevelopFilters() { withModel([](RVCorDebugModel& m) { m.setShowDevelopFilters(!m.showDevelopFilters()); }); }
void RVCorDebugViewModel::changeLowResEnabledFlag() { withModel([](RVCorDebugModel& m) { m.setEnableLowRes(!m.enableLowRes()); }); }
void RVCorDebugViewModel::resetToDefaults() { withModel([](RVCorDebugModel& m) { m.resetToDefault(); }); }
void RVCorDebugViewModel::setLowResRetinaScale(double v) { withModel([v](RVCorDebugModel& m) { m.setLowresRetinaScale(v); }); }
void RVCorDebugViewModel::setLowResNonRetinaScale(double v) { withModel([v](RVCorDebugModel& m) { m.setLowresNonRetinaScale(v); }); }
void RVCorDebugViewModel::setMinSideLength(double v) { withModel([v](RVCorDebugModel& m) { m.setMinSideLength(v); }); }
void RVCorDebugViewModel::setMaxSideLength(double v) { withModel([v](RVCorDebugModel& m) { m.setMaxSideLength(v); }); }

QString RVCorDebugViewModel::lcpStatus() const
{
    // A missing lens model reads the same as an unavailable profile.
    return QStringLiteral("LCP %1found").arg(m_lcp && m_lcp->lcpAvailable() ? QString() : QStringLiteral("not "));
}
