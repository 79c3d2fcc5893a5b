#pragma once
// The window classes' view of the running application: the document controller opens files and
// new windows, the injector makes the panels by protocol, and the onboarding flag is the user-level
// screen's. A panel the editor shows must be bound: one that is not is logged and, in a debug build
// or with RV_STRICT_PANELS set (the test runs), ends the process with kUnboundPanelStatus; else it
// gets an empty placeholder. Nothing binds the documents navigation: that container stays empty.
#include "Application/Window/Support/RVWindowEnvironment.h"

#include <QPointer>

class RVDocumentController;

class RVApplicationWindowEnvironment : public RVWindowEnvironment {
public:
    explicit RVApplicationWindowEnvironment(RVDocumentController* controller) : m_controller(controller) {}

    void openDocument() override;
    void openDocumentInNewTab() override;
    void openFiles(const QStringList& paths, RVTransitHold hold) override;
    bool isOpenByDrag() const override;
    int documentCount() const override;
    void modeDidChange() override;
    void fireUsageEvent(const QString& name) override;
    void showBatchProcessing() override;
    RVViewController* makePanel(RVWindowPanel panel, const std::shared_ptr<RVMainModelProtocol>& model,
                                QObject* parent) override;
    std::shared_ptr<RVOnboardingViewControllerProtocol> onboardingClass() override;

    static constexpr int kUnboundPanelStatus = 70;

protected:
    // The controller bound to the panel; null when nothing is.
    virtual RVViewController* makeBoundPanel(RVWindowPanel panel, const std::shared_ptr<RVMainModelProtocol>& model,
                                             QObject* parent);

private:
    QPointer<RVDocumentController> m_controller;
};
