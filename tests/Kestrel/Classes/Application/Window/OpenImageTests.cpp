/*
 * Covers the open-image screen, from drops and sample images to links and its buttons, and the
 * window that lists file names after an opening. Drops and sample images both end in the
 * environment's openFiles, which records the paths and whether a live transition hold came along:
 * a drop brings none, the samples do. Whoever keeps that hold decides how long the document stays
 * in transit mode. The OpenImageScreen fixture brings the state to load mode before the controller
 * gets the document. The accepted file types come from a dictionary built here.
 */
#include "OpenImage/RVFileOpenResultsWindow.h"
#include "OpenImage/RVOpenImageController.h"

#include "WindowTestSupport.h"

#include "Common/Controls/RVButton.h"
#include "Common/Helpers/GXCommon.h"
#include "RVScreenshot.h"
#include "RVServices/Views/RVLocalizedControls.h"
#include "TestPaths.h"

#include "RVFoundation/RVBundle.h"
#include "RVServices/RVServiceUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using rvtest::FakeDocument;
using rvtest::ScopedEnvironment;

// Shaped like the document types of a bundle's Info.plist. The packages are declared on purpose,
// to show that a declared extension can still be refused. The extensions are in lower case, so
// accepting "b.NEF" depends on a comparison that ignores case.
QVariantMap documentTypesInfo()
{
    QVariantMap image{{"CFBundleTypeName", "ImageType"},
                      {"CFBundleTypeExtensions", QStringList{"jpg", "jpeg", "png", "tif", "cr2", "nef"}}};
    QVariantMap package{{"CFBundleTypeName", "Editor"}, {"CFBundleTypeRole", "Editor"},
                        {"CFBundleTypeExtensions", QStringList{"rvquepack", "rvdoc"}}};
    return {{"CFBundleDocumentTypes", QVariantList{image, package}}};
}

