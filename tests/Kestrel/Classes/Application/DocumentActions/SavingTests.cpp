/*
 * Drives a document save from the request to the written package, with the image processor, the
 * panel, the alerts and the write all answered by the test. The fixture puts the shared main
 * scheduler on a manual clock and gives the document a processor that only queues its callbacks. A
 * save first asks that processor for a copy, then for a thumbnail render, and goes on to the write
 * after both answers, so a test answers the copy before the render and then runs the scheduler
 * until idle. Tests of the panel, the modes and a changed package go through
 * RVDocumentSaveCommands with hooks; the others call RVDocumentSaving directly.
 */
#include "Application/DocumentActions/RVDocumentSaveCommands.h"
#include "Application/DocumentActions/RVDocumentSaveNotice.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Application/DocumentActions/RVDocumentSaving.h"
#include "Application/Document/Model/RVCorDocument.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Services/RVAppStateService.h"

#include "RVCoreMocks.h"
#include "TestPaths.h"

#include "RVCore/RVImage.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testing::_;

// A processor whose copy and thumbnail render wait until the test answers them; it is its own copy.
class WaitingProcessor : public testing::NiceMock<rvtest::MockImageProcessor>,
                         public std::enable_shared_from_this<WaitingProcessor> {
public:
    // Both calls park their completion instead of running it, so a save stays suspended between
    // its steps. ON_CALL only sets the default behaviour and demands no call, so a test that never
    // reaches the processor does not fail for it.
    WaitingProcessor()
    {
        ON_CALL(*this, obtainCopyAndDisableShowMask(_, _)).WillByDefault([this](bool, RVProcessorCompletion c) {
            copies.push_back(std::move(c));
        });
        ON_CALL(*this, processLowResAndClampResultWithCompletionHandler(_)).WillByDefault([this](RVRenderCompletion c) {
            renders.push_back(std::move(c));
        });
    }
    // The processor must be owned by a shared_ptr, as it is in the fixture, or shared_from_this()
    // throws. Handing itself over as the copy means the render request that follows lands in the
    // same object's list.
    void answerCopy() { take(copies)(shared_from_this()); }
    void answerRender()
    {
        RVRenderResult result;
        // A small plain picture will do: the tests look at whether a thumbnail exists, not at its
        // pixels.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        result.image = RVImage::make(picture);
        take(renders)(result);
    }

    std::vector<RVProcessorCompletion> copies;
    std::vector<RVRenderCompletion> renders;

private:
    // Takes the oldest completion out of the list before the caller runs it, so a completion that
    // queues another one does not change the vector while it is being called from there. The list
    // must not be empty, since front() on an empty vector is undefined.
    template <typename T> static T take(std::vector<T>& list)
    {
        T first = std::move(list.front());
        list.erase(list.begin());
        return first;
    }
};

