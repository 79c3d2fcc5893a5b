#include "Application/DocumentActions/RVHostStoredEdit.h"
#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/UserStories/Main/RVCorDocumentController.h"

#include "TestPaths.h"

#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Keeps what it read: the path and the bytes there at the time.
class ReadingDocument : public RVOpenedDocumentProtocol {
public:
    QString originalImagePath() const override { return m_original; }
    QUrl fileURL() const override { return {}; }
    void setFileURL(const QUrl&) override {}
    // Apart from a successful read, this is the one way the original path changes, so that path
    // tells a restored edit from a plain host image.
    void setURL(const QUrl& url, const QString&) override { m_original = url.toLocalFile(); }
    RVDocumentPackageResult readFromPath(const QString& path, const QString& type) override
    {
        readPath = path;
        readType = type;
        QFile file(path);
        // A file that cannot be opened leaves readBytes as it was. On a fresh document that is
        // empty, so the check below reports a failure.
        if (file.open(QIODevice::ReadOnly))
            readBytes = file.readAll();
        if (readBytes != "edit")
            return RVDocumentPackageResult::failure("unreadable", {});
        // Reached only on success: a failed read leaves the original path untouched.
        m_original = "/stored/original.tif";
        return {};
    }
    RVDocumentPackageResult readReEditFromPath(const QString& path, const QString& type, const QString& image) override
    {
        // The image is only recorded. The original path still becomes the stored one, so a test
        // can tell which of the two the reader passed in.
        readImage = image;
        return readFromPath(path, type);
    }
    bool isProductDocument() const override { return true; }
    std::uint64_t currentMode() const override { return 0; }
    void transitStartWithRelease(std::uint64_t) override {}
    void setDisplayNameWhenUrlOfContents(const QUrl&) override {}
    bool isClosed() const override { return false; }

    QString readPath, readType, readImage;
    QByteArray readBytes;

private:
    QString m_original;
};

TEST(HostStoredEdit, IsReadFromAPrivateCopyThatGoesAfterwards)
{
    ReadingDocument document;
    ASSERT_TRUE(RVHostStoredEdit::read(document, "edit", "../Layer 1.psd", "/host/current.tif").ok());
    EXPECT_EQ(document.readBytes, "edit");
    EXPECT_EQ(document.readImage, "/host/current.tif");   // the host's pixels, not the stored original
    EXPECT_EQ(document.readType, kDocumentType);
    EXPECT_EQ(QFileInfo(document.readPath).fileName(), "Layer 1.crvn");   // the title's base, no folders
    // The bytes were captured while the read was running, so they could be compared above even
    // though the file is gone by now.
    EXPECT_FALSE(QFileInfo::exists(document.readPath));
}

TEST(HostStoredEdit, NoDataIsAFailureWithoutReading)
{
    ReadingDocument document;
    EXPECT_FALSE(RVHostStoredEdit::read(document, {}, "a.psd", "/host/a.tif").ok());
    // Both read methods end up setting readPath before they touch the file, so an empty path
    // proves that neither was called.
    EXPECT_TRUE(document.readPath.isEmpty());
}

class PluginController : public RVCorDocumentController {
protected:
    // Reports plugin mode however the test process was started.
    std::uint64_t launchMode() const override { return RVLaunchModePlugin; }
};

struct HostCase {
    const char* name;
    QByteArray stored;
    // "<host>" stands for the host image's path, which is known only once the test has its home
    // folder. The test replaces it before comparing.
    const char* opened;   // the document's original image afterwards
    bool reported;        // the user is told the stored edit could not be read, and the file is kept
};

class HostEditOpening : public testing::TestWithParam<HostCase> {};

TEST_P(HostEditOpening, TheHostsEditComesBackOnceOrElseItsImage)
{
    rvtest::ScopedHome home;
    RVScheduler::main().setManualClock(true);
    const QString reEdit = QDir(home.path()).filePath("reedit.bin");
    const QString hostImage = QDir(home.path()).filePath("host.tif");
    QFile file(reEdit);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().stored);
    // Closing flushes the buffered bytes, so the stored edit is complete on disk before the
    // manager is given its path.
    file.close();
    auto& manager = RVSPluginModeManager::sharedManager();
    manager.configureWithArguments({"app", "-RVPluginMode", "-RVPhotoshopPluginOwner", "-RVPresetPath", reEdit, hostImage});
    // Without stored data there would be nothing to restore, and the checks below would say
    // nothing about a re-edit.
    ASSERT_TRUE(manager.psSmartObjectDataExists());

    PluginController controller;
    RVDocumentOpeningFactory factory;
    int made = 0;
    factory.makeDocument = [&made] {
        ++made;
        return std::make_shared<ReadingDocument>();
    };
    QStringList reports;
    factory.showStoredEditNotRead = [&reports](RVOpenedDocumentProtocol&, const RVDocumentPackageResult& failure) {
        reports << failure.messageText;
    };
    controller.setOpeningFactory(factory);
    const auto document = controller.openUntitledDocumentAndDisplay(false);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->originalImagePath(), QString(GetParam().opened).replace("<host>", hostImage));
    EXPECT_TRUE(controller.pluginDocumentOpened());
    EXPECT_EQ(reports.size(), GetParam().reported ? 1 : 0);

    // Apply stores the new edit for the next re-edit, never over a file the editor could not read.
    EXPECT_EQ(manager.storeSmartPressetData("new edit"), !GetParam().reported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The refusal is checked on disk as well as by the return value: after the unreadable row the
    // file must still hold "garbage".
    EXPECT_EQ(file.readAll(), GetParam().reported ? GetParam().stored : QByteArray("new edit"));
    file.close();
    controller.removeDocument(document.get());

    const auto later = controller.makeUntitledDocumentOfType(kDocumentType);   // the host's material opened once
    EXPECT_TRUE(later->originalImagePath().isEmpty());
    // One document for the host's material and one for the later call. The unreadable row has the
    // same count, so falling back to the host image must not make an extra document.
    EXPECT_EQ(made, 2);

    // Replaces the plugin arguments in the shared manager, so that tests running afterwards do not
    // see this host's paths.
    manager.configureWithArguments({"app"});
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);
}

INSTANTIATE_TEST_SUITE_P(, HostEditOpening,
                         testing::Values(HostCase{"StoredEdit", "edit", "/stored/original.tif", false},
                                         HostCase{"UnreadableEdit", "garbage", "<host>", true}),
                         [](const testing::TestParamInfo<HostCase>& info) { return info.param.name; });

} // namespace
