/*
 * Lays out three tab pages whose rows sit in named containers and are filled when their page is
 * first selected. viewDidLoad() creates the containers collapsed and fills the first page;
 * onChangeSelectedSegment() switches pages and configures the one it lands on. One flag per page
 * prevents repeated work until configureEffectItems() clears all three. Ordinary rows are bound
 * through the base by identifier, while the profile control and the white balance editor are
 * controllers of their own, deleted here. The active layer's kind decides whether the tabs, the
 * profile control and two of the lens rows are visible.
 */
#include "Controllers/RVDevelopEditor/RVRawDevelopViewController.h"

#include "Controllers/RVCameraProfile/RVDCPParameterViewController.h"
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"
#include "Controllers/RVParamViewController/RVContinuousParamViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Containers/RVContainer.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSSegmentedControl.h"

#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTabsHeight = 24;
constexpr int kProfileHeight = 21;
constexpr int kProfileBottom = 2;

QString localized(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text), QString());
}

// The rows of each tab: container name, parameter identifier, label beside the row.
struct Row {
    const char* container;
    const char* identifier;
};
// A container name serves as the widget's object name and as its key in m_containers, so the same
// spelling has to be used to create a row and to find it.
constexpr Row kToneRows[] = {{"exposureContainer", "Exposure"},     {"contrastContainer", "Contrast"},
                             {"highlightsContainer", "Highlights"}, {"whitesContainer", "Whites"},
                             {"shadowsContainer", "Shadows"},       {"blacksContainer", "Blacks"},
                             {"clarityContainer", "Clarity"}};
constexpr Row kTransformRows[] = {{"veticalContainer", "Vertical"}, {"horizontalContainer", "Horizontal"},
                                  {"rotateContainer", "Rotate"},    {"aspectContainer", "Aspect"},
                                  {"scaleContainer", "Scale"},      {"xOffsetContainer", "OffsetX"},
                                  {"yOffsetContainer", "OffsetY"}};
// The effect object itself, over the layer's effects and those of its sublayers.
RVImageEffectPtr findEffect(const RVLayerPtr& layer, const RVImageEffectProtocol* effect)
{
    if (!layer || !effect)
        return nullptr;
    // Compared by address. The search turns the raw pointer from a parameter's parent() into the
    // shared pointer that a view model takes.
    for (const auto& e : layer->effects())
        if (e.get() == effect)
            return e;
    for (const auto& sub : layer->subLayers())
        if (auto found = findEffect(sub, effect))
            return found;
    return nullptr;
}
} // namespace

RVRawDevelopViewController::RVRawDevelopViewController(QObject* parent) : RVCustomEffectViewController(parent) {}

RVRawDevelopViewController::~RVRawDevelopViewController()
{
    // Both controllers are created without a parent, so nothing else here would delete them.
    delete m_dcpParameterViewController.data();
    delete m_colorTempViewController.data();
}

RVContainer* RVRawDevelopViewController::container(const QString& name) const
{
    // An unknown name gives null.
    return m_containers.value(name);
}

RVContainer* RVRawDevelopViewController::addRow(QWidget* page, const QString& name, const QString& label)
{
    // The cast is unchecked: the page must have been given a QVBoxLayout, as the page lambda in
    // viewDidLoad() does.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    QWidget* host = page;
    if (!label.isEmpty()) {
        auto* text = new QLabel(label, page);
        text->setObjectName(QStringLiteral("autoLensCorrectionTextField"));
        text->setStyleSheet(QStringLiteral("color: #b8bec6; padding-left: 10px;"));
        layout->addWidget(text);
        m_autoLensCorrectionTextField = text;
    }
    auto* box = new RVContainer(host);
    box->setObjectName(name);
    // Collapsed until its tab is configured, so an unfilled row takes no space.
    box->setFixedHeight(0);
    layout->addWidget(box);
    m_containers.insert(name, box);
    return box;
}

