// The decode worker as the engine runs it: its command line, its silent refusals and a real
// decode into shared memory that the parent reads back.
// Before Qt: glib's and Qt's keywords must not meet.
#include <vips/vips8>

#include "VESK/ChildProcess/DecodeWorkerClient.h"
#include "VESK/ChildProcess/ProcessChildContext.h"
#include "VESK/ChildProcess/ProgramOptions.h"
#include "SyntheticDng.h"

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// DECODE_WORKER_PATH has to be defined by the build as a string literal, because QStringLiteral
// works on literals only.
QString workerPath()
{
    return QStringLiteral(DECODE_WORKER_PATH);
}

// A failed ASSERT here leaves only this helper, not the test that called it. The file is closed on
// return, so the bytes are on their way to disk before a worker is started on the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uncompressed TIFF files (a format the editor opens) written from the exact samples.
QByteArray tiffOf(const void* samples, size_t size, int width, int height, int bands, VipsBandFormat format)
{
    // The static runs the libvips start-up once, at the first call, and remembers whether it
    // worked; VIPS_INIT answers 0 on success.
    static const bool started = VIPS_INIT("DecodeWorkerTests") == 0;
    if (!started)
        return {};
    // libvips does not copy the samples it is given, so they must outlive the write, which ends
    // within this one statement. The buffer it hands back belongs to glib: it is copied into the
    // QByteArray first and then released with g_free.
    void* buffer = nullptr;
    size_t length = 0;
    vips::VImage::new_from_memory(const_cast<void*>(samples), size, width, height, bands, format)
        .write_to_buffer(".tif", &buffer, &length, vips::VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_NONE));
    QByteArray data(static_cast<const char*>(buffer), qsizetype(length));
    g_free(buffer);
    return data;
}

QByteArray tiff8(int width, int height, const std::vector<unsigned char>& rgb)
{
    return tiffOf(rgb.data(), rgb.size(), width, height, 3, VIPS_FORMAT_UCHAR);
}

// The size passed on is in bytes, not samples: the four values of a 2 x 2 picture make 8 bytes.
QByteArray tiff16(int width, int height, const std::vector<unsigned short>& grey)
{
    return tiffOf(grey.data(), grey.size() * sizeof(unsigned short), width, height, 1, VIPS_FORMAT_USHORT);
}

// How a finished worker ended: its exit code, or -1 when it crashed, and all it printed on either
// stream.
struct WorkerRun {
    int status;
    QByteArray output;
};

// Starts the worker directly, without the client, so a test can see its bare exit code and output.
WorkerRun runWorker(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    // With both streams merged, an empty output proves that the worker wrote nothing to standard
    // error either.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(workerPath(), args);
    if (p.waitForStarted(30000)) {
        p.write(input);
        // Closing the input gives the worker an end of file. A standby worker that is sent nothing
        // needs it to stop waiting for a number.
        p.closeWriteChannel();
    }
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll()};
}

} // namespace

