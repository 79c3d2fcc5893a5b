// Documents and the host on screen, as a user meets them: a package written by Save As and then by
// Save in place, opened again and closed untouched; Apply in plug-in mode that cannot write the
// host's file and one that can; a host's stored edit the editor cannot read; the image information
// row of files with and without capture values; a look pack opened from the file manager.
#include "EditorProcess.h"
#include "SyntheticDng.h"
#include "TestPaths.h"

#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kLookInstalled = QStringLiteral("installed with");
const QString kApplyButton = QStringLiteral("control pluginApplyButton at ");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's type and mode bits as stored; 0 when it is missing.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Mean difference of two pictures' 8-bit channels; -1 when their sizes differ.
double meanDifference(QImage a, QImage b)
{
    if (a.isNull() || a.size() != b.size())
        return -1;
    a = a.convertToFormat(QImage::Format_RGB888);
    b = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return sum / (double(a.width()) * a.height() * 3);
}

// File modes count for the editor as for a user: root passes them by, so the editor then runs
// without the capabilities that let it.
void runWithFileModesHonoured(EditorProcess& editor)
{
    if (::geteuid() == 0)
        editor.setLauncher({QStringLiteral("setpriv"), QStringLiteral("--bounding-set=-dac_override,-dac_read_search"),
                            QStringLiteral("--")});
}

// The keyboard to the editor's first window, as a click on its title would give it.
void focusFirstWindow(EditorProcess& editor)
{
    const QStringList windows = editor.visibleWindows();
    if (!windows.isEmpty())
        editor.xdotool({QStringLiteral("windowfocus"), windows.first()});
    editor.settle(0.3);
}

// Return on the alert: closes it when it has the keyboard, else it is given the keyboard first.
bool dismissAlert(EditorProcess& editor, int windowsAfter)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1 && !editor.visibleWindows().isEmpty())
            editor.xdotool({QStringLiteral("windowfocus"), editor.visibleWindows().last()});
        editor.key(QStringLiteral("Return"), 0.8);
        if (editor.waitForWindowCount(windowsAfter, 3))
            return true;
    }
    return false;
}

// Saving a package: Save As asks where, Save then writes that package in place.

class EditorDocumentHostSave : public EditorOnScreenTest {};

TEST_F(EditorDocumentHostSave, SaveAsThenSaveWritesThePackageInPlaceAndTheReopenedPackageClosesWithoutAQuestion)
{
    const QString photo = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    const QString package = home.path() + QStringLiteral("/harbour.crvn");
    const QString info = package + QStringLiteral("/Contents/Info.plist");
    const QString saved = QStringLiteral("document saved to ") + package;
    auto& defaults = RVUserDefaults::standard();
    defaults.reload();
    defaults.setValue(QStringLiteral("RVSaveWarningWasShowKey"), true);   // the one-time notice was read
    defaults.synchronize();

    ASSERT_TRUE(editor.openOnScreen({photo}, {QStringLiteral("look thumbnails:")})) << editor.log().toStdString();
    editor.clickAt(editor.lookPoint(1), {}, 1.0);
    ASSERT_TRUE(editor.waitForLog(kLookInstalled, 15)) << editor.log().toStdString();

    // Save As: the panel, a name, the package.
    focusFirstWindow(editor);
    const QString documentWindow = editor.visibleWindows().value(0);
    editor.key(QStringLiteral("ctrl+shift+s"), 0.5);
    ASSERT_TRUE(editor.waitForWindowCount(2, 10)) << "the save panel";
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("document-save-as-panel.png"));
    QString panelName;
    for (const QString& window : editor.visibleWindows())
        if (window != documentWindow)
            panelName = editor.windowName(window);
    ASSERT_FALSE(panelName.isEmpty());
    editor.key(QStringLiteral("ctrl+a"));
    editor.type(package, 20);
    editor.key(QStringLiteral("Return"));
    ASSERT_TRUE(editor.waitForLog(saved, 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10)) << "the panel and the progress sheet have gone";
    const QByteArray first = bytesOf(info);
    ASSERT_FALSE(first.isEmpty());

    // Another look, then Save: the same package is written again, and no panel shows (only the
    // progress sheet).
    editor.clickAt(editor.lookPoint(2), {}, 1.0);
    ASSERT_TRUE(editor.waitForLogCount(kLookInstalled, 2, 15)) << editor.log().toStdString();
    focusFirstWindow(editor);
    editor.key(QStringLiteral("ctrl+s"), 0.2);
    bool panelShown = false;
    const bool savedAgain = editor.waitUntil(
        [&] {
            for (const QString& window : editor.visibleWindows())
                if (window != documentWindow && editor.windowName(window) == panelName)
                    panelShown = true;
            return editor.logCount(saved) == 2 || panelShown;
        },
        30);
    editor.screenshot(QStringLiteral("document-saved-in-place.png"));
    EXPECT_FALSE(panelShown) << "Save asked again where to save";
    ASSERT_TRUE(savedAgain) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1, 10)) << "the progress sheet has gone";
    EXPECT_EQ(editor.logCount(QStringLiteral("document saved to ")), 2);
    EXPECT_NE(bytesOf(info), first) << "the package holds the second look";
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.crvn")}, QDir::Dirs), QStringList{QStringLiteral("harbour.crvn")});

    // Saved, it closes without a question.
    focusFirstWindow(editor);
    editor.key(QStringLiteral("ctrl+w"), 0.5);
    EXPECT_EQ(editor.waitForExit(15), 0) << editor.log().toStdString();

    // Opened again and closed untouched: nothing to save, nothing asked.
    EditorProcess reopened;
    ASSERT_TRUE(reopened.openOnScreen({package})) << reopened.log().toStdString();
    reopened.screenshot(QStringLiteral("document-package-reopened.png"));
    focusFirstWindow(reopened);
    reopened.key(QStringLiteral("ctrl+w"), 1.0);
    const int status = reopened.waitForExit(10);
    if (status != 0)
        reopened.screenshot(QStringLiteral("document-package-close-question.png"));
    EXPECT_EQ(status, 0) << "closing the untouched package asked a question";
}

