#pragma once
// The base of every control of one effect parameter. It follows its parameter through the effect's
// notifications (a change of this parameter, a reset of the effect), the parameter's own notice of
// new optional data and the view model's disable notification, and hands them to the hooks
// subclasses override.
#include "Common/Controllers/RVMainModelProtocol.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVSViewController.h"

#include <functional>
#include <memory>
#include <vector>

class RVParamViewController : public RVSViewController {
    Q_OBJECT
public:
    explicit RVParamViewController(const RVEffectParameterPtr& parameter, const QString& nibName, QObject* parent = nullptr);
    ~RVParamViewController() override;

    RVEffectParameterPtr parameter() const { return m_parameter; }
    // Binding another parameter moves every observation to it; the same one changes nothing.
    void setParameter(const RVEffectParameterPtr& parameter);
    std::shared_ptr<RVMainModelProtocol> mainModel() const { return m_mainModel.lock(); }
    virtual void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) { m_mainModel = model; }
    std::function<void(bool)> highlightedCallback() const { return m_highlightedCallback; }
    virtual void setHighlightedCallback(std::function<void(bool)> block) { m_highlightedCallback = std::move(block); }

    virtual int preferredHeight() const { return 0; }

protected:
    virtual void parameterValueDidChange(const RVNotification&) {}
    virtual void parameterValueReset(const RVNotification&) {}
    virtual void parameterOptionalDataDidChange(const RVNotification&) {}
    virtual void parameterDisable(const RVNotification&) {}
    virtual void parameterDidChange() {}

private:
    void observeNotificationsFromParameter(const RVEffectParameterPtr& parameter);

    RVEffectParameterPtr m_parameter;
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    std::function<void(bool)> m_highlightedCallback;
    std::vector<RVObserverRegistration> m_observations;
};
