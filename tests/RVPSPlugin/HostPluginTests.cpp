// The host plug-in in the simulated host, with a stub editor that inverts the exchanged TIFF.
#include "RVPSPlugin/Common/RVPSExchangeImage.h"

#include "TestPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <exiv2/exiv2.hpp>
#include <lcms2.h>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Runs the real plug-in inside a simulated host process and checks what comes back: the host's
// result code, the output document, and what the editor was handed. HostPlugin::run() writes the
// input, passes the editor and its behaviour through environment variables, and returns a SimRun
// holding the merged output. The other helpers then read the files left in the test's home folder:
// out.tiff through result() and args.txt through editorArguments(). These names are fixed, so a
// later run in the same test can meet files of an earlier one, and the helpers must be called
// after run().
struct SimRun {
    int exitCode = -1;
    QString output;
    int result() const
    {
        // Reads the number after the 8 characters of "result: " up to the line's end, so "result:
        // -128" gives -128. The fallback of 99999 is a value the tests do not expect, so output
        // without a result line fails them.
        const qsizetype at = output.indexOf(QStringLiteral("result: "));
        return at < 0 ? 99999 : output.mid(at + 8).section(QLatin1Char('\n'), 0, 0).toInt();
    }
};

// GoogleTest builds a new fixture for each test, so files are shared between the runs of one test
// but not between tests.
class HostPlugin : public testing::Test {
protected:
    QString file(const QString& name) const { return home.path() + QLatin1Char('/') + name; }

    RVPSExchangeImage document(int w, int h, int planes, int bits)
    {
        RVPSExchangeImage doc;
        doc.width = w;
        doc.height = h;
        doc.planes = planes;
        doc.bitsPerSample = bits;
        // The host's 16-bit scale ends at 32768, not 65535.
        const uint32_t top = bits == 16 ? 32768 : 255;
        // The fixed seed gives the same pixels on every run, so a failure can be repeated.
        QRandomGenerator random(11);
        doc.samples.resize(size_t(w) * size_t(h) * size_t(planes));
        for (uint16_t& v : doc.samples)
            v = uint16_t(random.bounded(top + 1));
        // Puts both ends of the scale into every document; it needs at least two samples.
        doc.samples[0] = uint16_t(top);   // a white sample and a black one
        doc.samples[1] = 0;
        return doc;
    }

    // The stub's mode and the paths it writes to travel in the environment, as its command line
    // belongs to the plug-in. The defaults give a successful run with the inverting stub.
    SimRun run(const RVPSExchangeImage& doc, QStringList arguments, const QString& mode = QStringLiteral("invert"),
            const QString& editor = QStringLiteral(RV_STUB_EDITOR))
    {
        EXPECT_TRUE(RVPSExchangeTiff::write(file(QStringLiteral("doc.tiff")).toStdString(), doc));
        QProcess sim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_VARION_EDITOR"), editor);
        env.insert(QStringLiteral("RV_STUB_MODE"), mode);
        env.insert(QStringLiteral("RV_STUB_LOG"), file(QStringLiteral("args.txt")));
        env.insert(QStringLiteral("RV_STUB_COPY"), file(QStringLiteral("handed.tiff")));
        env.insert(QStringLiteral("RV_STUB_PRESET_COPY"), file(QStringLiteral("handed.qtp")));
        // Cleared before the run so that a copy from an earlier case is not taken for one made
        // now. args.txt is not cleared here; a test that loops and depends on its absence removes
        // it itself.
        QFile::remove(file(QStringLiteral("handed.qtp")));
        sim.setProcessEnvironment(env);
        // One channel, so the result line is found wherever it is printed and messages show up
        // beside it in a failure.
        sim.setProcessChannelMode(QProcess::MergedChannels);
        // The fixed arguments come first and the test's own follow them.
        arguments = QStringList{QStringLiteral("--plugin"), QStringLiteral(RV_HOST_PLUGIN), QStringLiteral("--in"),
                                file(QStringLiteral("doc.tiff")), QStringLiteral("--out"), file(QStringLiteral("out.tiff"))}
            + arguments;
        sim.start(QStringLiteral(RV_PSHOST_SIM), arguments);
        // A timeout fails the test but still lets the collected output be returned.
        EXPECT_TRUE(sim.waitForFinished(90000));
        SimRun r;
        r.exitCode = sim.exitCode();
        r.output = QString::fromUtf8(sim.readAll());
        return r;
    }

