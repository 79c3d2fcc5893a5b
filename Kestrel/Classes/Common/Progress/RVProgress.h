#pragma once
// The one place long operations show progress: at most one modal sheet per document window
// (indeterminate, percentage with an optional cancel button, or item counter), start and end
// notifications per window, and background bars driven by a thread-safe counter.
//
// Every begin answers a request id. Begin and end run on the main queue in call order, from any
// thread. A request for a window that already shows a sheet is refused: its sheet is never shown,
// its cancel handler is called and a warning is logged. Ending by request id ends only that
// request's own sheet; ending by window ends whatever the window shows. Every end yields exactly
// one "RVProgressEndProgressForWindow".
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class RVProgressWindow;
class RVProgressWithPercentsWindow;

extern const QString kRVProgressStartProgressForWindow;   // "RVProgressStartProgressForWindow"
extern const QString kRVProgressEndProgressForWindow;     // "RVProgressEndProgressForWindow"
extern const QString kRVProgressRequestIDKey;             // user info: the request id, when known

using RVProgressRequestID = std::uint64_t;   // 0: nothing was requested

class RVProgressDelegate {
public:
    virtual ~RVProgressDelegate() = default;
    virtual bool shouldShowProgressForWindow(QWidget* window, const QString& title) = 0;
};

class RVProgress {
public:
    using CancelHandler = std::function<void()>;

    // Indeterminate sheet: a full bar with a running flare. Nothing for a null window.
    static RVProgressRequestID beginProgressForWindow(QWidget* window, const QString& title = {},
                                                      RVProgressDelegate* delegate = nullptr, bool animated = true);
    // Percentage sheet; a null window means the main window when it is active, else a deferred
    // request shown once the main window becomes active.
    static RVProgressRequestID beginProgressWithPercentsForWindow(QWidget* window, const QString& title,
                                                                  CancelHandler cancelHandler = {});
    static RVProgressRequestID beginProgressWithPercentsWithTitle(const QString& title)
    {
        return beginProgressWithPercentsForWindow(nullptr, title);
    }
    // Counter sheet of `count` items; it ends itself after the last increment.
    static RVProgressRequestID beginProgressWithItemsCount(std::int64_t count, QWidget* window, const QString& title,
                                                           CancelHandler cancel = {});
    // A sheet made by the caller (ownership passes to the progress).
    static RVProgressRequestID beginProgressWindow(RVProgressWindow* sheet, QWidget* window, bool animated = true,
                                                   CancelHandler cancel = {});

    // Ends one request: its sheet if it is showing, its deferred form if pending; other requests
    // stay. Posts one end notification with the request's window (none for an unknown id).
    static void endProgress(RVProgressRequestID request, bool animated = true);
    // Ends what the window shows; a null window (or the main window) also withdraws the deferred
    // request.
    static void endProgressForWindow(QWidget* window, bool animated = true);
    static void endProgress() { endProgressForWindow(nullptr); }

    // Main thread; answers for the state after the last completed main-queue step.
    static bool isProgressActive(QWidget* window);

    // Changes to the running percentage sheet (a null window: the main window when active, else
    // the deferred request), queued in call order with begin and end. Negative, infinite or NaN
    // progress is ignored.
    static void setProgress(double progress, QWidget* window = nullptr);
    static void setTitle(const QString& title, QWidget* window = nullptr);
    static void updateProgressTitle(const QString& title, QWidget* window);
    static void setPercentsHidden(bool hidden, QWidget* window = nullptr);
    static void forceHangAnimationForWindow(QWidget* window);
    static void incrementCounterForWindow(QWidget* window);

    static void setMainWindow(QWidget* window);
    static QWidget* mainWindow();
    static RVProgressWindow* progressWindowForWindow(QWidget* window);

    static void runBlock(std::function<void()> block);

    // Background bars (objects that are also RVProgressBarProtocol); they are held weakly.
    static void registerBackgroundProgressBar(QObject* bar);
    static void beginBackgroundProgress();
    static void endBackgroundProgress();
    static void setBackgroundProgress(double progress);
    static bool isBackgroundProgressActive();
    static void timerFired();
    static void setSimulativeEndlessBackgroundProgress(double amount, double seconds);
    static void prepareForSimulativeBackgroudProgress();
    static void stopSimulativeBackgroundProgress();

    // Forgets every sheet, request and bar without notifications (tests).
    static void resetForTesting();
};

// From any thread. The bars are refreshed at most once per 1 % of the maximum; with no maximum
// (0 or less) the count still moves but nothing is refreshed.
void RVProgressUpdate(std::int64_t delta);
void RVProgressReset();
void RVProgressSetMax(std::int64_t max);
std::int64_t RVProgressGet();
std::int64_t RVProgressGetMax();
