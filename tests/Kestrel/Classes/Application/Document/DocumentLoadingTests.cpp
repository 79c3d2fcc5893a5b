/*
 * Opens pictures through a document backed by a scripted engine and a scheduler moved by hand,
 * then checks what the user, the window, the history and observers see. The engine's answer is set
 * before open starts the load; an answer set to Later is held until answerPending or failPending
 * delivers it, and follow-up work shows once the main scheduler runs or advances. A parameterized
 * suite crosses three kinds of refused picture with launch modes 0, 1 and 2. The tests after it
 * cover progress sheets, stale answers, the joint failure report, the host plug-ins check and the
 * installing of looks. They read counters and lists that the fixture keeps, such as alerts,
 * emptyWindows and installedLooks.
 */
#include "DocumentTestSupport.h"

#include "Application/Document/Validation/RVContentValidationService.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Common/Progress/RVProgress.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/RVSApplication.h"
#include "Common/Progress/RVProgressWindow.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVImageOrientationModel.h"
#include "RVCore/RVCoreNotifications.h"

#include <QImage>

using rvtest::ScriptedAnswer;
using ::testing::Return;

namespace {

// One refused load and the alert it must produce. The start of name selects the file the test puts
// on disk, while answer and canvas fix what the engine reports, so the two have to be kept in step
// by hand.
struct FailureCase {
    const char* name;
    std::uint64_t launchMode;
    ScriptedAnswer answer;
    QSizeF canvas;
    const char* message;       // "%1": the file's name
    const char* informative;   // "%1": the application's name
};

const char* const kCouldNotOpen = "The file \"%1\" could not be opened.";
// The apostrophe is U+2019, so this text has to be decoded as UTF-8, as filled does; a Latin-1
// reading would break the comparison.
const char* const kDamaged = "It may be damaged or use a file format that %1 doesn\u2019t recognize.";
const char* const kSize = "Incorrect image size";
const char* const kMinSize = "The minimum image size is 50x50 pixels.";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name << " in launch mode " << c.launchMode;
}

// WithParamInterface adds the parameter to a fixture that plain TEST_F tests share as well.
class LoadFailure : public DocumentTest, public ::testing::WithParamInterface<FailureCase> {};

