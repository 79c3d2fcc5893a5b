/*
 * Builds the window's top bar and keeps its buttons in step with the document and its application
 * state. The buttons live in one map keyed by object name, so click handlers, validate functions
 * and notification handlers find them by string. Clicks go out as command marks, as calls on the
 * state service or as pop-ups, and changes come back as notifications that rerun the matching
 * validate function. validateUI is the full refresh: it takes the state service from the document,
 * which swaps the state observers, then brings the buttons up to date. The model can arrive before
 * the view, hence the many isViewLoaded and null checks. The product's subclass adds the Tools
 * button and can apply a plug-in edit by itself once the document has loaded.
 */
#include "RVTopbarViewController.h"

#include "RVChromeGeometryLog.h"
#include "RVHistoryPopoverController.h"
#include "RVTopbarSelectionControllers.h"

#include "Application/DocumentActions/RVCorFrameworkPluginModeService.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/Protocols/RVDocumentNotification.h"
#include "Application/UserStories/Main/MainMenu/RVMainMenuController.h"
#include "Application/Commands/RVControlValidation.h"
#include "Application/UserStories/Main/MainMenu/RVMenuCommandPath.h"
#include "Application/UserStories/Share/RVCorShareModel.h"
#include "Application/Window/Main/RVMainViewController.h"
#include "Application/Window/Support/RVWindowEnvironment.h"
#include "Application/Window/Window/RVWindow.h"
#include "Common/Controls/RVButton.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUIConst.h"
#include "Service/Services/RVUserInterfaceService.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Notifications are matched by text, so these strings must equal those the other side uses. The
// Tab and Touch Bar names are observed with the state as sender and the zoom name with the
// document; the two history names are posted from here with the document as sender.
const QString kRVKeyTABDidClickNotification = QStringLiteral("kRVKeyTABDidClickNotification");
const QString kRVTouchBarShowPresetsNotification = QStringLiteral("kRVTouchBarShowPresetsNotification");
const QString kRVTouchBarShowAdjustersNotification = QStringLiteral("kRVTouchBarShowAdjustersNotification");
const QString kRVTopbarHistoryOpenNotification = QStringLiteral("kRVTopbarHistoryOpenNotification");
const QString kRVTopbarHistoryCloseNotification = QStringLiteral("kRVTopbarHistoryCloseNotification");
// The text has no leading k, unlike the names above. It is the text that has to match the poster,
// not the constant's name.
const QString kRVZoomChangeNotification = QStringLiteral("RVZoomChangeNotification");
constexpr int kButtonSpacing = 2;
constexpr int kGroupSpacing = 8;

QString localized(const QString& key) { return RVSLocalization::localizedStringForKey(key); }

// The buttons that carry a command: the validator decides them by their identifier, and the
// zoom, undo and redo buttons run the mark of it.
const QList<std::pair<const char*, const char*>> kCommandControls = {
    {"fitButton", "RVUIIdZoomFit"},
    {"originalSizeButton", "RVUIIdZoomOriginalSize"},
    {"zoomOutButton", "RVUIIdZoomOut"},
    {"zoomInButton", "RVUIIdZoomIn"},
    {"zoomPercentButton", "RVUIIdZoomPopup"},
    {"undoButton", "RVUIIdUndo"},
    {"redoButton", "RVUIIdRedo"},
    {"historyButton", "RVUIIdHistory"},
    {"pluginApplyButton", "RVUIIdPluginApply"},
    {"pluginCancelButton", "RVUIIdPluginCancel"},
};

// Both conditions count: the launch must be a plug-in launch and the host one of the two. A
// plug-in launch from another host gives false, and the Crop button stays.
bool isPhotoshopLaunch()
{
    const uint64_t owner = RVSPluginModeManager::sharedManager().pluginOwner();
    return RVSApplication::launchMode() == RVLaunchModePlugin
        && (owner == RVPluginOwnerPhotoshop || owner == RVPluginOwnerPhotoshopElements);
}

// The bar's background: a double click fits the window to the screen.
class RVTopbarView : public QWidget {
public:
    using QWidget::QWidget;
    // Called after the bar was shown, resized or laid out again, not just on the first show. While
    // it is empty, placed() does nothing.
    std::function<void()> onShown;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        placed();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // A resize before the bar is visible needs no call of its own, since showEvent follows and
        // makes it.
        if (isVisible())
            placed();
    }
    // The layout places the controls again (a button shown or hidden, a new file name).
    bool event(QEvent* event) override
    {
        // The base class handles the event first and its answer is returned unchanged: the layout
        // request is watched here, not consumed.
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            placed();
        return handled;
    }

    // Once the layout has settled, however many moves came at once.
    void placed()
    {
        // The flag folds a burst into one call: a show, a resize and two layout requests in the
        // same pass queue a single onShown, run when control is back in the event loop.
        if (!onShown || m_placedPending)
            return;
        m_placedPending = true;
        // With the bar as the context object, a queued call is dropped if the bar is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this] {
            // Cleared before the call, because onShown may widen the window and so resize the bar.
            // That resize must be able to queue another round; cleared afterwards, it would be
            // lost.
            m_placedPending = false;
            onShown();
        }, Qt::QueuedConnection);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // On macOS Qt reports the Control key as MetaModifier, so a double click with Control held
        // goes to the base class, as do other buttons and a launch as a Photos extension.
        if (RVSApplication::launchMode() != RVLaunchModePhotosExtension && event->button() == Qt::LeftButton
            && !(event->modifiers() & Qt::MetaModifier)) {
            if (auto* window = qobject_cast<RVWindow*>(this->window()))
                window->switchFitScreen();
            return;
        }
        QWidget::mouseDoubleClickEvent(event);
    }

private:
    bool m_placedPending = false;
};

