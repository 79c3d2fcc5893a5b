/*
 * Serves progress requests by giving out an id at once and doing the work later on the main queue,
 * where the shared State is changed. A begin either reaches present(), which refuses the sheet or
 * enters it in the busy list and shows it, or fills the single deferred slot that
 * validateProgressVisibility empties once the main window is active. An end of a shown sheet goes
 * through endActive, which frees the window first and posts the notice after the fade. Changes to
 * a sheet use the same queue, so begin, change and end take effect in the order of the calls.
 * Background bars follow direct calls, a simulation or the atomic counters.
 */
#include "Common/Progress/RVProgress.h"

#include "Common/Progress/RVProgressBarProtocol.h"
#include "Common/Progress/RVProgressWithCounterWindow.h"
#include "Common/Progress/RVProgressWithPercentsWindow.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"

#include <QEvent>
#include <QHash>
#include <QList>

#include <atomic>
#include <cmath>
#include <memory>

const QString kRVProgressStartProgressForWindow = QStringLiteral("RVProgressStartProgressForWindow");
const QString kRVProgressEndProgressForWindow = QStringLiteral("RVProgressEndProgressForWindow");
const QString kRVProgressRequestIDKey = QStringLiteral("RVProgressRequestID");

namespace {

constexpr double kFadeSeconds = 0.2;

// One shown sheet. identity keeps the window's address for comparison and for the end notice after
// the window itself is destroyed, when the QPointer has already become null; it must not be
// dereferenced.
struct ActiveSheet {
    QPointer<QWidget> window;
    const void* identity = nullptr;
    QPointer<RVProgressWindow> sheet;
    RVProgressRequestID request = 0;
};

// The one request that waits for the main window. needShowProgress tells whether the slot is
// taken; title, progress and percentsHidden can still be changed while it waits.
struct DeferredRequest {
    RVProgressRequestID request = 0;
    bool needShowProgress = false;
    QString title;
    double progress = 0;
    bool percentsHidden = false;
    RVProgress::CancelHandler cancel;
};

// Shows the deferred request when the main window becomes active.
class ActivationWatcher : public QObject {
public:
    std::function<void()> onActivate;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && onActivate)
            onActivate();
        // The base class answers false, so the event still reaches the window.
        return QObject::eventFilter(watched, event);
    }
};

// Has no lock, so it belongs to the main thread; code on other threads has to queue its access.
struct State {
    QList<ActiveSheet> busy;
    bool sheetStarted = false;
    QList<QPointer<QObject>> bars;
    bool backgroundActive = false;
    bool simulationCancelled = false;
    QHash<RVProgressRequestID, const void*> requestWindows;   // every request not yet ended
    QPointer<QWidget> mainWindow;
    ActivationWatcher* watcher = nullptr;
    DeferredRequest deferred;
};

State& state()
{
    static State s;
    return s;
}

std::atomic<RVProgressRequestID> g_nextRequest{0};
std::atomic<std::int64_t> g_current{0};
std::atomic<std::int64_t> g_max{0};
std::atomic<std::int64_t> g_lastRefreshed{0};

RVProgressRequestID nextRequest()
{
    // Counting up before answering makes the first id 1 and keeps 0 free for "no request".
    return ++g_nextRequest;
}

// The window is passed on as a bare address, since it may be destroyed by now. Id 0 leaves the
// request key out of the info.
void postEnd(const void* window, RVProgressRequestID request)
{
    QVariantMap info;
    if (request)
        info.insert(kRVProgressRequestIDKey, QVariant::fromValue<qulonglong>(request));
    RVNotificationCenter::defaultCenter().post(kRVProgressEndProgressForWindow, window, info);
}

int indexOfWindow(const QWidget* window)
{
    const QList<ActiveSheet>& busy = state().busy;
    for (int i = 0; i < busy.size(); ++i)
        if (window && busy[i].identity == window)
            return i;
    return -1;
}

int indexOfRequest(RVProgressRequestID request)
{
    const QList<ActiveSheet>& busy = state().busy;
    for (int i = 0; i < busy.size(); ++i)
        if (busy[i].request == request)
            return i;
    return -1;
}

