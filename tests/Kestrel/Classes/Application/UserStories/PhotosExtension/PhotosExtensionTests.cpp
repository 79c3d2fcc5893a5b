// The extension's root view routes keys to the commands (none while a progress shows), and the
// controller hands nothing back that it did not render.
#include "Application/UserStories/PhotosExtension/PhotoEditingViewController.h"
#include "Application/UserStories/PhotosExtension/RVExtensionContainerView.h"
#include "Service/Services/RVUIConst.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>

namespace {

// Adds nothing to the protocol; these tests only need a main model to be present.
struct PlainModel : RVMainModelProtocol {};

// Stands in for the commands behind the view: it notes what it is asked to do and returns preset
// answers. The hooks capture this, so a Recorder must stay alive and in place while they can be
// called.
struct Recorder {
    bool busy = false;
    bool answer = false;
    QList<int> executed;
    QList<std::int64_t> marks;

    RVExtensionContainerView::Hooks hooks()
    {
        RVExtensionContainerView::Hooks h;
        h.isProgressActive = [this](const auto&) { return busy; };
        // The key is noted before the answer is returned, so a refused key is recorded too.
        h.executeKey = [this](const auto&, const QKeyEvent& event) {
            executed << event.key();
            return answer;
        };
        h.reactionMark = [this](const auto&, std::int64_t mark) { marks << mark; };
        return h;
    }
};

// The same key goes through four situations: busy gives true with no command run, idle gives
// whatever the hook answers, true and then false, and a null model gives false.
TEST(ExtensionContainerView, KeysRunCommandsOnlyWhileNoProgressShows)
{
    RVExtensionContainerView view;
    auto model = std::make_shared<PlainModel>();
    view.setMainModel(model);
    Recorder recorder;
    view.setHooks(recorder.hooks());
    // The event is handed straight to performKeyEquivalent, so its return value can be checked
    // directly.
    const QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"));

    recorder.busy = true;
    EXPECT_TRUE(view.performKeyEquivalent(undo)) << "consumed";
    EXPECT_TRUE(view.consumesWhileBusy());
    EXPECT_TRUE(recorder.executed.isEmpty()) << "no command runs while a progress shows";

    recorder.busy = false;
    recorder.answer = true;
    EXPECT_TRUE(view.performKeyEquivalent(undo));
    recorder.answer = false;
    EXPECT_FALSE(view.performKeyEquivalent(undo));
    // Two entries, one for each idle call; the press made while busy added none.
    EXPECT_EQ(recorder.executed.size(), 2);

    view.setMainModel(nullptr);
    EXPECT_FALSE(view.performKeyEquivalent(undo)) << "without a main model nothing handles the key";
}

// Of the four releases only the backslash without modifiers may send a mark, and exactly one.
// Shift or Control with the same key, or another key, must send nothing.
TEST(ExtensionContainerView, OnlyAPlainBackslashReleaseEndsTheQuickCompare)
{
    RVExtensionContainerView view;
    auto model = std::make_shared<PlainModel>();
    view.setMainModel(model);
    Recorder recorder;
    view.setHooks(recorder.hooks());
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool compares;
    };
    for (const Case& c : {Case{Qt::Key_Backslash, Qt::NoModifier, true}, Case{Qt::Key_Backslash, Qt::ShiftModifier, false},
                          Case{Qt::Key_Backslash, Qt::ControlModifier, false}, Case{Qt::Key_A, Qt::NoModifier, false}}) {
        // One recorder serves all the cases, so marks from the case before must be dropped first.
        recorder.marks.clear();
        QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
        // sendEvent delivers synchronously, so the marks are complete when it returns.
        QCoreApplication::sendEvent(&view, &release);
        // As vectors: Qt compares two empty lists through a null pointer.
        EXPECT_EQ(std::vector<std::int64_t>(recorder.marks.begin(), recorder.marks.end()),
                  c.compares ? std::vector<std::int64_t>{RVUIIdQuickCompareKeyUp} : std::vector<std::int64_t>{})
            << c.key << " " << int(c.modifiers);
    }
}

// Even adjustment data carrying the extension's own identifier and payload is refused, and a fresh
// controller has nothing to confirm on cancel.
TEST(PhotoEditingController, NeverResumesAnEarlierEdit)
{
    // Declared before the controller, so it is destroyed after it.
    rvtest::ScopedHome home;
    PhotoEditingViewController controller;
    const PHAdjustmentData own(PhotoEditingViewController::extensionBundleIdentifier(), QStringLiteral("1.0"),
                               QByteArray(kRVExtensionAdjustmentData));
    EXPECT_FALSE(controller.canHandleAdjustmentData(own));
    EXPECT_FALSE(controller.shouldShowCancelConfirmation());
    EXPECT_TRUE(PhotoEditingViewController::extensionBundleIdentifier().endsWith(QLatin1String(".sidelume")));
}

// The input names a photo that is never created and the placeholder image is null, so there is
// nothing to render. The completion handler must still run, with a null output, after one alert.
TEST(PhotoEditingController, AFinishWithoutARenderHandsNothingBack)
{
    rvtest::ScopedHome home;
    PhotoEditingViewController controller;
    QStringList alerts;
    controller.setAlertHandler([&alerts](const QString& message, const QString&) { alerts << message; });
    auto input = std::make_shared<PHContentEditingInput>();
    input->setFullSizeImageURL(QUrl::fromLocalFile(home.path() + QStringLiteral("/photo.jpg")));
    input->setRenderedContentDirectory(home.path());
    controller.startContentEditingWithInput(input, QImage());
    int calls = 0;
    // Starts out non-null on purpose: only a handler that really passes null can make the later
    // comparison hold.
    PHContentEditingOutputPtr handedBack = std::make_shared<PHContentEditingOutput>(input);
    controller.finishContentEditingWithCompletionHandler([&](PHContentEditingOutputPtr output) {
        ++calls;
        handedBack = output;
    });
    // Read straight after the call, so the handler must have run before the finish returned, and
    // just once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handedBack, nullptr);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("The edited photo could not be rendered.")});
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/rendered.tiff")));
}

// The limit applies to each side and includes 50: 50x50 passes, while 40x60 fails on its width
// alone although its height is enough. A file that cannot be decoded has no size to judge and
// passes without an alert.
TEST(PhotoEditingController, TooSmallAPhotoIsRefusedAndAnUnreadableOneLeftToTheEngine)
{
    rvtest::ScopedHome home;
    PhotoEditingViewController controller;
    QStringList alerts;
    // Both texts go into one list, so a single alert shows up as exactly two entries.
    controller.setAlertHandler([&alerts](const QString& message, const QString& informative) { alerts << message << informative; });
    const QString small = home.path() + QStringLiteral("/small.png");
    const QString fine = home.path() + QStringLiteral("/fine.png");
    const QString junk = home.path() + QStringLiteral("/junk.jpg");
    QImage(40, 60, QImage::Format_RGB32).save(small);
    QImage(50, 50, QImage::Format_RGB32).save(fine);
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    EXPECT_TRUE(controller.validateSizeForURL(QUrl::fromLocalFile(fine)));
    EXPECT_TRUE(controller.validateSizeForURL(QUrl::fromLocalFile(junk)));
    // Checked before the small image is tried, so it proves that neither accepted file raised an
    // alert.
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(controller.validateSizeForURL(QUrl::fromLocalFile(small)));
    EXPECT_EQ(alerts, (QStringList{QStringLiteral("Incorrect image size"), QStringLiteral("The minimum image size is 50x50 pixels.")}));
}

} // namespace
