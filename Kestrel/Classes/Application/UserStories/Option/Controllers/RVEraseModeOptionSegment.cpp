/*
 * Drives the erase mode's option bar and runs the erase on the app state's working processor.
 * Clicks change the erase settings, whose notifications come back to refresh the buttons and the
 * size row. An erase goes from applyErase to the engine and then to eraseDidFinish or
 * showErrorWithTitle, which close the history session and the progress that applyErase opened.
 * Leaving the mode comes in through appTransitChangeCheck, which holds the transition while a
 * marking still open is erased and completionWithApply carries the result into the document.
 */
#include "RVEraseModeOptionSegment.h"

#include "RVOptionBarKit.h"
#include "RVSliderPopoverRow.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVEraseSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVEraseWorkingCopy.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QMessageBox>

namespace {
// Posted by completionWithApply with the app state as sender, before the result layer is inserted.
const QString kErasingDidEnd = QStringLiteral("kRVErasingDidEndNotification");

QString localized(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }
} // namespace

// The time-out sits in the shared main scheduler rather than in this object, so one still waiting
// has to be cancelled here.
RVEraseModeOptionSegment::~RVEraseModeOptionSegment()
{
    if (m_eraseTimeout)
        RVScheduler::main().cancel(m_eraseTimeout);
}

std::shared_ptr<RVDocumentProtocol> RVEraseModeOptionSegment::document() const
{
    return RVDocumentOf(mainModel());
}

// Null while there is no document or app state, so callers test the pointer before they use it.
RVEraseSettings* RVEraseModeOptionSegment::settings() const
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    return state ? &state->eraseSettings() : nullptr;
}

RVImageProcessorPtr RVEraseModeOptionSegment::workingProcessor() const
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    return state ? state->workingProcessor() : nullptr;
}

// Each observer is tied to this document's own settings or app state, so the same notification
// from another sender does not touch this bar. Without a document or settings the list is empty.
RVNotificationObserverList RVEraseModeOptionSegment::notificationObserversForMainModel()
{
    const auto doc = document();
    RVEraseSettings* erase = settings();
    if (!doc || !erase)
        return {};
    auto on = [this](const QString& name, const void* sender, std::function<void(const RVNotification&)> handler) {
        return RVNotificationObserver::instanceWithTarget(this, std::move(handler), name, sender);
    };
    // The mode and the hand mode both lead to validateEraseMode, because the pushed button depends
    // on the two together.
    return {
        on(RVCursorDidChangeNotification, erase, [this](const RVNotification&) { radiusDidChange(); }),
        on(RVEraseSettings::kModeDidChangeNotification, erase, [this](const RVNotification&) { validateEraseMode(); }),
        on(RVEraseSettings::kHandModeDidChangeNotification, erase, [this](const RVNotification&) { validateEraseMode(); }),
        on(kRVTransitChangeCheckNotification, doc->appStateSender(),
           [this](const RVNotification& n) { appTransitChangeCheck(n.userInfo.value(kRVApplyMode).toBool()); }),
    };
}

QWidget* RVEraseModeOptionSegment::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("eraseModeBar"));
    m_brushButton = makeButton(localized("Brush"), QStringLiteral("brushButton"), bar);
    m_eraseButton = makeButton(localized("Brush Eraser"), QStringLiteral("eraseBrushButton"), bar);
    m_poligonButton = makeButton(localized("Lasso"), QStringLiteral("poligonButton"), bar);
    // The row keeps the callbacks below, so they hold a guarded pointer: once the controller is
    // gone the reader gives 0 and the writers do nothing.
    QPointer<RVEraseModeOptionSegment> self(this);
    RVSliderPopoverRow::Binding size;
    size.range = {RVEraseSettings::kSizeMin, RVEraseSettings::kSizeMax, RVEraseSettings::kSizeDefault};
    size.value = [self] { return self ? self->size() : 0.0; };
    size.sliderDidChange = [self](double value) {
        if (self)
            self->setSize(value);
    };
    // A drag reports a difference, not a value, so it is added to the current size: at 40, a delta
    // of -3 asks for 37.
    size.dragBy = [self](double delta) {
        if (self)
            self->setSize(self->size() + delta);
    };
    // The conversion to int cuts the fraction off instead of rounding, so 24.9 is shown as 24.
    size.title = [](double value) { return QString::number(int(value)); };
    size.dragClosesPopover = true;
    m_sizeRow = new RVSliderPopoverRow(localized("Size"), QStringLiteral("size"), QStringLiteral("sizeValueButton"), bar,
                                       std::move(size));
    RVAbstractButton* clear = makeButton(localized("Clear"), QStringLiteral("clearButton"), bar);
    // This is the command that runs applyErase. The similarly named m_eraseButton is the brush
    // eraser, which merely selects draw mode 2.
    RVAbstractButton* erase = makeButton(localized("Erase"), QStringLiteral("eraseButton"), bar);
    m_applyButton = makeButton(localized("Apply"), QStringLiteral("applyButton"), bar);
    for (QWidget* w : {static_cast<QWidget*>(m_brushButton.data()), static_cast<QWidget*>(m_eraseButton.data()),
                       static_cast<QWidget*>(m_poligonButton.data())})
        row->addWidget(w);
    row->addSpacing(12);
    m_sizeRow->addTo(row);
    row->addStretch(1);
    row->addWidget(clear);
    row->addWidget(erase);
    row->addWidget(m_applyButton);
    connect(m_brushButton, &QAbstractButton::clicked, this, [this] { brushButtonClick(); });
    connect(m_eraseButton, &QAbstractButton::clicked, this, [this] { eraseBrushButtonClick(); });
    connect(m_poligonButton, &QAbstractButton::clicked, this, [this] { poligonButtonClick(); });
    connect(clear, &QAbstractButton::clicked, this, [this] { clearButtonClick(); });
    connect(erase, &QAbstractButton::clicked, this, [this] { eraseButtonClick(); });
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] { doneButtonClick(); });
    return bar;
}

