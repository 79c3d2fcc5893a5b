#include "RVPreviewViewController.h"
#include "Service/Services/RVUIConst.h"

#include "RVPreviewNotifications.h"
#include "Controllers/Tools/RVCanvasTool.h"
#include "Controllers/Tools/RVCanvasToolRegistry.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVCorDebugModel.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVImage.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVStartupTrace.h"
#include "RVServices/RVSLocalization.h"

#include <QGuiApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString kShowApplyingCropProgressKey = QStringLiteral("kRVImageProcessorShowApplyingCropProgress");
constexpr double kRegionRenderDelay = 0.1;
constexpr double kCloneAdjustDelay = 0.1;
// Posted by the develop and the lens and transform editors (object: the document).
const QString kSliderViewHighlightedNotification = QStringLiteral("kRVSliderViewHighlightedNotification");
} // namespace

RVPreviewViewController::RVPreviewViewController(QObject* parent)
    : RVViewController(parent), m_controls(std::make_shared<RVPreviewCanvasControlsProtocol>()),
      m_plainTool(std::make_unique<RVCanvasTool>())
{
    RVCanvasToolRegistry::registerStandardTools();
    // The renderer draws into the main canvas, made with it.
    m_renderer = std::make_unique<RVPreviewRenderer>(imageView());
    connect(imageView(), &QObject::destroyed, this, [this] {
        if (m_renderer)
            m_renderer->dropTarget();
    });
    m_renderer->setCurrentModeProvider([this] {
        const auto state = appState();
        return state ? state->currentMode() : uint64_t(0);
    });
    m_renderer->setComparePreviewHandler([this](RVImagePtr image) { setComparePreviewImage(image); });
    m_renderer->setCroppedBackgroundHandler([this](RVImagePtr image, RVImagePtr compare) {
        m_compareCroppedBackgroundImage = compare;
        if (compare)
            compareImageView()->setProcessedCroppedLowRes(compare);
        const auto doc = document();
        if (image && doc && workingProcessor() == doc->imageProcessor()) {
            m_savedCroppedBackground = image;
            // The whole picture after the change: the histogram and the curves read it.
            if (!m_strokeInProgress)
                doc->setProcessedThumbnail(image);
            // The canvas could not be configured before the first picture came.
            if (imageView()->croppedImageLayer()->oBounds().isEmpty())
                configureWithProcessor(workingProcessor());
        }
    });
    m_renderer->setCanvasStateProvider([this] {
        RVPreviewRenderer::CanvasState canvas;
        canvas.segmentMode = m_segmentMode;
        canvas.strokeInProgress = m_strokeInProgress;
        const auto state = appState();
        canvas.currentMode = state ? state->currentMode() : 0;
        return canvas;
    });
    m_renderer->setMaskPreviewHandler([this] { updateMaskPreviewIfNeeded(); });
    // A low-resolution picture asked for before a brush step would hide the step.
    m_brushStroke.setStepHandler([this] { m_renderer->clearLowResRequestID(); });
    m_renderer->setNotCroppedBackgroundHandler([this](RVImagePtr image) { m_notCroppedLowResImage = std::move(image); });
    m_renderer->setCroppedBackgroundValidityHandler([this](bool valid) {
        if (const auto state = appState())
            state->setCroppedBackgroundValid(valid);
    });
}

RVPreviewViewController::~RVPreviewViewController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // Nothing reaches this controller any more, not even the steps its dropped holds let run.
    remNotificationObserversForMainModel();
    m_modeObservers.removeAll();
    m_processorObservers.removeAll();
    // The renderer's handlers may hold transition holds: they let go here.
    m_renderer.reset();
    for (QPointer<RVImageView>* view : {&m_imageView, &m_compareImageView}) {
        if (!*view)
            continue;
        (*view)->setDelegate(nullptr);
        if (!(*view)->parent())   // never placed in a loaded view
            delete view->data();
    }
}

RVCanvasTool& RVPreviewViewController::toolForMode(uint64_t mode)
{
    auto it = m_canvasTools.find(mode);
    if (it == m_canvasTools.end())
        it = m_canvasTools.emplace(mode, RVCanvasToolRegistry::makeTool(mode)).first;
    return it->second ? *it->second : *m_plainTool;
}

