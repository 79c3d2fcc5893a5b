// The batch pipeline beside the standard tools, in one run on the same inputs.
//
//   batch_bench [--metadata-only | --small-batches] [INPUT_DIR]
//       INPUT_DIR holds batch12/ from make-inputs.sh (default $VESK_BENCH_INPUTS or /tmp/cv-peers);
//       --metadata-only runs the metadata rows alone, --small-batches the batches of N alone
//
//   batch of N   1, 2 and 4 of those JPEGs as a batch  vs  the same exported one after another as the
//                editor exports an open photo (goal: the batch never slower)
//   batch        50 JPEGs of 12 MP, one look, to JPEG Q90 at full size, through our pipeline
//                vs  the one-process libvips pipeline in its batch form (one process per core, each
//                with its share of the files, VIPS_CONCURRENCY=1)  and  darktable-cli, when installed
//                (files per second, ratios, peak resident memory of our process)
//   metadata     the input list's check of 1000 files (hard links to the 50)  vs  in-process Exiv2
//                reading width, orientation and capture date of the same files one after another;
//                then the same as whole processes, beside the exiv2 command
//
// Our side alone, to time with any whole-process timer:
//   batch_bench --child-batch OUTDIR IN...
//   batch_bench --child-exports OUTDIR IN...     the same, one export after another
//   batch_bench --list-folder FOLDER [PASSES]     the input list over FOLDER, PASSES times
//   batch_bench --exiv2-files PASSES FILE...      in-process Exiv2 over the files, PASSES times
// (the pair for the metadata row, beside the peers' exif-read: `exifbench PASSES FILE...`)
#include "Application/UserStories/Batch/RVBatchPreviewModel.h"
#include "Application/UserStories/Batch/RVCorvaneBatchProcessingController.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/Protocols/RVProject18ImageProcessorProtocol.h"
#include "RVCore/RVCoreInjectorService.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVVeskService.h"
#include "RVFoundation/RVBundle.h"

#include <exiv2/exiv2.hpp>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Measure {
    double seconds = 0;
    double peakMiB = 0;   // the largest process
    bool ok = false;
};

// Runs the commands at once (each a process) and waits for all of them.
Measure runTogether(const std::vector<std::vector<std::string>>& commands, const std::vector<std::pair<std::string, std::string>>& env = {})
{
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    for (const auto& argv : commands) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (const auto& [k, v] : env)
                setenv(k.c_str(), v.c_str(), 1);
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            freopen("/dev/null", "w", stdout);
            execvp(args[0], args.data());
            _exit(127);
        }
        pids.push_back(pid);
    }
    Measure m;
    m.ok = true;
    for (pid_t pid : pids) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        m.peakMiB = std::max(m.peakMiB, usage.ru_maxrss / 1024.0);
        m.ok = m.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m;
}

std::vector<std::string> jpegsIn(const std::string& dir)
{
    std::vector<std::string> files;
    for (const QString& name : QDir(QString::fromStdString(dir)).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files.push_back(QDir(QString::fromStdString(dir)).filePath(name).toStdString());
    return files;
}

QString theLook()
{
    QString look;
    for (const auto& p : RVPresetService::allPresets())
        if (p->name() == QLatin1String("Teal and Orange"))
            look = p->uuid();
    if (look.isEmpty())
        std::fprintf(stderr, "batch_bench: the look \"Teal and Orange\" is missing\n");
    return look;
}

int childBatch(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("RV_BUNDLE_DIR", BATCH_BUNDLE_DIR);
    QApplication app(argc, argv);
    if (!RVVeskService::veskInitWithResourcePath(RVBundle::resourcesPath()))
        return 3;
    const QString look = theLook();
    RVBatchOptions options;
    options.saveType = kRVBatchTypeJPEG;
    options.compressionQuality = 0.9;
    options.chooseFolder = true;
    options.outputFolderPath = QString::fromLocal8Bit(argv[2]);
    options.askForPermission = false;
    options.imageProcessingSettings[kRVBatchSettingsPresetUUID] = look;
    options.imageProcessingSettings[kRVBatchSettingsPresetAmount] = 1.0;
    QList<QUrl> urls;
    for (int i = 3; i < argc; ++i)
        urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    auto controller = std::make_shared<RVCorvaneBatchProcessingController>();
    controller->setImageUrls(urls);
    controller->setBatchOptions(options);
    int failures = 0;
    std::optional<bool> finished;
    controller->processImages({}, [&](const QList<QUrl>&, std::int64_t, bool success, const RVBatchError&, bool*) { failures += !success; },
                              [&](bool f) { finished = f; });
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return *finished && failures == 0 ? 0 : 1;
}

// The same files exported one after another as the editor exports an open photo: a processor
// that only exports, the same look, the engine's own thread count.
int childExports(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("RV_BUNDLE_DIR", BATCH_BUNDLE_DIR);
    QApplication app(argc, argv);
    if (!RVVeskService::veskInitWithResourcePath(RVBundle::resourcesPath()))
        return 3;
    const auto look = RVPresetService::extractPresetWithUUID(theLook());
    for (int i = 3; i < argc; ++i) {
        auto processor = RVCoreInjectorService::makeInstanceByProtocol<RVProject18ImageProcessorProtocol>();
        if (!processor)
            return 3;
        processor->setExportMode(true);
        processor->setNotify(false);
        std::optional<bool> done;
        processor->loadImageFromURLs({QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]))}, false, [&](bool ok, RVImagePtr, QString) {
            if (!ok) {
                done = false;
                return;
            }
            if (look) {
                RVPresetHelpers::installBatchLayersCreatedWithPreset(look, processor->activeLayer(), processor.get());
                processor->activeLayer()->setEffectsAmount(1.0);
            }
            RVExportFileRequest request;
            request.path = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("%1.jpg").arg(i));
            request.format = QStringLiteral("jpeg");
            request.depth = 8;
            request.quality = 90;
            request.keepMetadata = true;
            request.metadataPath = QString::fromLocal8Bit(argv[i]);
            processor->exportToFile(request, [&](const RVRenderResult& r) { done = r.error.isEmpty() && !r.cancelled(); });
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!*done)
            return 1;
    }
    return 0;
}