QWidget* windowForProgress()
{
    QWidget* main = state().mainWindow;
    // A main window that exists but is not active also gives null, which makes a begin wait in the
    // deferred slot.
    return main && main->isActiveWindow() ? main : nullptr;
}

template <class Sheet>
Sheet* sheetOfKind(QWidget* window)
{
    const int i = indexOfWindow(window);
    // The cast gives null for a sheet of another kind or one already deleted, so a percentage sent
    // to a window with a counter sheet has no effect.
    return i < 0 ? nullptr : qobject_cast<Sheet*>(state().busy[i].sheet.data());
}

void forEachBar(const std::function<void(RVProgressBarProtocol*)>& f)
{
    // The bars are known as QObject only, so the protocol is found by a cast across the class; a
    // deleted bar yields null and is passed over.
    for (const QPointer<QObject>& bar : std::as_const(state().bars))
        if (auto* protocol = dynamic_cast<RVProgressBarProtocol*>(bar.data()))
            f(protocol);
}

void endBackgroundNow()
{
    State& s = state();
    // Bars that were moved without beginBackgroundProgress, by the counters for example, are not
    // reset here.
    if (!s.backgroundActive)
        return;
    s.simulationCancelled = false;
    s.backgroundActive = false;
    forEachBar([](RVProgressBarProtocol* bar) {
        bar->stopProgress();
        bar->setProgress(0);
    });
}

void endActive(int index, bool animated);

bool insidePhotos()
{
    return RVSApplication::launchMode() == RVLaunchModePhotosExtension;
}

// Main thread: shows `sheet` for `window` unless the window already shows one.
void present(RVProgressWindow* sheet, QWidget* window, bool animated, RVProgressRequestID request,
             const RVProgress::CancelHandler& cancel)
{
    Q_UNUSED(animated);
    State& s = state();
    // The sheet belongs to this function from here on: it is shown or deleted on each path.
    if (!sheet || !window) {
        delete sheet;
        return;
    }
    // Recorded before the refusal below, so that ending a refused request can still name its
    // window in the notice.
    s.requestWindows.insert(request, window);
    if (indexOfWindow(window) >= 0) {
        // The title is read for the log before the sheet is deleted.
        RV_LOG_WARNING(QStringLiteral("refused progress \"%1\": the window already shows one").arg(sheet->progressTitle()));
        delete sheet;
        if (cancel)
            cancel();
        return;
    }
    s.sheetStarted = true;
    // The modal sheet takes over from the background bars, which are stopped and set back to 0.
    endBackgroundNow();
    QVariantMap info{{kRVProgressRequestIDKey, QVariant::fromValue<qulonglong>(request)}};
    RVNotificationCenter::defaultCenter().post(kRVProgressStartProgressForWindow, window, info);
    s.busy.append(ActiveSheet{window, window, sheet, request});
    // A window closed while busy ends its progress, so nobody waits for an end that never comes.
    QObject::connect(window, &QObject::destroyed, sheet, [identity = static_cast<const void*>(window)] {
        // The row is searched for at this moment, because sheets ended in the meantime shift the
        // positions in the list. The connection hangs on the sheet and disappears with it.
        for (int i = 0; i < state().busy.size(); ++i)
            if (state().busy[i].identity == identity) {
                endActive(i, false);
                return;
            }
    });
    if (insidePhotos()) {
        // No sheets inside the photo library: the progress covers the window and takes its clicks.
        sheet->setShowDisabledBackground(true);
        sheet->adjustPosition();
        sheet->presentInside(window);
        return;
    }
    sheet->presentOver(window);
}

RVProgressWithPercentsWindow* makePercentsSheet(const QString& title, const RVProgress::CancelHandler& cancel)
{
    auto* sheet = new RVProgressWithPercentsWindow(title);
    // The cancel button appears only when there is a handler to call.
    sheet->setShowCancel(bool(cancel));
    sheet->setCancelBlock(cancel);
    sheet->setProgress(0);
    return sheet;
}