void RVPreviewViewController::setCanvasControls(std::shared_ptr<RVPreviewCanvasControlsProtocol> controls)
{
    m_controls = controls ? std::move(controls) : std::make_shared<RVPreviewCanvasControlsProtocol>();
}

RVImageView* RVPreviewViewController::imageView()
{
    if (!m_imageView) {
        m_imageView = new RVImageView(true);
        m_imageView->setDelegate(this);
    }
    return m_imageView;
}

RVImageView* RVPreviewViewController::compareImageView()
{
    if (!m_compareImageView) {
        m_compareImageView = new RVImageView(false);
        m_compareImageView->setDelegate(this);
        m_compareImageView->hide();
        imageView()->setSyncView(m_compareImageView);
    }
    return m_compareImageView;
}

QWidget* RVPreviewViewController::loadView()
{
    auto* root = new QWidget;
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imageView());
    compareImageView()->setParent(root);
    compareImageView()->hide();
    return root;
}

void RVPreviewViewController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    m_shiftPressed = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    // One application-wide filter follows Shift, inside Photos as elsewhere.
    if (qApp)
        qApp->installEventFilter(this);
}

bool RVPreviewViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Shift)
            setShiftPressed(event->type() == QEvent::KeyPress);
        else
            setShiftPressed(key->modifiers() & Qt::ShiftModifier);
    }
    return RVViewController::eventFilter(watched, event);
}

// Binding

std::shared_ptr<RVDocumentProtocol> RVPreviewViewController::document() const { return m_document.lock(); }
std::shared_ptr<RVWindowDocumentProtocol> RVPreviewViewController::windowDocument() const { return m_windowDocument.lock(); }

void RVPreviewViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    const bool sameModel = model && model == mainModel();
    m_document = std::dynamic_pointer_cast<RVDocumentProtocol>(model);
    m_windowDocument = RVWindowDocument(model);
    const auto window = m_windowDocument.lock();
    m_appState = window ? window->applicationState() : nullptr;
    // What the old model's mode set up belongs to it; the same model bound again keeps its mode's
    // observers (the free transform frame and bar talk through them).
    if (!sameModel)
        m_modeObservers.removeAll();
    m_documentDidLoadSeen = false;
    m_renderer->setMainModelIdentity(model.get());
    if (m_tools)
        m_tools->setMainModel(model);
    RVViewController::setMainModel(model);
    if (const auto state = appState()) {
        if (const auto debug = state->debugModel()) {
            RVPreviewRenderer::Settings settings;
            settings.enableLowRes = debug->enableLowRes();
            settings.lowResRetinaScale = debug->lowresRetinaScale();
            settings.lowResNonRetinaScale = debug->lowresNonRetinaScale();
            settings.minSideLength = debug->minSideLength();
            settings.maxSideLength = debug->maxSideLength();
            m_renderer->setSettings(settings);
        }
    }
    // A new document brings its own processor, or none until its image loads.
    setWorkingProcessor(appState() ? appState()->workingProcessor() : nullptr);
    // Compare may have been turned on before this canvas was bound (the first launch turns it on
    // for the user's level): the split shows as the mode has it.
    if (const auto state = appState())
        controls().validateCompareMode(state->toMode());
}

