// The batch pipeline over the real engine: outputs, their size and metadata, failures with
// Continue and Stop, the existing-file answers, refusal of an output that is an input, and cancel.
#include "Application/UserStories/Batch/RVCorvaneBatchProcessingController.h"
#include "RVCore/RVImageUtils.h"
#include "FileSizeLimit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A file that cannot be opened gives an empty array. That differs from the digest of any readable
// file, even an empty one, because a SHA-256 digest is 32 bytes long.
QByteArray checksum(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Hidden entries and folders are listed as well, so a staging folder left behind shows up in the
// comparisons. Sorting makes the result independent of the directory order: "a 2.jpg" comes before
// "a.jpg" because a space sorts before a dot. A folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Dirs);
    names.sort();
    return names;
}

// Asks the exiv2 tool for the bare value of one tag. The result is empty when the tag is absent or
// the tool prints nothing, so a caller that accepts an empty value cannot tell these apart.
QString exifValue(const QString& path, const QString& key)
{
    QProcess p;
    p.start(QStringLiteral("exiv2"), {QStringLiteral("-q"), QStringLiteral("-Pv"), QStringLiteral("-K"), key, path});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A test adjusts sources, options or the controller and then calls run(), whose callbacks fill the
// lists below for the checks. A test that replaces the controller also loses the overwrite block
// set here and has to set its own if prompts matter.
class BatchPipeline : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        in = QDir(tmp.path()).filePath("in");
        out = QDir(tmp.path()).filePath("out");
        // Only the input folder is made here. The output folder does not exist yet, so a run has
        // to create it.
        QDir().mkpath(in);
        // The tool is optional: without it the inputs get no tags and the metadata checks are
        // skipped.
        hasExiv2 = !QStandardPaths::findExecutable(QStringLiteral("exiv2")).isEmpty();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            QImage image(600, 400, QImage::Format_RGB32);
            // sources grows by one with each pass, so red is 30, 90 and then 150, and the three
            // pictures differ.
            image.fill(QColor(30 + 60 * int(sources.size()), 120, 200));
            const QString path = QDir(in).filePath(QLatin1String(name));
            ASSERT_TRUE(image.save(path, "JPEG", 95));
            if (hasExiv2)
                QProcess::execute(QStringLiteral("exiv2"), {QStringLiteral("-M"), QStringLiteral("set Exif.Photo.DateTimeOriginal Ascii 2024:05:06 07:08:09"),
                                                            QStringLiteral("-M"), QStringLiteral("set Exif.Image.Orientation Short 3"),
                                                            QStringLiteral("mo"), path});
            sources << path;
        }
        options.saveType = kRVBatchTypeJPEG;
        // With the long edge limited to 300, a 600 × 400 input becomes 300 × 200.
        options.sizeToFitType = 1;
        options.longEdge = 300;
        options.chooseFolder = true;
        options.outputFolderPath = out;
        options.askForPermission = true;
        controller = std::make_shared<RVCorvaneBatchProcessingController>();
        // The block reads answer and applyToAll at the moment of the prompt, so a test can still
        // change them after SetUp.
        controller->setOverwriteBlock([this](const QString& name, bool* all) {
            prompts << name;
            *all = applyToAll;
            return answer;
        });
    }

    // Keeps the first half of the file, so it still begins like a JPEG but its picture data breaks
    // off.
    void truncate(const QString& path)
    {
        // ReadWrite keeps the contents on opening. WriteOnly would empty the file before its bytes
        // could be counted.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        f.resize(bytes.size() / 2);
    }

    QList<QUrl> urls() const
    {
        QList<QUrl> u;
        for (const QString& s : sources)
            u << QUrl::fromLocalFile(s);
        return u;
    }

    // Runs the batch to its end; false when it did not end within 60 s.
    bool run(std::function<bool(std::int64_t index, bool success)> stopAt = {}, std::function<void()> onStart = {})
    {
        controller->setImageUrls(urls());
        controller->setBatchOptions(options);
        // A test may run more than once, and a completion left from the run before would end the
        // wait below at once. prompts is not cleared here, so a test that counts them over several
        // runs clears it itself.
        completions.clear();
        starts.clear();
        ends.clear();
        errors.clear();
        descriptions.clear();
        systemErrors.clear();
        controller->processImages(
            [this, onStart](const QString& source, const QString& output) {
                starts << QFileInfo(source).fileName() + QStringLiteral(" -> ") + QFileInfo(output).fileName();
                if (onStart)
                    onStart();
            },
            [this, stopAt](const QList<QUrl>&, std::int64_t index, bool success, const RVBatchError& error, bool* stop) {
                ends << index;
                errors << error.code;
                descriptions << error.localizedDescription;
                systemErrors << error.systemError;
                if (error)
                    std::printf("item %lld: %s\n", static_cast<long long>(index), qPrintable(error.localizedDescription));
                // The success flag and the error must agree for every item, whichever test is
                // running.
                EXPECT_EQ(success, !error);
                // Without stopAt, *stop keeps the value the controller passed in. Tests that
                // expect an error for each of the three items rely on this letting the run go on.
                if (stopAt)
                    *stop = stopAt(index, success);
            },
            [this](bool finished) { completions << finished; });
        QElapsedTimer timer;
        timer.start();
        // The loop turns this thread's events so that queued callbacks can arrive, and the time
        // limit keeps a run that never completes from hanging the test.
        while (completions.isEmpty() && timer.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        // Anything late would arrive now.
        for (int i = 0; i < 20; ++i) {
            // Twenty rounds with 5 ms of sleep give at least 100 ms. A second completion or an
            // extra end in that time lengthens its list and fails the exact comparisons in the
            // tests.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return !completions.isEmpty();
    }

    QTemporaryDir tmp;
    QString in, out;
    bool hasExiv2 = false;
    QStringList sources;
    RVBatchOptions options;
    std::shared_ptr<RVCorvaneBatchProcessingController> controller;
    std::int64_t answer = RVBatchOverwriteReplace;
    bool applyToAll = false;
    QStringList prompts, starts;
    QList<std::int64_t> ends;
    QList<int> errors;
    QStringList descriptions;
    QList<int> systemErrors;
    // A list instead of a flag, so that completing twice can be told from completing once.
    QList<bool> completions;
};

TEST_F(BatchPipeline, EmptyListCompletesAtOnce)
{
    sources.clear();
    ASSERT_TRUE(run());
    EXPECT_EQ(completions, QList<bool>{true});
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_TRUE(ends.isEmpty());
}

TEST_F(BatchPipeline, WritesSizedOutputsWithMetadataAndGoesOnPastAFailure)
{
    // The damaged item is the middle one, so the output of the third shows that the run went on
    // past the failure.
    truncate(sources[1]);
    // Taken after the truncation, so the damaged input is compared with its damaged state.
    QList<QByteArray> before;
    for (const QString& s : sources)
        before << checksum(s);
    ASSERT_TRUE(run([](std::int64_t, bool) { return false; }));   // Continue
    EXPECT_EQ(completions, QList<bool>{true});
    EXPECT_EQ(ends, (QList<std::int64_t>{0, 1, 2}));
    // An item that succeeds reports code 0.
    EXPECT_EQ(errors, (QList<int>{0, RVBatchErrorCannotOpen, 0}));
    EXPECT_EQ(filesIn(out), (QStringList{"a.jpg", "c.jpg"}));   // no staging folder left behind
    for (const char* name : {"a.jpg", "c.jpg"}) {
        const QString path = QDir(out).filePath(QLatin1String(name));
        EXPECT_EQ(QImageReader(path).size(), QSize(300, 200)) << name;
        if (hasExiv2) {
            EXPECT_EQ(exifValue(path, QStringLiteral("Exif.Photo.DateTimeOriginal")), QStringLiteral("2024:05:06 07:08:09"));
            // The input carries orientation 3, a half turn. Were it copied to the output, viewers
            // would turn the picture by 180 degrees, while 1 or no tag has them show it as stored.
            const QString orientation = exifValue(path, QStringLiteral("Exif.Image.Orientation"));
            EXPECT_TRUE(orientation.isEmpty() || orientation == QLatin1String("1")) << orientation.toStdString();
            // The page's resolution, 300 pixels per inch when none is set.
            EXPECT_EQ(exifValue(path, QStringLiteral("Exif.Image.XResolution")), QStringLiteral("300/1"));
            // Unit 2 means inches in Exif, which makes the 300/1 above a value per inch.
            EXPECT_EQ(exifValue(path, QStringLiteral("Exif.Image.ResolutionUnit")), QStringLiteral("2"));
        }
    }
    for (int i = 0; i < sources.size(); ++i)
        EXPECT_EQ(checksum(sources[i]), before[i]) << i;
}

// No room on the disk for any output, in each writer: every item ends with the system's reason
// under its own output name (not "Can't open image", not a staging path), nothing is left in the
// folder, and the run goes on to its end.
TEST_F(BatchPipeline, AFullDiskEndsEachItemWithTheSystemsReasonUnderItsOutputName)
{
    const struct {
        QString type;
        const char* extension;
    } cases[] = {{kRVBatchTypeJPEG, "jpg"}, {kRVBatchTypePNG, "png"}, {kRVBatchTypeTIFF, "tiff"}, {kRVBatchTypePhotoshop, "psd"}};
    // The size limit makes a write fail with EFBIG, so the expected reason is that error's text as
    // the system words it.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        options.saveType = c.type;
        options.tiffCompression = 1;
        bool ended = false;
        {
            // The inner block lifts the limit as soon as the run has ended, so it does not affect
            // the checks that follow.
            const rvtest::ScopedFileSizeLimit full(200);
            ended = run([](std::int64_t, bool) { return false; });   // Continue
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(completions, QList<bool>{true});
        EXPECT_EQ(errors, (QList<int>{RVBatchErrorSystem, RVBatchErrorSystem, RVBatchErrorSystem}));
        EXPECT_EQ(systemErrors, (QList<int>{EFBIG, EFBIG, EFBIG}));
        for (int i = 0; i < descriptions.size(); ++i) {
            // The letter comes from the item's index: 0 gives "a.jpg" and 2 gives "c.jpg" in the
            // JPEG case. The full output path is compared, not just the name.
            const QString output = QDir(out).filePath(QStringLiteral("%1.%2").arg(QChar('a' + i)).arg(QLatin1String(c.extension)));
            EXPECT_TRUE(descriptions[i].contains(output)) << descriptions[i].toStdString();
            EXPECT_TRUE(descriptions[i].contains(reason)) << descriptions[i].toStdString();
            EXPECT_FALSE(descriptions[i].contains(QLatin1String(".batch-"))) << descriptions[i].toStdString();
        }
        EXPECT_EQ(filesIn(out), QStringList{});
    }
}

TEST_F(BatchPipeline, StopAtAFailureLeavesOnlyTheOutputsBeforeIt)
{
    truncate(sources[1]);
    controller->setMaxItemsInFlight(3);   // the item after the failure is rendered meanwhile
    // The answer is Stop only for a failure: the first item ends well, the second fails and stops
    // the run, and the third gets no end and no file even if its render is already done.
    ASSERT_TRUE(run([](std::int64_t, bool success) { return !success; }));
    EXPECT_EQ(completions, QList<bool>{false});
    EXPECT_EQ(ends, (QList<std::int64_t>{0, 1}));
    EXPECT_EQ(filesIn(out), QStringList{"a.jpg"});
}

// Each case starts with an old file under every output name and checks the prompts, the files, the
// starts and whether the old contents survive.
TEST_F(BatchPipeline, ExistingOutputs)
{
    struct Case {
        const char* name;
        bool ask;
        std::int64_t answer;
        bool applyToAll;
        int prompts;
        QStringList files;
        bool finished;
        int starts;
    };
    // "Keep both" for all needs one prompt and adds a numbered file beside each old one. "Stop"
    // shows that the question comes before the item's start, as there are no starts at all. In the
    // last case the answer is never asked for, so its Stop has no effect and the files are
    // replaced.
    const QList<Case> cases{
        {"keep both for all", true, RVBatchOverwriteKeepBoth, true, 1,
         {"a 2.jpg", "a.jpg", "b 2.jpg", "b.jpg", "c 2.jpg", "c.jpg"}, true, 3},
        {"replace, asked each time", true, RVBatchOverwriteReplace, false, 3, {"a.jpg", "b.jpg", "c.jpg"}, true, 3},
        {"stop", true, RVBatchOverwriteStop, false, 1, {"a.jpg", "b.jpg", "c.jpg"}, false, 0},
        {"not asked", false, RVBatchOverwriteStop, false, 0, {"a.jpg", "b.jpg", "c.jpg"}, true, 3},
    };
    for (const Case& c : cases) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            QFile f(QDir(out).filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        // run() leaves this list alone, so prompts from the case before would otherwise be counted
        // again.
        prompts.clear();
        options.askForPermission = c.ask;
        answer = c.answer;
        applyToAll = c.applyToAll;
        // A new controller carries nothing over from the case before, such as an answer given for
        // all.
        controller = std::make_shared<RVCorvaneBatchProcessingController>();
        controller->setOverwriteBlock([this](const QString& name, bool* all) {
            prompts << name;
            *all = applyToAll;
            return answer;
        });
        ASSERT_TRUE(run()) << c.name;
        EXPECT_EQ(prompts.size(), c.prompts) << c.name;
        EXPECT_EQ(filesIn(out), c.files) << c.name;
        EXPECT_EQ(completions, QList<bool>{c.finished}) << c.name;
        EXPECT_EQ(starts.size(), c.starts) << c.name;
        const QByteArray a = checksum(QDir(out).filePath("a.jpg"));
        // The old contents must survive exactly when the question was asked and the answer was not
        // Replace. That holds for "keep both" and "stop". In the other two cases a.jpg has to hold
        // something new.
        EXPECT_EQ(a == QCryptographicHash::hash("old", QCryptographicHash::Sha256),
                  c.answer != RVBatchOverwriteReplace && c.ask) << c.name;
    }
}

TEST_F(BatchPipeline, AnOutputThatIsAnInputIsRefused)
{
    options.chooseFolder = false;   // beside the originals, under their own names
    // With asking turned off, existing files are normally replaced without a prompt, so here only
    // the refusal keeps the originals from being overwritten.
    options.askForPermission = false;
    QList<QByteArray> before;
    for (const QString& s : sources)
        before << checksum(s);
    ASSERT_TRUE(run());
    EXPECT_EQ(errors, (QList<int>{RVBatchErrorOutputIsInput, RVBatchErrorOutputIsInput, RVBatchErrorOutputIsInput}));
    for (int i = 0; i < sources.size(); ++i)
        EXPECT_EQ(checksum(sources[i]), before[i]) << i;
    EXPECT_EQ(filesIn(in), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));

    // Through a link to the inputs' folder, and as another item's input.
    ASSERT_TRUE(QFile::link(in, QDir(tmp.path()).filePath("alias")));
    options.chooseFolder = true;
    // The output paths now differ from the input paths as text but lead to the same files, so
    // comparing path strings alone would miss the clash.
    options.outputFolderPath = QDir(tmp.path()).filePath("alias");
    ASSERT_TRUE(run());
    EXPECT_EQ(errors, (QList<int>{RVBatchErrorOutputIsInput, RVBatchErrorOutputIsInput, RVBatchErrorOutputIsInput}));
    for (int i = 0; i < sources.size(); ++i)
        EXPECT_EQ(checksum(sources[i]), before[i]) << i;
}

