/*
 * Builds a strip of three toggle buttons and two labels and keeps them in step with the panels
 * state and the loaded image. A click flips a flag in the state, then the buttons are redrawn from
 * the state; notifications lead to the same refresh, so changes made elsewhere show up too. The
 * labels are read from the image processor, with file metadata as a second source for the depth.
 * Refreshes do nothing before the view is loaded, and loading it runs a full one.
 */
#include "Controllers/RVHeaderToolsController/RVHeaderToolsController.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Common/Controls/RVButton.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVImageUtils.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

RVHeaderToolsController::RVHeaderToolsController(QObject* parent) : RVViewController(parent) {}

QWidget* RVHeaderToolsController::loadView()
{
    auto* view = new QWidget;
    // The style sheet below selects the background by this name, so the two must change together.
    view->setObjectName(QStringLiteral("RVHeaderToolsController"));
    view->setAttribute(Qt::WA_StyledBackground);
    // Small labels and tight spacing: the panel's width holds the three buttons beside a picture's
    // whole size and depth ("8000 x 6000 px", "16-bit").
    view->setStyleSheet(QStringLiteral("#RVHeaderToolsController { background: #1b1f25; } QLabel { color: #8a929c; font-size: 10px; }"));
    view->setFixedHeight(28);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    // Each call appends to the row, so the order of the calls is the order on screen.
    auto button = [view, row](const QString& name, const QString& text) {
        auto* b = new RVButton(view);
        b->setObjectName(name);
        b->setText(text);
        row->addWidget(b);
        return b;
    };
    m_histogramButton = button(QStringLiteral("histogramButton"), tr("Histogram"));
    m_layersButton = button(QStringLiteral("layersButton"), tr("Layers"));
    m_infoButton = button(QStringLiteral("infoButton"), tr("Info"));
    // The stretch takes up the spare width, which keeps the buttons at the left and the labels at
    // the right.
    row->addStretch(1);
    m_sizeLabel = new QLabel(view);
    m_sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    m_bitsLabel = new QLabel(view);
    m_bitsLabel->setObjectName(QStringLiteral("bitsLabel"));
    row->addWidget(m_sizeLabel);
    row->addWidget(m_bitsLabel);
    connect(m_histogramButton, &QAbstractButton::clicked, this, [this] { onHistogramButton(); });
    connect(m_layersButton, &QAbstractButton::clicked, this, [this] { onLayersButton(); });
    connect(m_infoButton, &QAbstractButton::clicked, this, [this] { onInfoButton(); });
    // Needed for eventFilter to see the view's own Show event.
    view->installEventFilter(this);
    return view;
}

bool RVHeaderToolsController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == view())
        RVOptionBarKit::logControlBoxesWhenShown(view(), QStringLiteral("header tools"));
    // The event is only observed here; the base class decides whether it goes on to the view.
    return RVViewController::eventFilter(watched, event);
}

void RVHeaderToolsController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // The base call comes first because updateUI reads the model back through mainModel().
    RVViewController::setMainModel(model);
    updateUI();
}

RVNotificationObserverList RVHeaderToolsController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    const auto doc = mainModel();
    // Without a document or a panels state there is no sender to observe, so the list stays empty.
    const auto state = panelsStateOf(doc ? doc->appState() : nullptr);
    if (!state)
        return records;
    auto buttons = [this](const RVNotification&) { updateButtonState(); };
    auto labels = [this](const RVNotification&) { updateLabels(); };
    // The first three follow this state's sender only. The last two name no sender, which does no
    // harm: updateLabels reads its own main model, so news of another image just writes the same
    // values again.
    records << RVNotificationObserver::instanceWithTarget(this, buttons, kRVToolbarUpdateNotification, state->notificationSender())
            << RVNotificationObserver::instanceWithTarget(this, buttons, kRVAppStateShowInfoChangeNotification, state->notificationSender())
            << RVNotificationObserver::instanceWithTarget(this, labels, kRVPreviewConfigureOriginalImageNotification,
                                                          state->notificationSender())
            << RVNotificationObserver::instanceWithTarget(this, labels, kRVImageProcessorCropDescriptionDidChange, nullptr)
            // The labels also follow the load itself, so they fill once the picture is there.
            << RVNotificationObserver::instanceWithTarget(this, labels, kRVImageProcessorImageDidLoad, nullptr);
    return records;
}