void RVRawDevelopViewController::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_segmentedControl = new RVSSegmentedControl(contentView());
    m_segmentedControl->setObjectName(QStringLiteral("segmentedControl"));
    m_segmentedControl->setFixedHeight(kTabsHeight);
    column->addWidget(m_segmentedControl);
    m_tabView = new QStackedWidget(contentView());
    m_tabView->setObjectName(QStringLiteral("tabView"));
    column->addWidget(m_tabView);
    column->addStretch(1);
    // The stack takes over each parentless page. The order of the calls fixes the indices, adjust
    // 0, lens 1 and transform 2, and these have to match the segment order in configureTabs() and
    // the switch in onChangeSelectedSegment().
    auto page = [this] {
        auto* p = new QWidget;
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 4, 0, 0);
        l->setSpacing(0);
        m_tabView->addWidget(p);
        return p;
    };
    QWidget* adjust = page();
    addRow(adjust, QStringLiteral("dcpContainer"));
    static_cast<QVBoxLayout*>(adjust->layout())->addSpacing(kProfileBottom);
    // The white balance editor's place.
    addRow(adjust, QStringLiteral("colorTempContainer"));
    for (const Row& row : kToneRows)
        addRow(adjust, QString::fromLatin1(row.container));
    static_cast<QVBoxLayout*>(adjust->layout())->addStretch(1);
    QWidget* lens = page();
    addRow(lens, QStringLiteral("defringeContainer"));
    addRow(lens, QStringLiteral("chromaticAbberationContainer"));
    addRow(lens, QStringLiteral("autoLensCorrectionContainer"));
    addRow(lens, QStringLiteral("distortionContainer"));
    addRow(lens, QStringLiteral("lcAmountContainer"));
    addRow(lens, QStringLiteral("midpointContainer"));
    static_cast<QVBoxLayout*>(lens->layout())->addStretch(1);
    QWidget* transform = page();
    for (const Row& row : kTransformRows)
        addRow(transform, QString::fromLatin1(row.container));
    static_cast<QVBoxLayout*>(transform->layout())->addStretch(1);
    // The tabs come first because the steps below use the control it sets up. The flag in
    // configureRawTab() keeps the first page from being filled twice should the selection made
    // here already have run the action.
    configureTabs();
    updateControlsVisibility();
    configureRawTab();
    // Scrolling the panel repaints the tabs: where they are now is logged again.
    m_segmentedControl->installEventFilter(this);
}

bool RVRawDevelopViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event is still passed on, so the control paints as usual.
    if (watched == m_segmentedControl && event->type() == QEvent::Paint)
        logControls();
    return RVCustomEffectViewController::eventFilter(watched, event);
}

void RVRawDevelopViewController::configureTabs()
{
    m_segmentedControl->cornerRadius = 0;
    m_segmentedControl->setSegments({localized("Adjust"), localized("Lens"), localized("Transform")});
    // The action is stored in the control, so it checks that the editor is still there before
    // calling it.
    QPointer<RVRawDevelopViewController> self(this);
    m_segmentedControl->setAction([self](int index) {
        if (self)
            self->onChangeSelectedSegment(index);
    });
    m_segmentedControl->setSelectedSegment(0);
}

RVLayerPtr RVRawDevelopViewController::activeLayer() const
{
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    return processor ? processor->activeLayer() : nullptr;
}

bool RVRawDevelopViewController::activeLayerIsRaw() const
{
    const RVLayerPtr layer = activeLayer();
    return layer && layer->isRaw();
}

QSize RVRawDevelopViewController::preferredContentSize()
{
    const RVLayerPtr layer = activeLayer();
    // This query also changes state: the tabs are shown or hidden first, because the sum below
    // uses the height that this call stores.
    updateSegmentedControlVisibility(!(layer && layer->isAdjustmentLayer()));
    // A floor for the height, which a taller page raises: with tabs of 24 and a page hint of 300,
    // 24 + 300 + 6 = 330 replaces 284.
    int height = layer && layer->isAdjustmentLayer() ? 260 : activeLayerIsRaw() ? 305 : 284;
    // Rows taller than the panel's own ones still fit.
    if (m_tabView && m_tabView->currentWidget())
        height = std::max(height, m_segmentControllerHeight + m_tabView->currentWidget()->sizeHint().height() + 6);
    // The zero width makes the outer view keep its own width hint.
    return {0, height};
}

void RVRawDevelopViewController::configureEffectItems()
{
    // Dropped before anything else, since the image processor observed until now may belong to
    // another document.
    m_historyRestoreObservation.reset();
    RVCustomEffectViewController::configureEffectItems();
    const auto doc = document();
    if (doc && doc->hasImageProcessor())
        m_historyRestoreObservation = RVNotificationCenter::defaultCenter().observe(
            RVHistoryStateDidRestoreNotification, doc->imageProcessorSender(),
            [guard = QPointer<RVRawDevelopViewController>(this)](const RVNotification&) {
                if (guard)
                    guard->historyDidRestoreNotification();
            });
    // Before the view exists there are no pages to fill; viewDidLoad() configures the first one
    // later.
    if (!isViewLoaded())
        return;
    // Cleared together, so that the other two pages also re-bind their rows when they are next
    // selected rather than keep the old parameters.
    m_rawContainerConfigured = m_lensContainerConfigured = m_transformContainerConfigured = false;
    m_segmentedControl->setSelectedSegment(0);
    // Called directly, so the first page is configured again even if the control does not report a
    // segment that was already selected.
    onChangeSelectedSegment(0);
    updateControlsVisibility();
}