// Every case runs the same path: one alert, a closed document, a hidden window, no load
// notification, and then the single ending that belongs to the launch mode.
TEST_P(LoadFailure, TellsTheUserAndEndsByLaunchMode)
{
    const FailureCase& c = GetParam();
    launchMode = c.launchMode;
    // Answer and canvas size must be in place before open, because the load may consult both
    // before open returns.
    processor->setAnswer(c.answer);
    ON_CALL(*processor, canvasSize()).WillByDefault(Return(c.canvas));
    QString path;
    if (QByteArray(c.name).startsWith("text"))
        path = makeFile(QStringLiteral("notes.jpg"), "just some text\n");
    else if (QByteArray(c.name).startsWith("small")) {
        path = dir.filePath(QStringLiteral("narrow.png"));
        // Only the width breaks the 50x50 minimum, by one pixel; the height of 600 is well above
        // it.
        QImage(49, 600, QImage::Format_RGB32).save(path);
    } else
        path = dir.filePath(QStringLiteral("gone.jpg"));
    int loadedPosts = 0;
    // The null sender matches posts from any document, which is needed because open has not made
    // the document yet.
    auto loaded = RVNotificationCenter::defaultCenter().observe(kRVDocumentDidLoad, nullptr,
                                                               [&](const RVNotification&) { ++loadedPosts; });

    // The refused picture's window is gone before the alert shows.
    bool windowShownAtAlert = false;
    // Each alert appends two strings, so a list of two entries means exactly one alert.
    RVDocumentEnvironment::shared().showAlert = [&](const QString& message, const QString& informative) {
        alerts << message << informative;
        // Visibility is sampled inside the callback, since a look after open could not tell
        // whether the window went before or after the alert.
        windowShownAtAlert = window.isVisible();
    };
    // The window is shown first so that the later checks for a hidden window prove that the load
    // hid it.
    window.show();
    open(path);
    if (c.launchMode == RVLaunchModePhotosExtension) {
        // Inside the photo-library extension its controller starts the load.
        document->loadDocument();
        RVScheduler::main().runUntilIdle();
    }

    const QString name = QFileInfo(path).fileName();
    // This has to be an ASSERT, as the lines below index entries 0 and 1.
    ASSERT_EQ(alerts.size(), 2) << c.name;
    // Fills "%1" only where the text has one: kCouldNotOpen with gone.jpg gives The file
    // "gone.jpg" could not be opened., while kSize comes back unchanged. Calling arg on a text
    // without a placeholder would make Qt log a warning.
    auto filled = [](const char* text, const QString& value) {
        const QString t = QString::fromUtf8(text);
        return t.contains(QLatin1String("%1")) ? t.arg(value) : t;
    };
    EXPECT_EQ(alerts[0], filled(c.message, name));
    EXPECT_EQ(alerts[1], filled(c.informative, RVSApplication::nameString()));
    EXPECT_TRUE(document->isClosed());
    EXPECT_FALSE(windowShownAtAlert);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(document->documentLoaded());
    EXPECT_EQ(loadedPosts, 0);
    EXPECT_FALSE(RVProgress::isProgressActive(&window)) << "the loading sheet must end";
    EXPECT_FALSE(history->isHistoryRegistrationDisabled());

    // The launch-mode step follows 0.1 s after the alert, not before.
    RVScheduler::main().advance(0.05);
    // An exitStatus of -1 means no exit was asked for, so a sum of 0 proves that none of the three
    // counted endings has happened at 0.05 s.
    EXPECT_EQ(emptyWindows + hostTerminations + (exitStatus >= 0 ? 1 : 0), 0);
    // 0.05 + 0.06 = 0.11 s, just past the 0.1 s delay.
    RVScheduler::main().advance(0.06);
    // Mode 0 opens an empty window, mode 1 marks the plug-in edit as cancelled and mode 2 exits.
    // Each check also runs in the other two modes with the opposite expectation, so an extra
    // ending fails as well as a missing one.
    EXPECT_EQ(emptyWindows, c.launchMode == 0 ? 1 : 0);
    EXPECT_EQ(RVSPluginModeManager::sharedManager().isEditCancelled(), c.launchMode == 1);
    EXPECT_EQ(exitStatus, c.launchMode == 2 ? 527 : -1);
}

// Crosses 3 kinds with 3 launch modes into 9 cases. A new kind needs a file branch in the test
// too, or it falls through to the path that does not exist.
std::vector<FailureCase> failureCases()
{
    std::vector<FailureCase> cases;
    // In the "small" row the engine does not fail, so the refusal must come from the 49-pixel
    // width. The other two rows fail in the engine and leave the canvas at the invalid default
    // size.
    const struct {
        const char* name;
        ScriptedAnswer answer;
        QSizeF canvas;
        const char* message;
        const char* informative;
    } kinds[] = {
        {"text", ScriptedAnswer::Failure, QSizeF(), kCouldNotOpen, kDamaged},
        {"small", ScriptedAnswer::Immediately, QSizeF(49, 600), kSize, kMinSize},
        {"missing", ScriptedAnswer::Failure, QSizeF(), kCouldNotOpen, kDamaged},
    };
    for (const auto& k : kinds)
        for (std::uint64_t mode : {0, 1, 2})
            cases.push_back({k.name, mode, k.answer, k.canvas, k.message, k.informative});
    return cases;
}

// Builds names such as textMode0 and smallMode2. GoogleTest requires them to be unique and free of
// spaces and punctuation, so a new kind's name must keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(, LoadFailure, ::testing::ValuesIn(failureCases()), [](const auto& info) {
    return std::string(info.param.name) + "Mode" + std::to_string(info.param.launchMode);
});

} // namespace