QList<QUrl> fileUrls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// Points the bundle at a folder of the test's own for as long as it lives.
class ScopedBundle {
public:
    // The old value is saved before the body overwrites it. Only the Resources folder is created;
    // making the sample folder is left to the test, so that a missing one can be tried too.
    ScopedBundle() : m_saved(qgetenv("RV_BUNDLE_DIR"))
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Resources"));
        qputenv("RV_BUNDLE_DIR", m_dir.path().toUtf8());
    }
    ~ScopedBundle() { qputenv("RV_BUNDLE_DIR", m_saved); }
    QString sampleFolder() const { return m_dir.filePath(QStringLiteral("Resources/Sample Image")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

struct OpenImageScreen : ::testing::Test {
    // SetUp is used because the ASSERT macros return from the enclosing function, which a
    // constructor does not permit.
    void SetUp() override
    {
        document = std::make_shared<FakeDocument>();
        ASSERT_TRUE(document->state->transitStartWithRelease(RVModeLoad));
        ASSERT_EQ(document->state->currentMode(), RVModeLoad);
        controller.setMainModel(document);
        controller.setInfoDictionary(documentTypesInfo());
        // Asking for the view here makes sure that the widgets exist before a test reaches for its
        // buttons.
        controller.view();
    }

    rvtest::ScopedHome home;
    ScopedEnvironment environment;
    std::shared_ptr<FakeDocument> document;
    RVOpenImageController controller;
};

TEST(OpenImageDropValidation, TheLastURLDecides)
{
    struct Case {
        QStringList paths;
        bool accepted;
    };
    // The last URL must have a declared extension and must not be a package. An empty list has no
    // last URL and is refused.
    const Case cases[] = {
        {{"/p/a.jpg"}, true},
        {{"/p/notes.txt", "/p/look.rvquepack", "/p/b.NEF"}, true},   // earlier files do not count
        {{"/p/IMG_1.JPG"}, true},                                     // capitals of a declared type
        {{"/p/a.jpg", "/p/look.rvquepack"}, false},                   // packages never, even though declared
        {{"/p/LOOK.RVQUEPACK"}, false},
        {{"/p/a.jpg", "/p/notes.txt"}, false},
        {{"/p/no-extension"}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVOpenImageController::acceptsDroppedURLs(fileUrls(c.paths), documentTypesInfo()), c.accepted)
            << c.paths.join(", ").toStdString();
    // With no declared types even a jpg is refused, so there is no built-in list to fall back on.
    EXPECT_FALSE(RVOpenImageController::acceptsDroppedURLs(fileUrls({"/p/a.jpg"}), {}));
}

TEST_F(OpenImageScreen, DropsOnTheScreenAreRefusedOrOpenedByTheirLastFile)
{
    // Delivers a drop of these paths and tells whether the view took it. The event is marked as
    // not accepted first, so a true result can come only from the handler. The mime data is
    // declared before the event, which merely points to it.
    auto drop = [&](const QStringList& paths) {
        QMimeData mime;
        mime.setUrls(fileUrls(paths));
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        event.setAccepted(false);
        // Straight to the view: the application only routes drops that a drag manager announced.
        static_cast<QObject*>(controller.dropView())->event(&event);
        return event.isAccepted();
    };

    EXPECT_FALSE(drop({"/p/a.jpg", "/p/look.rvquepack"}));
    EXPECT_TRUE(environment->openedPaths.empty());

    EXPECT_TRUE(drop({"/p/notes.txt", "/p/a.jpg"}));
    ASSERT_EQ(environment->openedPaths.size(), 1u);
    // The last file decides on acceptance, but the opener receives the whole list, including the
    // text file that would be refused on its own.
    EXPECT_EQ(environment->openedPaths[0], (QStringList{"/p/notes.txt", "/p/a.jpg"}));
    EXPECT_FALSE(environment->heldHandOver);   // a drop starts no transition of this window
}

TEST(OpenImageSamples, TheBundleShipsSampleImages)
{
    // No ScopedBundle here: the folder is that of the bundle in use, and each file found must
    // decode as an image.
    const QStringList paths = RVOpenImageController::sampleImagePaths(GXCommon::sampleImageFolderPath());
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& path : paths)
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}

TEST_F(OpenImageScreen, SampleImagesHandTheirTransitionHoldToTheOpener)
{
    ScopedBundle bundle;
    QDir().mkpath(bundle.sampleFolder());
    // Created out of order, with a hidden file and a subfolder as decoys; the opener must get
    // a.jpg, then b.jpg. The files stay empty because the recording opener does not read them.
    for (const char* name : {"b.jpg", "a.jpg", ".hidden"})
        QFile(QDir(bundle.sampleFolder()).filePath(name)).open(QIODevice::WriteOnly);
    QDir(bundle.sampleFolder()).mkdir(QStringLiteral("sub"));

    // The click starts the transition to hand mode and passes its hold to the opener, which stores
    // it. The window therefore stays in transit with the button disabled.
    controller.loadSampleImagesButton()->click();

    ASSERT_EQ(environment->openedPaths.size(), 1u);
    const QDir folder(bundle.sampleFolder());
    EXPECT_EQ(environment->openedPaths[0], (QStringList{folder.filePath("a.jpg"), folder.filePath("b.jpg")}));
    EXPECT_TRUE(environment->heldHandOver);
    EXPECT_FALSE(controller.loadSampleImagesButton()->isEnabled());
    EXPECT_EQ(document->state->currentMode(), RVModeTransit);   // the opener holds it now

    // Destroying the stored hold completes the transition, with no further call to the controller.
    environment->holds.clear();                                 // the opener lets go
    EXPECT_EQ(document->state->currentMode(), RVModeHand);
}

TEST_F(OpenImageScreen, AnOpenerThatDropsTheHoldCannotLeaveTheWindowInTransition)
{
    ScopedBundle bundle;
    QDir().mkpath(bundle.sampleFolder());
    QFile(QDir(bundle.sampleFolder()).filePath("a.jpg")).open(QIODevice::WriteOnly);
    // The opener now lets the hold end with its parameter, so the transition completes within
    // loadSampleImages() and the window lands in hand mode.
    environment->keepHolds = false;

    controller.loadSampleImages();

    EXPECT_TRUE(environment->heldHandOver);
    EXPECT_EQ(document->state->currentMode(), RVModeHand);
}

TEST_F(OpenImageScreen, AnEmptyOrMissingSampleFolderReleasesTheHoldAndStaysOnTheScreen)
{
    // Both rounds use the same controller, so the first must return fully to load mode with its
    // button enabled for the second to start from the same state.
    for (bool makeFolder : {true, false}) {
        ScopedBundle bundle;
        if (makeFolder)
            QDir().mkpath(bundle.sampleFolder());

        controller.loadSampleImages();

        EXPECT_TRUE(environment->openedPaths.empty());
        EXPECT_EQ(document->state->currentMode(), RVModeLoad) << "folder made: " << makeFolder;
        EXPECT_TRUE(controller.loadSampleImagesButton()->isEnabled());
    }
}

TEST_F(OpenImageScreen, SampleImagesDoNothingWhileATransitionRuns)
{
    ASSERT_TRUE(document->state->transitStart(RVModeHand));   // keeps its hold: stays in 500
    ASSERT_EQ(document->state->currentMode(), RVModeTransit);

    controller.loadSampleImages();

    EXPECT_TRUE(environment->openedPaths.empty());
    EXPECT_TRUE(controller.loadSampleImagesButton()->isEnabled());
    // Lets go of the hold taken by transitStart, so the test does not end in the middle of a
    // transition.
    document->state->transitRelease(QStringLiteral("test"));
}

TEST_F(OpenImageScreen, ButtonsReachTheDocumentController)
{
    controller.openButton()->click();
    controller.batchProcessingButton()->click();
    EXPECT_EQ(environment->openPanels, 1);
    EXPECT_EQ(environment->batchWindows, 1);
}

TEST_F(OpenImageScreen, ALinkNothingCanOpenIsToldInADarkAlert)
{
    QWidget window;
    // The alert is looked up among the window's descendants, so the view needs this window around
    // it.
    controller.view()->setParent(&window);
    window.show();
    const QString guide = RVOpenImageController::hyperlink(controller.appGuideButton());

    controller.appGuideButton()->click();
    EXPECT_EQ(environment->links, QStringList{guide});
    EXPECT_EQ(window.findChild<QMessageBox*>(QStringLiteral("linkAlert")), nullptr) << "an opened link needs no word";

    // From here the environment reports that links fail to open, and the same click must now raise
    // the alert with the address in its text.
    environment->linksOpen = false;
    controller.appGuideButton()->click();
    auto* alert = window.findChild<QMessageBox*>(QStringLiteral("linkAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->text(), QStringLiteral("The link could not be opened."));
    EXPECT_TRUE(alert->informativeText().contains(guide));
    // The pixel near the corner stands for the alert's background. On the grey scale from 0 to
    // 255, a value below 60 is dark.
    const QImage shot = alert->grab().toImage();
    EXPECT_LT(qGray(shot.pixel(4, 4)), 60) << "the app's dark style";
    alert->close();
    // A QWidget deletes its children, so the view has to leave before window goes out of scope;
    // otherwise the controller would be left with a deleted view.
    controller.view()->setParent(nullptr);
}

TEST_F(OpenImageScreen, ConfigurationFillsLinksAndLinesAndFollowsTheBatchCommand)
{
    EXPECT_EQ(RVOpenImageController::hyperlink(controller.appProductButton()),
              RVServiceUtils::externalPropertyForKey("RVLoadImageAppProduct"));
    EXPECT_FALSE(RVOpenImageController::hyperlink(controller.appGuideButton()).isEmpty());
    const QVariantMap info = RVBundle::infoDictionary();
    // For example, a short version of 2.1 and a build of 345 would read "version 2.1 (345)".
    EXPECT_EQ(controller.versionLabel()->text(),
              QStringLiteral("version %1 (%2)")
                  .arg(info.value("CFBundleShortVersionString").toString(), info.value("CFBundleVersion").toString()));
    EXPECT_FALSE(controller.batchProcessingButton()->isHidden());

    // The batch button follows mark 114, which the document now reports as hidden; configuring
    // again applies it.
    document->hiddenMarks = {114};
    controller.configureController();
    EXPECT_TRUE(controller.batchProcessingButton()->isHidden());
}

TEST(FileOpenResultsWindow, ShowsTheHeaderExpandedOverTheNamesAndSelectsNothing)
{
    RVFileOpenResultsWindow window({"one.jpg", "two.png", "three.tif"});
    QTreeWidget* outline = window.outlineView();
    // The names are not at the top level: a single header item holds them as children, in the
    // order given.
    ASSERT_EQ(outline->topLevelItemCount(), 1);
    QTreeWidgetItem* header = outline->topLevelItem(0);
    EXPECT_EQ(header->text(0), RVFileOpenResultsWindow::fileOpenResultsListHeaderName());
    EXPECT_TRUE(header->isExpanded());
    ASSERT_EQ(header->childCount(), 3);
    EXPECT_EQ(header->child(2)->text(0), "three.tif");
    EXPECT_EQ(header->child(0)->childCount(), 0);
    EXPECT_FALSE(header->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(header->child(1)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(window.windowTitle(), "File Open Results");
}

TEST(FileOpenResultsWindow, ClosingEndsTheModalLoop)
{
    RVFileOpenResultsWindow window({"one.jpg"});
    window.show();
    // No event loop is running here, so the result is read from the dialog itself; exec() would
    // return the same Accepted value.
    window.closeWindow();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(OpenImageScreen, Screenshot)
{
    // A fixed size keeps the layout the same from run to run. renderWidget reports through path
    // where it wrote the picture.
    controller.view()->resize(1000, 640);
    QString path;
    const QImage image = rvtest::renderWidget(controller.view(), "open-image-screen", &path);
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(QFile::exists(path));
}

} // namespace