void RVRawDevelopViewController::onChangeSelectedSegment(int index)
{
    // An index out of range keeps the current page and configures nothing.
    if (index >= 0 && index < m_tabView->count())
        m_tabView->setCurrentIndex(index);
    switch (index) {
    case 0: configureRawTab(); break;
    case 1: configureLensTab(); break;
    case 2: configureTransformTab(); break;
    default: break;
    }
    // The pages differ in height, so the layout above has to ask for the size hint again.
    view()->updateGeometry();
    logControls();
}

void RVRawDevelopViewController::configureContainer(RVContainer* box, const QString& identifier,
                                                    std::function<void(bool)> callback)
{
    // Runs first because it creates the row that the lookup below finds on a first configuration.
    RVCustomEffectViewController::configureContainer(box, identifier);
    RVSViewController* row = paramViewControllerForIdentifier(identifier);
    // An empty callback leaves the one set earlier in place.
    if (callback)
        if (auto* param = qobject_cast<RVParamViewController*>(row))
            param->setHighlightedCallback(std::move(callback));
    // A missing parameter leaves its row collapsed.
    if (box) {
        // The box gets the row's height when the row's view is its direct child, and 0 otherwise.
        const bool placed = row && row->isViewLoaded() && row->view()->parentWidget() == box;
        box->setFixedHeight(placed ? RVEffectRowHeight::of(row) : 0);
    }
}

void RVRawDevelopViewController::setHandleWhitePixels(bool white, bool black, const QString& identifier)
{
    // The class test is exact: a slider of a derived class is left alone, just like a missing row.
    auto* slider = qobject_cast<RVContinuousParamViewController*>(paramViewControllerForIdentifier(identifier));
    if (!slider || slider->metaObject() != &RVContinuousParamViewController::staticMetaObject)
        return;
    slider->setMainModel(mainModel());
    // White takes precedence if both are asked for; a false argument does not switch anything off.
    if (white)
        slider->setHandleWhitePixels(true);
    else if (black)
        slider->setHandleBlackPixels(true);
}

std::function<void(bool)> RVRawDevelopViewController::highlightedCallback()
{
    // The row keeps this function, so the editor is held weakly and the layer is looked up at each
    // press and release.
    return [guard = QPointer<RVRawDevelopViewController>(this)](bool pressed) {
        if (!guard)
            return;
        const auto model = guard->viewModel();
        const RVLayerPtr layer = model ? model->layer() : nullptr;
        // A hidden layer posts neither the press nor the release, which is why
        // historyDidRestoreNotification() has to end a highlight itself.
        if (!layer || layer->hidden())
            return;
        RVNotificationCenter::defaultCenter().post(kRVSliderViewHighlightedNotification, guard->mainModel().get(),
                                                   {{QStringLiteral("highlighted"), pressed}});
    };
}

void RVRawDevelopViewController::historyDidRestoreNotification()
{
    const auto model = viewModel();
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    // If the restored state hides the layer while a slider is held, its release will not be
    // posted, so the highlight is switched off here.
    if (layer && layer->hidden())
        RVNotificationCenter::defaultCenter().post(kRVSliderViewHighlightedNotification, mainModel().get(),
                                                   {{QStringLiteral("highlighted"), false}});
}

