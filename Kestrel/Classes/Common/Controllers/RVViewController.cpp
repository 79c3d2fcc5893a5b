#include "Common/Controllers/RVViewController.h"

RVViewController::RVViewController(QObject* parent) : RVBundleViewController({}, {}, parent) {}

RVViewController::~RVViewController() = default;

void RVViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // A model that has gone away reads as none; what it left registered is still removed.
    const RVMainModelProtocol* current = m_mainModel.lock().get();
    if (model.get() == current && (current || m_registrations.empty()))
        return;
    remNotificationObserversForMainModel();
    m_processorChange = {};
    m_mainModel = model;
    if (!model)
        return;
    addNotificationObserversForMainModel();
    m_processorChange = RVNotificationCenter::defaultCenter().observe(
        RVMainModelProtocol::imageProcessorDidChangeNotification(), model->notificationSender(), [this](const RVNotification&) {
            remNotificationObserversForMainModel();
            addNotificationObserversForMainModel();
            imageProcessorDidChange();
        });
}

void RVViewController::addNotificationObserversForMainModel()
{
    for (const RVNotificationObserver& record : notificationObserversForMainModel())
        if (RVObserverToken token = record.registerAtDefaultCenter())
            m_registrations.emplace_back(token);
}

void RVViewController::remNotificationObserversForMainModel()
{
    // The registrations made are removed, whatever the records would answer now.
    m_registrations.clear();
}
