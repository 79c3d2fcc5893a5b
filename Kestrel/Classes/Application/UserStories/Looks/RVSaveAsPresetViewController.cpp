/*
 * Shows a single save button and keeps it enabled only while the active layer has something to
 * save. setMainModel follows the document's image processor wrapper, setImageProcessorModel moves
 * the listener from the old wrapper to the new one, and fillWithModel derives the button's state
 * from it. A click is handed to the application state, so no look is created here.
 */
#include "RVSaveAsPresetViewController.h"

#include "RVPresetCreationWindow.h"
#include "RVPresetPackImport.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVPresetHelpers.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "RVServices/RVSLocalization.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

RVSaveAsPresetViewController::RVSaveAsPresetViewController(QObject* parent) : RVViewController(parent) {}

QWidget* RVSaveAsPresetViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("RVSaveAsPresetView"));
    auto* layout = new QHBoxLayout(root);
    m_saveButton = new QPushButton(RVSLocalization::localizedStringForKey(QStringLiteral("Save as Look")), root);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setFixedWidth(132);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { onSaveButton(); });
    layout->addStretch();
    layout->addWidget(m_saveButton);
    layout->addStretch();
    // The model may have been set before the view existed, when fillWithModel had no button to
    // update, so the state is caught up here.
    fillWithModel();
    root->installEventFilter(this);
    return root;
}

bool RVSaveAsPresetViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == view())
        RVOptionBarKit::logControlBoxesWhenShown(view(), QStringLiteral("save-as-look footer"));
    // The show event is only noted, not consumed; the base class decides the result.
    return RVViewController::eventFilter(watched, event);
}

RVSaveAsPresetViewController::~RVSaveAsPresetViewController()
{
    // The wrapper can outlive this controller and must not keep a pointer to it.
    if (m_imageProcessorModel)
        m_imageProcessorModel->removeListener(this);
}

void RVSaveAsPresetViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    if (model == mainModel())
        return;
    // The base must store the model first, because the handler below reads it back through
    // mainModel().
    RVViewController::setMainModel(model);
    m_registrations.clear();
    const auto doc = model;
    if (doc)
        m_registrations.push_back(RVNotificationCenter::defaultCenter().observe(
            RVDocumentNotification::didChangeImageProcessorWrapper(), doc->notificationSender(), [this](const RVNotification&) {
                // Looked up on delivery instead of capturing `doc`, which would make the
                // subscription hold the document alive.
                const auto d = mainModel();
                setImageProcessorModel(d ? d->imageProcessorWrapper() : nullptr);
            }));
    // The notification covers later changes only, so the present wrapper is taken directly; null
    // detaches from the former one.
    setImageProcessorModel(doc ? doc->imageProcessorWrapper() : nullptr);
}

void RVSaveAsPresetViewController::setImageProcessorModel(const RVImageProcessorViewModelPtr& model)
{
    if (model == m_imageProcessorModel)
        return;
    if (m_imageProcessorModel)
        m_imageProcessorModel->removeListener(this);
    m_imageProcessorModel = model;
    if (m_imageProcessorModel)
        m_imageProcessorModel->addListener(this);
    fillWithModel();
}

int64_t RVSaveAsPresetViewController::filtersCount() const
{
    const RVLayerPtr layer = m_imageProcessorModel ? m_imageProcessorModel->activeLayer() : nullptr;
    if (!layer)
        return 0;
    int64_t n = 0;
    // The layer's develop entry is not counted: develop plus two other visible entries gives 2,
    // develop alone gives 0 and leaves the button disabled.
    for (const auto& filter : m_imageProcessorModel->visibleLayers())
        n += filter != layer->developLayer() ? 1 : 0;
    return n;
}

void RVSaveAsPresetViewController::fillWithModel()
{
    if (m_saveButton)
        m_saveButton->setEnabled(filtersCount() != 0);
}

void RVSaveAsPresetViewController::onSaveButton()
{
    // The looks panel of the window runs the flow (name sheet, store, selection).
    if (const auto doc = mainModel())
        if (const auto state = doc->appState())
            state->createNewPreset();
}