class Saving : public testing::Test {
protected:
    Saving()
    {
        // With the manual clock the time limit is reached through advance(), without real waiting.
        RVScheduler::main().setManualClock(true);
        document->setImageProcessor(processor);
        document->appState()->setCurrentWindow(&window);
    }
    ~Saving() override
    {
        // The body of the destructor runs before the members go, so work still queued finds the
        // document and the window alive. The scheduler is shared by the whole process, hence the
        // return to the normal clock for the next test.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }

    void save(RVSaveOperation operation = RVSaveOperationSave)
    {
        // The write callback notes the target and whether the thumbnail was already set at that
        // moment, then reports success with an empty error. That error reaches the outer callback,
        // so a good save adds one empty string to errors and a failed one adds its message.
        RVDocumentSaving::saveToURL(
            *document, url, operation, [this](const QString& error) { errors << error; },
            [this](RVDocument& d, const QUrl& to, RVSaveOperation, const RVDocumentSaving::SaveCompletion& done) {
                writes << to;
                thumbnailAtWrite = !d.quickLookThumbnail().isNull();
                done({});
            });
        RVScheduler::main().runUntilIdle();
    }
    // Queued work runs first, so the answer describes the settled state and not one in the middle
    // of a step.
    bool progressShowing()
    {
        RVScheduler::main().runUntilIdle();
        return RVProgress::isProgressActive(&window);
    }

    // Stands first because url is built from its path. Members are destroyed in reverse order, so
    // the document goes before the window it was given and the home goes last.
    rvtest::ScopedHome home;
    QWidget window;
    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<WaitingProcessor> processor = std::make_shared<WaitingProcessor>();
    QUrl url = QUrl::fromLocalFile(QDir(home.path()).filePath("out/edit.crvn"));
    QList<QUrl> writes;
    // Filled only by the write hook of the test that does Save As and then Save; save() does not
    // touch it.
    QList<RVSaveOperation> operations;
    QStringList errors;
    bool thumbnailAtWrite = false;
};

TEST_F(Saving, ThePackageIsWrittenOnlyAfterTheThumbnailHasRendered)
{
    save();
    EXPECT_TRUE(progressShowing());
    ASSERT_EQ(processor->copies.size(), 1u);
    processor->answerCopy();
    // The copy alone must not start the write, as the render is still unanswered here.
    EXPECT_TRUE(writes.isEmpty());
    ASSERT_EQ(processor->renders.size(), 1u);
    processor->answerRender();
    RVScheduler::main().runUntilIdle();
    ASSERT_EQ(writes, QList<QUrl>{url});
    // The value was taken inside the write callback, so it proves the order of the two steps and
    // not just the final state.
    EXPECT_TRUE(thumbnailAtWrite);
    EXPECT_EQ(errors, QStringList{QString()});
    EXPECT_FALSE(progressShowing());
}

TEST_F(Saving, AThumbnailThatNeverComesBackEndsTheProgressWithAnErrorAfterABoundedWait)
{
    save();
    // One second short of the limit nothing may have been reported. The next step of 1.5 brings
    // the total to half a second past the limit.
    RVScheduler::main().advance(RVDocumentSaving::kThumbnailTimeout - 1);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(progressShowing());

    RVScheduler::main().advance(1.5);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors.first().isEmpty());
    EXPECT_FALSE(progressShowing());   // the window's keys work again
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(Saving, AThumbnailArrivingAfterTheTimeLimitWritesNothing)
{
    save();
    processor->answerCopy();
    RVScheduler::main().advance(RVDocumentSaving::kThumbnailTimeout + 1);
    // The render was requested in time, and its completion stays in the processor's list after the
    // save has given up. Answering it now must neither write nor report again, so errors keeps
    // just the entry from the time limit.
    ASSERT_EQ(processor->renders.size(), 1u);
    processor->answerRender();
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(Saving, SaveAsRemembersTheTargetFolder)
{
    save(RVSaveOperationSaveAs);
    processor->answerCopy();
    processor->answerRender();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(writes.size(), 1);
    // From out/edit.crvn the document must keep the folder out, without the file name.
    EXPECT_EQ(document->lastSavedFileDirectoryURL(), QUrl::fromLocalFile(QDir(home.path()).filePath("out")));
}

TEST_F(Saving, SaveFromBrushModeWritesAfterTheBrushHasAppliedAndTheWindowIsInHandMode)
{
    const auto appState = document->appState();
    appState->forceTransit(RVModeBrush);
    int brushHolds = 0;
    // The observer plays the brush: it takes a hold as soon as the transit is announced, so the
    // change of mode that the save asks for cannot finish before transitRelease. The handle stays
    // in a local for the whole test.
    auto brush = RVNotificationCenter::defaultCenter().observe(kRVTransitStartNotification, appState.get(),
                                                               [&](const RVNotification&) {
                                                                   appState->transitRetain("brush");
                                                                   ++brushHolds;
                                                               });
    RVDocumentSaveCommands::Hooks hooks;
    hooks.showAlertBeforeSaving = [](const QString&) { return true; };
    hooks.runSavePanel = [this](const QString& name, const QUrl&, QWidget*) {
        // Checked inside the panel hook, so it proves that the mode has already changed when the
        // panel opens, not merely by the end of the save. A document without a file is offered
        // under the name Untitled.
        EXPECT_EQ(document->appState()->currentMode(), RVModeHand);
        EXPECT_EQ(name, "Untitled");
        return url;
    };
    hooks.write = [this](RVDocument&, const QUrl& to, RVSaveOperation, const RVDocumentSaving::SaveCompletion& done) {
        writes << to;
        done({});
    };
    RVDocumentSaveCommands commands(document, hooks);
    // An empty optional tells a callback that never came from one that reported false.
    std::optional<bool> saved;
    commands.saveDocument([&](bool written) { saved = written; });
    EXPECT_EQ(brushHolds, 1);
    EXPECT_TRUE(processor->copies.empty());   // nothing starts while the brush applies

    // Releasing the one hold must finish the transit and go on with the save within this call: the
    // mode and the copy request are checked before the scheduler runs again.
    appState->transitRelease("brush");
    EXPECT_EQ(appState->currentMode(), RVModeHand);
    ASSERT_EQ(processor->copies.size(), 1u);
    processor->answerCopy();
    processor->answerRender();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(writes, QList<QUrl>{url});
    EXPECT_EQ(saved, std::optional<bool>(true));
}

TEST_F(Saving, AfterSaveAsSaveWritesThatPackageInPlaceWithoutAPanel)
{
    RVDocumentSaveCommands::Hooks hooks;
    hooks.showAlertBeforeSaving = [](const QString&) { return true; };
    int panels = 0;
    hooks.runSavePanel = [this, &panels](const QString&, const QUrl&, QWidget*) {
        ++panels;
        return url;
    };
    hooks.write = [this](RVDocument&, const QUrl& to, RVSaveOperation operation, const RVDocumentSaving::SaveCompletion& done) {
        writes << to;
        operations << operation;
        done({});
    };
    RVDocumentSaveCommands commands(document, hooks);
    // Each save needs its own pair of answers, because take() removes the completions it hands
    // out.
    const auto answer = [this] {
        processor->answerCopy();
        processor->answerRender();
        RVScheduler::main().runUntilIdle();
    };
    commands.saveDocumentAs();
    answer();
    EXPECT_EQ(document->fileURL(), url) << "the written package is the document's file";
    commands.saveDocument();
    answer();
    // Two writes but one panel: the first save set the file URL, so the second goes to the same
    // place without asking and is passed on as Save, not Save As.
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(writes, (QList<QUrl>{url, url}));
    EXPECT_EQ(operations, (QList<RVSaveOperation>{RVSaveOperationSaveAs, RVSaveOperationSave}));
}

TEST_F(Saving, AFailedSaveAsLeavesTheDocumentWithoutAFile)
{
    // The writer reports failure through the same completion that reports success, and its text
    // must reach the caller unchanged. The file URL must stay invalid, or a later Save would go in
    // place to a package that was never written. No scheduler run comes before answerCopy, so the
    // copy has to be requested within this call.
    RVDocumentSaving::saveToURL(
        *document, url, RVSaveOperationSaveAs, [this](const QString& error) { errors << error; },
        [](RVDocument&, const QUrl&, RVSaveOperation, const RVDocumentSaving::SaveCompletion& done) { done("disk full"); });
    processor->answerCopy();
    processor->answerRender();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(errors, QStringList{"disk full"});
    EXPECT_FALSE(document->fileURL().isValid());
}

TEST_F(Saving, ACancelledSavePanelTellsTheCallerNothingWasWritten)
{
    RVDocumentSaveCommands::Hooks hooks;
    hooks.showAlertBeforeSaving = [](const QString&) { return true; };
    // An invalid URL is how the panel hook says Cancel. The caller must then hear false, as it
    // could otherwise not tell a cancelled save from one still running.
    hooks.runSavePanel = [](const QString&, const QUrl&, QWidget*) { return QUrl(); };
    hooks.write = [this](RVDocument&, const QUrl& to, RVSaveOperation, const RVDocumentSaving::SaveCompletion& done) {
        writes << to;
        done({});
    };
    RVDocumentSaveCommands commands(document, hooks);
    std::optional<bool> saved;
    commands.saveDocument([&](bool written) { saved = written; });
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(saved, std::optional<bool>(false));
    EXPECT_TRUE(writes.isEmpty());
}

TEST(SaveNotice, ShowsOnceEvenWhenTheFirstAnswerIsCancel)
{
    rvtest::ScopedHome home;
    // The defaults are one object for the whole process, so they are reloaded once the test's home
    // is in place.
    RVUserDefaults::standard().reload();
    int asked = 0;
    const auto cancel = [&](const QString& message, const QString& informative, const QString&, const QString&) {
        ++asked;
        EXPECT_EQ(message, "Important notice!");
        // The extension passed in, crvn, must appear in the text with a dot before it and an
        // opening bracket after it.
        EXPECT_TRUE(informative.contains(".crvn ("));
        return false;
    };
    EXPECT_FALSE(RVDocumentSaveNotice::showAlertBeforeSaving("crvn", cancel));
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(RVDocumentSaveNotice::kSaveWarningWasShowKey));
    // The first call set the flag although the answer was Cancel. This one therefore returns true
    // without asking, even though it is given the same callback that would refuse, and asked stays
    // at 1.
    EXPECT_TRUE(RVDocumentSaveNotice::showAlertBeforeSaving("crvn", cancel));
    EXPECT_EQ(asked, 1);
    RVUserDefaults::standard().reload();
}

TEST(EditedState, APluginEditIsNeverReportedAsEdited)
{
    // hasChanges() is fixed to true, so the launch mode is all that differs between the two calls.
    struct Changed : RVCorDocument {
        bool hasChanges() override { return true; }
    } document;
    EXPECT_TRUE(RVDocumentSaving::isDocumentEdited(document, RVLaunchModeStandalone));
    EXPECT_FALSE(RVDocumentSaving::isDocumentEdited(document, RVLaunchModePlugin));
}

} // namespace

