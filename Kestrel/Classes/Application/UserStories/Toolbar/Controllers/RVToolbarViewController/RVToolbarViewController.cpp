/*
 * Builds the panel as a column of containers and fills each with a part made through
 * RVToolbarParts. loadView does the whole build once, reading the document and its panel flags as
 * they stand then. Afterwards notifications drive updateToolbarPanelsVisibilityAnimated, which
 * folds the three collapsible containers, and setMainModel passes a different document on to the
 * parts already made. m_boundModel remembers which document they hold.
 */
#include "Controllers/RVToolbarViewController/RVToolbarViewController.h"

#include "Controllers/RVAdjustListViewController/RVAdjustListViewController.h"
#include "Controllers/RVToolbarParts.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Common/Containers/RVCollapsedContainer.h"
#include "Common/Containers/RVContainer.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include <QVBoxLayout>

RVToolbarViewController::RVToolbarViewController(QObject* parent) : RVViewController(parent) {}

RVToolbarViewController::~RVToolbarViewController()
{
    // The model exists only once loadView has run. It is shared with the filter list and may
    // outlive this panel, so the listener has to be taken out here.
    if (m_toolbarStateModel)
        m_toolbarStateModel->removeListener(this);
}

// Answers null when no maker is bound or it makes nothing, so callers test the part before using
// its view.
RVViewController* RVToolbarViewController::makePart(std::type_index protocol)
{
    return RVToolbarParts::make(protocol, mainModel(), this);
}

QWidget* RVToolbarViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVToolbarViewController"));
    view->setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name, so the background does not cascade to the widgets of the
    // parts inside.
    view->setStyleSheet(QStringLiteral("#RVToolbarViewController { background: #1b1f25; }"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headerToolsContainer = new RVContainer(view);
    m_histogramContainer = new RVCollapsedContainer(view);
    m_layersContainer = new RVCollapsedContainer(view);
    m_effectsListContainer = new RVContainer(view);
    m_createPresetContainer = new RVContainer(view);
    m_infoContainer = new RVCollapsedContainer(view);
    m_headerToolsContainer->setObjectName(QStringLiteral("headerToolsContainer"));
    m_histogramContainer->setObjectName(QStringLiteral("histogramContainer"));
    m_layersContainer->setObjectName(QStringLiteral("layersContainer"));
    m_effectsListContainer->setObjectName(QStringLiteral("effectsListContainer"));
    m_createPresetContainer->setObjectName(QStringLiteral("createPresetContainer"));
    m_infoContainer->setObjectName(QStringLiteral("infoContainer"));
    layout->addWidget(m_headerToolsContainer);
    layout->addWidget(m_histogramContainer);
    layout->addWidget(m_layersContainer);
    // The only row with a stretch factor: the filter list takes the height the other rows leave.
    layout->addWidget(m_effectsListContainer, 1);
    layout->addWidget(m_createPresetContainer);
    layout->addWidget(m_infoContainer);

    // Made before the parts, because the filter list is handed this same instance further down.
    m_toolbarStateModel = std::make_shared<RVToolbarStateModel>();
    m_toolbarStateModel->addListener(this);
    m_toolbarStateModel->setEditingEnabled(true);

    const auto doc = mainModel();
    // Null without a document; the flags below then read as false and the collapsible containers
    // start folded.
    const auto state = panelsStateOf(doc ? doc->appState() : nullptr);
    // The part is taken by reference, so the lambda fills the member itself. The fold state is set
    // without animation and before the content goes in, and it is applied even when no part was
    // made.
    auto collapsible = [&](RVCollapsedContainer* container, RVViewController*& part, std::type_index protocol,
                           bool visible, double separator) {
        part = makePart(protocol);
        container->setContentVisible(visible, false);
        if (part)
            container->addContentView(part->contentView(), separator);
    };
    auto fitted = [&](RVContainer* container, RVViewController*& part, std::type_index protocol) {
        part = makePart(protocol);
        if (part)
            container->addContentWithFitToSize(part->contentView());
    };
    collapsible(m_histogramContainer, m_histogram, typeid(RVHistogramProtocol), state && state->histogramVisible(), 1);
    collapsible(m_layersContainer, m_layersList, typeid(RVLayerListProtocol), state && state->layersVisible(), 1);
    m_adjusterList = makePart(typeid(RVAdjustListProtocol));
    // The part comes back as a plain controller. If the maker supplied some other class for the
    // protocol, the cast gives null and the list goes without the shared state.
    if (auto* list = dynamic_cast<RVAdjustListViewController*>(m_adjusterList))
        list->setToolbarStateModel(m_toolbarStateModel);
    if (m_adjusterList)
        m_effectsListContainer->addContentWithFitToSize(m_adjusterList->contentView());
    fitted(m_createPresetContainer, m_savePresetController, typeid(RVAdjustSavePresetProtocol));
    if (m_savePresetController)   // the footer is as high as its button row
        m_createPresetContainer->setFixedHeight(m_savePresetController->contentView()->sizeHint().height());
    collapsible(m_infoContainer, m_infoController, typeid(RVImageInfoProtocol), state && state->isImageInfoAvailable(), 0);
    fitted(m_headerToolsContainer, m_headerToolsController, typeid(RVHeaderToolsProtocol));
    if (m_headerToolsController)   // the strip is as high as its row of buttons
        m_headerToolsContainer->setFixedHeight(m_headerToolsController->contentView()->sizeHint().height());
    // The parts were made with this document, so a later setMainModel with the same one has
    // nothing to hand on.
    m_boundModel = mainModel().get();
    updateToolbarPanelsVisibilityAnimated(false);
    return view;
}

void RVToolbarViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    // Before the view is loaded there are no parts to update, and loadView will read the new
    // document itself. The base has taken the model in either case.
    if (model.get() == m_boundModel || !isViewLoaded())
        return;
    // Kept as a bare address for comparison and not dereferenced, so it does not hold the document
    // alive.
    m_boundModel = model.get();
    for (RVViewController* part : {m_histogram, m_layersList, m_adjusterList, m_savePresetController, m_infoController,
                                   m_headerToolsController})
        if (part)
            part->setMainModel(model);
}