// The file name: as much of it as the bar leaves room for, elided in the middle, the whole name
// in its tool tip.
class RVFileNameLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The label's own QLabel text stays unset; the name is kept in m_fullText and drawn by
    // paintEvent. updateGeometry tells the layout that the size hint has changed, and update
    // repaints even when the width stays the same.
    void setFullText(const QString& text)
    {
        m_fullText = text;
        setToolTip(text);
        updateGeometry();
        update();
    }
    // The width comes from the whole name, not the shortened one, so the label grows back when
    // room returns. A name 180 pixels wide asks for 184.
    QSize sizeHint() const override
    {
        return QSize(fontMetrics().horizontalAdvance(m_fullText) + 4, QLabel::sizeHint().height());
    }
    // A minimum width of zero lets the layout shrink the name down to nothing before the buttons,
    // whose width is fixed, have to give way.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
    // The text as the room allows it.
    QString shownText() const { return fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, width()); }

protected:
    // Draws the text itself, since QLabel would draw its own unset text. Shortening at paint time
    // means a new width needs no further bookkeeping.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    }

private:
    QString m_fullText;
};

} // namespace

RVTopbarViewController::RVTopbarViewController(QObject* parent) : RVViewController(parent) {}

// The observers' handlers capture this, so their registrations are let go before the members they
// read are destroyed.
RVTopbarViewController::~RVTopbarViewController()
{
    m_appStateObservers.clear();
}

// Null when there is no model or the model is of another type; callers treat both as having no
// document.
std::shared_ptr<RVDocument> RVTopbarViewController::document() const
{
    return std::dynamic_pointer_cast<RVDocument>(mainModel());
}

// False without a state service as well, so a negated test needs its own check of m_appState. The
// Crop and History buttons make that check, or they would be enabled with no state at all.
bool RVTopbarViewController::isCurrentMode(std::initializer_list<std::int32_t> modes) const
{
    return m_appState && m_appState->isCurrentMode(modeArray(modes));
}

bool RVTopbarViewController::isToMode(std::initializer_list<std::int32_t> modes) const
{
    return m_appState && m_appState->isToMode(modeArray(modes));
}

void RVTopbarViewController::sendMark(std::int64_t mark)
{
    if (const auto doc = document())
        RVMenuCommandPath::reactionMark(*doc, mark);
}

// The mark is read from the button, which carries the identifier set at the end of loadView. A
// button used here therefore needs a row in kCommandControls.
void RVTopbarViewController::sendMarkOf(const QString& name)
{
    sendMark(RVControlValidation::mark(button(name)));
}

std::shared_ptr<RVUIValidatorProtocol> RVTopbarViewController::validator() const
{
    const auto doc = document();
    return doc ? doc->validator() : nullptr;
}

void RVTopbarViewController::enableValidate(const QString& name)
{
    // The shared pointer returned by validator() lives until the end of this statement, which
    // keeps the raw pointer valid during the call. Without a document the pointer passed is null.
    if (RVAbstractButton* b = button(name))
        RVControlValidation::enableValidate(b, validator().get());
}

void RVTopbarViewController::hiddenValidate(const QString& name)
{
    if (RVAbstractButton* b = button(name))
        RVControlValidation::hiddenValidate(b, validator().get());
}

// Null for an unknown name, and for any name before loadView has run. Callers that use the result
// unchecked rely on the view being loaded.
RVAbstractButton* RVTopbarViewController::button(const QString& name) const
{
    return m_buttons.value(name);
}

// Creates the button as a child of the row's widget, appends it to the row and files it under its
// name. Names must be unique: a second button of the same name would replace the first in the map,
// leaving the first on the bar but out of reach of the validate functions.
RVAbstractButton* RVTopbarViewController::addButton(QHBoxLayout* row, const QString& name, const QString& title,
                                                    std::function<void()> action)
{
    auto* button = new RVButton(row->parentWidget());
    button->setObjectName(name);
    button->setText(localized(title));
    button->setMinimumHeight(28);
    // Never narrower than its title: the file name gives way instead.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Without a focus policy a click leaves the keyboard focus where it was, so shortcuts and text
    // entry elsewhere in the window carry on.
    button->setFocusPolicy(Qt::NoFocus);
    // The controller is the context object, so the connection ends with it; the actions mostly
    // capture the controller and must not outlive it.
    QObject::connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    row->addWidget(button);
    m_buttons.insert(name, button);
    return button;
}