namespace {

// Gives an empty string when the window has no sheet, so a missing sheet shows up as a failed
// comparison and not as a null dereference.
QString progressTitle(QWidget* window)
{
    auto* sheet = RVProgress::progressWindowForWindow(window);
    return sheet ? sheet->progressTitle() : QString();
}

class DocumentLoading : public DocumentTest {
protected:
    // Progress sheets are reached through static functions and not held by the fixture, so they
    // are reset here to keep one test's sheets out of the next.
    void TearDown() override
    {
        DocumentTest::TearDown();
        RVProgress::resetForTesting();
    }
    // Looks the service up through the current document on each call, because open replaces
    // document. It must not be called while document is null.
    std::shared_ptr<RVAppStateService> state() { return document->appStateService(); }
};

// Checks the state twice, once with the engine's answer held back and once after it arrives, so
// that a step taken too early fails the first half.
TEST_F(DocumentLoading, EditingBeginsOnlyOnceTheEngineHasTheImage)
{
    processor->setAnswer(ScriptedAnswer::Later);
    int loadedPosts = 0;
    auto loaded = RVNotificationCenter::defaultCenter().observe(kRVDocumentDidLoad, nullptr,
                                                               [&](const RVNotification& n) {
                                                                   ++loadedPosts;
                                                                   EXPECT_EQ(n.sender, document->notificationSender());
                                                               });
    open(makeFile(QStringLiteral("photo.jpg")));

    EXPECT_EQ(requestedProtocol, std::type_index(typeid(RVCor18ImageProcessorProtocol)));
    EXPECT_EQ(state()->currentMode(), RVModeTransit) << "the post-escape hold keeps the transition";
    EXPECT_TRUE(RVProgress::isProgressActive(&window));
    EXPECT_EQ(progressTitle(&window), QStringLiteral("Loading..."));
    // Registration is off only while the load is pending; it has to be back on after success, as
    // checked below, and after failure, as LoadFailure checks.
    EXPECT_TRUE(history->isHistoryRegistrationDisabled());

    processor->answerPending();
    RVScheduler::main().runUntilIdle();

    EXPECT_TRUE(document->documentLoaded());
    EXPECT_EQ(state()->currentMode(), RVModeHand);
    EXPECT_EQ(state()->workingProcessor(), document->imageProcessor());
    EXPECT_TRUE(document->processedThumbnail());
    EXPECT_EQ(workspaceResets, 1) << "a new image gets the default workspace";
    EXPECT_EQ(loadedPosts, 1);
    EXPECT_FALSE(RVProgress::isProgressActive(&window));
    EXPECT_FALSE(history->isHistoryRegistrationDisabled());
    EXPECT_TRUE(alerts.isEmpty());
    // The plug-ins check runs some time after the load has finished, so the clock has to move
    // before it can be counted.
    RVScheduler::main().advance(0.5);
    EXPECT_EQ(hostPluginChecks, 1) << "the host plug-ins check follows a load in launch mode 0";
}

TEST_F(DocumentLoading, LongStateChangesOfTheProcessorShowProcessing)
{
    open(makeFile(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(document->documentLoaded());
    EXPECT_EQ(state()->imageOrientationModel()->processor(), document->imageProcessor());
    ASSERT_FALSE(RVProgress::isProgressActive(&window));

    // Senders are compared by address, and the address of the interface part can differ from that
    // of the whole object, so the cast picks the pointer to post with.
    const void* sender = static_cast<const RVImageProcessorProtocol*>(processor.get());
    auto& center = RVNotificationCenter::defaultCenter();
    center.post(kRVImageProcessorHardStateStartChangeNotification, nullptr);   // another processor's
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(RVProgress::isProgressActive(&window));
    center.post(kRVImageProcessorHardStateStartChangeNotification, sender);
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(RVProgress::isProgressActive(&window));
    EXPECT_EQ(progressTitle(&window), QStringLiteral("Processing..."));
    center.post(kRVImageProcessorHardStateFinishChangeNotification, sender);
    // Time is advanced here, not just run to idle, to let the sheet finish closing.
    RVScheduler::main().advance(1);
    EXPECT_FALSE(RVProgress::isProgressActive(&window));

    document->close();   // a closed document shows nothing more
    center.post(kRVImageProcessorHardStateStartChangeNotification, sender);
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(RVProgress::isProgressActive(&window));
}

TEST_F(DocumentLoading, RawProcessingTitleAfterTenSecondsAndNeverAfterTheLoadEnds)
{
    processor->setAnswer(ScriptedAnswer::Later);
    open(makeFile(QStringLiteral("shot.nef")));
    // 9.9 s is just short of the ten-second mark and the next 0.2 s reaches 10.1 s, so the title
    // has to change between the two.
    RVScheduler::main().advance(9.9);
    EXPECT_EQ(progressTitle(&window), QStringLiteral("Loading..."));
    RVScheduler::main().advance(0.2);
    EXPECT_EQ(progressTitle(&window), QStringLiteral("RAW Processing..."));

    // A second document whose load ends first never shows it.
    document.reset();
    RVProgress::resetForTesting();
    // A fresh processor carries no pending answer over from the first load. Its canvas size has to
    // be set again, and 400x300 is above the 50x50 minimum.
    processor = std::make_shared<rvtest::ScriptedImageProcessor>();
    processor->setAnswer(ScriptedAnswer::Later);
    ON_CALL(*processor, canvasSize()).WillByDefault(Return(QSizeF(400, 300)));
    open(makeFile(QStringLiteral("other.nef")));
    RVScheduler::main().advance(5);
    processor->failPending();
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(RVProgress::isProgressActive(&window)) << "a failed load ends its sheet";
    // 5 + 10 = 15 s after this load began, so a title step still scheduled for ten seconds would
    // have shown by now.
    RVScheduler::main().advance(10);
    EXPECT_FALSE(RVProgress::isProgressActive(&window)) << "and its RAW Processing step";
}

TEST_F(DocumentLoading, FullScreenLoadWithinTwoSecondsShowsNoSheet)
{
    fullScreen = true;
    processor->setAnswer(ScriptedAnswer::Later);
    int sheets = 0;
    // Counts sheet starts instead of looking for a sheet at the end, which would miss one that
    // opened and closed in between.
    auto started = RVNotificationCenter::defaultCenter().observe(kRVProgressStartProgressForWindow, nullptr,
                                                                [&](const RVNotification&) { ++sheets; });
    open(makeFile(QStringLiteral("photo.jpg")));
    RVScheduler::main().advance(1.5);
    processor->answerPending();
    // Runs on to 4.5 s, past the two-second mark, so a sheet that was merely delayed would be
    // counted.
    RVScheduler::main().advance(3);
    EXPECT_EQ(sheets, 0);
    EXPECT_TRUE(document->documentLoaded());
}

// An answer is stale when the document has since taken another processor or when its processor has
// become invalid. Either way the load ends as cancelled: sheet closed, registration back on, no
// picture taken over and no alert.
TEST_F(DocumentLoading, StaleAnswersOnlyEndTheLoad)
{
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "processor replaced" : "processor invalid");
        processor = std::make_shared<rvtest::ScriptedImageProcessor>();
        processor->setAnswer(ScriptedAnswer::Later);
        int cancelled = 0;
        auto observer = RVNotificationCenter::defaultCenter().observe(
            RVDocumentNotification::loadCancelled(), nullptr, [&](const RVNotification&) { ++cancelled; });
        open(makeFile(QStringLiteral("photo.jpg")));
        if (replaced)
            document->setImageProcessor(std::make_shared<rvtest::ScriptedImageProcessor>());
        else
            processor->makeInvalid();
        // The late answer is a success, so the missing thumbnail and workspace reset show that the
        // document dropped it.
        processor->answerPending();
        RVScheduler::main().runUntilIdle();

        EXPECT_EQ(cancelled, 1);
        EXPECT_TRUE(alerts.isEmpty());
        EXPECT_FALSE(document->processedThumbnail());
        EXPECT_FALSE(RVProgress::isProgressActive(&window));
        EXPECT_FALSE(history->isHistoryRegistrationDisabled());
        EXPECT_EQ(workspaceResets, 0);
    }
}

TEST_F(DocumentLoading, OriginalThatIsNoRegularFileIsNeverHandedToTheEngine)
{
    // A saved edit may name a folder (or a pipe or device) as its original.
    const QString folder = dir.filePath(QStringLiteral("photo.jpg"));
    QDir().mkpath(folder);
    processor->setAnswer(ScriptedAnswer::Failure);
    // The engine is still asked once, but with an empty URL list. A call that carries the folder's
    // URL matches no expectation and fails the test.
    EXPECT_CALL(*processor, loadImageFromURLs(QList<QUrl>{}, ::testing::_, ::testing::_, ::testing::_, ::testing::_));
    open(folder);
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.first(), QStringLiteral("The file \"photo.jpg\" could not be opened."));
}