// Loading the bar selects draw mode 1, the brush; completionWithApply sets it back to 0 on
// leaving. The two direct refreshes bring the new controls in line without waiting for a
// notification.
void RVEraseModeOptionSegment::viewDidLoad()
{
    if (RVEraseSettings* erase = settings())
        erase->setDrawMode(1);
    validateEraseMode();
    radiusDidChange();
    if (QWidget* bar = view())
        RVOptionBarKit::logControlBoxesWhenShown(bar, QStringLiteral("erase bar"));
}

double RVEraseModeOptionSegment::size() const
{
    const RVEraseSettings* erase = settings();
    return erase ? erase->size() : 0;
}

void RVEraseModeOptionSegment::setSize(double size)
{
    if (RVEraseSettings* erase = settings())
        erase->setSize(size);
}

RVAbstractButton* RVEraseModeOptionSegment::sizeValueButton() const { return m_sizeRow ? m_sizeRow->button() : nullptr; }
RVSliderPopoverRow* RVEraseModeOptionSegment::sizeRow() const { return m_sizeRow; }
RVFineTuneTextField* RVEraseModeOptionSegment::sizeFineTuneTextField() const
{
    return m_sizeRow ? m_sizeRow->label() : nullptr;
}

void RVEraseModeOptionSegment::radiusDidChange()
{
    if (m_sizeRow)
        m_sizeRow->update();
}

// Makes the three tool buttons mirror the settings. All are released first, so at most one ends up
// pushed: mode 1 is the brush, 2 the brush eraser, 3 the lasso. In hand mode, without settings or
// in another mode such as 0, none is pushed.
void RVEraseModeOptionSegment::validateEraseMode()
{
    const RVEraseSettings* erase = settings();
    for (RVAbstractButton* b : {m_brushButton.data(), m_eraseButton.data(), m_poligonButton.data()})
        if (b)
            b->setPushed(false);
    if (!erase || erase->isHandMode())
        return;
    switch (erase->drawMode()) {
    case 1: if (m_brushButton) m_brushButton->setPushed(true); break;
    case 2: if (m_eraseButton) m_eraseButton->setPushed(true); break;
    case 3: if (m_poligonButton) m_poligonButton->setPushed(true); break;
    default: break;
    }
}

// A click on the brush while it is active switches to the brush eraser (1 to 2); from any other
// mode it selects the brush, so 2 and 3 both become 1.
void RVEraseModeOptionSegment::brushButtonClick()
{
    if (RVEraseSettings* erase = settings())
        erase->setDrawMode(erase->drawMode() == 1 ? 2 : 1);
    validateEraseMode();
}

// The mirror of brushButtonClick: 2 goes to 1 and any other mode goes to 2. Neither button can
// therefore switch drawing off.
void RVEraseModeOptionSegment::eraseBrushButtonClick()
{
    if (RVEraseSettings* erase = settings())
        erase->setDrawMode(erase->drawMode() == 2 ? 1 : 2);
    validateEraseMode();
}

void RVEraseModeOptionSegment::poligonButtonClick()
{
    if (RVEraseSettings* erase = settings())
        erase->showPoligonMode();
    validateEraseMode();
}

void RVEraseModeOptionSegment::clearButtonClick()
{
    RVEraseWorkingCopy::clearEraseLayer(workingProcessor());
}

// Does not erase by itself: it asks the app state to apply, and the work starts when the
// transition check reaches appTransitChangeCheck. The button is disabled during the call, so a
// click handled inside it cannot ask twice, and is enabled again because a failed erase returns to
// this mode.
void RVEraseModeOptionSegment::doneButtonClick()
{
    if (m_applyButton)
        m_applyButton->setEnabled(false);
    const auto doc = document();
    if (const auto state = doc ? doc->appState() : nullptr)
        state->onSubbarApplyOrCancel(true);
    if (m_applyButton)
        m_applyButton->setEnabled(true);
}

