#pragma once
// The window that asks the user to review the application: Cancel, Review and Feedback, each of
// which closes it. No path of the editor opens it: the hook called after an export does nothing.
#include "RVServices/Views/RVTopBarLessWindow.h"

class RVRateWindow : public RVTopBarLessWindow {
    Q_OBJECT
public:
    explicit RVRateWindow(QWidget* parent = nullptr);

    // Runs the window modally; true whichever button ended it.
    static bool runWindow();
    static void runWindowIfNeeded() {}

    void cancel();
    void review();
    void feedback();

signals:
    void closed(int code);

private:
    void closeWithCode();
};