// The parser hands over the channel as raw text: " -3x" keeps its space and its letter. Judging
// whether it is a usable number is left to the worker, which the next test covers.
TEST(ProgramOptions, CollectsTheChannelText)
{
    struct Case {
        std::vector<std::string> args;
        std::string channel;
    } cases[] = {
        {{}, ""},
        {{"--channel", "42"}, "42"},
        {{"--channel=7"}, "7"},
        {{"--verbose", "--channel", " -3x", "extra"}, " -3x"},
        {{"--channel"}, ""},               // option without its value
        {{"--channelx=5", "5"}, ""},       // not the option
        {{"--standby"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage{"decode-worker"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        // The pointers go into the strings' own buffers, so storage must be complete before this
        // loop; adding a string later could move them. The closing null follows the convention for
        // main and is not counted in the size passed as argc.
        std::vector<char*> argv;
        for (std::string& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        const vesk::ProgramOptions options(int(storage.size()), argv.data());
        EXPECT_EQ(options.programName, "decode-worker");
        EXPECT_EQ(options.channel, c.channel) << "first argument: " << (c.args.empty() ? "" : c.args[0]);
        // Standby is expected only where the first argument is --standby, so the other rows also
        // check that it stays off.
        EXPECT_EQ(options.standby, !c.args.empty() && c.args[0] == "--standby");
    }
}

// Covers a missing option, a missing value, text, a number too large for 64 bits, a negative
// number, zero and a number nobody opened. All of them must end with status 1 and no output.
TEST(DecodeWorkerProcess, RefusesSilentlyWithoutAValidChannel)
{
    const QStringList cases[] = {
        {},
        {QStringLiteral("--channel")},
        {QStringLiteral("--channel"), QStringLiteral("abc")},
        {QStringLiteral("--channel"), QStringLiteral("99999999999999999999999999")},
        {QStringLiteral("--channel"), QStringLiteral("-12")},
        {QStringLiteral("--channel=0")},
        {QStringLiteral("--channel"), QStringLiteral("424242")},  // well-formed, but no such channel
    };
    for (const QStringList& args : cases) {
        const WorkerRun run = runWorker(args);
        EXPECT_EQ(run.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(run.output.isEmpty()) << args.join(' ').toStdString() << ": " << run.output.constData();
    }
    // Started ahead: the number comes on its input; without one (the engine ended) it leaves quietly.
    const struct {
        QByteArray input;
        int status;
    } standby[] = {{"", 0}, {"abc\n", 1}, {"424242\n", 1}};
    // Empty input is a normal end and gives 0, while a line that holds no usable channel gives 1,
    // just as it does on the command line.
    for (const auto& c : standby) {
        const WorkerRun run = runWorker({QStringLiteral("--standby")}, c.input);
        EXPECT_EQ(run.status, c.status) << "standby given " << c.input.constData();
        EXPECT_TRUE(run.output.isEmpty()) << run.output.constData();
    }
}

// A worker started ahead serves the next request, and another is ready for the one after; a
// cancel still ends the one that serves.
TEST(DecodeWorkerClient, AWorkerStartedAheadServesTheNextRequests)
{
    QTemporaryDir dir;
    const std::vector<unsigned char> rgb{9, 8, 7, 6, 5, 4};
    const QString path = dir.filePath(QStringLiteral("two.tif"));
    writeFile(path, tiff8(2, 1, rgb));
    const std::string worker = workerPath().toStdString();
    // Preparing comes before the first request, so that a worker can already be waiting when the
    // loop begins.
    vesk::prepareDecodeWorker(worker);
    // One prepared worker could serve only the first turn; the further turns check that requests
    // keep working after it is used up.
    for (int i = 0; i < 3; ++i) {
        const vesk::DecodeWorkerResult result = vesk::decodeInWorker(worker, {path.toStdString(), 0});
        ASSERT_TRUE(result.ok()) << "request " << i << ": " << result.error;
        const vesk::DecodedImageView& image = result.channel->image();
        EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + rgb.size()), rgb);
    }
    // The flag is set before the call, so the outcome does not depend on timing. The plain request
    // that follows checks that a cancel does not spoil the next decode.
    const std::atomic<bool> cancelled{true};
    EXPECT_EQ(vesk::decodeInWorker(worker, {path.toStdString(), 0}, &cancelled).error, "cancelled");
    EXPECT_TRUE(vesk::decodeInWorker(worker, {path.toStdString(), 0}).ok()) << "after a cancel";
}

// The 3 x 2 picture has rows of 9 bytes, an odd length, so any padding between rows would shift
// the second row and break the comparison of all 18 bytes.
TEST(DecodeWorkerProcess, DecodesEightBitRgbIntoSharedMemory)
{
    QTemporaryDir dir;
    const std::vector<unsigned char> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const QString path = dir.filePath(QStringLiteral("small.tif"));
    writeFile(path, tiff8(3, 2, rgb));

    const vesk::DecodeWorkerResult result = vesk::decodeInWorker(workerPath().toStdString(), {path.toStdString(), 0});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.exitStatus, 0);
    const vesk::DecodedImageView& image = result.channel->image();
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.bands, 3u);
    EXPECT_EQ(image.bytesPerSample, 1u);
    EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + rgb.size()), rgb);
}

// The values 1 and 256 are each other's byte swap, so a wrong byte order shows up, as does a
// reduction to 8 bits; 0 and 65535 cover the ends of the range.
TEST(DecodeWorkerProcess, KeepsSixteenBitSamples)
{
    QTemporaryDir dir;
    const std::vector<unsigned short> grey{0, 1, 256, 65535};
    const QString path = dir.filePath(QStringLiteral("deep.tif"));
    writeFile(path, tiff16(2, 2, grey));

    const vesk::DecodeWorkerResult result = vesk::decodeInWorker(workerPath().toStdString(), {path.toStdString(), 0});
    ASSERT_TRUE(result.ok()) << result.error;
    const vesk::DecodedImageView& image = result.channel->image();
    EXPECT_EQ(image.bands, 1u);
    // This has to stop the test when it fails, because the cast below reads four samples of two
    // bytes each.
    ASSERT_EQ(image.bytesPerSample, 2u);
    const auto* samples = reinterpret_cast<const unsigned short*>(image.pixels);
    EXPECT_EQ(std::vector<unsigned short>(samples, samples + 4), grey);
}