RVNotificationObserverList RVPreviewViewController::notificationObserversForMainModel()
{
    const auto model = mainModel();
    if (!model)
        return RVViewController::notificationObserversForMainModel();
    const void* state = model->appStateSender();
    const void* doc = model->notificationSender();
    using Handler = void (RVPreviewViewController::*)(const RVNotification&);
    auto record = [this](Handler handler, const QString& name, const void* sender) {
        return RVNotificationObserver::instanceWithTarget(
            this, [this, handler](const RVNotification& n) { (this->*handler)(n); }, name, sender);
    };
    RVNotificationObserverList records{
        record(&RVPreviewViewController::previewConfigureOriginalImage, kRVPreviewConfigureOriginalImageNotification, state),
        record(&RVPreviewViewController::appTransitStart, kRVTransitStartNotification, state),
        record(&RVPreviewViewController::appTransitPreEscape, kRVTransitPreEscapeNotification, state),
        record(&RVPreviewViewController::appTransitPostEscape, kRVTransitPostEscapeNotification, state),
        record(&RVPreviewViewController::appTransitPreEnter, kRVTransitPreEnterNotification, state),
        record(&RVPreviewViewController::appTransitPostEnter, kRVTransitPostEnterNotification, state),
        record(&RVPreviewViewController::appTransitEnd, kRVTransitEndNotification, state),
        record(&RVPreviewViewController::onDocumentDidLoad, kRVDocumentDidLoad, doc),
        record(&RVPreviewViewController::onDocumentLoadStarted, RVDocumentNotification::loadStarted(), doc),
        record(&RVPreviewViewController::appStateWorkingProcessorDidChange, kRVWorkingProcessorDidChange, state),
        record(&RVPreviewViewController::croppedLowResShouldBeUpdatedASAP, RVCroppedLowResShouldBeUpdatedNotification, state),
        record(&RVPreviewViewController::previewDidSelectedZoom, kRVPreviewDidSelectedZoomNotification, state),
        record(&RVPreviewViewController::quickCompareDidClick, kRVTopbarQuickCompareNotification, state),
        record(&RVPreviewViewController::compareDidClick, kRVTopbarCompareNotification, state),
        record(&RVPreviewViewController::sliderViewHighlighted, kSliderViewHighlightedNotification, doc),
    };
    if (const auto appStateService = appState()) {
        // The mask display of the brush settings is the engine's overlay of the edited layer.
        records.append(RVNotificationObserver::instanceWithTarget(
            this,
            [this](const RVNotification&) {
                const auto current = appState();
                const RVImageProcessorPtr working = workingProcessor();
                if (current && working && toolForMode(current->currentMode()).masksEditedLayer())
                    working->setShowMask(current->brushSettings().showMask());
            },
            RVBrushSettings::kShowMaskDidChangeNotification, &appStateService->brushSettings()));
    }
    return records + RVViewController::notificationObserversForMainModel();
}

uint64_t RVPreviewViewController::currentMode() const
{
    const auto state = appState();
    return state ? state->currentMode() : 0;
}

bool RVPreviewViewController::isToMode(std::initializer_list<std::int32_t> modes) const
{
    const auto state = appState();
    return state && state->isToMode(modeArray(modes));
}

// Processors

void RVPreviewViewController::setWorkingProcessor(const RVImageProcessorPtr& processor)
{
    const RVImageProcessorPtr old = workingProcessor();
    if (processor == old)
        return;
    if (old)
        stopObservingNotificationsFromImageProcessor(old);
    m_renderer->setWorkingProcessor(processor);   // cancels the old queue, drops the copies
    configureWithProcessor(processor);
    if (processor) {
        observeNotificationsFromImageProcessor(processor);
        m_renderer->updatePreview();
        updateWorkingBackgrounds();
    }
    imageView()->setShowMask(processor && processor->showMask());
}

void RVPreviewViewController::updateWorkingBackgrounds()
{
    const auto state = appState();
    const RVCanvasTool::Backgrounds backgrounds = toolForMode(state ? state->toMode() : 0).workingBackgrounds();
    if (backgrounds == RVCanvasTool::Backgrounds::None)
        return;
    m_renderer->updateCroppedBackground();
    if (backgrounds == RVCanvasTool::Backgrounds::CroppedAndUncropped)
        m_renderer->updateNotCroppedBackground();
}

RVImagePtr RVPreviewViewController::sourceImage(const RVImageProcessorPtr& processor, bool compare) const
{
    if (processor)
        if (RVImagePtr image = compare ? processor->originalCroppedImageForCompare() : processor->originalCroppedLowResImage())
            return image;
    if (compare && m_compareCroppedBackgroundImage)
        return m_compareCroppedBackgroundImage;
    if (m_savedCroppedBackground)
        return m_savedCroppedBackground;
    const auto doc = document();
    return doc ? doc->processedThumbnail() : nullptr;
}