void RVRawDevelopViewController::configureRawTab()
{
    if (m_rawContainerConfigured || !isViewLoaded())
        return;
    // Set before the work, so a nested call made during configuration returns at once.
    m_rawContainerConfigured = true;
    const bool raw = activeLayerIsRaw();
    // Made and placed once; later configurations only give it a new model and parameter.
    if (!m_dcpParameterViewController) {
        m_dcpParameterViewController = new RVDCPParameterViewController;
        QPointer<RVRawDevelopViewController> self(this);
        // The document is looked up at each call, so the data follows the current one; without a
        // processor the map is empty.
        m_dcpParameterViewController->setExifDataGetter([self]() -> QVariantMap {
            const auto doc = self ? self->document() : nullptr;
            const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
            return processor ? processor->exifInfo() : QVariantMap();
        });
        container(QStringLiteral("dcpContainer"))->addContentWithFitToSize(m_dcpParameterViewController->view());
    }
    // For a layer that is not raw the control gets no main model, and its container is hidden
    // below.
    m_dcpParameterViewController->setMainModel(raw ? mainModel() : nullptr);
    m_dcpParameterViewController->setParameter(paramDict().value(QStringLiteral("Texture")));
    updateDCPContainerVisibility(raw);
    embedWhiteBalanceEditor();
    for (const Row& row : kToneRows)
        configureContainer(container(QString::fromLatin1(row.container)), QString::fromLatin1(row.identifier), {});
    // Has to follow the loop, because the sliders are found through the rows it creates.
    setHandleWhitePixels(true, false, QStringLiteral("Highlights"));
    setHandleWhitePixels(true, false, QStringLiteral("Whites"));
    setHandleWhitePixels(false, true, QStringLiteral("Shadows"));
    setHandleWhitePixels(false, true, QStringLiteral("Blacks"));
}

void RVRawDevelopViewController::embedWhiteBalanceEditor()
{
    RVContainer* box = container(QStringLiteral("colorTempContainer"));
    // Unlike the profile control, this editor is replaced at every configuration.
    if (auto* old = m_colorTempViewController.data()) {
        // Its view may be delivering the event that led here: both go once it returns.
        if (old->isViewLoaded()) {
            old->view()->hide();
            // Detached now, so the old view no longer sits in the box when the new one is added,
            // although its deletion is still pending.
            old->view()->setParent(nullptr);
            old->view()->deleteLater();
        }
        old->deleteLater();
    }
    // The member now tracks the new editor; the old one is left to its pending deletion.
    m_colorTempViewController = new RVColorTemperatureEffectViewController;
    m_colorTempViewController->setMainModel(mainModel());
    // A model of its own lets the embedded editor work on the effect that owns the temperature
    // parameter, which need not be the effect of this editor.
    auto model = std::make_shared<RVEffectViewModel>(viewModel() ? viewModel()->mainModel() : nullptr);
    const RVEffectParameterPtr temperature = paramDict().value(QStringLiteral("Temperature"));
    const RVLayerPtr layer = viewModel() ? viewModel()->layer() : nullptr;
    RVImageEffectPtr effect = temperature ? findEffect(layer, temperature->parent()) : nullptr;
    // The effect may be missing from the layer's tree and still be the view model's own; it is
    // then taken from there.
    if (!effect && temperature && viewModel() && viewModel()->effect().get() == temperature->parent())
        effect = viewModel()->effect();
    model->setEffect(effect);
    // The pipette's settings carry the layer: the canvas finds the picked effect through it.
    model->setLayer(effect ? layer : nullptr);
    m_colorTempViewController->setViewModel(model);
    if (box) {
        box->addContentWithFitToSize(m_colorTempViewController->view());
        // Without a temperature effect the editor is still embedded, but its box stays collapsed.
        box->setFixedHeight(effect ? m_colorTempViewController->preferredContentSize().height() : 0);
    }
}

void RVRawDevelopViewController::configureLensTab()
{
    if (m_lensContainerConfigured || !isViewLoaded())
        return;
    m_lensContainerConfigured = true;
    // Visibility is settled before the rows are placed, since configureContainer() sizes a box
    // without regard to whether it is hidden; the loop at the end collapses the hidden ones again.
    updateAutoLensCorrectionAndChromaticAberrationContainersVisibility(!activeLayerIsRaw());
    configureContainer(container(QStringLiteral("defringeContainer")), QStringLiteral("DefringeOn"), {});
    configureContainer(container(QStringLiteral("chromaticAbberationContainer")), QStringLiteral("ChromaticAberrationOn"), {});
    configureContainer(container(QStringLiteral("autoLensCorrectionContainer")), QStringLiteral("AutoLensCorrectionOn"), {});
    // On this tab, the distortion slider is the one that reports being pressed.
    configureContainer(container(QStringLiteral("distortionContainer")), QStringLiteral("Distortion"), highlightedCallback());
    configureContainer(container(QStringLiteral("lcAmountContainer")), QStringLiteral("Vignette"), {});
    configureContainer(container(QStringLiteral("midpointContainer")), QStringLiteral("Vignette Midpoint"), {});
    // Hidden rows stay collapsed whatever their content.
    for (const char* name : {"chromaticAbberationContainer", "autoLensCorrectionContainer"})
        if (RVContainer* box = container(QString::fromLatin1(name)); box && box->isHidden())
            box->setFixedHeight(0);
}