// Apply in plug-in mode: a failure keeps the editor and the edit, a success ends the editor.

class EditorDocumentHostApply : public EditorOnScreenTest {};

TEST_F(EditorDocumentHostApply, AFailedApplyShowsAnAlertAndKeepsTheEditAndAGoodApplyStillEnds)
{
    const QString folder = home.path() + QStringLiteral("/host");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString image = folder + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(image));
    const QByteArray original = bytesOf(image);

    runWithFileModesHonoured(editor);
    editor.start({image, QStringLiteral("-RVPhotoshopPluginOwner"), QStringLiteral("-RVPluginMode")}, QStringLiteral("xcb"),
                 QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kApplyButton, 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look thumbnails:"), 30)) << editor.log().toStdString();
    editor.settle(1.5);
    editor.clickAt(editor.lookPoint(1), {}, 1.0);
    ASSERT_TRUE(editor.waitForLog(kLookInstalled, 15)) << editor.log().toStdString();
    editor.settle(2.0);
    const QRect canvas = editor.canvasArea();
    const QImage edited = QImage(editor.screenshot(QStringLiteral("host-apply-edited.png"))).copy(canvas);

    // The host's file cannot be replaced: its folder and the file are read-only.
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto folderModes = QFileInfo(folder).permissions();
    ASSERT_TRUE(QFile::setPermissions(image, readOnly));
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    const auto apply = editor.lastLoggedPoint(kApplyButton);
    ASSERT_TRUE(apply);
    editor.clickAt(*apply, {}, 0.5);
    const bool alerted = editor.waitForLog(QStringLiteral("Image cannot be saved"), 60);
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("host-apply-failed-alert.png"));
    ASSERT_TRUE(alerted) << editor.log().toStdString();
    EXPECT_TRUE(editor.isRunning()) << "exit " << editor.waitForExit(1) << "\n" << editor.log().toStdString();
    EXPECT_EQ(editor.visibleWindows().size(), 2) << "the document's window and the alert";
    EXPECT_EQ(bytesOf(image), original) << "the host's file is left as it was";
    EXPECT_FALSE(editor.log().contains(QStringLiteral("plug-in result written")));

    ASSERT_TRUE(dismissAlert(editor, 1)) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage kept = QImage(editor.screenshot(QStringLiteral("host-apply-after-alert.png"))).copy(canvas);
    EXPECT_LT(meanDifference(edited, kept), 2.0) << "the edit is still on the canvas";

    // Writable again: Apply writes the edit over the host's file and ends the editor.
    ASSERT_TRUE(QFile::setPermissions(folder, folderModes));
    ASSERT_TRUE(QFile::setPermissions(image, readOnly | QFile::WriteOwner));
    editor.clickAt(*apply, {}, 0.5);
    EXPECT_EQ(editor.waitForExit(60), 0) << editor.log().toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("plug-in result written")));
    const QImage before = QImage::fromData(original);
    const QImage result(image);
    ASSERT_EQ(result.size(), before.size());
    EXPECT_GT(meanDifference(before, result), 3.0) << "the look is in the host's file";
}