// The second field of the request limits the longest side: 40 x 20 with a limit of 10 shrinks by 4
// to 10 x 5. The other tests pass 0 and get small pictures back at their own size. A uniform grey
// stays 128 however the pixels are averaged.
TEST(DecodeWorkerProcess, ShrinksToTheRequestedLongestSide)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.tif"));
    writeFile(path, tiff8(40, 20, std::vector<unsigned char>(40 * 20 * 3, 128)));

    const vesk::DecodeWorkerResult result = vesk::decodeInWorker(workerPath().toStdString(), {path.toStdString(), 10});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.channel->image().width, 10u);
    EXPECT_EQ(result.channel->image().height, 5u);
    EXPECT_EQ(result.channel->image().pixels[0], 128);
}

// Unreadable contents and an absent file end with the same status, and in both cases the message
// must name the path.
TEST(DecodeWorkerProcess, ReportsFilesItCannotDecode)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.jpg"));
    // The name promises a JPEG, but the contents are 300 letters.
    writeFile(garbage, QByteArray(300, 'x'));
    const QString missing = dir.filePath(QStringLiteral("missing.png"));

    for (const QString& path : {garbage, missing}) {
        const vesk::DecodeWorkerResult result = vesk::decodeInWorker(workerPath().toStdString(), {path.toStdString(), 0});
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.exitStatus, vesk::kDecodeWorkerDecodeFailed) << path.toStdString();
        EXPECT_NE(result.error.find(path.toStdString()), std::string::npos) << result.error;
    }
}

TEST(DecodeWorkerProcess, DecodesCameraFilesAndRefusesCutShortOnes)
{
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("mosaic.dng")), cut = dir.filePath(QStringLiteral("cut.dng"));
    ASSERT_TRUE(rvtest::SyntheticDng{}.write(whole.toStdString()));
    rvtest::SyntheticDng shortened;
    shortened.keepPictureBytes = 1000;
    ASSERT_TRUE(shortened.write(cut.toStdString()));

    // The size limit is 0, so the width follows from the mode alone: 600 for the full picture and
    // 300 for half of it. Both modes must keep 16-bit samples in three bands.
    for (const auto& [mode, width] : {std::pair{vesk::kDecodeRawFullSize, 600u}, std::pair{vesk::kDecodeRawHalfSize, 300u}}) {
        const vesk::DecodeWorkerResult result = vesk::decodeInWorker(workerPath().toStdString(), {whole.toStdString(), 0, mode});
        ASSERT_TRUE(result.ok()) << result.error;
        const vesk::DecodedImageView& image = result.channel->image();
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.bands, 3u);
        EXPECT_EQ(image.bytesPerSample, 2u);
        EXPECT_EQ(image.orientation, 1u);
    }
    // A camera file cut short must be refused with the ordinary decode failure, not answered with
    // a partly filled picture.
    const vesk::DecodeWorkerResult refused = vesk::decodeInWorker(workerPath().toStdString(), {cut.toStdString(), 0, vesk::kDecodeRawHalfSize});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.exitStatus, vesk::kDecodeWorkerDecodeFailed);
}

// The flag is already true when the decode begins, so even a picture of one pixel cannot finish
// first and make the result vary.
TEST(DecodeWorkerClient, ACancelledDecodeEndsTheWorker)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.tif"));
    writeFile(path, tiff8(1, 1, {1, 2, 3}));
    const std::atomic<bool> cancelled{true};
    const vesk::DecodeWorkerResult result = vesk::decodeInWorker(workerPath().toStdString(), {path.toStdString(), 0}, &cancelled);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, "cancelled");
}

// The segment is private to the user, and its name goes as soon as the worker holds it: an editor
// killed during a decode leaves nothing in shared memory, while the result still reads.
TEST(DecodeWorkerProcess, TheSegmentLosesItsNameOnceTheWorkerHoldsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.tif"));
    writeFile(path, tiff8(1, 1, {1, 2, 3}));

    std::string error;
    // The test creates the channel itself instead of calling decodeInWorker, so it can look at the
    // segment both before and after the worker runs.
    const auto channel = vesk::DecodeChannel::create({path.toStdString(), 0}, &error);
    ASSERT_TRUE(channel) << error;
    // On Linux a POSIX shared memory object appears as a file under /dev/shm, which lets QFileInfo
    // check its existence and its permissions.
    const QString segment = QStringLiteral("/dev/shm/") + QString::fromStdString(vesk::decodeChannelName(channel->channel()));
    ASSERT_TRUE(QFileInfo::exists(segment));
    EXPECT_EQ(QFileInfo(segment).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    const WorkerRun run = runWorker({QStringLiteral("--channel"), QString::number(channel->channel())});
    EXPECT_EQ(run.status, 0) << run.output.constData();
    // Removing the name does not free the memory: the channel's own mapping keeps it alive, so the
    // result can still be read below.
    EXPECT_FALSE(QFileInfo::exists(segment)) << "while the editor still holds the channel";
    ASSERT_TRUE(channel->readResult(&error)) << error;
    const vesk::DecodedImageView& image = channel->image();
    // One pixel of three bands makes 3 samples; the assertion guards the three-byte read that
    // follows.
    ASSERT_EQ(image.width * image.height * image.bands, 3u);
    EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + 3), (std::vector<unsigned char>{1, 2, 3}));
}