    // Also used after refused or cancelled runs, where the output file is expected to hold the
    // untouched document.
    RVPSExchangeImage result()
    {
        RVPSExchangeImage out;
        EXPECT_TRUE(RVPSExchangeTiff::read(file(QStringLiteral("out.tiff")).toStdString(), out));
        return out;
    }
    QStringList editorArguments()
    {
        // One entry per line: the editor's arguments, followed by a last line with the file modes.
        // The list is empty when the stub never ran.
        QFile f(file(QStringLiteral("args.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    }

    rvtest::ScopedHome home;
};

// Cells 3 wide and 2 high, which must match the simulator's own checker mask. At y = 3, x = 5
// gives 1 + 1, which is even and not selected; x = 6 gives 2 + 1, which is odd and selected.
bool checker(int x, int y) { return (x / 3 + y / 2) % 2; }

// A selection whose rectangle is off the origin: inside the rectangle and the mask each colour
// sample is inverted on the host's scale, everything else keeps its value, and the transparency
// plane comes back bit for bit.
TEST_F(HostPlugin, ADocumentWithAMaskComesBackExactlyInverted)
{
    // Three and four planes at both depths; the fourth plane is the transparency that must not
    // change.
    const struct {
        int planes, bits;
    } cases[] = {{3, 8}, {4, 8}, {3, 16}, {4, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planes << " planes, " << c.bits << " bits");
        const RVPSExchangeImage doc = document(41, 27, c.planes, c.bits);
        // The rectangle is top, left, bottom, right with the last two exclusive: rows 3 to 24 and
        // columns 5 to 37, as the condition below spells out.
        const SimRun r = run(doc, {QStringLiteral("--rect"), QStringLiteral("3,5,25,38"), QStringLiteral("--mask"), QStringLiteral("checker"),
                                QStringLiteral("--tile"), QStringLiteral("16")});
        ASSERT_EQ(r.result(), 0) << r.output.toStdString();
        const RVPSExchangeImage out = result();
        const int top = c.bits == 16 ? 32768 : 255;
        // Differences are counted, so a broken run gives one number instead of a message for
        // thousands of samples.
        int wrong = 0;
        for (int y = 0; y < doc.height; ++y)
            for (int x = 0; x < doc.width; ++x)
                for (int k = 0; k < doc.planes; ++k) {
                    const int before = doc.samples[doc.index(x, y, k)];
                    const bool edited = y >= 3 && y < 25 && x >= 5 && x < 38 && checker(x, y) && k < 3;
                    // No tolerance: a 16-bit 1000 inside the selection must come back as 31768, so
                    // the doubling for the editor has to be undone without loss.
                    wrong += out.samples[doc.index(x, y, k)] != (edited ? top - before : before);
                }
        EXPECT_EQ(wrong, 0);
    }
}

// 32768 is the host's white; the editor sees 65535.
TEST_F(HostPlugin, SixteenBitSamplesAreDoubledOnTheWayOut)
{
    RVPSExchangeImage doc = document(4, 2, 3, 16);
    doc.samples[0] = 32768;
    doc.samples[1] = 1000;
    doc.samples[2] = 0;
    // The stub leaves the file alone, so the run ends with -128, but its copy of what it was
    // handed is still there to be read.
    ASSERT_EQ(run(doc, {}, QStringLiteral("unchanged")).result(), -128);
    RVPSExchangeImage handed;
    ASSERT_TRUE(RVPSExchangeTiff::read(file(QStringLiteral("handed.tiff")).toStdString(), handed));
    EXPECT_EQ(handed.bitsPerSample, 16);
    // Plain doubling would give 65536, one more than a 16-bit sample can hold, so white has to end
    // at 65535.
    EXPECT_EQ(handed.samples[0], 65535);
    EXPECT_EQ(handed.samples[1], 2000);
    EXPECT_EQ(handed.samples[2], 0);
}

// A document in a colour space of its own: the editor is handed the samples with the document's
// profile; a result in that space is written back as it is, one in sRGB is converted into it.
TEST_F(HostPlugin, TheResultIsWrittenBackInTheDocumentsColourSpace)
{
    // sRGB primaries with a linear tone curve: far from sRGB in the mid-tones.
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    // A gamma of 1.0 is a straight line. One curve serves all three channels, so it is freed once,
    // after the profile has taken its own copy.
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE made = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(linear);
    cmsUInt32Number size = 0;
    // The first call has no buffer and just reports the size; the second fills the buffer made
    // from it.
    ASSERT_TRUE(cmsSaveProfileToMem(made, nullptr, &size));
    QByteArray profile(qsizetype(size), '\0');
    ASSERT_TRUE(cmsSaveProfileToMem(made, profile.data(), &size));
    cmsCloseProfile(made);
    QFile icc(file(QStringLiteral("linear.icc")));
    ASSERT_TRUE(icc.open(QIODevice::WriteOnly));
    icc.write(profile);
    // Closed before the run so that the simulator finds the whole profile on disk.
    icc.close();

    RVPSExchangeImage doc = document(8, 4, 3, 8);
    doc.samples[0] = doc.samples[1] = doc.samples[2] = 128;   // a mid grey
    // The standard sRGB decoding on a 0 to 255 scale. For 128, c is 0.502, the power gives about
    // 0.216, and the result is about 55.
    const auto srgbToLinear = [](int v) {
        const double c = v / 255.0;
        return 255.0 * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    };
    // The inverted result stays in the document's space and must match exactly. The sRGB one goes
    // through a colour conversion, so it may be off by up to two levels.
    const struct {
        const char* mode;
        bool converted;
    } cases[] = {{"invert", false}, {"srgb", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(run(doc, {QStringLiteral("--icc"), icc.fileName()}, QString::fromLatin1(c.mode)).result(), 0);
        RVPSExchangeImage handed;
        ASSERT_TRUE(RVPSExchangeTiff::read(file(QStringLiteral("handed.tiff")).toStdString(), handed));
        // The embedded profile must be the document's, byte for byte, not an equivalent one.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(handed.iccProfile.data()), qsizetype(handed.iccProfile.size())), profile);
        const RVPSExchangeImage out = result();
        double far = 0;
        for (size_t i = 0; i < doc.samples.size(); ++i) {
            // In the converted case the sample's number is read as sRGB, so the expected value is
            // its linear equivalent; otherwise it is the plain inverse.
            const double expected = c.converted ? srgbToLinear(doc.samples[i]) : 255 - doc.samples[i];
            far = std::max(far, std::abs(out.samples[i] - expected));
        }
        EXPECT_LE(far, c.converted ? 2.0 : 0.0);
        if (c.converted) {
            // A result written back without conversion would leave 128 here.
            EXPECT_NEAR(out.samples[0], 55, 1) << "sRGB mid grey is 21.6 % of linear light";
        }
    }
}

// A document whose pixels could not come back (32-bit) is refused before the editor starts.
TEST_F(HostPlugin, AThirtyTwoBitDocumentIsRefusedBeforeTheEditorStarts)
{
    // The file itself has 8 bits; the 32-bit depth comes from the simulator's option.
    const RVPSExchangeImage doc = document(6, 4, 3, 8);
    const SimRun r = run(doc, {QStringLiteral("--depth"), QStringLiteral("32")});
    // A code of its own, apart from the -128 for a run without an edit and the -30100 for a result
    // of the wrong size.
    EXPECT_EQ(r.result(), -30101) << r.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("args.txt")))) << "the editor never started";
    EXPECT_EQ(result().samples, doc.samples);
}

// Every way the round trip can end without an edit leaves the document as it was and tells the
// host so; none leaves the exchanged files behind, and none hangs.
TEST_F(HostPlugin, NoEditLeavesTheDocumentAndTheHostIsTold)
{
    // A missing, broken, idle or cancelled editor and an unreadable result all end as -128. A
    // readable image of another size is reported with its own error.
    const struct {
        const char* what;
        QString mode;
        QString editor;
        QStringList arguments;
        int result;
    } cases[] = {
        {"the editor quits without saving", QStringLiteral("unchanged"), QStringLiteral(RV_STUB_EDITOR), {}, -128},
        {"the editor is missing", QStringLiteral("invert"), file(QStringLiteral("no-such-editor")), {}, -128},
        {"the editor cannot start", QStringLiteral("invert"), file(QStringLiteral("broken-editor")), {}, -128},
        {"the host cancels the wait", QStringLiteral("hang"), QStringLiteral(RV_STUB_EDITOR), {QStringLiteral("--abort-after-ms"), QStringLiteral("400")}, -128},
        {"the host cancels while reading", QStringLiteral("invert"), QStringLiteral(RV_STUB_EDITOR), {QStringLiteral("--abort-at"), QStringLiteral("1")}, -128},
        {"the result is no image", QStringLiteral("garbage"), QStringLiteral(RV_STUB_EDITOR), {}, -128},
        {"the result has another size", QStringLiteral("resize"), QStringLiteral(RV_STUB_EDITOR), {}, -30100},
    };
    // An executable whose interpreter does not exist.
    QFile broken(file(QStringLiteral("broken-editor")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("#!/no/such/interpreter\n");
    broken.close();
    // Executable on purpose: the start must fail on the missing interpreter and not on the
    // permissions.
    broken.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const RVPSExchangeImage doc = document(12, 9, 4, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the cases where the editor does not start, an old log would make editorArguments()
        // return the previous run's paths.
        QFile::remove(file(QStringLiteral("args.txt")));
        QElapsedTimer clock;
        clock.start();
        const SimRun r = run(doc, c.arguments, c.mode, c.editor);
        // Well below the 90 seconds run() allows, so a plug-in that does not notice the cancelled
        // wait fails here.
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_EQ(r.result(), c.result) << r.output.toStdString();
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(result().samples, doc.samples);
        // The first argument is the exchanged image, and its parent is the folder made for the
        // run. Without a log the path is unknown, so there is nothing to check.
        if (const QStringList args = editorArguments(); !args.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(args.first()).absolutePath())) << "the private folder is removed";
        }
    }
}

TEST_F(HostPlugin, TheExchangedFileIsPrivate)
{
    ASSERT_EQ(run(document(6, 4, 3, 8), {}).result(), 0);
    const QStringList args = editorArguments();
    ASSERT_FALSE(args.isEmpty());
    EXPECT_TRUE(args.first().startsWith(QStringLiteral("/tmp/RuvexPlugin-")));
    // The stub adds this line after its arguments: 600 for the file and 700 for the folder, so
    // both are open to their owner alone.
    EXPECT_EQ(args.last(), QStringLiteral("mode 600 700"));
    // The path was in use during the run, so its absence shows the clean-up.
    EXPECT_FALSE(QFileInfo::exists(args.first()));
}

// The editor's command line as the host's state asks.
TEST_F(HostPlugin, TheEditorsCommandLine)
{
    QFile preset(file(QStringLiteral("recorded.qtp")));
    ASSERT_TRUE(preset.open(QIODevice::WriteOnly));
    preset.write("look bytes");
    preset.close();
    // The host's state shows in the options: a title adds a pair, playing an action adds the
    // automatic switch, and the process name selects the owner option. The mode option comes last.
    const struct {
        const char* what;
        QStringList arguments;
        QStringList expected;   // after the image path and the preset pair
    } cases[] = {
        {"interactive, titled", {QStringLiteral("--title"), QStringLiteral("Beach.psd")},
         {QStringLiteral("-RVPluginOriginalImageName"), QStringLiteral("Beach.psd"), QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("-RVPluginMode")}},
        {"no title", {}, {QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("-RVPluginMode")}},
        {"Elements", {QStringLiteral("--process-name"), QStringLiteral("Elements 2024")},
         {QStringLiteral("-RVElementsPluginOwner"), QStringLiteral("-RVPluginMode")}},
        {"an action played without dialog", {QStringLiteral("--play"), QStringLiteral("--preset"), file(QStringLiteral("recorded.qtp"))},
         {QStringLiteral("-RVShouldProcessAutomatically"), QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("-RVPluginMode")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(run(document(6, 4, 3, 8), c.arguments).result(), 0);
        QStringList args = editorArguments();
        // The least that makes the fixed indexes valid: the image path, the preset pair and the
        // modes line.
        ASSERT_GE(args.size(), 4);
        args.removeLast();   // the modes line
        EXPECT_EQ(args[1], QStringLiteral("-RVPresetPath"));
        // The preset path is passed in interactive runs too, although no file exists there yet.
        EXPECT_TRUE(args[2].startsWith(QStringLiteral("/tmp/")) && args[2].endsWith(QStringLiteral(".qtp")));
        EXPECT_EQ(args.mid(3), c.expected);
        // run() removed any earlier copy, so this file can only stem from the current case.
        QFile handed(file(QStringLiteral("handed.qtp")));
        if (c.arguments.contains(QStringLiteral("--play"))) {
            // The recorded look was handed to the editor.
            ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
            EXPECT_EQ(handed.readAll(), QByteArray("look bytes"));
        } else {
            EXPECT_FALSE(handed.exists()) << "no preset file before an interactive run";
        }
        EXPECT_FALSE(QFileInfo::exists(args[2])) << "the exchanged preset is removed at the end";
    }
}

TEST_F(HostPlugin, TheLookTheEditorLeavesIsRecordedAtFinish)
{
    QFile preset(file(QStringLiteral("recorded.qtp")));
    ASSERT_TRUE(preset.open(QIODevice::WriteOnly));
    preset.write("look bytes");
    preset.close();
    // The preset file plays the part of the look recorded in an action; the record option names
    // the file that receives what the plug-in hands back to the host.
    const SimRun r = run(document(6, 4, 3, 8), {QStringLiteral("--play"), QStringLiteral("--preset"), file(QStringLiteral("recorded.qtp")),
                                             QStringLiteral("--record"), file(QStringLiteral("descriptor.bin"))});
    ASSERT_EQ(r.result(), 0);
    QFile recorded(file(QStringLiteral("descriptor.bin")));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // The stub leaves the preset as it got it, so the recorded bytes must equal the ones put in.
    EXPECT_EQ(recorded.readAll(), QByteArray("look bytes"));
    EXPECT_FALSE(QFileInfo::exists(editorArguments().value(2)));
}

// The host's EXIF block is merged into the exchanged file without its orientation and sample range.
TEST_F(HostPlugin, TheHostsExifIsMergedWithoutOrientationOrSampleRange)
{
    // The make and the exposure time must survive. The orientation and the two numbered tags are
    // put in so that their absence afterwards shows they were removed.
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Kestrel Optics";
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Image.0x0118"] = uint16_t(0);
    exif["Exif.Image.0x0119"] = uint16_t(255);
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    QFile block(file(QStringLiteral("exif.bin")));
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.write(reinterpret_cast<const char*>(blob.data()), qint64(blob.size()));
    block.close();

    // With the unchanged mode the kept copy is the file as the plug-in prepared it, which is the
    // thing under test; the -128 is expected.
    ASSERT_EQ(run(document(6, 4, 3, 8), {QStringLiteral("--exif"), file(QStringLiteral("exif.bin"))}, QStringLiteral("unchanged")).result(), -128);
    auto image = Exiv2::ImageFactory::open(file(QStringLiteral("handed.tiff")).toStdString());
    image->readMetadata();
    const Exiv2::ExifData& merged = image->exifData();
    const auto has = [&](const char* key) { return merged.findKey(Exiv2::ExifKey(key)) != merged.end(); };
    EXPECT_TRUE(has("Exif.Image.Make"));
    EXPECT_TRUE(has("Exif.Photo.ExposureTime"));
    EXPECT_FALSE(has("Exif.Image.Orientation"));
    EXPECT_FALSE(has("Exif.Image.0x0118"));
    EXPECT_FALSE(has("Exif.Image.0x0119"));
    // The document is 6 wide, so merging must not disturb the tags that describe the TIFF's own
    // pixels.
    EXPECT_EQ(merged.findKey(Exiv2::ExifKey("Exif.Image.ImageWidth"))->toLong(), 6) << "the image's own layout stays";
}

} // namespace

namespace {

// The real editor in automatic mode: it renders the edit, writes the result over the exchanged file
// and quits; the document comes back with the rendered pixels and the edit is recorded for the action.
TEST_F(HostPlugin, TheRealEditorInAutomaticModeHandsTheResultBack)
{
    // The real editor is an optional part of the build, so its absence skips the test and does not
    // fail it.
    if (!QFileInfo(QStringLiteral(RV_EDITOR)).isExecutable())
        GTEST_SKIP() << "the editor is not built";
    // A preset of zero bytes carries no adjustments, so the automatic run should give the picture
    // back unchanged.
    QFile preset(file(QStringLiteral("empty.qtp")));
    ASSERT_TRUE(preset.open(QIODevice::WriteOnly));
    preset.close();
    RVPSExchangeImage doc = document(120, 80, 3, 8);
    // The mode argument sets a variable for the stub; it is given here because the editor's path
    // follows it in the parameter list.
    const SimRun r = run(doc, {QStringLiteral("--play"), QStringLiteral("--preset"), file(QStringLiteral("empty.qtp")),
                               QStringLiteral("--record"), file(QStringLiteral("descriptor.bin"))},
                         QStringLiteral("invert"), QStringLiteral(RV_EDITOR));
    ASSERT_EQ(r.result(), 0) << r.output.toStdString();
    const RVPSExchangeImage out = result();
    // Checked first, as the loop indexes both images with the same i.
    ASSERT_EQ(out.samples.size(), doc.samples.size());
    int far = 0;
    for (size_t i = 0; i < doc.samples.size(); ++i)
        far += std::abs(int(out.samples[i]) - int(doc.samples[i])) > 3;
    EXPECT_EQ(far, 0) << "an edit without changes renders the same picture";
    // The preset went in empty, so any bytes here were written during the run.
    EXPECT_GT(QFileInfo(file(QStringLiteral("descriptor.bin"))).size(), 0) << "the editor's document is recorded";
}

} // namespace