// A host's stored edit the editor cannot read: reported, and the file stays as the host wrote it.

struct StoredEditCase {
    const char* name;
    bool unreadable;   // write-only for its owner; else corrupt
};

class EditorDocumentHostStoredEdit : public EditorOnScreenTest, public testing::WithParamInterface<StoredEditCase> {};

TEST_P(EditorDocumentHostStoredEdit, IsReportedAndLeftByteForByte)
{
    const StoredEditCase& c = GetParam();
    const QString image = home.path() + QStringLiteral("/harbour.jpg");
    ASSERT_TRUE(writeHarbourPhoto(image));
    const QByteArray imageBefore = bytesOf(image);
    const QString preset = home.path() + QStringLiteral("/edit.qtp");
    QByteArray stored(6000, '\0');
    QRandomGenerator generator(11);
    for (char& byte : stored)
        byte = char(generator.bounded(256));
    ASSERT_TRUE(writeBytes(preset, stored));
    if (c.unreadable) {
        ASSERT_EQ(::chmod(QFile::encodeName(preset).constData(), 0200), 0);
    }
    const mode_t modes = modeOf(preset);

    runWithFileModesHonoured(editor);
    editor.start({image, QStringLiteral("-RVPresetPath"), preset, QStringLiteral("-RVPhotoshopPluginOwner"),
                  QStringLiteral("-RVPluginMode")},
                 QStringLiteral("xcb"), QStringLiteral("debug"));
    const bool reported = editor.waitForLog(QStringLiteral("The edit stored by the host could not be read."), 60);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("look thumbnails:"), 30)) << editor.log().toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("host-stored-edit-") + QString::fromLatin1(c.name) + QStringLiteral("-alert.png"));
    ASSERT_TRUE(reported) << editor.log().toStdString();
    EXPECT_EQ(editor.visibleWindows().size(), 2) << "the host's image and the alert over it";
    ASSERT_TRUE(dismissAlert(editor, 1)) << editor.log().toStdString();

    // The host's image was opened instead; Apply hands it back and leaves the stored edit alone.
    const auto apply = editor.lastLoggedPoint(kApplyButton);
    ASSERT_TRUE(apply);
    editor.clickAt(*apply, {}, 0.5);
    EXPECT_EQ(editor.waitForExit(60), 0) << editor.log().toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("plug-in result written")));
    EXPECT_FALSE(imageBefore.isEmpty());
    EXPECT_EQ(modeOf(preset), modes);
    ::chmod(QFile::encodeName(preset).constData(), 0600);
    EXPECT_TRUE(bytesOf(preset) == stored) << "the host's stored edit is left byte for byte";
}