TEST(DecodeWorkerClient, RefusesBadRequestsAndMissingWorkers)
{
    // The path travels in a fixed array inside the shared header, so an empty one and one of 5000
    // characters must both come back as errors.
    EXPECT_FALSE(vesk::decodeInWorker(workerPath().toStdString(), {"", 0}).ok());
    EXPECT_FALSE(vesk::decodeInWorker(workerPath().toStdString(), {std::string(5000, 'a'), 0}).ok());

    const vesk::DecodeWorkerResult result = vesk::decodeInWorker("/nonexistent/decode-worker", {"/tmp/x.png", 0});
    EXPECT_FALSE(result.ok());
    // With no worker to run there is no exit code, and -1 stands in its place; the error text must
    // still say something.
    EXPECT_EQ(result.exitStatus, -1);
    EXPECT_FALSE(result.error.empty());
}

// Each full-sized row starts from a valid request and spoils one field, so a refusal can be put
// down to that field alone. The worker has to check the header before it acts on it, and must
// leave with status 1 and no output.
TEST(DecodeWorkerProcess, RefusesSilentlyAChannelWithoutAValidRequest)
{
    namespace bip = boost::interprocess;
    using Corrupt = std::function<void(vesk::DecodeChannelHeader&)>;
    struct Case {
        const char* name;
        std::size_t size;
        Corrupt corrupt;
    } cases[] = {
        {"shorter than a header", 16, [](vesk::DecodeChannelHeader&) {}},
        {"wrong magic", sizeof(vesk::DecodeChannelHeader), [](vesk::DecodeChannelHeader& h) { h.magic = 0; }},
        {"already served", sizeof(vesk::DecodeChannelHeader),
         [](vesk::DecodeChannelHeader& h) { h.state = std::uint32_t(vesk::DecodeState::Done); }},
        {"path without its end", sizeof(vesk::DecodeChannelHeader),
         [](vesk::DecodeChannelHeader& h) { std::memset(h.path, 'a', sizeof h.path); }},
    };
    unsigned long channel = 777000;
    for (const Case& c : cases) {
        const std::string name = vesk::decodeChannelName(++channel);
        // Creation below is create_only and throws when the name exists, so a segment left by an
        // interrupted run is removed first.
        bip::shared_memory_object::remove(name.c_str());
        bip::shared_memory_object segment(bip::create_only, name.c_str(), bip::read_write, bip::permissions(0600));
        segment.truncate(bip::offset_t(c.size));
        // A segment of 16 bytes cannot hold the header, and writing one would run past its end, so
        // that row keeps the zeros a new segment starts with.
        if (c.size >= sizeof(vesk::DecodeChannelHeader)) {
            bip::mapped_region region(segment, bip::read_write);
            auto& h = *static_cast<vesk::DecodeChannelHeader*>(region.get_address());
            h = {};
            h.magic = vesk::kDecodeChannelMagic;
            h.version = vesk::kDecodeChannelVersion;
            h.state = std::uint32_t(vesk::DecodeState::Requested);
            std::strcpy(h.path, "/tmp/none.png");
            // The change comes last, or the valid values above would overwrite it.
            c.corrupt(h);
        }
        const WorkerRun run = runWorker({QStringLiteral("--channel"), QString::number(channel)});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(run.output.isEmpty()) << c.name;
        // Shared memory outlives the process that made it, so the test removes its own segment; a
        // name that is already gone only makes remove return false.
        bip::shared_memory_object::remove(name.c_str());
    }
}