// The order of the calls is the order on screen, left to right. Nothing here reads the document or
// the state; viewDidLoad does that afterwards through validateUI.
QWidget* RVTopbarViewController::loadView()
{
    auto* bar = new RVTopbarView;
    // The width is seen to first, since it may resize the window. If the bar changes size with it,
    // the bar reports again and the controls are logged once more in their new places.
    bar->onShown = [this] {
        keepWindowWideEnoughForBar();
        logControls();
    };
    bar->setObjectName(QStringLiteral("RVTopbarView"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(38, 38, 42));
    bar->setPalette(palette);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(kButtonSpacing);

    addButton(row, QStringLiteral("openButton"), QStringLiteral("Open"), [this] { openDocumentPressed(); });
    // Batch processing goes through the shared window environment and not through this bar's
    // document, so nothing is captured.
    addButton(row, QStringLiteral("batchButton"), QStringLiteral("Batch"),
              [] { RVWindowEnvironment::shared().showBatchProcessing(); });
    addButton(row, QStringLiteral("shareButton"), QStringLiteral("Export"), [this] { exportToImage(); });
    row->addSpacing(kGroupSpacing);
    m_fileIcon = new QLabel(bar);
    m_fileName = new RVFileNameLabel(bar);
    m_fileName->setObjectName(QStringLiteral("fileNameField"));
    m_fileName->setStyleSheet(QStringLiteral("color: #dcdcdc;"));
    m_fileName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(m_fileIcon);
    // No stretch of its own: a stretch would share the room with the spacer and cut the name early.
    row->addWidget(m_fileName);
    row->addStretch(1);
    row->addSpacing(kGroupSpacing);

    // The subclass puts its own buttons here, between the file name and Crop.
    addProductButtons(row);
    addButton(row, QStringLiteral("cropButton"), QStringLiteral("Crop"), [this] { onCropClick(); });
    row->addSpacing(kGroupSpacing);
    addButton(row, QStringLiteral("fitButton"), QStringLiteral("Fit"), [this] { sendMarkOf(QStringLiteral("fitButton")); });
    addButton(row, QStringLiteral("originalSizeButton"), QStringLiteral("1:1"), [this] { sendMarkOf(QStringLiteral("originalSizeButton")); });
    addButton(row, QStringLiteral("zoomOutButton"), QStringLiteral("\u2212"), [this] { sendMarkOf(QStringLiteral("zoomOutButton")); });
    // The minimum width keeps the neighbouring zoom buttons from shifting when the figure changes
    // length, say from 50% to 100%. validateZoom replaces the text with the real scale.
    addButton(row, QStringLiteral("zoomPercentButton"), QStringLiteral("100%"), [this] { btnZoomPressed(); })->setMinimumWidth(56);
    addButton(row, QStringLiteral("zoomInButton"), QStringLiteral("+"), [this] { sendMarkOf(QStringLiteral("zoomInButton")); });
    row->addSpacing(kGroupSpacing);
    // The two compare buttons send their marks directly and have no row in kCommandControls;
    // validateCompareButtons decides them by mode instead of the validator.
    addButton(row, QStringLiteral("quickCompareButton"), QStringLiteral("Quick Compare"), [this] { sendMark(RVUIIdQuickCompare); });
    addButton(row, QStringLiteral("toggleCompareButton"), QStringLiteral("Compare"), [this] { sendMark(RVUIIdToggleCompare); });
    row->addSpacing(kGroupSpacing);
    addButton(row, QStringLiteral("undoButton"), QStringLiteral("Undo"), [this] { sendMarkOf(QStringLiteral("undoButton")); });
    addButton(row, QStringLiteral("redoButton"), QStringLiteral("Redo"), [this] { sendMarkOf(QStringLiteral("redoButton")); });
    addButton(row, QStringLiteral("historyButton"), QStringLiteral("History"), [this] { btnHistoryPressed(); });
    row->addStretch(1);
    row->addSpacing(kGroupSpacing);
    addButton(row, QStringLiteral("presetsVisibleButton"), QStringLiteral("Looks"), [this] {
        // The pushed flag is turned first because the click function reads it as the wanted state,
        // and sets it back if the mode does not allow the change.
        button(QStringLiteral("presetsVisibleButton"))->setPushed(!button(QStringLiteral("presetsVisibleButton"))->pushed());
        presetsVisibleButtonClick();
    });
    addButton(row, QStringLiteral("adjustersVisibleButton"), QStringLiteral("Adjust"), [this] {
        button(QStringLiteral("adjustersVisibleButton"))->setPushed(!button(QStringLiteral("adjustersVisibleButton"))->pushed());
        adjustersVisibleButtonClick();
    });
    addButton(row, QStringLiteral("histoButton"), QStringLiteral("Histogram"), [this] {
        RVAbstractButton* b = button(QStringLiteral("histoButton"));
        b->setPushed(!b->pushed());
        // No check of the mode here, unlike for the two panels: the new flag goes straight to the
        // state, and a toolbar update later sets the button from the state again.
        if (m_appState)
            m_appState->setHistogramVisible(b->pushed());
    });
    addButton(row, QStringLiteral("layerButton"), QStringLiteral("Layers"), [this] {
        RVAbstractButton* b = button(QStringLiteral("layerButton"));
        b->setPushed(!b->pushed());
        if (m_appState)
            m_appState->setLayersVisible(b->pushed());
    });

    // Holds Cancel and Apply together, so that validateUI shows or hides both, with the space
    // between them, in one call.
    m_applyCancelContainer = new QWidget(bar);
    auto* plugin = new QHBoxLayout(m_applyCancelContainer);
    plugin->setContentsMargins(0, 0, 0, 0);
    plugin->setSpacing(15);
    row->addWidget(m_applyCancelContainer);
    auto* pluginRow = plugin;
    // addButton appends to the row it is given, so both buttons first land in the main row and are
    // then moved into the container's row. They keep their names in the map, and are found like
    // the others.
    RVAbstractButton* cancel = addButton(row, QStringLiteral("pluginCancelButton"), QStringLiteral("Cancel"), [this] { cancelPlugin(); });
    RVAbstractButton* apply = addButton(row, QStringLiteral("pluginApplyButton"), QStringLiteral("Apply"), [this] { applyPlugin(); });
    row->removeWidget(cancel);
    row->removeWidget(apply);
    cancel->setParent(m_applyCancelContainer);
    apply->setParent(m_applyCancelContainer);
    pluginRow->addWidget(cancel);
    pluginRow->addWidget(apply);
    // Apply is at least as wide as Cancel, measured after translation; a longer Apply title still
    // gets its own width.
    apply->setMinimumWidth(cancel->sizeHint().width());
    // Runs after the last addButton because each name in the table is looked up and used
    // unchecked. A row for a button that the bar does not create would dereference null.
    for (const auto& [name, identifier] : kCommandControls)
        button(QString::fromLatin1(name))->setProperty("rvIdentifier", QString::fromLatin1(identifier));
    return bar;
}

// A model set before the view was loaded got no further than the state and the path in validateUI;
// this second run does the buttons.
void RVTopbarViewController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    validateUI();
}

void RVTopbarViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // Reset so that the first load notification of the new model is acted on. validateUI has to
    // wait for the base class's call, because document() reads the model stored there.
    m_documentLoadSeen = false;
    RVViewController::setMainModel(model);
    validateUI();
}