// Width, orientation and capture date of every file, one after another, as the peers' exif-read does.
double exiv2FilesPerSecond(const std::vector<std::string>& files)
{
    QElapsedTimer timer;
    timer.start();
    long found = 0;
    for (const std::string& f : files) {
        try {
            auto image = Exiv2::ImageFactory::open(f);
            image->readMetadata();
            const Exiv2::ExifData& exif = image->exifData();
            found += image->pixelWidth() > 0;
            found += exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")) != exif.end();
            found += exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal")) != exif.end();
        } catch (const Exiv2::Error&) {
        }
    }
    const double s = timer.nsecsElapsed() / 1e9;
    return found > 0 ? files.size() / s : 0;
}

double listFilesPerSecond(const QString& folder, int count)
{
    RVBatchPreviewModel model;
    QElapsedTimer timer;
    timer.start();
    model.addURLs({QUrl::fromLocalFile(folder)}, false);
    do {
        model.waitForParsing();
        QCoreApplication::processEvents();
    } while (model.parsingURLs());
    const double s = timer.nsecsElapsed() / 1e9;
    return model.URLs().size() == count ? count / s : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--child-batch")
        return childBatch(argc, argv);
    if (argc >= 4 && std::string(argv[1]) == "--child-exports")
        return childExports(argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--list-folder") {
        qputenv("RV_BUNDLE_DIR", BATCH_BUNDLE_DIR);
        QCoreApplication app(argc, argv);   // the input list needs no windows
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
        const int count = int(QDir(folder).entryList(QDir::Files).size());
        for (int i = 0; i < passes; ++i)
            if (listFilesPerSecond(folder, count) <= 0)
                return 1;
        return 0;
    }
    if (argc >= 4 && std::string(argv[1]) == "--exiv2-files") {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        const std::vector<std::string> files(argv + 3, argv + argc);
        for (int i = 0, passes = std::max(1, std::atoi(argv[2])); i < passes; ++i)
            if (exiv2FilesPerSecond(files) <= 0)
                return 1;
        return 0;
    }

    const bool metadataOnly = argc > 1 && std::string(argv[1]) == "--metadata-only";
    const bool smallOnly = argc > 1 && std::string(argv[1]) == "--small-batches";
    const int dirArg = metadataOnly || smallOnly ? 2 : 1;
    std::string dir = argc > dirArg ? argv[dirArg] : (std::getenv("VESK_BENCH_INPUTS") ? std::getenv("VESK_BENCH_INPUTS") : "/tmp/cv-peers");
    const std::vector<std::string> inputs = jpegsIn(dir + "/batch12");
    if (inputs.size() < 50) {
        std::printf("batch_bench: %s/batch12 is missing; make it with %s/make-inputs.sh %s. Skipping.\n", dir.c_str(), BATCH_PEERS_DIR, dir.c_str());
        return 0;
    }
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    QTemporaryDir scratch;
    const std::string ours = scratch.path().toStdString() + "/ours", peer = scratch.path().toStdString() + "/peer";
    QDir().mkpath(QString::fromStdString(ours));
    QDir().mkpath(QString::fromStdString(peer));

    auto median = [](std::vector<Measure> v) {
        std::sort(v.begin(), v.end(), [](const Measure& x, const Measure& y) { return x.seconds < y.seconds; });
        Measure m = v[v.size() / 2];
        for (const Measure& x : v)
            m.peakMiB = std::max(m.peakMiB, x.peakMiB), m.ok = m.ok && x.ok;
        return m;
    };
    const int cores = std::max(1, QThread::idealThreadCount());

    if (!metadataOnly) {
        // Batches of fewer photos than cores beside the same photos exported one after another.
        std::printf("batch of N beside N exports of the same photos (one look, JPEG Q90; median of 5; %d cores):\n", cores);
        for (const size_t n : {size_t(1), size_t(2), size_t(4)}) {
            std::vector<std::string> batch{self, "--child-batch", ours}, exports{self, "--child-exports", peer};
            batch.insert(batch.end(), inputs.begin(), inputs.begin() + long(n));
            exports.insert(exports.end(), inputs.begin(), inputs.begin() + long(n));
            std::vector<Measure> a, b;
            for (int i = 0; i < 5; ++i) {
                a.push_back(runTogether({batch}));
                b.push_back(runTogether({exports}));
            }
            const Measure o = median(a), e = median(b);
            std::printf("  N = %zu   batch %6.3f s  peak %5.0f MiB %s  exports %6.3f s  peak %5.0f MiB %s  ratio batch/exports %5.2f (goal <= 1)\n",
                        n, o.seconds, o.peakMiB, o.ok ? "" : "(FAILED)", e.seconds, e.peakMiB, e.ok ? "" : "(FAILED)", o.seconds / e.seconds);
        }
    }
    if (smallOnly)
        return 0;

    if (!metadataOnly) {
        std::vector<std::string> oursCommand{self, "--child-batch", ours};
        oursCommand.insert(oursCommand.end(), inputs.begin(), inputs.end());
        std::vector<std::vector<std::string>> peerCommands(std::min<size_t>(cores, inputs.size()));
        for (auto& c : peerCommands)
            c = {BATCH_PEER_PIPELINE, peer};
        for (size_t i = 0; i < inputs.size(); ++i)
            peerCommands[i % peerCommands.size()].push_back(inputs[i]);

        // Alternately, so a busy machine slows both alike; the median of three each.
        std::vector<Measure> a, b;
        for (int i = 0; i < 3; ++i) {
            a.push_back(runTogether({oursCommand}));
            b.push_back(runTogether(peerCommands, {{"VIPS_CONCURRENCY", "1"}}));
        }
        const Measure o = median(a), p = median(b);
        const double n = double(inputs.size());
        std::printf("batch of %zu 12 MP JPEGs, one look, JPEG Q90:\n", inputs.size());
        std::printf("  ours                 %6.2f files/s  peak %6.0f MiB %s\n", n / o.seconds, o.peakMiB, o.ok ? "" : "(FAILED)");
        std::printf("  libvips, %2zu procs    %6.2f files/s  peak %6.0f MiB per process %s\n", peerCommands.size(), n / p.seconds, p.peakMiB, p.ok ? "" : "(FAILED)");
        std::printf("  ratio ours/libvips   %6.2f (goal >= 3); peak under 1024 MiB: %s\n", p.seconds / o.seconds, o.peakMiB < 1024 ? "yes" : "NO");
        const QString darktable = QStandardPaths::findExecutable(QStringLiteral("darktable-cli"));
        const QString xmp = QStringLiteral(BATCH_PEERS_DIR "/dt-5adj.xmp");
        if (!darktable.isEmpty() && QFileInfo::exists(xmp)) {
            QTemporaryDir config;
            const std::string dt = scratch.path().toStdString() + "/dt";
            QDir().mkpath(QString::fromStdString(dt));
            std::vector<std::string> command{darktable.toStdString()};
            // darktable-cli takes a folder of inputs and writes into a folder.
            command.insert(command.end(), {dir + "/batch12", xmp.toStdString(), dt + "/$(FILE_NAME).jpg", "--core", "--configdir",
                                           config.path().toStdString(), "--library", ":memory:"});
            const Measure d = runTogether({command});
            std::printf("  darktable-cli        %6.2f files/s  peak %6.0f MiB %s\n", n / d.seconds, d.peakMiB, d.ok ? "" : "(FAILED)");
            std::printf("  ratio ours/darktable %6.2f\n", d.seconds / o.seconds);
        } else {
            std::printf("  darktable-cli        not installed; skipped\n");
        }
    }

    // Metadata of 1000 files.
    const QString many = scratch.filePath(QStringLiteral("many"));
    QDir().mkpath(many);
    std::vector<std::string> manyFiles;
    for (int i = 0; i < 1000; ++i) {
        const std::string link = (many + QStringLiteral("/f%1.jpg").arg(i, 4, 10, QLatin1Char('0'))).toStdString();
        if (::link(inputs[i % inputs.size()].c_str(), link.c_str()) != 0)
            QFile::copy(QString::fromStdString(inputs[i % inputs.size()]), QString::fromStdString(link));
        manyFiles.push_back(link);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("RV_BUNDLE_DIR", BATCH_BUNDLE_DIR);
    QApplication app(argc, argv);
    // A shared machine's load comes and goes: many short rounds, alternately, each side's
    // median, and the spread of the per-round ratios.
    constexpr int kRounds = 11;
    std::vector<double> ourRates, exivRates, ratios;
    for (int i = 0; i < kRounds; ++i) {
        ourRates.push_back(listFilesPerSecond(many, 1000));
        exivRates.push_back(exiv2FilesPerSecond(manyFiles));
        ratios.push_back(exivRates.back() > 0 ? ourRates.back() / exivRates.back() : 0.0);
    }
    std::sort(ourRates.begin(), ourRates.end());
    std::sort(exivRates.begin(), exivRates.end());
    std::sort(ratios.begin(), ratios.end());
    auto spread = [](const std::vector<double>& v) {
        return "(min " + std::to_string(int(v.front())) + ", max " + std::to_string(int(v.back())) + ")";
    };
    std::printf("metadata of 1000 files, %d rounds:\n", kRounds);
    std::printf("  input list           %8.0f files/s  %s\n", ourRates[kRounds / 2], spread(ourRates).c_str());
    std::printf("  Exiv2, one by one    %8.0f files/s  %s\n", exivRates[kRounds / 2], spread(exivRates).c_str());
    std::printf("  ratio                %8.2f (goal >= 10; per round from %.2f to %.2f)\n",
                exivRates[kRounds / 2] > 0 ? ourRates[kRounds / 2] / exivRates[kRounds / 2] : 0.0, ratios.front(), ratios.back());

    // Whole processes, start-up included: ours over the folder, in-process Exiv2 over the same
    // files, and the exiv2 command printing the same three fields, when installed.
    std::vector<std::string> exivCommand{self, "--exiv2-files", "1"};
    exivCommand.insert(exivCommand.end(), manyFiles.begin(), manyFiles.end());
    const QString exiv2Tool = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    std::vector<std::string> toolCommand{exiv2Tool.toStdString(), "-q", "-Pv", "-K", "Exif.Photo.PixelXDimension", "-K", "Exif.Image.Orientation",
                                         "-K", "Exif.Photo.DateTimeOriginal"};
    toolCommand.insert(toolCommand.end(), manyFiles.begin(), manyFiles.end());
    std::vector<double> ourProcess, exivProcess, toolProcess;
    for (int i = 0; i < 5; ++i) {
        ourProcess.push_back(runTogether({{self, "--list-folder", many.toStdString()}}).seconds);
        exivProcess.push_back(runTogether({exivCommand}).seconds);
        if (!exiv2Tool.isEmpty())
            toolProcess.push_back(runTogether({toolCommand}).seconds);
    }
    std::sort(ourProcess.begin(), ourProcess.end());
    std::sort(exivProcess.begin(), exivProcess.end());
    std::sort(toolProcess.begin(), toolProcess.end());
    std::printf("  as whole processes (median of 5, start-up included):\n");
    std::printf("    ours               %8.0f files/s\n", 1000 / ourProcess[2]);
    std::printf("    Exiv2 in a process %8.0f files/s  ratio %.2f\n", 1000 / exivProcess[2], exivProcess[2] / ourProcess[2]);
    if (!toolProcess.empty())
        std::printf("    exiv2 command      %8.0f files/s  ratio %.2f (goal > 1)\n", 1000 / toolProcess[2], toolProcess[2] / ourProcess[2]);
    else
        std::printf("    exiv2 command      not installed; skipped\n");
    return 0;
}
