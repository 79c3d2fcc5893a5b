#pragma once
// The right-hand panel of a document window: the header tools, the histogram, the layers list,
// the filter list, the save-as-look strip and the image information, each made by protocol with
// the document. The histogram, layers and information fold away as the application state's flags
// say.
#include "Models/RVToolbarStateModel.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include "Common/Controllers/RVViewController.h"

#include "Common/Containers/RVCollapsedContainer.h"
#include "Common/Containers/RVContainer.h"

#include <QPointer>

#include <typeindex>

class RVToolbarViewController : public RVViewController,
                                public RVToolbarProtocol,
                                public RVToolbarStateModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVToolbarViewController(QObject* parent = nullptr);
    ~RVToolbarViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    std::shared_ptr<RVToolbarStateModel> toolbarStateModel() const { return m_toolbarStateModel; }
    RVCollapsedContainer* histogramContainer() { view(); return m_histogramContainer; }
    RVCollapsedContainer* layersContainer() { view(); return m_layersContainer; }
    RVCollapsedContainer* infoContainer() { view(); return m_infoContainer; }
    RVViewController* adjusterList() const { return m_adjusterList; }
    RVViewController* infoController() const { return m_infoController; }

    void updateToolbarPanelsVisibilityAnimated(bool animated);

protected:
    QWidget* loadView() override;

private:
    RVViewController* makePart(std::type_index protocol);

    QPointer<RVCollapsedContainer> m_histogramContainer, m_layersContainer, m_infoContainer;
    QPointer<RVContainer> m_effectsListContainer, m_createPresetContainer, m_headerToolsContainer;
    RVViewController* m_histogram = nullptr;
    RVViewController* m_layersList = nullptr;
    RVViewController* m_adjusterList = nullptr;
    RVViewController* m_savePresetController = nullptr;
    RVViewController* m_infoController = nullptr;
    RVViewController* m_headerToolsController = nullptr;
    std::shared_ptr<RVToolbarStateModel> m_toolbarStateModel;
    const void* m_boundModel = nullptr;
};