// Lists what the bar wants to hear from the document and its state. The observers in setAppState
// are separate and follow the state service, so one notification can have a handler in both
// places: a change of the Looks panel updates History here and the button's pushed flag there.
RVNotificationObserverList RVTopbarViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records = RVViewController::notificationObserversForMainModel();
    const auto doc = document();
    if (!doc)
        return records;
    // The senders serve as filters, so a bar does not answer to another document's notifications.
    const void* model = doc->notificationSender();
    const void* state = doc->appStateSender();
    auto add = [&](const QString& name, const void* sender, RVNotificationObserver::Selector selector) {
        records.append(RVNotificationObserver::instanceWithTarget(this, std::move(selector), name, sender));
    };
    add(kRVTopbarPresetsVisibleChangeStateNotification, state, [this](const RVNotification&) { validateHistoryButtons(); });
    add(kRVMainModelDidChangeHistoryManagerNotification, model, [this](const RVNotification&) { observeHistoryManager(); });
    add(kRVKeyTABDidClickNotification, state, [this](const RVNotification&) { toolPanelsNeedVisibilityChange(); });
    add(kRVTopbarAdjustersVisibleChangeStateNotification, state, [this](const RVNotification& n) {
        // Histogram and Layers are shown along with the Adjust panel. If the status is absent from
        // the notification, toBool gives false and both are hidden.
        const bool status = n.userInfo.value(kRVStatusKey).toBool();
        for (const char* name : {"histoButton", "layerButton"})
            if (RVAbstractButton* b = button(QString::fromLatin1(name)))
                b->setHidden(!status);
    });
    add(kRVTouchBarShowPresetsNotification, state, [this](const RVNotification& n) {
        if (RVAbstractButton* b = button(QStringLiteral("presetsVisibleButton"))) {
            // The flag is the wanted state, not a request to toggle: sending true twice leaves the
            // panel open. The click function then passes it on, or puts the button back if the
            // mode refuses.
            b->setPushed(n.userInfo.value(kRVFlagKey).toBool());
            presetsVisibleButtonClick();
        }
    });
    add(kRVTouchBarShowAdjustersNotification, state, [this](const RVNotification& n) {
        if (RVAbstractButton* b = button(QStringLiteral("adjustersVisibleButton"))) {
            b->setPushed(n.userInfo.value(kRVFlagKey).toBool());
            adjustersVisibleButtonClick();
        }
    });
    add(kRVDocumentDidLoad, model, [this](const RVNotification&) {
        // Acted on once per model. Repeating it would run validateUI again, which drops the zoom
        // menu and overwrites what the next Tab would bring back.
        if (m_documentLoadSeen)
            return;
        m_documentLoadSeen = true;
        observeHistoryManager();
        validateUI();
    });
    add(kRVZoomChangeNotification, model, [this](const RVNotification&) { validateZoom(); });
    add(kRVMainModelOriginalImageNameDidChange, model, [this](const RVNotification&) { validateFileTitle(); });
    return records;
}

void RVTopbarViewController::setAppState(const std::shared_ptr<RVAppStateService>& state)
{
    // validateUI comes here on each run, so an unchanged state returns early and keeps its
    // observers.
    if (state == m_appState)
        return;
    // The old observers go before the pointer is replaced, so no handler of the former state runs
    // against the new one.
    m_appStateObservers.clear();
    m_appState = state;
    // Comes before the null check, so losing the state also reaches the bar: the percentage then
    // reads 0%.
    validateZoom();
    if (!state)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    // The raw address serves as the sender filter. m_appState holds the service while the
    // observers exist, so the address cannot pass to another object in the meantime.
    const void* sender = state.get();
    auto observe = [&](const QString& name, std::function<void()> handler) {
        m_appStateObservers.push_back(center.observe(name, sender, [handler = std::move(handler)](const RVNotification&) { handler(); }));
    };
    observe(kRVTopbarPresetsVisibleChangeStateNotification, [this] {
        if (RVAbstractButton* b = button(QStringLiteral("presetsVisibleButton")); b && m_appState)
            b->setPushed(m_appState->isPresetsVisible());
    });
    observe(kRVTopbarAdjustersVisibleChangeStateNotification, [this] {
        if (RVAbstractButton* b = button(QStringLiteral("adjustersVisibleButton")); b && m_appState)
            b->setPushed(m_appState->isAdjustersVisible());
    });
    observe(kRVTransitEndNotification, [this] { appTransitEnd(); });
    observe(kRVTopbarCompareNotification, [this] { validateCompareButtons(); });
    observe(kRVTopbarQuickCompareNotification, [this] { validateCompareButtons(); });
    observe(kRVToolbarUpdateNotification, [this] { validateLayerAndHistogramButtons(); });
}

// The full refresh, run for a new model, after the view has loaded and on the document's first
// load. The state and path are taken over even without a view; what follows uses buttons unchecked
// and so must wait for it.
void RVTopbarViewController::validateUI()
{
    const auto doc = document();
    setAppState(doc ? doc->appStateService() : nullptr);
    setImagePath(doc ? doc->originalImagePath() : QString());
    if (!isViewLoaded())
        return;
    // Needed although setImagePath does the same: that call returns early on an unchanged path,
    // and an earlier one may have come before the label existed.
    validateFileTitle();
    const std::uint64_t launch = RVSApplication::launchMode();
    if (m_applyCancelContainer)
        m_applyCancelContainer->setVisible(launch == RVLaunchModePlugin);
    if (launch == RVLaunchModePlugin) {
        for (const char* name : {"openButton", "batchButton", "shareButton"})
            if (RVAbstractButton* b = button(QString::fromLatin1(name)))
                b->hide();
        if (isPhotoshopLaunch())
            if (RVAbstractButton* b = button(QStringLiteral("cropButton")))
                b->hide();
    }
    validateLayerAndHistogramButtons();
    validateCropButton();
    if (m_appState) {
        button(QStringLiteral("presetsVisibleButton"))->setPushed(m_appState->isPresetsVisible());
        button(QStringLiteral("adjustersVisibleButton"))->setPushed(m_appState->isAdjustersVisible());
    }
    // While both panels are closed, the first Tab opens both.
    m_adjustersVisibilityState = !button(QStringLiteral("adjustersVisibleButton"))->pushed();
    // Both values are the inverse of the pushed flags. With Adjust open and Looks closed they
    // become false and true, so if Adjust is then closed by its own button, the next Tab opens
    // Looks alone. A Tab pressed while a panel is open overwrites both first.
    m_presetsVisibilityState = !button(QStringLiteral("presetsVisibleButton"))->pushed();
    // With a state, the pushed flags were just read from it, so the panels stay as they are; what
    // this adds is showing or hiding Histogram and Layers to match the Adjust panel.
    simulateClickToolPanelsVisibilityState();
    // The zoom menu was built with a particular document. Dropping it makes the next use build one
    // for the present document.
    m_zoomSelection.reset();
    if (doc)
        hiddenValidate(QStringLiteral("historyButton"));
    validateZoom();
    validateHistoryButtons();
    validateCompareButtons();
}

