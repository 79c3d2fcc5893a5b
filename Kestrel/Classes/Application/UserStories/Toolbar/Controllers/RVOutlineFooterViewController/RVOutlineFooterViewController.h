/*
 * Declares a controller for one toolbar row that ties an image processor model to an amount slider
 * controller. The model enters through setImageProcessorModel, and didChangeActiveLayer is the
 * callback that reports a new active layer. The row's container, slider controller and model are
 * held by references that do not own them.
 */
#pragma once
// The last row of the filter list: the "Filters Amount" slider of the document's active layer,
// made again whenever the active layer or the document's image processor wrapper changes.
#include "RVLayerAmountViewController.h"

#include "Common/Containers/RVContainer.h"
#include "Common/Controllers/RVViewController.h"
#include "RVCore/Protocols/RVCoreTypes.h"
#include "Service/Services/RVImageProcessorViewModel.h"

#include <QPointer>

class RVContainer;

class RVOutlineFooterViewController : public RVViewController, public RVToolbarModelObservingProtocol {
    Q_OBJECT
public:
    static constexpr int kPreferredHeight = 44;

    explicit RVOutlineFooterViewController(QObject* parent = nullptr);
    ~RVOutlineFooterViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    // Null once the model has been destroyed, since only a weak reference is kept.
    RVImageProcessorViewModelPtr imageProcessorModel() const { return m_imageProcessorModel.lock(); }
    void setImageProcessorModel(const RVImageProcessorViewModelPtr& model);
    RVLayerEffectsAmountViewController* amountViewController() const { return m_amountViewController; }

    void didChangeActiveLayer(RVImageProcessorViewModel* model) override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void imageProcessorModelDidChange();
    void fillWithModel(RVImageProcessorViewModel* model);

    QPointer<RVContainer> m_amountContainer;
    std::weak_ptr<RVImageProcessorViewModel> m_imageProcessorModel;
    // Unlike m_imageProcessorModel, this plain pointer does not turn null when the model is
    // destroyed.
    RVImageProcessorViewModel* m_listenedModel = nullptr;
    QPointer<RVLayerEffectsAmountViewController> m_amountViewController;
};
