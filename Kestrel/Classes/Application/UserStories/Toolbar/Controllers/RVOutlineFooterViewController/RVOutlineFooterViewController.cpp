/*
 * Shows an amount control for the active layer in a footer of fixed height. A change of main
 * model, a wrapper notification or a change of active layer all end in fillWithModel, which builds
 * a new amount controller for the layer. The image processor model is held weakly, and this object
 * is registered as its listener until the model is replaced or the footer is destroyed.
 */
#include "Controllers/RVOutlineFooterViewController/RVOutlineFooterViewController.h"
#include "Controllers/RVOutlineFooterViewController/RVShownBoxLog.h"

#include "RVLayerAmountViewController.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Common/Containers/RVContainer.h"

#include <QVBoxLayout>

RVOutlineFooterViewController::RVOutlineFooterViewController(QObject* parent) : RVViewController(parent) {}

RVOutlineFooterViewController::~RVOutlineFooterViewController()
{
    // The model may outlive the footer and would otherwise keep a dangling listener.
    if (const auto model = m_imageProcessorModel.lock())
        model->removeListener(this);
}

QWidget* RVOutlineFooterViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVOutlineFooterViewController"));
    view->setFixedHeight(kPreferredHeight);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_amountContainer = new RVContainer(view);
    m_amountContainer->setObjectName(QStringLiteral("amountContainer"));
    layout->addWidget(m_amountContainer);
    return view;
}

void RVOutlineFooterViewController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    fillWithModel(imageProcessorModel().get());
}

void RVOutlineFooterViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    if (model == mainModel())
        return;
    RVViewController::setMainModel(model);
    const auto doc = model;
    setImageProcessorModel(doc ? doc->imageProcessorWrapper() : nullptr);
}

RVNotificationObserverList RVOutlineFooterViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    if (const auto model = mainModel())
        records << RVNotificationObserver::instanceWithTarget(
            this, [this](const RVNotification&) { imageProcessorModelDidChange(); },
            RVDocumentNotification::didChangeImageProcessorWrapper(), model->notificationSender());
    records << RVViewController::notificationObserversForMainModel();
    return records;
}

void RVOutlineFooterViewController::imageProcessorModelDidChange()
{
    const auto doc = mainModel();
    setImageProcessorModel(doc ? doc->imageProcessorWrapper() : nullptr);
}

void RVOutlineFooterViewController::setImageProcessorModel(const RVImageProcessorViewModelPtr& model)
{
    // The raw address tells a change to null from a model that has already died, since both lock
    // to null. The locked pointer in turn exposes a new model placed at a dead one's address.
    if (model.get() == m_listenedModel && model == m_imageProcessorModel.lock())
        return;
    if (const auto old = m_imageProcessorModel.lock())
        old->removeListener(this);
    m_imageProcessorModel = model;
    m_listenedModel = model.get();
    if (model)
        model->addListener(this);
    fillWithModel(model.get());
}

void RVOutlineFooterViewController::didChangeActiveLayer(RVImageProcessorViewModel* model)
{
    fillWithModel(model);
}

void RVOutlineFooterViewController::fillWithModel(RVImageProcessorViewModel* model)
{
    // Nothing is lost by returning early: viewDidLoad calls this again with the current model.
    if (!isViewLoaded())
        return;
    // Detached before the layer is checked, so with no active layer the footer is left empty
    // instead of showing the previous layer's control.
    if (m_amountViewController && m_amountViewController->isViewLoaded())
        m_amountViewController->view()->setParent(nullptr);
    const RVLayerPtr layer = model ? model->activeLayer() : nullptr;
    if (!layer)
        return;
    delete m_amountViewController;
    m_amountViewController = new RVLayerEffectsAmountViewController(layer, this);
    RVShownBoxLog::watch(m_amountViewController->sliderView(), QStringLiteral("footer: "), QStringLiteral("Filters Amount"));
    m_amountContainer->addContentWithAlignCenter(m_amountViewController->view());
    m_amountViewController->view()->show();
}