// Handles a change of path. A new name under the same path does not pass the comparison, so the
// name's notification calls validateFileTitle directly.
void RVTopbarViewController::setImagePath(const QString& path)
{
    if (path == m_imagePath)
        return;
    m_imagePath = path;
    validateFileTitle();
}

void RVTopbarViewController::validateFileTitle()
{
    if (!m_fileName)
        return;
    if (m_imagePath.isEmpty()) {
        m_fileIcon->clear();
        // The cast holds because loadView stores an RVFileNameLabel in m_fileName; a plain QLabel
        // there would break it.
        static_cast<RVFileNameLabel*>(m_fileName.data())->setFullText(QString());
        return;
    }
    const QFileInfo info(m_imagePath);
    m_fileIcon->setPixmap(QFileIconProvider().icon(info).pixmap(16, 16));
    // A host's image is a temporary file: the host's name for it is shown instead.
    const auto doc = document();
    // With a temporary file a1.tif and the host's name Beach.psd the bar shows Beach.psd; with an
    // empty host name it falls back to a1.tif. The icon is taken from the file on disk in both
    // cases.
    const QString hostName = RVSApplication::launchMode() == RVLaunchModePlugin && doc ? doc->originalImageName() : QString();
    static_cast<RVFileNameLabel*>(m_fileName.data())->setFullText(hostName.isEmpty() ? info.fileName() : hostName);
    // The tool tip is read because it holds the whole name; the label's own text is unset.
    RV_LOG_DEBUG(QStringLiteral("top bar file title: %1").arg(m_fileName->toolTip()));
}

void RVTopbarViewController::validateLayerAndHistogramButtons()
{
    if (!m_appState || !isViewLoaded())
        return;
    button(QStringLiteral("layerButton"))->setPushed(m_appState->layersVisible());
    button(QStringLiteral("histoButton"))->setPushed(m_appState->histogramVisible());
}

void RVTopbarViewController::validateCropButton()
{
    RVAbstractButton* crop = button(QStringLiteral("cropButton"));
    if (!crop)
        return;
    // Pushed follows the mode being moved to, so the button lights up while the transition is
    // still under way. Enabled follows the mode in force.
    crop->setPushed(m_appState && m_appState->toMode() == RVModeCrop);
    crop->setEnabled(m_appState && !isCurrentMode({100, 200, 99, 0}));
    if (isPhotoshopLaunch())
        crop->hide();
}

// 0.333 gives 33% and 12 gives 1200%. Zero, negative, infinite and NaN scales give 0%; they are
// caught before the conversion, as turning a negative or non-finite double into an unsigned
// integer is undefined.
QString RVTopbarViewController::zoomTitleForScale(double scale)
{
    const double percent = std::isfinite(scale) && scale > 0 ? std::round(scale * 100) : 0;
    return QStringLiteral("%1%").arg(qulonglong(percent));
}

void RVTopbarViewController::validateZoom()
{
    if (!isViewLoaded())
        return;
    for (const char* name : {"zoomOutButton", "zoomInButton", "zoomPercentButton"})
        enableValidate(QString::fromLatin1(name));
    button(QStringLiteral("zoomPercentButton"))->setText(zoomTitleForScale(m_appState ? m_appState->imageScale() : 0));
    // Fit and 1:1 take turns: while the image fits the screen 1:1 is shown, otherwise Fit. Without
    // a state Fit is the one shown.
    const bool fit = m_appState && m_appState->isFitToScreen();
    button(QStringLiteral("fitButton"))->setHidden(fit);
    button(QStringLiteral("originalSizeButton"))->setHidden(!fit);
    logDisabledControls();
}

// The registration is tied to one history manager's address, so it has to be renewed when the
// document gets another manager. The old one is dropped first, and the buttons are brought up to
// date even if there is no manager to observe.
void RVTopbarViewController::observeHistoryManager()
{
    m_historyObserver = {};
    const auto doc = document();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    if (history)
        m_historyObserver = RVNotificationCenter::defaultCenter().observe(
            kRVHistoryCurrentLevelDidChangeNotification, history.get(), [this](const RVNotification&) { validateHistoryButtons(); });
    validateHistoryButtons();
}

void RVTopbarViewController::validateHistoryButtons()
{
    if (!isViewLoaded())
        return;
    const auto doc = document();
    enableValidate(QStringLiteral("undoButton"));
    enableValidate(QStringLiteral("redoButton"));
    // The manager is asked for after the image processor is known to exist; otherwise the history
    // counts as absent and the button is disabled. A history with a single level disables it too.
    const RVHistoryManagerPtr history = doc && doc->hasImageProcessor() ? doc->historyManager() : nullptr;
    button(QStringLiteral("historyButton"))->setEnabled(m_appState && !isCurrentMode({100, 200, 99, 0}) && history
                                                       && history->levelsOfHistory() > 1);
    logDisabledControls();
}

void RVTopbarViewController::validateCompareButtons()
{
    if (!isViewLoaded() || !m_appState)
        return;
    RVAbstractButton* quick = button(QStringLiteral("quickCompareButton"));
    RVAbstractButton* side = button(QStringLiteral("toggleCompareButton"));
    const std::uint64_t m = m_appState->toMode();
    // Modes 2 and 6 enable both buttons, modes 1, 3, 5, 9 and 10 Quick Compare alone, and others,
    // such as 4, neither. The pushed flags come from the state, whatever is enabled.
    const bool both = RVModeIsIn(m, modeArray({2, 6}));
    quick->setEnabled(both || RVModeIsIn(m, modeArray({1, 3, 5, 9, 10})));
    side->setEnabled(both);
    side->setPushed(m_appState->compareEnabled());
    quick->setPushed(m_appState->quickCompareEnabled());
}

