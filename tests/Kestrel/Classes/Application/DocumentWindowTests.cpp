// A product document with its real window: closing the window ends the document and lets both
// controller and window go.
#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Startup/RVApplicationBindings.h"
#include "Application/UserStories/Main/RVCorDocumentController.h"
#include "Application/Window/Window/RVWindow.h"
#include "TestPaths.h"

#include "RVFoundation/RVScheduler.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class ProductDocumentWindow : public testing::Test {
protected:
    void SetUp() override { RVApplicationBindings::install(controller); }

    // Declared before the controller, so the scoped home is in place when the controller is
    // constructed and goes after it.
    rvtest::ScopedHome home;
    RVCorDocumentController controller;
};

TEST_F(ProductDocumentWindow, GetsItsWindowAndClosesWithIt)
{
    const auto document = RVCorDocument::newInstance();
    document->makeWindowControllers();
    ASSERT_EQ(document->windowControllers().size(), 1);
    // A QPointer turns null when its object is destroyed, so the test can ask later whether the
    // window is gone without touching a dangling pointer.
    QPointer<RVWindow> window = qobject_cast<RVWindow*>(document->windowControllers().first());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("topbarContainer")));

    window->show();
    window->close();
    // No event loop runs in the test body, so objects waiting on deleteLater() would outlive the
    // checks below; this delivers their pending delete events now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(document->isClosed());
    EXPECT_FALSE(window);
    EXPECT_TRUE(document->windowControllers().isEmpty());
}

TEST_F(ProductDocumentWindow, TheDocumentCarriesOutItsOwnMarks)
{
    const auto document = RVCorDocument::newInstance();
    // Asserted first, so the later true can come from nothing but the reaction.
    ASSERT_FALSE(document->brushSettingsShowMask());
    document->reactionMark(RVDocumentReactions::kMaskShow);
    EXPECT_TRUE(document->brushSettingsShowMask());
}

} // namespace