// Takes the entry out of the list before the sheet fades, so the window counts as free at once and
// a new begin need not wait for the old sheet to disappear. The index must be valid; it is no
// longer valid for this entry afterwards.
void endActive(int index, bool animated)
{
    State& s = state();
    const ActiveSheet active = s.busy.takeAt(index);
    s.requestWindows.remove(active.request);
    if (s.busy.isEmpty())
        s.sheetStarted = false;
    // The end notice comes after the fade, and also when the sheet goes away before it finishes.
    auto posted = std::make_shared<bool>(false);
    // Copied into both the fade's completion and the destroyed signal, which share one flag. After
    // a normal fade the completion posts; the later deletion calls it again and finds the flag
    // set.
    auto notify = [posted, identity = active.identity, request = active.request] {
        if (*posted)
            return;
        *posted = true;
        postEnd(identity, request);
    };
    RVProgressWindow* sheet = active.sheet;
    // A sheet that is already gone still owes its end notice.
    if (!sheet || sheet->isPresentedInside()) {
        // Laid over the window: it goes at once, and so does the notice.
        if (sheet) {
            sheet->hide();
            sheet->deleteLater();
        }
        notify();
        return;
    }
    QObject::connect(sheet, &QObject::destroyed, notify);
    sheet->fadeOut(animated ? kFadeSeconds : 0, [sheet, notify] {
        sheet->deleteLater();
        notify();
    });
}

// Empties the slot silently: neither the cancel handler nor an end notice is triggered, so a
// caller that ends a request has to post the notice itself.
void withdrawDeferred()
{
    state().deferred = DeferredRequest();
}

void validateProgressVisibility()
{
    State& s = state();
    if (!s.deferred.needShowProgress || !s.mainWindow || !s.mainWindow->isActiveWindow())
        return;
    // The slot is copied and emptied before present(), which can call the cancel handler; a begin
    // that follows from there must find the slot free. The request keeps the id given out at its
    // begin, so ending by id works before and after it is shown.
    const DeferredRequest request = s.deferred;
    withdrawDeferred();
    RVProgressWithPercentsWindow* sheet = makePercentsSheet(request.title, request.cancel);
    if (request.progress > 0)
        sheet->setProgress(request.progress);
    if (request.percentsHidden)
        sheet->setShowPercents(false);
    present(sheet, s.mainWindow, true, request.request, request.cancel);
}

// Each step adds a tenth of what is left and passes the rest on. With an amount of 0.5 the bars
// gain 0.05, then 0.045 of the remaining 0.45, so they approach the full amount without passing
// it. The steps go on until one of them finds simulationCancelled set.
void simulate(double amount, double seconds)
{
    if (state().simulationCancelled)
        return;
    forEachBar([amount](RVProgressBarProtocol* bar) { bar->setProgress(bar->progress() + amount / 10); });
    const double rest = amount - amount / 10;
    RVScheduler::main().after(seconds, [rest, seconds] { simulate(rest, seconds); });
}

// Changes to a sheet queue behind the begins and ends called before them.
void inCallOrder(std::function<void()> change)
{
    RVScheduler::main().async(std::move(change));
}

// In call order: `apply` on the sheet of that kind shown on `window`, if it still is.
template <class Sheet>
void onSheetOf(QWidget* window, std::function<void(Sheet*)> apply)
{
    // A null window matches no sheet, so here it does not stand for the main window.
    QPointer<QWidget> target(window);
    inCallOrder([=] {
        if (auto* sheet = sheetOfKind<Sheet>(target))
            apply(sheet);
    });
}

// In call order: `apply` on the percents sheet of `window` (or of the progress window when none is
// given); with neither shown yet, `defer` keeps the change for the request about to show.
void onPercentsSheet(QWidget* window, std::function<void(DeferredRequest&)> defer,
                     std::function<void(RVProgressWithPercentsWindow*)> apply)
{
    QPointer<QWidget> target(window);
    // Tells a null argument from a window destroyed before the step runs. Without it a change
    // meant for the destroyed window would land on the main window's sheet.
    const bool hadWindow = window != nullptr;
    inCallOrder([=] {
        QWidget* on = hadWindow ? target.data() : windowForProgress();
        if (!on) {
            if (!hadWindow && state().deferred.needShowProgress)
                defer(state().deferred);
            return;
        }
        if (auto* sheet = sheetOfKind<RVProgressWithPercentsWindow>(on))
            apply(sheet);
    });
}

} // namespace

