#pragma once
// The base of the panels' controllers: bound to a main model (held weakly), it keeps the
// registrations its records declare exactly while bound, and moves them on every re-binding. When
// the model changes its image processor the records are registered anew (they may name the old
// one), then imageProcessorDidChange() follows.
#include "Common/Controllers/RVBundleViewController.h"
#include "Common/Controllers/RVContentProtocol.h"

#include <vector>

class RVViewController : public RVBundleViewController, public RVContainerProtocol {
    Q_OBJECT
public:
    explicit RVViewController(QObject* parent = nullptr);
    ~RVViewController() override;

    std::shared_ptr<RVMainModelProtocol> mainModel() const override { return m_mainModel.lock(); }
    // Subclasses that override call this first, then refresh from the new model. A subclass made
    // with a model calls it at the end of its own constructor, once its records can be built.
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override { return {}; }
    QWidget* contentView() override { return view(); }

    // Registers the current records / removes the registrations made from them.
    void addNotificationObserversForMainModel();
    void remNotificationObserversForMainModel();
    int registrationCount() const { return int(m_registrations.size()); }

protected:
    virtual void imageProcessorDidChange() {}

private:
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    std::vector<RVObserverRegistration> m_registrations;
    RVObserverRegistration m_processorChange;
};
