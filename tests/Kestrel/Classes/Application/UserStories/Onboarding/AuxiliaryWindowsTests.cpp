/*
 * Checks the form rules, alert texts and stored run count of the email window, and that the modal
 * rate window ends with yes whichever button is clicked. The codes returned by the form check are
 * the ones the alert lookup takes, with 0 for an accepted form.
 */
#include "Application/UserStories/AuxiliaryWindows/RVEmailCollectorWindow.h"
#include "Application/UserStories/AuxiliaryWindows/RVRateWindow.h"

#include "TestPaths.h"

#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(EmailCollector, ChecksTheNameThenTheTrimmedAddress)
{
    struct Case {
        const char* name;
        const char* email;
        int code;
    };
    // Only the address is trimmed: a name of one space passes, while an empty one gives 7.
    const Case cases[] = {{"", "a@b.com", 7}, {"Ann", "not an address", 5}, {"Ann", " ann@example.com\n", 0}, {" ", "a@b.co", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RVEmailCollectorWindow::checkForm(QString::fromLatin1(c.name), QString::fromLatin1(c.email)), c.code) << c.email;
}

TEST(EmailCollector, EveryUnknownCodeAsksForAConnection)
{
    const QString connection = QStringLiteral("Internet connection is required.");
    // Code 0 means success in checkForm but gets the connection text here, so texts should be
    // asked for only after a failure.
    for (int code : {0, 1, 4, 10, 99})
        EXPECT_EQ(RVEmailCollectorWindow::alertTextsForErrorCode(code).first, connection) << code;
    EXPECT_EQ(RVEmailCollectorWindow::alertTextsForErrorCode(6), RVEmailCollectorWindow::alertTextsForErrorCode(5));
    EXPECT_EQ(RVEmailCollectorWindow::alertTextsForErrorCode(7).first, QStringLiteral("We think there is an error in the name field."));
    EXPECT_TRUE(RVEmailCollectorWindow::alertTextsForErrorCode(3).second.isEmpty());
}

TEST(EmailCollector, KeepsTheRunCount)
{
    rvtest::ScopedHome home;
    // The reload drops values read before the home folder was switched.
    RVUserDefaults::standard().reload();
    RVEmailCollectorWindow::setEmailCollectorAppRunCount(4);
    EXPECT_EQ(RVEmailCollectorWindow::emailCollectorAppRunCount(), 4);
}

TEST(RateWindow, EveryButtonEndsTheRunWithYes)
{
    for (const char* name : {"cancelButton", "feedbackButton", "reviewButton"}) {
        // Queued before runWindow, which does not return until the window is closed; the click
        // therefore has to run from inside its loop.
        RVScheduler::main().async([name] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* window = qobject_cast<RVRateWindow*>(widget); window && window->isVisible())
                    window->findChild<QPushButton*>(QString::fromLatin1(name))->click();
        });
        EXPECT_TRUE(RVRateWindow::runWindow()) << name;
    }
}

} // namespace
