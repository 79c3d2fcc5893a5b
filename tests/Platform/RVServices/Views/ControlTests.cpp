/*
 * Checks small view classes by calling them directly or sending them synthetic clicks, then
 * comparing what they report with a fixed expectation. Callbacks write into local lists and small
 * subclasses count calls, so a report that is missing or repeated shows up as a wrong list or
 * number. The spinner test switches the shared scheduler to a manual clock and has to switch it
 * back before it ends. The last test writes a real file, because it asks whether a URL still leads
 * to that file.
 */
#include "RVServices/Views/RVAbstractOverlayWindow.h"
#include "RVServices/Views/RVAbstractViewController.h"
#include "RVServices/Views/RVSOpenDragView.h"
#include "RVServices/Views/RVSSegmentedControl.h"
#include "RVServices/Views/RVSSpinner.h"

#include "RVFoundation/RVScheduler.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(SegmentedControl, AClickSelectsAndReportsANewSegmentOnly)
{
    RVSSegmentedControl control;
    control.resize(90, 20);
    control.setSegments({"Basic", "Color", "Detail"});
    QList<int> reported;
    control.setAction([&](int segment) { reported << segment; });
    // Selecting from code must stay silent: the list checked below holds the clicked segment
    // alone, without this 0.
    control.setSelectedSegment(0);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.rectForSegment(2).center());
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.rectForSegment(2).center());
    EXPECT_EQ(control.selectedSegment(), 2);
    EXPECT_EQ(reported, QList<int>{2});
    // Three segments give indices 0 to 2, so 7 is out of range and leaves nothing selected, which
    // reads as -1.
    control.setSelectedSegment(7);
    EXPECT_EQ(control.selectedSegment(), -1);
}

TEST(OverlayWindow, EndsOnceWithItsResponse)
{
    QWidget window;
    window.resize(300, 200);
    RVAbstractOverlayWindow overlay;
    overlay.resize(100, 50);
    QList<int> responses;
    overlay.showInWindow(&window, [&](int response) { responses << response; });
    EXPECT_TRUE(overlay.isShownInWindow());
    overlay.windowModalResponse(RVAbstractOverlayWindow::kAbortedResponse);
    // The first response has already ended the overlay, so this 0 is dropped and the list keeps
    // its one entry, -1001.
    overlay.windowModalResponse(0);
    EXPECT_EQ(responses, QList<int>{-1001});
    EXPECT_FALSE(overlay.isShownInWindow());
}

class CountingController : public RVAbstractViewController {
public:
    int configures = 0, reloads = 0;
protected:
    void configureUI() override { ++configures; }
    void reloadUI() override { ++reloads; }
};

TEST(ViewModel, AChangeNoticeReloadsALoadedController)
{
    auto model = std::make_shared<RVAbstractViewModel>();
    CountingController controller;
    controller.setViewModel(model);
    model->notifyAboutChanges();
    EXPECT_EQ(controller.reloads, 0);      // no view yet
    controller.view();
    // Asking for the view again must not build it again. Loading it is no reload either, since the
    // next notice brings the count to just 1.
    controller.view();
    EXPECT_EQ(controller.configures, 1);
    model->notifyAboutChanges();
    EXPECT_EQ(controller.reloads, 1);
    controller.setViewModel(nullptr);       // a new model (or none) reloads once
    EXPECT_EQ(controller.reloads, 2);
    model->notifyAboutChanges();            // the old one is no longer heard
    EXPECT_EQ(controller.reloads, 2);
}

// Takes itself off the model's list from inside the callback. The model pointer is used unchecked,
// so set it before any notice is sent.
struct LeavingListener : RVAbstractModelObservingProtocol {
    RVAbstractViewModel* model = nullptr;
    int calls = 0;
    void modelDidChange(const QString&, const QVariantMap&) override
    {
        ++calls;
        model->removeListener(this);
    }
};

TEST(ViewModel, AListenerMayLeaveDuringANotice)
{
    RVAbstractViewModel model;
    LeavingListener first, second;
    first.model = second.model = &model;
    model.addListener(&first);
    model.addListener(&second);
    model.notifyAboutChanges();
    // The first notice must reach both listeners although the list shrinks while it is being sent;
    // this second one finds neither, so each count stays at 1.
    model.notifyAboutChanges();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

TEST(Spinner, TurnsOnTheSchedulersClockAndStops)
{
    RVScheduler::main().setManualClock(true);
    RVSSpinner spinner;
    spinner.startAnimation();
    // Time now moves only through advance: half a unit gives 6 steps, so the spinner takes 12 per
    // unit.
    RVScheduler::main().advance(0.5);
    EXPECT_EQ(spinner.step(), 6);
    spinner.stopAnimation();
    RVScheduler::main().advance(0.5);
    EXPECT_EQ(spinner.step(), 6);
    RVScheduler::main().setManualClock(false);
}

TEST(OpenDragView, OnlyLocalFilesCount)
{
    const QList<QUrl> urls{QUrl::fromLocalFile("/tmp/a.jpg"), QUrl("https://example.com/b.jpg"), QUrl::fromLocalFile("/tmp/c.cr2")};
    EXPECT_EQ(RVSOpenDragView::fileURLs(urls), (QList<QUrl>{urls[0], urls[2]}));
}

// A dropped file whose name is not UTF-8 (percent-encoded bytes in text/uri-list) is handed on as
// a URL that reaches it.
TEST(OpenDragView, ADroppedNameThatIsNotUtf8ReachesItsFile)
{
    QTemporaryDir dir;
    // The byte E9 followed by a dot is no valid UTF-8 sequence. The path stays a byte array and
    // goes to the system call directly, so no string conversion can alter the name.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9.jpg";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Slashes are left out of the encoding so the path keeps its parts, while E9 becomes %E9.
    const QList<QUrl> dropped{QUrl::fromEncoded("file://" + latin1.toPercentEncoding("/"))};
    const QList<QUrl> handed = RVSOpenDragView::fileURLs(dropped);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(QFileInfo(handed.first().toLocalFile()).isFile()) << handed.first().toString().toStdString();
    ::unlink(latin1.constData());
}

} // namespace