TEST_F(DocumentLoading, PicturesThatFailTogetherAreToldInOneReport)
{
    QStringList listed;
    // The presenter is static and refers to the local listed, so it must be cleared before this
    // test returns.
    RVContentValidationService::setResultsPresenter([&](const QStringList& names) { listed = names; });
    // Replaces the single alert with the shared service: each failure is recorded with its
    // follow-up step, and the handler is called as well when now is set.
    RVDocumentEnvironment::shared().reportUnopenedFile = [](const QString& name, std::int64_t reason, std::function<void()> after,
                                                            bool now) {
        RVContentValidationService::shared().recordInvalidContent(name, reason, std::move(after));
        if (now)
            RVContentValidationService::shared().contentIsInvalidHandler();
    };
    processor->setAnswer(ScriptedAnswer::Failure);
    // Keeps all three documents alive, since each open overwrites document.
    std::vector<std::shared_ptr<RVCorDocument>> opened;
    for (const char* name : {"first.jpg", "second.jpg", "third.jpg"}) {
        open(makeFile(QString::fromLatin1(name)));
        opened.push_back(document);
    }
    EXPECT_TRUE(alerts.isEmpty()) << "no alert per file";
    EXPECT_TRUE(listed.isEmpty()) << "the report waits for the last failure";
    EXPECT_EQ(emptyWindows, 0) << "the open-image screen waits for the report";
    RVScheduler::main().advance(RVContentValidationService::kReportDelay);
    EXPECT_EQ(listed, (QStringList{"first.jpg", "second.jpg", "third.jpg"}));
    // Three documents failed, yet their follow-up steps together may open only one window.
    RVScheduler::main().advance(1);
    EXPECT_EQ(emptyWindows, 1) << "one window follows the report";
    RVContentValidationService::setResultsPresenter({});
}

