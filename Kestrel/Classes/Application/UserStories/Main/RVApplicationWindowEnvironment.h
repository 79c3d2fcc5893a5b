#pragma once
// The window classes' view of the running application: the document controller opens files and
// new windows, the injector makes the panels by protocol (placeholders for those without a class of their own),
// and the onboarding flag is the user-level screen's.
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

private:
    QPointer<RVDocumentController> m_controller;
};