// Save in place of a package another program saved since it was read asks first; each answer
// does what it says, and an unchanged package is written without a question.
TEST_F(Saving, SaveInPlaceOfAPackageChangedOnDiskAsksFirst)
{
    using Answer = RVDocumentSaveCommands::ChangedPackageAnswer;
    const QUrl copyUrl = QUrl::fromLocalFile(QDir(home.path()).filePath("out/copy.crvn"));
    const QString info = url.toLocalFile() + "/Contents/Info.plist";
    // ASSERT_TRUE returns from the enclosing function, so it needs a lambda without a result, and
    // a failure here leaves just the lambda while the test goes on.
    const auto writeInfo = [&](const QByteArray& data) {
        QDir().mkpath(QFileInfo(info).absolutePath());
        QFile::remove(info);   // a save puts a new file in place
        QFile file(info);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    // written holds the targets the write hook must see, and saved what the caller's callback must
    // receive. The unchanged row has no answer because its question must not come up.
    const struct {
        const char* name;
        bool changed;
        std::optional<Answer> answer;
        QList<QUrl> written;
        std::optional<bool> saved;
    } cases[] = {
        {"unchanged", false, std::nullopt, {url}, true},
        {"changed, Cancel", true, Answer::Cancel, {}, false},
        {"changed, Replace", true, Answer::Replace, {url}, true},
        {"changed, Save As a copy", true, Answer::SaveAsCopy, {copyUrl}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters. The package is on disk in its known state when the document is
        // pointed at it, and a file put there afterwards counts as the change. The document and
        // the processor serve every row, so each row sets the file URL again, which also undoes
        // what an earlier row left behind.
        writeInfo("ours");
        document->setFileURL(url);
        if (c.changed)
            writeInfo("theirs");
        writes.clear();
        int asked = 0;
        RVDocumentSaveCommands::Hooks hooks;
        hooks.showAlertBeforeSaving = [](const QString&) { return true; };
        hooks.runSavePanel = [&](const QString&, const QUrl&, QWidget*) { return copyUrl; };
        hooks.askAboutChangedPackage = [&](QWidget*, const QString& name) {
            ++asked;
            EXPECT_EQ(name, "edit.crvn");
            // The fallback is there for the unchanged row: a question asked there by mistake gets
            // Cancel, and the count of questions below then fails.
            return c.answer.value_or(Answer::Cancel);
        };
        hooks.write = [this](RVDocument&, const QUrl& to, RVSaveOperation, const RVDocumentSaving::SaveCompletion& done) {
            writes << to;
            done({});
        };
        RVDocumentSaveCommands commands(document, hooks);
        std::optional<bool> saved;
        commands.saveDocument([&](bool written) { saved = written; });
        RVScheduler::main().runUntilIdle();
        // After Cancel no copy has been requested, and answering from an empty list would be
        // undefined.
        if (!processor->copies.empty()) {
            processor->answerCopy();
            processor->answerRender();
            RVScheduler::main().runUntilIdle();
        }
        EXPECT_EQ(asked, c.changed ? 1 : 0);
        EXPECT_EQ(writes, c.written);
        EXPECT_EQ(saved, c.saved);
    }
}