TEST_F(BatchPipeline, AChosenFolderThatNamesNoPlaceWritesNothing)
{
    options.askForPermission = false;
    // An empty path and a relative one are treated alike: each item ends with a system error, and
    // the run still completes.
    for (const QString& folder : {QString(), QStringLiteral("relative/out")}) {
        options.outputFolderPath = folder;
        ASSERT_TRUE(run()) << folder.toStdString();
        EXPECT_EQ(errors, (QList<int>{RVBatchErrorSystem, RVBatchErrorSystem, RVBatchErrorSystem})) << folder.toStdString();
        // The outputs must not land beside the originals instead when the chosen folder is
        // unusable.
        EXPECT_EQ(filesIn(in), (QStringList{"a.jpg", "b.jpg", "c.jpg"})) << folder.toStdString();
    }
}

TEST_F(BatchPipeline, CancelWhileRenderingEndsTheRunOnce)
{
    controller->setMaxItemsInFlight(3);
    // The first item's start makes this 1 and it ends normally. The second's start makes it 2 and
    // cancels the run, which is why only index 0 has an end and only a.jpg is written.
    int startCount = 0;
    // The second item starts once the first has ended; the renders ahead of it get no end.
    ASSERT_TRUE(run({}, [&] {
        if (++startCount == 2)
            controller->cancelProcessing();
    }));
    // Exactly one completion is expected, so renders still under way at the cancel must not cause
    // another when they finish.
    EXPECT_EQ(completions, QList<bool>{false});
    EXPECT_EQ(ends, QList<std::int64_t>{0});
    EXPECT_EQ(filesIn(out), QStringList{"a.jpg"});
    EXPECT_TRUE(controller->canceled());
}