INSTANTIATE_TEST_SUITE_P(Files, EditorDocumentHostStoredEdit,
                         testing::Values(StoredEditCase{"corrupt", false}, StoredEditCase{"unreadable", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The image information row: every capture value the file has, separators only between them.

class EditorDocumentHostImageInformation : public EditorOnScreenTest {};

TEST_F(EditorDocumentHostImageInformation, ShowsEveryValueTheFileHasWithSeparatorsOnlyBetweenThem)
{
    const struct {
        const char* file;
        QStringList tags;   // written by exiftool
        const char* shown;
    } cases[] = {
        {"full.jpg", {"-ISO=400", "-FocalLength=35", "-FNumber=8", "-ExposureTime=1/250"}, "ISO 400 | 35mm | f/8 | 1/250s"},
        {"noshutter.jpg", {"-ISO=400", "-FocalLength=35", "-FNumber=8"}, "ISO 400 | 35mm | f/8"},
        {"camera.dng", {}, "No EXIF information"},
    };
    QStringList paths;
    for (const auto& c : cases) {
        const QString path = home.path() + QLatin1Char('/') + QString::fromLatin1(c.file);
        if (path.endsWith(QLatin1String(".dng"))) {
            rvtest::SyntheticDng dng;
            dng.width = 900;
            dng.height = 600;
            ASSERT_TRUE(dng.write(path.toStdString()));
        } else {
            ASSERT_TRUE(writeHarbourPhoto(path));
            ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                        QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + c.tags
                                            + QStringList{path}),
                      0);
        }
        paths << path;
    }
    editor.start(paths, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLogCount(kShown, int(paths.size()), 90)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(int(paths.size())));
    editor.settle(1.5);
    for (const auto& c : cases) {
        const QString prefix = QStringLiteral("image information of \"%1\": ").arg(QString::fromLatin1(c.file));
        EXPECT_EQ(editor.lastLoggedLine(prefix).trimmed().toStdString(), c.shown) << c.file;
    }
    // Each window on top in turn, for the screenshots.
    for (const QString& window : editor.visibleWindows()) {
        editor.xdotool({QStringLiteral("windowraise"), window});
        editor.settle(0.8);
        editor.screenshot(QStringLiteral("image-information-") + QFileInfo(editor.windowName(window)).completeBaseName()
                          + QStringLiteral(".png"));
    }
    editor.terminate(3);
}

// A look pack opened from the file manager: the editor says what it added, or why not, and ends.

struct LookPackCase {
    const char* name;
    bool valid;
    const char* alert;   // the start of the logged alert
};

class EditorDocumentHostLookPack : public EditorOnScreenTest, public testing::WithParamInterface<LookPackCase> {};

TEST_P(EditorDocumentHostLookPack, SaysWhatWasImportedAndEnds)
{
    const LookPackCase& c = GetParam();
    const QString pack = home.path() + QStringLiteral("/Travel.crvlooks");
    const QString added = qEnvironmentVariable("RV_CONTAINER_ROOT") + QStringLiteral("/group.com.corvane.varion/Looks/Packs/Travel");
    if (c.valid) {
        // One look of the bundle under a name of its own, in a folder zipped as a pack.
        const QString folder = home.path() + QStringLiteral("/pack/Travel");
        ASSERT_TRUE(QDir().mkpath(folder));
        QString look = QString::fromUtf8(bytesOf(qEnvironmentVariable("RV_BUNDLE_DIR") + QStringLiteral("/Resources/Presets/Film/Faded Film.crvlook")));
        ASSERT_FALSE(look.isEmpty());
        look.replace(QStringLiteral("<string>Faded Film</string>"), QStringLiteral("<string>Harbour Light</string>"));
        look.replace(QRegularExpression(QStringLiteral("<key>UUID</key>\\s*<string>[^<]*</string>")),
                     QStringLiteral("<key>UUID</key>\n\t<string>5B0C6A0E-2D2B-4E55-9C39-3A51D3C7A002</string>"));
        ASSERT_TRUE(writeBytes(folder + QStringLiteral("/Harbour Light.crvlook"), look.toUtf8()));
        QString error;
        ASSERT_TRUE(RVZipArchiveHelper::zipFolder(folder, pack, &error)) << error.toStdString();
    } else {
        ASSERT_TRUE(writeBytes(pack, QByteArray("not a zip archive")));
    }

    // As the file manager starts the editor for the file.
    editor.start({pack}, QStringLiteral("xcb"), QStringLiteral("debug"));
    const bool alerted = editor.waitForLog(QStringLiteral("look pack alert: \"") + QString::fromUtf8(c.alert), 30);
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("look-pack-") + QString::fromLatin1(c.name) + QStringLiteral("-alert.png"));
    ASSERT_TRUE(alerted) << editor.log().toStdString();
    EXPECT_EQ(editor.visibleWindows().size(), 1) << "the alert alone";
    EXPECT_EQ(QFileInfo::exists(added + QStringLiteral("/Harbour Light.crvlook")), c.valid);

    // OK: nothing else is open, so the editor ends.
    editor.key(QStringLiteral("Return"), 0.5);
    EXPECT_EQ(editor.waitForExit(10), 0) << "the editor lingers without a window\n" << editor.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Packs, EditorDocumentHostLookPack,
                         testing::Values(LookPackCase{"added", true, "'Travel' has been successfully added.\""},
                                         LookPackCase{"refused", false, "Oops. Something went wrong.\""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