TEST_F(DocumentLoading, HostPluginsCheckWaitsForTheWindowsSheetAndRunsOnce)
{
    open(makeFile(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(document->documentLoaded());
    // A sheet begun by other work on the same window holds the check back: nothing runs for a full
    // second, then it runs within 0.25 s of the sheet's end.
    const auto other = RVProgress::beginProgressForWindow(&window, QStringLiteral("Exporting"));
    RVScheduler::main().advance(1);
    EXPECT_EQ(hostPluginChecks, 0);
    RVProgress::endProgress(other, false);
    RVScheduler::main().advance(0.25);
    EXPECT_EQ(hostPluginChecks, 1);
    RVScheduler::main().advance(2);
    EXPECT_EQ(hostPluginChecks, 1);
}

// Onboarding mode has to be forced before the URL is set, so the document is built by hand instead
// of with open. The screen is told the type name, and the engine has answered nothing by then.
TEST_F(DocumentLoading, OnboardingScreenCompletesBeforeLoading)
{
    auto doc = RVCorDocument::newInstance();
    doc->appState()->forceTransit(RVModeOnboarding);
    QVariantMap info;
    auto observer = RVNotificationCenter::defaultCenter().observe(
        kRVOnboardingAutoCompleteNotification, doc->appState().get(), [&](const RVNotification& n) { info = n.userInfo; });
    doc->addWindowController(&window);
    doc->setURL(QUrl::fromLocalFile(makeFile(QStringLiteral("photo.jpg"))), QStringLiteral("public.jpeg"));
    EXPECT_EQ(info.value(QStringLiteral("typeName")).toString(), QStringLiteral("public.jpeg"));
    EXPECT_EQ(processor->answeredCount(), 0);
}

// Derives the identifier from the name, so "Vivid" gets "UUID-Vivid", the same pair the plug-in
// test passes to setPreset.
std::shared_ptr<rvtest::MockPresetModel> look(const QString& name)
{
    auto preset = std::make_shared<::testing::NiceMock<rvtest::MockPresetModel>>();
    ON_CALL(*preset, name()).WillByDefault(Return(name));
    ON_CALL(*preset, uuid()).WillByDefault(Return(QStringLiteral("UUID-") + name));
    return preset;
}

TEST_F(DocumentLoading, LightroomLookIsInstalledBeforeTheDocumentAnnouncesItself)
{
    launchMode = RVLaunchModePlugin;
    auto& plugin = RVSPluginModeManager::sharedManager();
    plugin.configureWithArguments({QStringLiteral("app"), QStringLiteral("-RVPluginMode")});
    plugin.setPreset(QStringLiteral("Vivid"), QStringLiteral("UUID-Vivid"));
    QString askedUUID;
    // Returns the look whatever identifier is asked for, which is why the identifier is recorded
    // and checked separately.
    RVDocumentEnvironment::shared().extractPresetWithUUID = [&](const QString& uuid) -> RVPresetModelPtr {
        askedUUID = uuid;
        return look(QStringLiteral("Vivid"));
    };
    QStringList looksAtLoad;
    // Copies the installed looks at the moment of the post; a check after open could not show
    // which came first.
    auto observer = RVNotificationCenter::defaultCenter().observe(kRVDocumentDidLoad, nullptr,
                                                                 [&](const RVNotification&) { looksAtLoad = installedLooks; });
    open(makeFile(QStringLiteral("photo.jpg")));
    EXPECT_EQ(askedUUID, QStringLiteral("UUID-Vivid"));
    EXPECT_EQ(looksAtLoad, QStringList{QStringLiteral("Vivid")});
    EXPECT_FALSE(document->appState()->isNeedValidatePresetGroup());
}

TEST_F(DocumentLoading, AutoEnhancerLookAfterAUserLevelIsChosenOnce)
{
    QString asked;
    RVDocumentEnvironment::shared().loadPresetsFromGroupIdentifier = [&](const QString& group) {
        asked = group;
        // The wanted look is second in the list, so simply taking the first of the group would
        // fail.
        return QList<RVPresetModelPtr>{look(QStringLiteral("Other")), look(QStringLiteral("AI Auto Enhancer"))};
    };
    document = RVCorDocument::newInstance();
    // The user level must be set before the URL and window start the load, as it decides which
    // group is asked for: level 2 asks for "Professional".
    document->appState()->setUserLevel(2);
    document->setURL(QUrl::fromLocalFile(makeFile(QStringLiteral("photo.jpg"))));
    document->addWindowController(&window);
    RVScheduler::main().runUntilIdle();

    EXPECT_EQ(asked, QStringLiteral("Professional"));
    EXPECT_EQ(installedLooks, QStringList{QStringLiteral("AI Auto Enhancer")});
    // The single true says that the look was installed once, with history registration off.
    EXPECT_EQ(installedWhileRegistrationOff, QList<bool>{true});
    EXPECT_FALSE(history->isHistoryRegistrationDisabled()) << "registration comes back after the look";

    // A later entry into editing does not apply it again.
    document->appState()->forceTransit(RVModeBrush);
    document->loadModel();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(installedLooks.size(), 1);
}

} // namespace