void RVPreviewViewController::configureWithProcessor(const RVImageProcessorPtr& processor)
{
    const auto state = appState();
    if (!processor || !processor->isLoaded()) {
        if (state)
            state->setShouldFitReconfiguredImageToScreen(true);
        return;
    }
    const auto doc = document();
    const RVImageProcessorPtr documentProcessor = doc ? doc->imageProcessor() : nullptr;
    if (documentProcessor && processor != documentProcessor)
        documentProcessor->clearMemory();
    RVTCropDescription crop = processor->cropDescription();
    if (crop.cropRect().isEmpty())
        crop = RVTCropDescription::originalDescriptionForImageSize(processor->canvasSize());
    if (m_tools)
        if (RVPreviewCropSettingsProtocol* settings = m_tools->cropSettings())
            settings->setCropDescription(crop);
    imageView()->configureForOriginalImageWithSize(processor->canvasSize());
    const QSizeF size = crop.cropRect().size().isEmpty() ? processor->canvasSize() : crop.cropRect().size();
    // A canvas without a picture yet takes the small one as its contents as it is: drawn into a
    // layer of the photo's full size it would fill and upload a buffer of every pixel of the photo.
    // A canvas that shows a picture keeps it until the next background.
    auto configure = [&](RVImageView* view, const RVImagePtr& image) {
        const bool first = !view->croppedImageLayer()->hasContents();
        view->configureForImage(image, size, first ? image : nullptr, crop, false);
    };
    const RVImagePtr picture = sourceImage(processor, false);
    configure(imageView(), picture);
    configure(compareImageView(), sourceImage(processor, true));
    if (picture)
        RV_LOG_DEBUG(QStringLiteral("low-resolution picture shown until the first render"));
    if (picture)
        RVStartupTrace::mark(QStringLiteral("first picture shown"));
    if (processor == documentProcessor) {
        if (m_savedCroppedBackground)
            imageView()->setProcessedCroppedLowRes(m_savedCroppedBackground);
        if (m_notCroppedLowResImage)
            imageView()->setProcessedNotCroppedLowResImage(m_notCroppedLowResImage);
    }
    if (state && !isToMode({RVModeErase}))
        state->setShouldFitReconfiguredImageToScreen(true);
}

void RVPreviewViewController::observeNotificationsFromImageProcessor(const RVImageProcessorPtr& processor)
{
    const void* sender = processor.get();
    auto on = [this, sender](const QString& name, void (RVPreviewViewController::*handler)(const RVNotification&)) {
        m_processorObservers.add(name, sender, [this, handler](const RVNotification& n) { (this->*handler)(n); });
    };
    on(kRVImageProcessorStateDidChange, &RVPreviewViewController::stateChanged);
    on(kRVImageProcessorCropDescriptionWillChange, &RVPreviewViewController::cropDescriptionWillChange);
    on(kRVImageProcessorCropDescriptionDidChange, &RVPreviewViewController::cropDescriptionDidChange);
    on(kRVImageProcessorEditedLayerDidChange, &RVPreviewViewController::editedLayerDidChange);
    on(kRVImageProcessorMaskVisibilityDidChange, &RVPreviewViewController::maskVisibilityDidChange);
    on(kRVImageProcessorImageOrientationDidChange, &RVPreviewViewController::orientationDidChange);
    m_processorObservers.add(RVImageProcessorDidStartProcessingNotification, sender, [this](const RVNotification&) { setProcessing(true); });
    m_processorObservers.add(RVImageProcessorDidEndProcessingNotification, sender, [this](const RVNotification&) { setProcessing(false); });
}

void RVPreviewViewController::stopObservingNotificationsFromImageProcessor(const RVImageProcessorPtr& processor)
{
    for (const QString& name : {kRVImageProcessorStateDidChange, kRVImageProcessorCropDescriptionWillChange,
                                kRVImageProcessorCropDescriptionDidChange, RVImageProcessorDidStartProcessingNotification,
                                RVImageProcessorDidEndProcessingNotification, kRVImageProcessorMaskVisibilityDidChange,
                                kRVImageProcessorEditedLayerDidChange, kRVImageProcessorImageOrientationDidChange})
        m_processorObservers.remove(name, processor.get());
}

// Notifications of the main model

void RVPreviewViewController::onDocumentLoadStarted(const RVNotification&)
{
    if (workingProcessor())
        return;
    if (const auto doc = document())
        setWorkingProcessor(doc->imageProcessor());
}