// Brings the bar in line with the mode just reached. It can change which buttons are shown as well
// as which are enabled, so the geometry is logged at the end.
void RVTopbarViewController::appTransitEnd()
{
    if (!m_appState || !isViewLoaded())
        return;
    const std::uint64_t m = m_appState->toMode();
    validateZoom();
    const std::uint64_t launch = RVSApplication::launchMode();
    if (launch == RVLaunchModePhotosExtension)
        for (const char* name : {"openButton", "batchButton", "shareButton"})
            button(QString::fromLatin1(name))->hide();
    const bool screen = m == 200 || m == 99;
    button(QStringLiteral("openButton"))->setEnabled(!screen);
    button(QStringLiteral("batchButton"))->setEnabled(!screen);
    // Export is decided by the interface service for the target mode, not by the mode list that
    // serves Open and Batch.
    button(QStringLiteral("shareButton"))->setEnabled(RVUserInterfaceService::sharedInstance().enabled(115, m));
    validateHistoryButtons();
    validateCompareButtons();
    // setHidden works both ways: a move to mode 5 hides the two toggles and a move back to mode 2
    // shows them. Hiding a toggle does not change its panel's state.
    const bool panelsHidden = RVModeIsIn(m, modeArray({3, 4, 5, 6, 7, 99, 100, 200}));
    button(QStringLiteral("presetsVisibleButton"))->setHidden(panelsHidden);
    button(QStringLiteral("adjustersVisibleButton"))->setHidden(panelsHidden);
    validateCropButton();
    if (document() && launch == RVLaunchModePlugin)
        for (const char* name : {"pluginCancelButton", "pluginApplyButton"}) {
            enableValidate(QString::fromLatin1(name));
            hiddenValidate(QString::fromLatin1(name));
        }
    // The File menu offers export and share only where there is a picture to send.
    if (auto* window = qobject_cast<QMainWindow*>(view()->window()); window && window->menuBar()) {
        const bool offered = launch != RVLaunchModePlugin && !RVModeIsIn(m, modeArray({99, 100, 200}));
        QMenu* file = nullptr;
        // The menu is found by its tag, so a translated title makes no difference.
        for (QAction* item : window->menuBar()->actions())
            if (RVMainMenuItem::tag(item) == RVMainMenuTag::kFile)
                file = item->menu();
        for (qint64 tag : {RVMainMenuTag::kExport, RVMainMenuTag::kShare})
            if (QAction* item = RVMainMenuController::itemWithTag(file, tag))
                item->setVisible(offered);
    }
    logControls();
}

void RVTopbarViewController::exportToImage()
{
    RVAbstractButton* share = button(QStringLiteral("shareButton"));
    if (!share)
        return;
    // Made on the first export and kept as a child of the controller, which deletes it. It gets a
    // function and not the document itself, so it meets whatever document is current when it asks.
    if (!m_shareModel)
        m_shareModel = new RVCorShareModel([this] { return document(); }, this);
    // The pop-up may close after the button is gone; the guarded pointer is then null and the
    // callback does nothing.
    const QPointer<RVAbstractButton> guard(share);
    share->setPushed(true);
    m_shareModel->showSharePopupFromView(share, [guard] {
        if (guard)
            guard->setPushed(false);
    });
}

void RVTopbarViewController::keepWindowWideEnoughForBar()
{
    // The bar sits in a container without a layout, so its minimum does not reach the window by itself.
    QWidget* bar = isViewLoaded() ? view() : nullptr;
    QWidget* window = bar ? bar->window() : nullptr;
    if (!window || window == bar || !bar->layout())
        return;
    // The second part is the width of the window beside the bar. If the layout needs 1100, the
    // window is 1000 wide and the bar 980, then 1100 + 20 = 1120 is needed, and the window grows
    // by 120.
    const int needed = bar->layout()->minimumSize().width() + (window->width() - bar->width());
    // The minimum is only raised here: a bar that later needs less leaves it as it is.
    if (needed > window->minimumWidth())
        window->setMinimumWidth(needed);
    // A window made narrower from outside the toolkit (no window manager keeps the minimum) comes back.
    if (window->width() < needed)
        window->resize(needed, window->height());
}

void RVTopbarViewController::logControls() const
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        RVChromeGeometryLog::logControl(it.key(), it.value());
    if (!isViewLoaded())
        return;
    // The shown controls left to right, and those narrower than their titles or past the bar's end.
    QList<QWidget*> shown;
    for (const auto& b : m_buttons)
        if (b && b->isVisible())
            shown << b.data();
    if (m_fileName && m_fileName->isVisible())
        shown << m_fileName.data();
    // Sorted by position on screen, as the map's order says nothing of where a button stands.
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    QStringList boxes, cut;
    const QWidget* barView = m_fileName ? m_fileName->parentWidget() : nullptr;
    const QRect bar = barView ? QRect(barView->mapToGlobal(QPoint()), barView->size()) : QRect();
    for (QWidget* w : shown) {
        const QRect box(w->mapToGlobal(QPoint()), w->size());
        boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(w->objectName()).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        // The file name is exempt because it is meant to be shortened. A button whose hint is 80
        // but which got 72 counts as cut, and so does one that reaches past the bar's edge by a
        // single pixel.
        if (w != m_fileName && (box.width() < w->sizeHint().width() || !bar.contains(box)))
            cut << w->objectName();
    }
    RV_LOG_DEBUG(QStringLiteral("top bar controls: %1").arg(boxes.join(QStringLiteral("; "))));
    RV_LOG_DEBUG(QStringLiteral("top bar cut controls: %1").arg(cut.join(u',')));
    if (m_fileName)
        RV_LOG_DEBUG(QStringLiteral("top bar file name shown: %1").arg(static_cast<RVFileNameLabel*>(m_fileName.data())->shownText()));
    logDisabledControls();
}

