/*
 * Puts itself on a dimming cover while it is shown; a non-null m_dimmer marks that state.
 * showInWindow() builds the cover and becomes its content, and windowModalResponse() undoes this
 * before it reports the code.
 */
#include "RVServices/Views/RVAbstractOverlayWindow.h"

RVAbstractOverlayWindow::RVAbstractOverlayWindow(QWidget* parent) : QWidget(parent) {}

RVAbstractOverlayWindow::~RVAbstractOverlayWindow()
{
    if (m_dimmer) {
        // The cover is this widget's parent, so deleting it while still attached would delete this
        // widget a second time.
        setParent(nullptr);
        delete m_dimmer;
    }
}

void RVAbstractOverlayWindow::showInWindow(QWidget* window, std::function<void(int)> completion)
{
    if (!window || m_dimmer)
        return;
    m_completion = std::move(completion);
    m_dimmer = new RVAbstractDimmWindow(window);
    m_dimmer->setContentView(this);
    m_dimmer->showInWindow(window);
}

void RVAbstractOverlayWindow::windowModalResponse(int response)
{
    if (!m_dimmer)
        return;
    RVAbstractDimmWindow* dimmer = m_dimmer;
    // Cleared first, so a repeated response returns early; the completion runs last, when the
    // overlay can already be shown again.
    m_dimmer = nullptr;
    hide();
    setParent(nullptr);
    dimmer->dismiss();
    dimmer->deleteLater();
    if (auto completion = std::move(m_completion))
        completion(response);
}