void RVPreviewViewController::onDocumentDidLoad(const RVNotification& notification)
{
    const auto model = mainModel();
    if (m_documentDidLoadSeen || !model || notification.sender != model->notificationSender())
        return;
    m_documentDidLoadSeen = true;
    controls().applyBackgroundColor();
    controls().showImageScale(imageView()->imageScale());
}

void RVPreviewViewController::appStateWorkingProcessorDidChange(const RVNotification&)
{
    const auto state = appState();
    if (!state || !state->workingProcessor())
        return;
    if (isToMode({RVModeDenoise})) {
        setWorkingProcessor(state->workingProcessor());
        return;
    }
    QPointer<RVPreviewViewController> self(this);
    RVScheduler::main().async([self] {
        if (!self)
            return;
        if (const auto current = self->appState(); current && current->workingProcessor())
            self->setWorkingProcessor(current->workingProcessor());
    });
}

void RVPreviewViewController::previewConfigureOriginalImage(const RVNotification& notification)
{
    if (notification.userInfo.contains(kRVOriginalImageKey))
        configureWithProcessor(workingProcessor());
}

void RVPreviewViewController::croppedLowResShouldBeUpdatedASAP(const RVNotification&)
{
    const RVImageProcessorPtr working = workingProcessor();
    if (!working)
        return;
    QPointer<RVPreviewViewController> self(this);
    // Shown whatever came meanwhile: the caller wants this picture now.
    working->processLowResAndClampResultWithCompletionHandler([self](const RVRenderResult& result) {
        if (self && result.image)
            self->imageView()->setProcessedCroppedLowRes(result.image);
    });
}

// Engine notifications of the working processor

void RVPreviewViewController::stateChanged(const RVNotification& notification)
{
    const auto doc = document();
    const RVImageProcessorPtr documentProcessor = doc ? doc->imageProcessor() : nullptr;
    if (!documentProcessor || !documentProcessor->isLoaded() || notification.sender != workingProcessor().get()
        || m_cloneAndStampProcessor)
        return;
    const auto state = appState();
    const auto debug = state ? state->debugModel() : nullptr;
    if (m_segmentMode != RVModeDenoise && (!debug || debug->enableLowRes())) {
        // A free transform with pictures of its own previews the layer itself; without them the
        // live render shows the placed layer.
        const RVPreviewTransformSettingsProtocol* transform = transformSettings();
        if (m_segmentMode != RVModeTransform || !transform || !transform->previewImage())
            m_renderer->updateImagesWithInfo(notification.userInfo);
    } else {
        m_renderer->updatePreview();
    }
}

void RVPreviewViewController::cropDescriptionWillChange(const RVNotification& notification)
{
    if (notification.userInfo.value(kShowApplyingCropProgressKey).toBool())
        RVProgress::beginProgressForWindow(view()->window(),
                                           RVSLocalization::localizedStringForKey(QStringLiteral("Applying Crop...")));
}

void RVPreviewViewController::showCroppedPicture(const RVTCropDescription& crop, const RVImagePtr& picture,
                                                 const RVImagePtr& compare, bool endProgress)
{
    if (!picture)
        return;
    const auto state = appState();
    const bool fit = state && state->shouldFitReconfiguredImageToScreen();
    if (state)
        state->setShouldFitReconfiguredImageToScreen(true);
    imageView()->configureForImage(picture, crop.cropRect().size(), picture, crop, true);
    compareImageView()->configureForImage(compare, crop.cropRect().size(), compare, crop, false);
    if (state)
        state->setShouldFitReconfiguredImageToScreen(fit);
    if (endProgress)
        RVProgress::endProgressForWindow(view()->window());
    // The crop tool holds the change-check step while it applies a crop.
    if (state)
        state->transitRelease(RV_TRANSIT_TAG);
}