void RVRawDevelopViewController::configureTransformTab()
{
    if (m_transformContainerConfigured || !isViewLoaded())
        return;
    m_transformContainerConfigured = true;
    // Every slider of this tab reports being pressed, each with its own copy of the callback.
    for (const Row& row : kTransformRows)
        configureContainer(container(QString::fromLatin1(row.container)), QString::fromLatin1(row.identifier),
                           highlightedCallback());
}

void RVRawDevelopViewController::updateControlsVisibility()
{
    const RVLayerPtr layer = activeLayer();
    updateSegmentedControlVisibility(!(layer && layer->isAdjustmentLayer()));
}

void RVRawDevelopViewController::updateSegmentedControlVisibility(bool visible)
{
    // The inequality means that nothing changes: tabs that are shown have isHidden() false, and a
    // request with visible true differs from that, so the call returns.
    if (!m_segmentedControl || m_segmentedControl->isHidden() != visible)
        return;
    m_segmentedControl->setHidden(!visible);
    // Kept for preferredContentSize(), which must not count the tabs while they are hidden.
    m_segmentControllerHeight = visible ? kTabsHeight : 0;
    m_segmentedControl->setFixedHeight(m_segmentControllerHeight);
}

void RVRawDevelopViewController::updateDCPContainerVisibility(bool visible)
{
    RVContainer* box = container(QStringLiteral("dcpContainer"));
    if (!box)
        return;
    // The container starts collapsed; its first configuration always sets its size.
    const bool sized = box->height() > 0 || box->maximumHeight() > 0;
    // A container fresh from addRow() has a maximum height of 0 and counts as not sized, so it
    // gets past this test although it is already visible. Hiding leaves the same 0, so a repeated
    // hide runs through again and sets the same values.
    if (box->isHidden() != visible && sized)
        return;
    box->setHidden(!visible);
    m_dcpContainerHeight = visible ? kProfileHeight : 0;
    m_dcpContainerBottom = visible ? kProfileBottom : 0;
    box->setFixedHeight(m_dcpContainerHeight);
}

void RVRawDevelopViewController::updateAutoLensCorrectionAndChromaticAberrationContainersVisibility(bool hidden)
{
    RVContainer* automatic = container(QStringLiteral("autoLensCorrectionContainer"));
    RVContainer* aberration = container(QStringLiteral("chromaticAbberationContainer"));
    // The two containers are switched together, so the state of one stands for both. isHidden()
    // tells the explicit setting and is therefore right even while the page itself is not on
    // screen.
    if (!automatic || !aberration || automatic->isHidden() == hidden)
        return;
    automatic->setHidden(hidden);
    aberration->setHidden(hidden);
    m_lensCorrectionTextFieldSpace = hidden ? 5 : 42;
}

void RVRawDevelopViewController::logControls()
{
    // Where the tabs and the profile button are, for reading a session's log.
    if (m_logPending)
        return;
    // Merges the many paints of a scroll: requests within the 300 ms wait are covered by the entry
    // already scheduled.
    m_logPending = true;
    QPointer<RVRawDevelopViewController> self(this);
    QTimer::singleShot(300, this, [self] {
        if (!self)
            return;
        // Cleared before the visibility test, so a run that logs nothing does not block later
        // ones.
        self->m_logPending = false;
        if (!self->isViewLoaded() || !self->view()->isVisible())
            return;
        // Gives global screen coordinates: a 60 by 24 rectangle whose corner maps to (100, 200)
        // reads [100,200 60x24].
        auto box = [](QWidget* w, const QRect& r) {
            const QRect g(w->mapToGlobal(r.topLeft()), r.size());
            return QStringLiteral("[%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        };
        QStringList entries;
        if (self->m_segmentedControl->isVisible())
            for (int i = 0; i < self->m_segmentedControl->segmentCount(); ++i)
                entries << QStringLiteral("tab %1 %2").arg(self->m_segmentedControl->labelForSegment(i),
                                                           box(self->m_segmentedControl, self->m_segmentedControl->rectForSegment(i)));
        // Containers on the pages not shown are not visible, so the entry lists just the open
        // page's rows that have a height.
        for (auto it = self->m_containers.cbegin(); it != self->m_containers.cend(); ++it)
            if (*it && (*it)->isVisible() && (*it)->height() > 0)
                entries << QStringLiteral("%1 %2").arg(it.key(), box(*it, (*it)->rect()));
        RV_LOG_DEBUG(QStringLiteral("develop editor: ") + entries.join(QStringLiteral("; ")));
    });
}