// Each record names its sender, so a window reacts to its own document and application state and
// not to those of another window. Without a document there is no sender to name and the list stays
// empty.
RVNotificationObserverList RVToolbarViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    const auto doc = mainModel();
    if (!doc)
        return records;
    const void* state = doc->appStateSender();
    auto all = [this](const RVNotification&) { updateToolbarPanelsVisibilityAnimated(true); };
    records << RVNotificationObserver::instanceWithTarget(this, all, kRVToolbarUpdateNotification, state)
            << RVNotificationObserver::instanceWithTarget(this, all, RVDocumentNotification::didChangeImageProcessor(),
                                                          doc->notificationSender())
            << RVNotificationObserver::instanceWithTarget(
                   this,
                   [this](const RVNotification&) {
                       // The document is asked for when the notification arrives, not captured, so
                       // the callback does not extend its life. Only the information container
                       // moves here; the other two are left as they are.
                       const auto d = mainModel();
                       if (d && m_infoContainer)
                           m_infoContainer->setContentVisible(panelsStateOf(d->appState())->isImageInfoAvailable(), true);
                   },
                   kRVAppStateShowInfoChangeNotification, state);
    return records;
}

void RVToolbarViewController::updateToolbarPanelsVisibilityAnimated(bool animated)
{
    const auto doc = mainModel();
    // The containers are created in loadView, so nothing can be folded before that.
    if (!doc || !isViewLoaded())
        return;
    const auto state = panelsStateOf(doc->appState());
    m_infoContainer->setContentVisible(state->isImageInfoAvailable(), animated);
    m_histogramContainer->setContentVisible(state->histogramVisible(), animated);
    m_layersContainer->setContentVisible(state->layersVisible(), animated);
}