void RVPreviewViewController::cropDescriptionDidChange(const RVNotification& notification)
{
    const RVImageProcessorPtr working = workingProcessor();
    if (!working)
        return;
    RVTCropDescription crop = working->cropDescription();
    if (crop.cropRect().isEmpty()) {
        crop = RVTCropDescription::descriptionForImageSize(working->canvasSize());
        if (m_tools)
            if (RVPreviewCropSettingsProtocol* settings = m_tools->cropSettings())
                settings->setCropDescription(RVTCropDescription::descriptionForImageSize(working->canvasSize()));
    }
    const bool endProgress = notification.userInfo.value(kShowApplyingCropProgressKey).toBool();
    const QSizeF canvas = working->canvasSize();
    if (m_notCroppedLowResImage && qFuzzyIsNull(crop.rotation()) && !canvas.isEmpty()) {
        // Shown at once from the uncropped picture, before the engine renders the crop.
        const RVImagePtr& whole = m_notCroppedLowResImage;
        const double k = (whole->imageHeight() / canvas.height() + whole->imageWidth() / canvas.width()) / 2;
        const QRectF r(crop.cropRect().x() * k, crop.cropRect().y() * k, crop.cropRect().width() * k, crop.cropRect().height() * k);
        const QImage bitmap = whole->CGImage();
        // Rows run top first; the crop's origin is at the bottom left.
        const QRect rows = QRectF(r.x(), bitmap.height() - r.y() - r.height(), r.width(), r.height()).toAlignedRect();
        const RVImagePtr picture = RVImage::make(bitmap.copy(rows));
        const RVImagePtr compare = working->originalCroppedImageForCompare();
        showCroppedPicture(crop, picture, compare ? compare : picture, endProgress);
        m_renderer->updateCroppedBackground();
        return;
    }
    const void* model = mainModel().get();
    QPointer<RVPreviewViewController> self(this);
    m_renderer->setWaitCroppedBackgroundHandler([self, model, crop, endProgress](RVImagePtr picture, RVImagePtr compare) {
        if (self && self->mainModel().get() == model)
            self->showCroppedPicture(crop, picture, compare, endProgress);
    });
    // The waiter above needs a cropped pass; the uncropped one follows for the next crop session.
    m_renderer->updateCroppedBackground();
    m_renderer->updateNotCroppedBackground();
}

// Image view callbacks

std::optional<bool> RVPreviewViewController::imageViewShouldResetImageScale(RVImageView*)
{
    const auto state = appState();
    return state ? state->shouldFitReconfiguredImageToScreen() : true;
}

bool RVPreviewViewController::imageViewDidModifyCropDescription(RVImageView* view, const RVTCropDescription& description)
{
    if (view != m_imageView || !m_tools)
        return false;
    RVPreviewCropSettingsProtocol* settings = m_tools->cropSettings();
    if (!settings || settings->cropDescription() == description || !settings->isValidCropDescription(description))
        return false;
    settings->setCropDescription(description);
    return true;
}

RVImagePtr RVPreviewViewController::imageViewTileForRect(RVImageView* view, const QRectF&, QSizeF, bool)
{
    return sourceImage(workingProcessor(), view == m_compareImageView);
}

void RVPreviewViewController::setComparePreviewImage(const RVImagePtr& image)
{
    if (!image || image == m_comparePreviewImage)
        return;
    m_comparePreviewImage = image;
    imageView()->setQuickCompareImage(image);
    if (const auto state = appState(); state && state->compareEnabled())
        compareImageView()->setPreviewImage(image);
}

void RVPreviewViewController::imageViewDidUpdateRegion(RVImageView* view, const QRectF&, double)
{
    if (view != m_imageView)
        return;
    // The unedited picture kept is of the region left: neither compare shows it at the new zoom
    // or place, the next render of the region brings the new one.
    m_comparePreviewImage = nullptr;
    imageView()->setQuickCompareImage(nullptr);
    controls().setCompareMainViewContentFrame(imageView()->frameForImageVisiblePart());
    controls().layoutControlViews();
    // Clone and stamp shows its own processor's picture: its markers and picture follow the view.
    if (m_segmentMode == RVModeClone) {
        m_regionTimer.arm(kCloneAdjustDelay, [this] { controls().adjustCloneAndStampView(); });
        return;
    }
    // The hand drags on: the region under it is rendered meanwhile, so the sharp picture follows.
    if (view->isDraggingImage())
        m_renderer->updateDraggedPreview();
    // Panned or zoomed: render the new region once the view has settled.
    m_regionTimer.arm(kRegionRenderDelay, [this] { m_renderer->updatePreview(); });
}