// The id is returned before anything is shown. The delegate is kept as a plain pointer and asked
// on the main queue, so it must live until then.
RVProgressRequestID RVProgress::beginProgressForWindow(QWidget* window, const QString& title,
                                                       RVProgressDelegate* delegate, bool animated)
{
    const RVProgressRequestID request = nextRequest();
    QPointer<QWidget> target(window);
    RVScheduler::main().async([=] {
        if (!target)
            return;
        if (delegate && !delegate->shouldShowProgressForWindow(target, title)) {
            // A vetoed request shows nothing, but its window is remembered for the notice its end
            // will post.
            state().requestWindows.insert(request, target.data());
            return;
        }
        auto* sheet = new RVProgressWithPercentsWindow(title);
        sheet->setProgress(1.0);
        sheet->setShowPercents(false);
        sheet->forceHangAnimation();
        present(sheet, target, animated, request, {});
    });
    return request;
}

RVProgressRequestID RVProgress::beginProgressWithPercentsForWindow(QWidget* window, const QString& title,
                                                                   CancelHandler cancelHandler)
{
    const RVProgressRequestID request = nextRequest();
    QPointer<QWidget> target(window);
    const bool hadWindow = window != nullptr;
    RVScheduler::main().async([=] {
        QWidget* shownOn = hadWindow ? target.data() : windowForProgress();
        // The requested window was destroyed in the meantime; the sheet must not move to the main
        // window instead.
        if (hadWindow && !shownOn)
            return;
        if (!shownOn) {
            State& s = state();
            // There is room for one waiting request. A second one is turned down and its handler
            // called, while the first keeps its place.
            if (s.deferred.needShowProgress) {
                RV_LOG_WARNING(QStringLiteral("refused progress \"%1\": another one waits for the main window").arg(title));
                if (cancelHandler)
                    cancelHandler();
                return;
            }
            // The slot was empty, so progress and percentsHidden have their defaults. No start
            // notice goes out yet; present() posts it when the sheet is really shown.
            s.deferred.request = request;
            s.deferred.needShowProgress = true;
            s.deferred.title = title;
            s.deferred.cancel = cancelHandler;
            return;
        }
        present(makePercentsSheet(title, cancelHandler), shownOn, true, request, cancelHandler);
    });
    return request;
}

RVProgressRequestID RVProgress::beginProgressWithItemsCount(std::int64_t count, QWidget* window, const QString& title,
                                                            CancelHandler cancel)
{
    const RVProgressRequestID request = nextRequest();
    QPointer<QWidget> target(window);
    RVScheduler::main().async([=] {
        if (!target)
            return;
        auto* sheet = new RVProgressWithCounterWindow(title);
        sheet->setCounterMaxValue(count);
        // The handler goes to the sheet for its cancel button and to present() for the case of a
        // refusal.
        sheet->setCancelBlock(cancel);
        present(sheet, target, true, request, cancel);
    });
    return request;
}

// The sheet is taken over even if the window has gone, in which case it is deleted unseen. The
// cancel handler is called on a refusal only and is not installed in the sheet.
RVProgressRequestID RVProgress::beginProgressWindow(RVProgressWindow* sheet, QWidget* window, bool animated,
                                                    CancelHandler cancel)
{
    const RVProgressRequestID request = nextRequest();
    QPointer<QWidget> target(window);
    QPointer<RVProgressWindow> guardedSheet(sheet);
    RVScheduler::main().async([=] {
        if (!target) {
            delete guardedSheet.data();
            return;
        }
        present(guardedSheet, target, animated, request, cancel);
    });
    return request;
}

// Looks for the request among the shown sheets, then in the deferred slot, and otherwise posts
// just the notice. Being queued like the begin, an end called right after it finds the sheet
// already entered. An id without a recorded window gives a notice for a null window.
void RVProgress::endProgress(RVProgressRequestID request, bool animated)
{
    RVScheduler::main().async([=] {
        State& s = state();
        if (const int i = indexOfRequest(request); request && i >= 0) {
            endActive(i, animated);
            return;
        }
        // An empty slot holds id 0, so the test for a non-zero id keeps endProgress(0) from
        // matching it.
        if (request && s.deferred.request == request) {
            withdrawDeferred();
            postEnd(s.mainWindow.data(), request);
            return;
        }
        // Refused, vetoed or unknown: only the notice, never another request's sheet.
        postEnd(s.requestWindows.take(request), request);
    });
}

