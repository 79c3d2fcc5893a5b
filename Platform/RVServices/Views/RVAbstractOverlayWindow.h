#pragma once
// A panel shown over a window, centred, with the window dimmed behind it; it ends with a response
// code handed to the completion (0 for OK-like ends, -1001 when aborted).
#include "RVServices/Views/RVAbstractDimmWindow.h"

#include <functional>

class RVAbstractOverlayWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAbortedResponse = -1001;
    explicit RVAbstractOverlayWindow(QWidget* parent = nullptr);
    ~RVAbstractOverlayWindow() override;

    void showInWindow(QWidget* window, std::function<void(int)> completion = {});
    // Ends the overlay once; later calls do nothing.
    void windowModalResponse(int response);
    bool isShownInWindow() const { return m_dimmer != nullptr; }

private:
    RVAbstractDimmWindow* m_dimmer = nullptr;
    std::function<void(int)> m_completion;
};