void RVPreviewViewController::imageViewDidEventSpaceBar(RVImageView*, QInputEvent* event)
{
    const auto state = appState();
    if (!state || !event || state->currentMode() != RVModeClone)
        return;
    // Held, the space bar lends the hand: the clone overlay steps aside for panning.
    state->cloneAndStampSettings().setTemporaryHandMode(event->type() == QEvent::KeyPress);
    controls().cloneAndStampHandModeDidChange();
}

void RVPreviewViewController::imageViewDidReceiveRightClick(RVImageView* view, QInputEvent* event, bool insidePreview)
{
    if (!view)
        return;
    // Beside the picture: the canvas background's menu.
    if (!insidePreview) {
        controls().showBackgroundColorMenu(view, QCursor::pos());
        return;
    }
    const auto state = appState();
    const auto window = windowDocument();
    if (!state || !window || !toolForMode(state->currentMode()).offersBrushMenu())
        return;
    QPointF at = view->mapFromGlobal(QCursor::pos());
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event))
        at = mouse->position();
    window->reactionMarkWithObject(RVUIIdBrushContextMenu,
                                   QVariantMap{{QStringLiteral("aView"), QVariant::fromValue<QObject*>(view)},
                                               {QStringLiteral("theEvent"), at}});
}

void RVPreviewViewController::imageViewWillChangeZoom(RVImageView*)
{
    controls().setCloneAndStampMirrorpointHidden(true);
}

void RVPreviewViewController::imageViewDidEndAnimation(RVImageView*)
{
    controls().setCloneAndStampMirrorpointHidden(false);
    controls().showGridViewAfterZoom();
}

bool RVPreviewViewController::isImageViewPassMouseEvent(RVImageView*)
{
    const auto state = appState();
    return state && state->currentMode() == RVModeTransit;
}

uint64_t RVPreviewViewController::imageViewCurrentMode(RVImageView*)
{
    return currentMode();
}

bool RVPreviewViewController::isDrawingOnImageView(RVImageView*)
{
    return appState() && toolForMode(currentMode()).paintsOnCanvas();
}

bool RVPreviewViewController::imageViewShouldNavigateWithSpaceBar(RVImageView*)
{
    return toolForMode(m_segmentMode).paintsOnCanvas();
}

std::optional<bool> RVPreviewViewController::imageViewShouldSmartZoomOnClick(RVImageView* view)
{
    if (imageViewShouldNavigateWithSpaceBar(view))
        return false;
    return std::nullopt;
}

void RVPreviewViewController::imageViewDidScrollWheelUp(RVImageView*, bool up)
{
    if (const auto window = windowDocument())
        window->reactionMark(up ? RVUIIdBrushSizeInc : RVUIIdBrushSizeDec);
}

// Zoom

void RVPreviewViewController::imageViewDidChangeImageScale(RVImageView* view, double scale)
{
    const auto state = appState();
    if (!state || view != m_imageView)
        return;
    state->setImageScale(scale);
    state->setFitToScreen(view->isFit());
    state->setZoomInAvailable(view->isZoomInAvailable());
    state->setZoomOutAvailable(view->isZoomOutAvailable());
    controls().showImageScale(scale);
    controls().hideGridViewForZoom();
    if (const auto model = mainModel())
        RVNotificationCenter::defaultCenter().post(QStringLiteral("RVZoomChangeNotification"), model->notificationSender());
}

RVColorSelectionMenuDelegate* RVPreviewViewController::backgroundMenuDelegateOfWindow(QWidget* window)
{
    if (!window)
        return nullptr;
    for (RVImageView* view : window->findChildren<RVImageView*>())
        if (auto* controller = dynamic_cast<RVPreviewViewController*>(view->delegate()))
            return controller;
    return nullptr;
}

void RVPreviewViewController::sliderViewHighlighted(const RVNotification& notification)
{
    // A lens or transform slider held: the grid helps to line the picture up.
    if (notification.userInfo.value(QStringLiteral("highlighted")).toBool())
        controls().showGridView();
    else
        controls().hideGridView();
}