// Starts one erase and returns; the outcome may arrive later through the callbacks. Nothing
// happens, and the block is not run, without a document or working processor, with an empty
// marking, or while another erase is under way.
void RVEraseModeOptionSegment::applyErase(std::function<void(RVLayerPtr)> block)
{
    const auto doc = document();
    const RVImageProcessorPtr working = workingProcessor();
    if (!doc || !working || m_pendingErase || RVEraseWorkingCopy::isMarkingEmpty(working))
        return;
    // The failure paths never run the block, but they must know whether a transition is waiting
    // for this erase.
    const bool closing = bool(block);
    if (const RVHistoryManagerPtr history = doc->historyManager()) {
        // One named step is registered in a temporary session and registration is then switched
        // off, so the changes made by the erase add no steps of their own to this history.
        // eraseDidFinish keeps the session, showErrorWithTitle drops it.
        history->startTemporaryHistoryMode();
        history->registerHistoryWithActionName(localized("Erase: Apply"));
        history->setDisableHistoryRegistration(true);
    }
    const auto state = doc->appState();
    RVProgress::beginProgressForWindow(state ? state->currentWindow() : nullptr, localized("Erasing..."));
    // Two things are tracked here: the flag's value tells the three callbacks whether one of them
    // has answered, while m_pendingErase being set at all is what refuses a second erase.
    auto pending = std::make_shared<bool>(false);
    m_pendingErase = pending;
    QPointer<RVEraseModeOptionSegment> self(this);
    // Whichever answers first ends the erase; the others find it answered.
    auto answered = [pending, self] {
        if (*pending)
            return true;
        *pending = true;
        if (self) {
            RVScheduler::main().cancel(self->m_eraseTimeout);
            self->m_eraseTimeout = 0;
            self->m_pendingErase.reset();
        }
        // A controller that is gone counts as answered, so callers may use self without a further
        // test when this gives false.
        return !self;
    };
    // Set before the engine is called: an engine that answers within the call then finds a
    // time-out to cancel. Set afterwards, it would stay running for an erase already over.
    m_eraseTimeout = RVScheduler::main().after(kEraseTimeoutSeconds, [self, answered, closing] {
        if (answered())
            return;
        RV_LOG_ERROR(QStringLiteral("!applyErase: no answer in time"));
        self->showErrorWithTitle(localized("The marked area could not be erased."), localized("The erase took too long."), closing);
    });
    // An engine given through setEraseEngine comes first; otherwise the working copy's own
    // applyErase does the fill.
    const EraseEngine engine = m_eraseEngine ? m_eraseEngine : EraseEngine(&RVEraseWorkingCopy::applyErase);
    engine(
        working,
        [self, answered, block](RVLayerPtr result) {
            if (!answered())
                self->eraseDidFinish(result, block);
        },
        [self, answered, closing](QString title, QString message) {
            if (!answered())
                self->showErrorWithTitle(title, message, closing);
        });
}

void RVEraseModeOptionSegment::eraseDidFinish(RVLayerPtr result, const std::function<void(RVLayerPtr)>& block)
{
    const auto doc = document();
    // Fetched before the block runs, because a closing block takes the alternate history manager
    // off the document and the session must end on the manager it was begun on.
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    const RVImageProcessorPtr working = workingProcessor();
    if (!result) {
        // Something was marked, yet nothing came of it.
        showErrorWithTitle(localized("The marked area could not be erased."), localized("No result could be made."), bool(block));
        return;
    }
    // The marking is used up now. If it stayed, the next Apply would find it in closeWithApply and
    // erase it again.
    RVEraseWorkingCopy::clearEraseLayer(working);
    // A closing erase hands the result on to completionWithApply; a plain one stays in the mode
    // and squashes the results on the working copy.
    if (block)
        block(result);
    else
        RVEraseWorkingCopy::squashEraseResults(working);
    if (history) {
        // Registration comes back on before the session is applied; left off, later edits would go
        // unrecorded.
        history->setDisableHistoryRegistration(false);
        history->applyTemporaryHistory();
    }
    const auto state = doc ? doc->appState() : nullptr;
    RVProgress::endProgressForWindow(state ? state->currentWindow() : nullptr);
}