void RVHeaderToolsController::onHistogramButton()
{
    const auto doc = mainModel();
    // The new value is the opposite of what the state holds, not of how the button looks, so a
    // button that lags behind can't reverse the toggle.
    if (const auto state = panelsStateOf(doc ? doc->appState() : nullptr))
        state->setHistogramVisible(!state->histogramVisible());
    // Runs without a state too, and then releases all three buttons.
    updateButtonState();
}

void RVHeaderToolsController::onLayersButton()
{
    const auto doc = mainModel();
    if (const auto state = panelsStateOf(doc ? doc->appState() : nullptr))
        state->setLayersVisible(!state->layersVisible());
    updateButtonState();
}

void RVHeaderToolsController::onInfoButton()
{
    const auto doc = mainModel();
    if (const auto state = panelsStateOf(doc ? doc->appState() : nullptr))
        state->setImageInfoAvailable(!state->isImageInfoAvailable(), true);
    updateButtonState();
}

void RVHeaderToolsController::updateButtonState()
{
    // The button pointers are null until loadView has run.
    if (!isViewLoaded())
        return;
    const auto doc = mainModel();
    const auto state = panelsStateOf(doc ? doc->appState() : nullptr);
    m_histogramButton->setPushed(state && state->histogramVisible());
    m_layersButton->setPushed(state && state->layersVisible());
    m_infoButton->setPushed(state && state->isImageInfoAvailable());
}

void RVHeaderToolsController::updateLabels()
{
    if (!isViewLoaded())
        return;
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    // The labels keep their text until an image is loaded; the load notification then calls this
    // again.
    if (!processor || !processor->isLoaded())
        return;
    const QSizeF size = processor->imageSize();
    // Fractions are dropped, so 4000.7 gives 4000. Clamping at 0 comes before the cast because
    // converting a negative double to an unsigned type is undefined; a NaN also ends as 0 with the
    // arguments in this order.
    const auto width = qulonglong(std::max(0.0, std::trunc(size.width())));
    const auto height = qulonglong(std::max(0.0, std::trunc(size.height())));
    m_sizeLabel->setText(QStringLiteral("%1 x %2 px").arg(width).arg(height));
    // Hidden only when both sides are 0; one side above 0 is enough to show the label.
    m_sizeLabel->setHidden(width == 0 && height == 0);
    qlonglong depth = 0;
    const auto document = RVDocumentOf(doc);
    const QString path = document ? document->originalImagePath() : QString();
    if (!path.isEmpty()) {
        // A missing or non-numeric entry converts to 0 and leads to the file metadata below.
        depth = processor->exifInfo().value(QStringLiteral("bps")).toLongLong();
        if (depth <= 0) {
            const RVHistoryManagerPtr history = doc->historyManager();
            // A cached file is preferred for the metadata; the original path is used when there is
            // no history or no cached path.
            const QString cached = history ? history->cachedPathForTextureWithPath(path) : QString();
            depth = RVImageUtils::metadataWithPath(cached.isEmpty() ? path : cached)
                        .value(QStringLiteral("Depth"))
                        .toLongLong();
        }
    }
    // A depth of 16 reads "16-bit"; an unknown or negative one reads "0-bit".
    m_bitsLabel->setText(QStringLiteral("%1-bit").arg(std::max<qlonglong>(0, depth)));
}

void RVHeaderToolsController::updateUI()
{
    // A model set before the view exists is not lost: viewDidLoad calls this again.
    if (!isViewLoaded())
        return;
    updateButtonState();
    if (mainModel())
        updateLabels();
}