// Called after many validations, so it writes a line only when the set of disabled buttons has
// changed. Hidden buttons are left out, and when the last disabled one is enabled again an empty
// list is logged.
void RVTopbarViewController::logDisabledControls() const
{
    const QWidget* bar = m_fileName ? m_fileName->parentWidget() : nullptr;
    if (!bar || !bar->isVisible())
        return;
    QStringList disabled;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        if (it.value() && it.value()->isVisible() && !it.value()->isEnabled())
            disabled << it.key();
    // Sorted so that the same set gives the same text for the comparison below.
    disabled.sort();
    const QString line = disabled.join(u',');
    if (line == m_loggedDisabledControls)
        return;
    m_loggedDisabledControls = line;
    RV_LOG_DEBUG(QStringLiteral("top bar disables %1").arg(line));
}

// Panel toggles

void RVTopbarViewController::presetsVisibleButtonClick()
{
    RVAbstractButton* b = button(QStringLiteral("presetsVisibleButton"));
    if (!m_appState || !b)
        return;
    // In these modes the pushed flag is handed to the state. In others the press is undone: in
    // mode 3 a button just pushed goes back to what the state says.
    if (isCurrentMode({2, 1, 9, 10, 1001, 1002, 1003, 1005, 1006, 1009, 1007, 1008}))
        m_appState->setPresetsVisible(b->pushed(), true);
    else
        b->setPushed(m_appState->isPresetsVisible());
}

// The mode list equals that of the Looks button. Tab runs both functions, so a mode present in one
// list alone would let it move one panel without the other.
void RVTopbarViewController::adjustersVisibleButtonClick()
{
    RVAbstractButton* b = button(QStringLiteral("adjustersVisibleButton"));
    if (!m_appState || !b)
        return;
    if (isCurrentMode({2, 1, 9, 10, 1001, 1002, 1003, 1005, 1006, 1009, 1007, 1008}))
        m_appState->setAdjustersVisible(b->pushed(), true);
    else
        b->setPushed(m_appState->isAdjustersVisible());
}

void RVTopbarViewController::simulateClickToolPanelsVisibilityState()
{
    adjustersVisibleButtonClick();
    presetsVisibleButtonClick();
    // Read from the state after both clicks, not from the button as requested, so a refused change
    // leaves Histogram and Layers matching the real panel.
    const bool visible = m_appState && m_appState->isAdjustersVisible();
    for (const char* name : {"histoButton", "layerButton"})
        if (RVAbstractButton* b = button(QString::fromLatin1(name)))
            b->setHidden(!visible);
}

void RVTopbarViewController::toolPanelsNeedVisibilityChange()
{
    RVAbstractButton* adjusters = button(QStringLiteral("adjustersVisibleButton"));
    RVAbstractButton* presets = button(QStringLiteral("presetsVisibleButton"));
    if (!adjusters || !presets)
        return;
    // With Looks open and Adjust closed, the first Tab remembers that pair and closes Looks; the
    // second finds both closed and opens Looks alone.
    if (adjusters->pushed() || presets->pushed()) {
        m_presetsVisibilityState = presets->pushed();
        m_adjustersVisibilityState = adjusters->pushed();
        adjusters->setPushed(false);
        presets->setPushed(false);
    } else {
        adjusters->setPushed(m_adjustersVisibilityState);
        presets->setPushed(m_presetsVisibilityState);
    }
    simulateClickToolPanelsVisibilityState();
}

// Crop

void RVTopbarViewController::onCropClick()
{
    if (!m_appState)
        return;
    // A press while in Crop mode leaves it, passing false to onSubbarApplyOrCancel. Otherwise the
    // move to Crop is released only if transitStart accepted it.
    if (m_appState->currentMode() == RVModeCrop)
        m_appState->onSubbarApplyOrCancel(false);
    else if (m_appState->transitStart(RVModeCrop))
        m_appState->transitRelease(RV_TRANSIT_TAG);
    // Run in either case, so a refused transition does not leave the button pushed.
    validateCropButton();
}

// Pop-ups

void RVTopbarViewController::openDocumentPressed()
{
    if (!m_openSelection) {
        m_openSelection = RVOpenSelectionController::selectionControllerWithMainModel(document());
        // The menu's callback holds a guarded pointer because it may run while or after the
        // controller is destroyed. It clears the pushed flag set just before the menu is shown.
        QPointer<RVTopbarViewController> self(this);
        m_openSelection->setCloseCallback([self] {
            if (self)
                if (RVAbstractButton* b = self->button(QStringLiteral("openButton")))
                    b->setPushed(false);
        });
    }
    button(QStringLiteral("openButton"))->setPushed(true);
    m_openSelection->showFrom(button(QStringLiteral("openButton")));
}

// Built on first use and owned by the controller. The pointer returned is good until the next
// validateUI, which drops the menu, so it should not be kept.
RVZoomSelectionController* RVTopbarViewController::zoomSelectionController()
{
    if (!m_zoomSelection) {
        m_zoomSelection = RVZoomSelectionController::selectionControllerWithMainModel(document());
        QPointer<RVTopbarViewController> self(this);
        m_zoomSelection->setCloseCallback([self] {
            if (self)
                if (RVAbstractButton* b = self->button(QStringLiteral("zoomPercentButton")))
                    b->setPushed(false);
        });
    }
    return m_zoomSelection.get();
}

void RVTopbarViewController::btnZoomPressed()
{
    RVZoomSelectionController* zoom = zoomSelectionController();
    // The scale may have changed since the menu was last open, so the marks are refreshed before
    // each showing.
    zoom->validateMenuItems();
    button(QStringLiteral("zoomPercentButton"))->setPushed(true);
    zoom->showFrom(button(QStringLiteral("zoomPercentButton")));
}

