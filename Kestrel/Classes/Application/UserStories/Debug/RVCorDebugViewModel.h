#pragma once
// The debug window's model over one window's debug settings and the lens-profile status of its
// image. Changes of the settings (except the low-resolution flag, whose check box shows its own
// state) tell `onChange`, on which the view reloads.
#include "Application/M/RVLcpModel.h"
#include "Service/Services/RVCorDebugModel.h"

#include <functional>
#include <memory>

class RVCorDebugViewModel : public RVCorDebugModelObservingProtocol {
public:
    RVCorDebugViewModel(std::shared_ptr<RVCorDebugModel> model, std::unique_ptr<RVLcpModel> lcp);
    ~RVCorDebugViewModel() override;

    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    RVCorDebugModel* debugModel() const { return m_model.lock().get(); }
    RVLcpModel* lcpModel() const { return m_lcp.get(); }

    void changeShowFpsFlag();
    void changeFastRawOpeningFlag();
    void changeShowDevelopFilters();
    void changeLowResEnabledFlag();
    void resetToDefaults();
    void setLowResRetinaScale(double v);
    void setLowResNonRetinaScale(double v);
    void setMinSideLength(double v);
    void setMaxSideLength(double v);

    // "LCP found" or "LCP not found".
    QString lcpStatus() const;

    void debugModelDidChangeShowDevelopFiltersFlag(RVCorDebugModel*) override { notify(); }
    void debugModelDidChangeShowFPSFlag(RVCorDebugModel*) override { notify(); }
    void debugModelDidChangeFastRAWFlag(RVCorDebugModel*) override { notify(); }
    void debugModelDidChangeLowResRetinaScale(RVCorDebugModel*) override { notify(); }
    void debugModelDidChangeLowResNonRetinaScale(RVCorDebugModel*) override { notify(); }
    void debugModelDidChangeMinSideLength(RVCorDebugModel*) override { notify(); }
    void debugModelDidChangeMaxSideLength(RVCorDebugModel*) override { notify(); }

private:
    void notify() { if (m_onChange) m_onChange(); }
    template <class F> void withModel(F f) { if (const auto m = m_model.lock()) f(*m); }

    std::weak_ptr<RVCorDebugModel> m_model;
    std::unique_ptr<RVLcpModel> m_lcp;
    std::function<void()> m_onChange;
};