TEST_F(BatchPipeline, RendersRunAheadButItemsMeetTheUserOneAtATime)
{
    for (const char* name : {"d.jpg", "e.jpg"}) {
        // These pictures are larger than the first three, so renders can take unequal times. The
        // callbacks must keep the list order all the same.
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(QColor(200, 80, 40));
        const QString path = QDir(in).filePath(QLatin1String(name));
        ASSERT_TRUE(image.save(path, "JPEG", 95));
        sources << path;
    }
    controller->setMaxItemsInFlight(3);
    // Starts and ends go into one list, which run() does not do, because only their mixed order
    // shows that an item ends before the next one starts.
    QStringList events;
    controller->setImageUrls(urls());
    controller->setBatchOptions(options);
    bool done = false;
    controller->processImages([&](const QString& source, const QString&) { events << "start " + QFileInfo(source).baseName(); },
                              [&](const QList<QUrl>& u, std::int64_t, bool, const RVBatchError&, bool*) {
                                  events << "end " + QFileInfo(u.value(0).toLocalFile()).baseName();
                              },
                              [&](bool) { done = true; });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(done);
    EXPECT_EQ(events, (QStringList{"start a", "end a", "start b", "end b", "start c", "end c", "start d", "end d", "start e", "end e"}));
    // Five items take five renders, so none is rendered twice.
    EXPECT_EQ(controller->rendersStarted(), 5);
    EXPECT_GT(controller->mostRendersAtOnce(), 1);   // the run stays parallel behind the scenes
}