void RVTopbarViewController::btnHistoryPressed()
{
    const auto doc = document();
    RVAbstractButton* sender = button(QStringLiteral("historyButton"));
    if (!doc || !sender)
        return;
    // Both the content and its popover are built anew at each press, so the list starts from the
    // document's present history.
    auto* content = new RVHistoryPopoverController(doc);
    m_historyPopover = content;
    m_popoverController = std::make_unique<RVSuperPopoverController>(content, view()->window());
    m_popoverController->applyMenuSettings(RVSuperMenuSettingsApplicationStyle::popoverWithHistoryStyleSettings());
    m_popoverController->style().offsetsFromPositionView = RVEdgeInsets{4, 4, 8, 4};
    m_popoverController->setBlocksMouseMoveEventsForOtherWindows(false);
    m_popoverController->setShowsArrowCursor(true);
    // Used as the sender's identity alone and not dereferenced here. Captured by the callback, it
    // makes the close notification carry the same sender as the open one, even if the bar has
    // another document by then.
    const void* model = doc->notificationSender();
    QPointer<RVTopbarViewController> self(this);
    m_popoverController->setCloseCallback([self, model] {
        // Once the bar is gone there is no button to release, and the close notification is not
        // posted.
        if (!self)
            return;
        if (RVAbstractButton* b = self->button(QStringLiteral("historyButton")))
            b->setPushed(false);
        RVNotificationCenter::defaultCenter().post(kRVTopbarHistoryCloseNotification, model);
        // Released after the close has run its course.
        QMetaObject::invokeMethod(self, [self] { if (self) self->m_popoverController.reset(); }, Qt::QueuedConnection);
    });
    RVNotificationCenter::defaultCenter().post(kRVTopbarHistoryOpenNotification, model);
    sender->setPushed(true);
    m_popoverController->presentPopover(QRectF(sender->rect()), sender, 8, true);
}

// Plug-in mode

void RVTopbarViewController::cancelPlugin()
{
    RVAbstractButton* cancel = button(QStringLiteral("pluginCancelButton"));
    const auto doc = document();
    if (!cancel || !doc)
        return;
    // Disabled at once so that a second press cannot start another cancel while the question is
    // open. It is enabled again only if the user decides to stay.
    cancel->setEnabled(false);
    // Without changes there is nothing to lose, and the question is skipped.
    if (doc->hasChanges()) {
        QMessageBox box(view()->window());
        box.setText(localized(QStringLiteral("RVCustKeyPluginAlertMessage")));
        QPushButton* yes = box.addButton(localized(QStringLiteral("Yes")), QMessageBox::AcceptRole);
        box.addButton(localized(QStringLiteral("No")), QMessageBox::RejectRole);
        box.exec();
        // Compared with Yes and not with No, so closing the box in another way also keeps the
        // edit.
        if (box.clickedButton() != yes) {
            cancel->setEnabled(true);
            return;
        }
    }
    RVSPluginModeManager::sharedManager().cancelEditImage();
}

// Runs for the Apply button and also, without a press, when the host asked for automatic
// processing.
void RVTopbarViewController::applyPlugin()
{
    RVAbstractButton* apply = button(QStringLiteral("pluginApplyButton"));
    if (apply)
        apply->setEnabled(false);
    // A failure keeps the editor and the edit open, and Apply can be tried again.
    RVCorFrameworkPluginModeService::Hooks hooks = RVCorFrameworkPluginModeService::standardHooks();
    // This local hides the member function button() for the rest of the function. It is guarded
    // because the error may arrive after the bar has gone.
    QPointer<RVAbstractButton> button(apply);
    // Copied before it is replaced: the new handler enables Apply again and then passes the error
    // on to this one.
    const auto showError = hooks.showError;
    hooks.showError = [button, showError](QWidget* window, const QString& error) {
        if (button)
            button->setEnabled(true);
        if (showError)
            showError(window, error);
    };
    RVCorFrameworkPluginModeService::applyPluginWithDocument(document(), hooks);
}

// The product's bar

RVNotificationObserverList RVCorTopbarViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    // Without a document the list holds just what the base class returns.
    if (const auto doc = document())
        records.append(RVNotificationObserver::instanceWithTarget(this, [this](const RVNotification&) {
            // The counterpart of viewDidLoad, which leaves Tools disabled while the document is
            // still loading.
            if (RVAbstractButton* tools = button(QStringLiteral("toolsButton")))
                tools->setEnabled(true);
            // A host that asked for the look alone gets the result without the interface.
            if (RVSApplication::launchMode() == RVLaunchModePlugin && RVSPluginModeManager::sharedManager().isProcessAutomatically())
                applyPlugin();
        }, kRVDocumentDidLoad, doc->notificationSender()));
    return records + RVTopbarViewController::notificationObserversForMainModel();
}

void RVCorTopbarViewController::addProductButtons(QHBoxLayout* row)
{
    addButton(row, QStringLiteral("toolsButton"), QStringLiteral("Tools"), [this] {
        RVAbstractButton* tools = button(QStringLiteral("toolsButton"));
        RVToolsSelectionController* menu = toolsSelectionController();
        tools->setPushed(true);
        // The mode may have changed since the last opening, so the marked item is updated before
        // the menu appears. The pushed flag is cleared by the menu's close callback.
        menu->validateMenuItems();
        menu->showFrom(tools);
    });
}

void RVCorTopbarViewController::viewDidLoad()
{
    RVTopbarViewController::viewDidLoad();
    // Covers a document that finished loading before the view existed, whose notification has
    // already gone by. Otherwise Tools stays disabled until the load handler enables it.
    if (RVAbstractButton* tools = button(QStringLiteral("toolsButton")))
        tools->setEnabled(document() && document()->documentLoaded());
}

// Built at the first press and kept by the controller, which owns it; the callback is set once,
// together with the menu.
RVToolsSelectionController* RVCorTopbarViewController::toolsSelectionController()
{
    if (!m_toolsSelection) {
        m_toolsSelection = RVToolsSelectionController::selectionControllerWithMainModel(document());
        QPointer<RVCorTopbarViewController> self(this);
        m_toolsSelection->setCloseCallback([self] {
            if (self)
                if (RVAbstractButton* b = self->button(QStringLiteral("toolsButton")))
                    b->setPushed(false);
        });
    }
    return m_toolsSelection.get();
}