// The failing end of an erase: it undoes what applyErase set up, in the history and in the
// progress, and then reports. The marking is not cleared here.
void RVEraseModeOptionSegment::showErrorWithTitle(const QString& title, const QString& message, bool closing)
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    if (const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr) {
        history->setDisableHistoryRegistration(false);
        history->cancelTemporaryHistory();
    }
    QWidget* window = state ? state->currentWindow() : nullptr;
    RVProgress::endProgressForWindow(window);
    // open() returns at once, so the clean-up below does not wait for the user; the box deletes
    // itself when it is closed.
    auto* alert = new QMessageBox(window);
    alert->setObjectName(QStringLiteral("eraseErrorAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(title);
    alert->setInformativeText(message);
    alert->addButton(localized("OK"), QMessageBox::AcceptRole);
    alert->open();
    // Only a closing erase holds a transition: it goes back to this mode. A plain Erase has none.
    if (closing && state && m_holdsTransition) {
        // Cancelled while the hold is still in place, since letting go first could allow the
        // transition to carry on. With the hold released, a later attempt to leave passes the test
        // in appTransitChangeCheck again.
        state->transitCancel();
        releaseHold();
    }
}

// Entry point for leaving the mode. A repeated notification is ignored while the hold is in place,
// so retain and release stay paired.
void RVEraseModeOptionSegment::appTransitChangeCheck(bool apply)
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    if (!state || m_holdsTransition)
        return;
    // Retained before closing starts, because the erase may answer long after this method has
    // returned.
    state->transitRetain(RV_TRANSIT_TAG);
    m_holdsTransition = true;
    closeWithApply(apply);
}

// Cancelling, or applying with nothing newly marked, completes at once; results of earlier erases
// are still picked up by completionWithApply. Otherwise the open marking is erased first and
// completion follows a successful answer. On failure completionWithApply is not run, so the
// working copy stays in use.
void RVEraseModeOptionSegment::closeWithApply(bool apply)
{
    if (!apply || RVEraseWorkingCopy::isMarkingEmpty(workingProcessor())) {
        completionWithApply(apply);
        return;
    }
    QPointer<RVEraseModeOptionSegment> self(this);
    applyErase([self](RVLayerPtr) {
        if (self)
            self->completionWithApply(true);
    });
}

void RVEraseModeOptionSegment::completionWithApply(bool apply)
{
    // The observers go first, so that resetting the draw mode further down does not call back into
    // a bar that is closing.
    remNotificationObserversForMainModel();
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    if (!doc || !state) {
        releaseHold();
        return;
    }
    const RVHistoryManagerPtr alternate = doc->alternateHistoryManager();
    doc->setAlternateHistoryManager(nullptr);
    // Both the old working processor and the target are taken before the switch, as the app state
    // no longer gives the old one afterwards.
    const RVImageProcessorPtr working = state->workingProcessor();
    RVEraseWorkingCopy::clearEraseLayer(working);
    const RVImageProcessorPtr target = doc->imageProcessor();
    // The canvas goes back to the document's picture, with or without a result.
    state->setWorkingProcessor(target);
    // The result is read from a separate working copy and nowhere else: if the working processor
    // is the document's own, or the mode is cancelled, there is nothing to insert.
    const RVLayerPtr result = apply && working != target ? RVEraseWorkingCopy::eraseResult(working) : nullptr;
    if (result && target) {
        QWidget* window = state->currentWindow();
        // After a closing erase the progress from applyErase is still up; it is begun here when
        // earlier results are adopted without a new erase.
        if (!RVProgress::isProgressActive(window))
            RVProgress::beginProgressForWindow(window, localized("Processing..."));
        RVNotificationCenter::defaultCenter().post(kErasingDidEnd, state.get());
        if (const RVHistoryManagerPtr history = target->historyManager())
            history->registerHistoryWithActionName(localized("Erase: Apply"));
        // The result goes directly after the active layer: with that at index 2 it is inserted at
        // 3. If the active layer is not in the list, indexOf gives -1 and the result lands at 0.
        const qsizetype active = target->layers().indexOf(target->activeLayer());
        const RVLayerPtr layer = RVEraseWorkingCopy::insertResultCopy(result, target, active + 1);
        if (layer) {
            layer->setName(result->name());
            target->setActiveLayer(layer);
        } else {
            RV_LOG_ERROR(QStringLiteral("!insertResultCopy: the erase result could not be added"));
        }
    }
    state->setCroppedLowResShouldBeUpdated(true);
    if (RVEraseSettings* erase = settings())
        erase->setDrawMode(0);
    // Its steps belong to the erase session that has just ended, and the document no longer refers
    // to it.
    if (alternate)
        alternate->clearHistory();
    releaseHold();
}

void RVEraseModeOptionSegment::releaseHold()
{
    if (!m_holdsTransition)
        return;
    // Cleared before the call out, so a nested call returns early and the transition is released
    // once per retain. Calls without a hold do nothing, which lets completionWithApply call this
    // on every path.
    m_holdsTransition = false;
    if (const auto doc = document())
        if (const auto state = doc->appState())
            state->transitRelease(RV_TRANSIT_TAG);
}
