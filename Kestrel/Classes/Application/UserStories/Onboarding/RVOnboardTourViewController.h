#pragma once
// The tour screen of onboarding: the tour is a web page of ours, opened in the user's browser
// (only an https address from the bundle's external properties; nothing is loaded or run here).
// Its way on leaves onboarding for the open-image screen. The screen takes no drops.
#include "RVOnboardingViewController.h"

#include <QPointer>
#include <QPushButton>


class RVOnboardTourViewController : public RVOnboardingViewController {
    Q_OBJECT
public:
    using RVOnboardingViewController::RVOnboardingViewController;

    static QString tourLink();   // empty when missing or not an https address
    // Opens the tour in the browser; false when there is no usable address or no browser.
    bool openTour();
    // Marks onboarding as shown and leaves it.
    void skipPcView();
    void newUserTransitFromOnboarding() override;

    QPushButton* openTourButton()
    {
        (void)view();
        return m_openButton;
    }
    QPushButton* skipButton()
    {
        (void)view();
        return m_skipButton;
    }

protected:
    QWidget* loadView() override;

private:
    QPointer<QPushButton> m_openButton;
    QPointer<QPushButton> m_skipButton;
};
