#include "RVSaveAsPresetViewController.h"

#include "RVPresetCreationWindow.h"
#include "RVPresetPackImport.h"
#include "Application/Document/Model/RVDocument.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVPresetHelpers.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"
#include "Service/Services/RVAppStateService.h"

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
    fillWithModel();
    root->installEventFilter(this);
    return root;
}

bool RVSaveAsPresetViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == view())
        RVOptionBarKit::logControlBoxesWhenShown(view(), QStringLiteral("save-as-look footer"));
    return RVViewController::eventFilter(watched, event);
}

void RVSaveAsPresetViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    if (model == mainModel())
        return;
    RVViewController::setMainModel(model);
    m_registrations.clear();
    if (const auto doc = std::dynamic_pointer_cast<RVDocument>(model))
        m_registrations.push_back(RVNotificationCenter::defaultCenter().observe(
            RVDocumentNotification::didChangeImageProcessorWrapper(), doc.get(), [this](const RVNotification&) {
                QPointer<RVSaveAsPresetViewController> self(this);
                RVScheduler::main().async([self] {
                    if (self)
                        self->bindProcessor();
                });
            }));
    bindProcessor();
}

void RVSaveAsPresetViewController::bindProcessor()
{
    m_processorRegistrations.clear();
    const auto doc = std::dynamic_pointer_cast<RVDocument>(mainModel());
    if (doc && doc->imageProcessor())
        m_processorRegistrations.push_back(RVNotificationCenter::defaultCenter().observe(
            kRVImageProcessorActiveLayerDidChange, doc->imageProcessor().get(), [this](const RVNotification&) { observeActiveLayer(); }));
    observeActiveLayer();
}

void RVSaveAsPresetViewController::observeActiveLayer()
{
    m_layerRegistrations.clear();
    const auto doc = std::dynamic_pointer_cast<RVDocument>(mainModel());
    const auto processor = doc ? doc->imageProcessor() : nullptr;
    if (const RVLayerPtr layer = processor ? processor->activeLayer() : nullptr)
        m_layerRegistrations.push_back(RVNotificationCenter::defaultCenter().observe(
            RVLayerDidChangeSublayersNotification, static_cast<const RVLayerProtocol*>(layer.get()),
            [this](const RVNotification&) { fillWithModel(); }));
    fillWithModel();
}

int64_t RVSaveAsPresetViewController::filtersCount() const
{
    const auto doc = std::dynamic_pointer_cast<RVDocument>(mainModel());
    const auto processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->activeLayer() : nullptr;
    if (!layer)
        return 0;
    int64_t n = 0;
    for (const auto& filter : layer->visibleLayers())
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
    if (const auto doc = std::dynamic_pointer_cast<RVDocument>(mainModel()))
        if (const auto state = doc->appState())
            state->createNewPreset();
}
