#pragma once
// A controller bound to a view model: configureUI() once after its view has loaded, reloadUI() on
// every change notice of the view model.
#include "RVServices/Views/RVAbstractViewModel.h"
#include "RVServices/Views/RVSViewController.h"

#include <functional>
#include <memory>

class RVAbstractViewController : public RVSViewController, public RVAbstractModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVAbstractViewController(const QString& nibName = {}, QObject* parent = nullptr);
    ~RVAbstractViewController() override;

    std::shared_ptr<RVAbstractViewModel> viewModel() const { return m_viewModel; }
    void setViewModel(std::shared_ptr<RVAbstractViewModel> model);

    // Runs `block` on the main queue's next turn, unless this controller is gone by then.
    void performOnNextRunLoopIterationBlock(std::function<void()> block);

    void modelDidChange(const QString& change, const QVariantMap& info) override;

protected:
    virtual void configureUI() {}
    virtual void reloadUI() {}
    void viewDidLoad() override;

private:
    std::shared_ptr<RVAbstractViewModel> m_viewModel;
};