TEST_F(BatchPipeline, NoRenderStartsWhileAFailureIsAskedAndStopEndsTheRunAtOnce)
{
    // The very first item fails, so the question comes while later items are still waiting to be
    // rendered.
    truncate(sources[0]);
    for (const char* name : {"d.jpg", "e.jpg", "f.jpg"}) {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(QColor(20, 180, 90));
        const QString path = QDir(in).filePath(QLatin1String(name));
        ASSERT_TRUE(image.save(path, "JPEG", 95));
        sources << path;
    }
    struct Case {
        const char* name;
        bool stop;
    };
    for (const Case c : {Case{"continue", false}, Case{"stop", true}}) {
        controller = std::make_shared<RVCorvaneBatchProcessingController>();
        // A limit of two lets one render run ahead of the failing item while the rest have to
        // wait.
        controller->setMaxItemsInFlight(2);
        controller->setImageUrls(urls());
        controller->setBatchOptions(options);
        // Outputs from the "continue" case would otherwise be counted in the "stop" case.
        QDir(out).removeRecursively();
        // The value -1 fails the lower bound checked below if the question never comes.
        int startedAtQuestion = -1, startedAfterQuestion = -1;
        bool done = false, finished = true, loopTurnedAfterStop = false;
        QList<std::int64_t> ended;
        controller->processImages(
            [](const QString&, const QString&) {},
            [&](const QList<QUrl>&, std::int64_t index, bool success, const RVBatchError&, bool* stop) {
                ended << index;
                if (success)
                    return;
                // The alert's own event loop: the render ahead ends meanwhile, and nothing new starts.
                startedAtQuestion = controller->rendersStarted();
                QElapsedTimer wait;
                wait.start();
                // Turning events for 1.5 s inside the callback lets the render ahead finish and
                // report. A controller that filled the free place would raise the count read after
                // the loop.
                while (wait.elapsed() < 1500)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                startedAfterQuestion = controller->rendersStarted();
                *stop = c.stop;
                // A zero timer fires when the event loop next turns, so the flag tells whether the
                // loop turned between the stop and the completion.
                if (c.stop)
                    QTimer::singleShot(0, [&] { loopTurnedAfterStop = true; });
            },
            [&](bool f) {
                finished = f;
                done = true;
                EXPECT_FALSE(loopTurnedAfterStop) << c.name;   // at once, not after the renders ahead
            });
        QElapsedTimer timer;
        timer.start();
        while (!done && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(done) << c.name;
        // The failing item and the one ahead of it make at least two. Fewer than all six must have
        // started, or an unchanged count would prove nothing.
        EXPECT_GE(startedAtQuestion, 2) << c.name;
        EXPECT_LT(startedAtQuestion, 6) << c.name;   // some were still to start
        EXPECT_EQ(startedAfterQuestion, startedAtQuestion) << c.name;
        EXPECT_EQ(finished, !c.stop) << c.name;
        // On "continue" the failed item still has its end, index 0, though it leaves no file. On
        // "stop" nothing follows it, and the render ahead is not written out.
        EXPECT_EQ(ended, c.stop ? QList<std::int64_t>{0} : (QList<std::int64_t>{0, 1, 2, 3, 4, 5})) << c.name;
        EXPECT_EQ(filesIn(out), c.stop ? QStringList{} : (QStringList{"b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"})) << c.name;
    }
}

// The limit follows the current list of items: 8 is cut to 3 for three items and to 1 for a single
// one. With 0 only the upper bound is checked.
TEST_F(BatchPipeline, NoMoreRendersAtOnceThanItems)
{
    controller->setImageUrls(urls());
    controller->setMaxItemsInFlight(8);
    EXPECT_EQ(controller->itemsInFlightLimit(QSizeF(600, 400)), 3);
    controller->setMaxItemsInFlight(0);
    EXPECT_LE(controller->itemsInFlightLimit(QSizeF(600, 400)), 3);
    controller->setImageUrls({urls().first()});
    EXPECT_EQ(controller->itemsInFlightLimit(QSizeF(600, 400)), 1);
}

TEST_F(BatchPipeline, RendersInFlightTakeEveryCore)
{
    // The lower bound of 1 keeps the sums below meaningful if the core count cannot be found.
    const int cores = std::max(1, QThread::idealThreadCount());
    // The last two values test the edge: once there are as many renders as cores, or more, each
    // gets a single thread.
    for (const int inFlight : {1, 2, 4, 10, cores, cores + 1}) {
        // The checks together describe cores divided by renders, rounded up. With 8 cores and 3
        // renders that is 3 threads: 3 × 3 covers all 8, while 2 × 3 would leave two idle.
        const int threads = RVCorvaneBatchProcessingController::threadsPerRender(inFlight);
        EXPECT_GE(threads * inFlight, cores) << inFlight << " renders";       // no core left idle
        EXPECT_LT((threads - 1) * inFlight, cores) << inFlight << " renders";  // and no more than that
        EXPECT_GE(threads, 1) << inFlight << " renders";
    }
}

} // namespace
