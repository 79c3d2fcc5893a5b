/*
 * Keeps the controller registered as a listener on one view model at a time and reloads the UI
 * only once the view is loaded. setViewModel() moves the registration from the old model to the
 * new one. The destructor removes it, because the model is shared and may outlive the controller,
 * leaving a dangling listener.
 */
#include "RVServices/Views/RVAbstractViewController.h"

#include "RVFoundation/RVScheduler.h"

#include <QPointer>

RVAbstractViewController::RVAbstractViewController(const QString& nibName, QObject* parent)
    : RVSViewController(nibName, parent)
{
}

RVAbstractViewController::~RVAbstractViewController()
{
    if (m_viewModel)
        m_viewModel->removeListener(this);
}

void RVAbstractViewController::setViewModel(std::shared_ptr<RVAbstractViewModel> model)
{
    if (model == m_viewModel)
        return;
    if (m_viewModel)
        m_viewModel->removeListener(this);
    m_viewModel = std::move(model);
    if (m_viewModel)
        m_viewModel->addListener(this);
    if (isViewLoaded())
        reloadUI();
}

void RVAbstractViewController::performOnNextRunLoopIterationBlock(std::function<void()> block)
{
    // The guarded pointer turns null when the controller is destroyed, so a block still queued
    // then is dropped.
    QPointer<RVAbstractViewController> self(this);
    RVScheduler::main().async([self, block = std::move(block)] {
        if (self && block)
            block();
    });
}

void RVAbstractViewController::modelDidChange(const QString&, const QVariantMap&)
{
    if (isViewLoaded())
        reloadUI();
}

void RVAbstractViewController::viewDidLoad()
{
    configureUI();
}