void RVProgress::endProgressForWindow(QWidget* window, bool animated)
{
    // Should the window be destroyed before the step runs, its address still identifies it in the
    // notice.
    const void* identity = window;
    QPointer<QWidget> target(window);
    RVScheduler::main().async([=] {
        State& s = state();
        const void* shownOn = target ? static_cast<const void*>(target.data()) : identity;
        // The deferred request is meant for the main window, so ending that window's progress
        // drops it too; the one notice below covers both.
        if (!shownOn || shownOn == s.mainWindow.data()) {
            shownOn = s.mainWindow.data();
            withdrawDeferred();
        }
        if (!shownOn) {
            postEnd(nullptr, 0);
            return;
        }
        // The cast serves the address comparison only, as the window may no longer exist.
        if (const int i = indexOfWindow(static_cast<const QWidget*>(shownOn)); i >= 0) {
            endActive(i, animated);
            return;
        }
        postEnd(shownOn, 0);
    });
}

bool RVProgress::isProgressActive(QWidget* window)
{
    return window && indexOfWindow(window) >= 0;
}

void RVProgress::setProgress(double progress, QWidget* window)
{
    // There is no upper limit here: 1.2 is passed on as it is.
    if (!std::isfinite(progress) || progress < 0)
        return;
    onPercentsSheet(window, [=](DeferredRequest& deferred) { deferred.progress = progress; },
                    [=](RVProgressWithPercentsWindow* sheet) { sheet->setProgress(progress); });
}

void RVProgress::setTitle(const QString& title, QWidget* window)
{
    onPercentsSheet(window, [=](DeferredRequest& deferred) { deferred.title = title; },
                    [=](RVProgressWithPercentsWindow* sheet) { sheet->setProgressTitle(title); });
}

// Unlike setTitle, does nothing for a null window and leaves the deferred request alone.
void RVProgress::updateProgressTitle(const QString& title, QWidget* window)
{
    onSheetOf<RVProgressWithPercentsWindow>(window, [=](RVProgressWithPercentsWindow* sheet) { sheet->setProgressTitle(title); });
}

void RVProgress::setPercentsHidden(bool hidden, QWidget* window)
{
    onPercentsSheet(window, [=](DeferredRequest& deferred) { deferred.percentsHidden = hidden; },
                    [=](RVProgressWithPercentsWindow* sheet) { sheet->setShowPercents(!hidden); });
}

void RVProgress::forceHangAnimationForWindow(QWidget* window)
{
    onSheetOf<RVProgressWithPercentsWindow>(window, [](RVProgressWithPercentsWindow* sheet) { sheet->forceHangAnimation(); });
}

void RVProgress::incrementCounterForWindow(QWidget* window)
{
    QPointer<QWidget> target(window);
    onSheetOf<RVProgressWithCounterWindow>(window, [target](RVProgressWithCounterWindow* sheet) {
        sheet->incrementCounter();
        // The end is queued as a step of its own and goes by window, not by request id.
        if (sheet->didReachCountMaxValue())
            endProgressForWindow(target);
    });
}

void RVProgress::setMainWindow(QWidget* window)
{
    State& s = state();
    if (window == s.mainWindow)
        return;
    if (!s.watcher) {
        s.watcher = new ActivationWatcher;
        s.watcher->onActivate = [] { validateProgressVisibility(); };
    }
    // The filter leaves the old window first, otherwise activating that one would still trigger
    // the check for the deferred request.
    if (s.mainWindow)
        s.mainWindow->removeEventFilter(s.watcher);
    s.mainWindow = window;
    if (window)
        window->installEventFilter(s.watcher);
    // The new window may be active already, and then no activation event would come to show the
    // waiting request.
    validateProgressVisibility();
}

QWidget* RVProgress::mainWindow()
{
    return state().mainWindow;
}

RVProgressWindow* RVProgress::progressWindowForWindow(QWidget* window)
{
    const int i = indexOfWindow(window);
    return i < 0 ? nullptr : state().busy[i].sheet.data();
}