// No worker runs here: the test plays its part by writing a failure straight into the header, then
// reads it as the engine would.
TEST(DecodeChannel, AWorkersFailureAlwaysCarriesAMessage)
{
    namespace bip = boost::interprocess;
    struct Case {
        const char* name;
        std::string written;   // the worker's error field, up to its whole capacity without an end
        std::string expected;
    } cases[] = {
        {"its own message", "LibRaw: not a camera file", "LibRaw: not a camera file"},
        {"no message", "", "The decode worker failed without saying why."},
        {"a message without its end", std::string(vesk::kDecodeErrorCapacity, 'e'), std::string(vesk::kDecodeErrorCapacity, 'e')},
    };
    for (const Case& c : cases) {
        std::string error;
        auto channel = vesk::DecodeChannel::create({"/tmp/none.dng", 0, vesk::kDecodeRawHalfSize}, &error);
        ASSERT_TRUE(channel) << error;
        {
            // The segment can still be opened by name because no worker has taken it and removed
            // the name.
            bip::shared_memory_object segment(bip::open_only, vesk::decodeChannelName(channel->channel()).c_str(), bip::read_write);
            bip::mapped_region region(segment, bip::read_write);
            auto& h = *static_cast<vesk::DecodeChannelHeader*>(region.get_address());
            h.state = std::uint32_t(vesk::DecodeState::Failed);
            // Clearing the field first ends the shorter messages with a zero. The last row fills
            // the whole capacity and leaves no zero, so the reader has to stop at the end of the
            // field by itself.
            std::memset(h.error, 0, sizeof h.error);
            std::memcpy(h.error, c.written.data(), c.written.size());
        }
        EXPECT_FALSE(channel->readResult(&error)) << c.name;
        EXPECT_EQ(error, c.expected) << c.name;
    }
}

namespace {

// Whether the running process `pid` has a library whose name holds `name` mapped.
bool hasMapped(qint64 pid, const QByteArray& name)
{
    // Linux lists the files a process has mapped in this text. The search covers whole lines, so a
    // directory whose name holds the text counts as well.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

// A worker made ready ahead loads LibRaw's libraries alone: libvips (and its hundred libraries)
// comes only with a plain file. A camera's preview comes back as the file stores it, for the
// editor to decode.
TEST(DecodeWorkerProcess, WaitsWithoutLibvipsAndAnswersACamerasPreviewAsStored)
{
    QProcess standby;
    standby.start(workerPath(), {QStringLiteral("--standby")});
    ASSERT_TRUE(standby.waitForStarted(30000));
    // A started process may not have loaded its libraries yet, so this polls every 10 ms, for
    // about 2 seconds at most, until LibRaw appears.
    for (int i = 0; i < 200 && !hasMapped(standby.processId(), "libraw"); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(hasMapped(standby.processId(), "libraw"));
    // This says something only after LibRaw has been seen; checked earlier, it would pass on a
    // process that had loaded nothing.
    EXPECT_FALSE(hasMapped(standby.processId(), "libvips"));
    // End of input without a request lets the waiting worker leave by itself.
    standby.closeWriteChannel();
    EXPECT_TRUE(standby.waitForFinished(30000));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("preview.dng"));
    static const bool started = VIPS_INIT("DecodeWorkerTests") == 0;
    ASSERT_TRUE(started);
    // Adding 128 turns the black picture into floating point, so it is cast back to 8 bits before
    // it is saved as JPEG.
    void* jpeg = nullptr;
    size_t length = 0;
    (vips::VImage::black(600, 400, vips::VImage::option()->set("bands", 3)) + 128).cast(VIPS_FORMAT_UCHAR)
        .write_to_buffer(".jpg", &jpeg, &length);
    rvtest::SyntheticDng dng;
    dng.previewJpeg.assign(static_cast<unsigned char*>(jpeg), static_cast<unsigned char*>(jpeg) + length);
    dng.previewWidth = 600;
    dng.previewHeight = 400;
    // The bytes were copied into previewJpeg above, so glib's buffer can go.
    g_free(jpeg);
    ASSERT_TRUE(dng.write(file.toStdString()));
    const vesk::DecodeWorkerResult result =
        vesk::decodeInWorker(workerPath().toStdString(), {file.toStdString(), 300, vesk::kDecodeRawPreviewOrHalfSize});
    ASSERT_TRUE(result.ok()) << result.error;
    const vesk::DecodedImageView& image = result.channel->image();
    EXPECT_TRUE(image.isPreview);
    // For a preview, bytes is the length of the stored JPEG, not a product of width, height and
    // bands. Equality with the whole file shows that the limit of 300 did not cause it to be
    // shrunk or encoded again.
    EXPECT_EQ(std::vector<unsigned char>(image.pixels, image.pixels + image.bytes), dng.previewJpeg);
    EXPECT_EQ(image.pictureWidth, 300u);   // the half-size picture's
    EXPECT_EQ(image.pictureHeight, 200u);
}