void RVProgress::runBlock(std::function<void()> block)
{
    RVScheduler::main().performOnMain(std::move(block));
}

void RVProgress::registerBackgroundProgressBar(QObject* bar)
{
    QPointer<QObject> guarded(bar);
    runBlock([guarded] {
        // A bar that joins late has missed startProgress, so the running background progress is
        // ended rather than left to a part of the bars.
        endBackgroundNow();
        if (guarded && dynamic_cast<RVProgressBarProtocol*>(guarded.data()))
            state().bars.append(guarded);
    });
}

void RVProgress::beginBackgroundProgress()
{
    runBlock([] {
        State& s = state();
        // While a sheet is up the call is dropped, not postponed: the bars do not start when the
        // sheet ends.
        if (s.sheetStarted && !s.busy.isEmpty())
            return;
        s.simulationCancelled = false;
        forEachBar([](RVProgressBarProtocol* bar) { bar->startProgress(); });
        s.backgroundActive = true;
    });
}

void RVProgress::endBackgroundProgress()
{
    runBlock([] { endBackgroundNow(); });
}

void RVProgress::setBackgroundProgress(double progress)
{
    runBlock([progress] {
        if (state().backgroundActive)
            forEachBar([progress](RVProgressBarProtocol* bar) { bar->setProgress(progress); });
    });
}

bool RVProgress::isBackgroundProgressActive()
{
    return state().backgroundActive;
}

// Reads the counters when it runs, so it shows the latest count, not the one that queued it; 50 of
// 200 gives 0.25. The maximum may have been set to 0 since then, hence the check before dividing.
// Works without beginBackgroundProgress.
void RVProgress::timerFired()
{
    const std::int64_t max = g_max.load();
    if (max <= 0)
        return;
    const double value = double(g_current.load()) / double(max);
    forEachBar([value](RVProgressBarProtocol* bar) { bar->setProgress(value); });
}

void RVProgress::setSimulativeEndlessBackgroundProgress(double amount, double seconds)
{
    runBlock([amount, seconds] { simulate(amount, seconds); });
}

// Clears the mark of an earlier stop, with which a new simulation would return at its first step.
void RVProgress::prepareForSimulativeBackgroudProgress()
{
    runBlock([] { state().simulationCancelled = false; });
}

void RVProgress::stopSimulativeBackgroundProgress()
{
    // Only sets the mark; the step already scheduled finds it and schedules no other.
    runBlock([] { state().simulationCancelled = true; });
}

// Works directly on the state without queueing, so it belongs on the main thread. The watcher is
// kept for the next setMainWindow, and request ids go on counting, so old ids do not match later
// requests.
void RVProgress::resetForTesting()
{
    State& s = state();
    for (const ActiveSheet& active : std::as_const(s.busy))
        delete active.sheet.data();
    s.busy.clear();
    s.sheetStarted = false;
    s.bars.clear();
    s.backgroundActive = false;
    s.simulationCancelled = false;
    s.requestWindows.clear();
    if (s.mainWindow && s.watcher)
        s.mainWindow->removeEventFilter(s.watcher);
    s.mainWindow = nullptr;
    withdrawDeferred();
    RVProgressReset();
    RVProgressSetMax(0);
}

void RVProgressUpdate(std::int64_t delta)
{
    const std::int64_t current = (g_current += delta);
    const std::int64_t max = g_max.load();
    if (max <= 0)
        return;
    // With a maximum of 1000 and steps of 1, the first refresh comes at 11, as 10 is exactly 1 %
    // and not above it. The bars are widgets' business, so this thread only queues the refresh.
    if (double(current - g_lastRefreshed.load()) / double(max) > 0.01) {
        g_lastRefreshed.store(current);
        RVScheduler::main().async([] { RVProgress::timerFired(); });
    }
}

// Both values go back together: a leftover refresh mark of 900 would hold back refreshes until the
// new count had passed it. The maximum stays.
void RVProgressReset()
{
    g_current.store(0);
    g_lastRefreshed.store(0);
}

void RVProgressSetMax(std::int64_t max)
{
    g_max.store(max);
}

std::int64_t RVProgressGet()
{
    return g_current.load();
}

std::int64_t RVProgressGetMax()
{
    return g_max.load();
}
