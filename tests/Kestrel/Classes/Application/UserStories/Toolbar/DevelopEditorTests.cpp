// The develop filter's editor and its camera profile row, over a document with the real engine.
#include "EscReaction.h"
#include "PanelTestSupport.h"

#include "Controllers/RVCameraProfile/RVDCPParameterViewController.h"
#include "Controllers/RVDevelopEditor/RVRawDevelopViewController.h"
#include "Controllers/RVFiltersVCFactory/RVFiltersVCFactory.h"
#include "Controllers/RVParamViewController/RVContinuousParamViewController.h"
#include "Controllers/RVWhiteBalanceEditor/RVColorTemperatureEffectViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Commands/RVKeyEventService.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"

#include "Common/Containers/RVContainer.h"
#include "Common/Controls/RVButton.h"
#include "Common/Menus/RVASuperMenu.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVServices/Views/RVSuperPopoverController.h"
#include "DcpTestSupport.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVDCPHelper.h"
#include "RVCore/RVEffectParameter.h"
#include "vesk/Effect.h"
#include "vesk/EffectIDs.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Separators become "-", so one list comparison checks the items, their order and the grouping.
QStringList titles(RVASuperMenu* menu)
{
    QStringList out;
    for (RVSuperMenuItem* item : menu->itemArray())
        out << (item->isSeparatorItem() ? QStringLiteral("-") : item->title());
    return out;
}

// Returns a list and not the first hit, so two items checked at once show up as a failure.
QStringList checked(RVASuperMenu* menu)
{
    QStringList out;
    for (RVSuperMenuItem* item : menu->itemArray())
        if (item->state())
            out << item->title();
    return out;
}

// ASSERT needs a function returning void and leaves only this helper, so a caller carries on after
// a failed open. The file is flushed and closed when f goes out of scope, before the caller reads
// it.
void writeBytes(const QString& path, const std::vector<uint8_t>& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

QString profileFixture() { return rvtest::fixturePath(QStringLiteral("dcp/vivid.dcp")); }

// The camera develop effect's profile parameter, on its own.
RVEffectParameterPtr rawTextureParameter()
{
    // Null when the effect is not registered or has no such parameter; the fixture's assertion on
    // texture turns that into a failure.
    const vesk::EffectDef* def = vesk::EffectRegistry::find(vesk::ids::developCommonRaw);
    if (!def)
        return nullptr;
    for (const vesk::ParamDef& p : def->params)
        if (p.id == "Texture")
            return std::make_shared<RVEffectParameter>(p, nullptr);
    return nullptr;
}

// One camera profile row over a single profile parameter, with the user's profile folder at hand.
// Tests either go through the row's own actions or change the folder or parameter behind its back
// and then ask the row to catch up.
class CameraProfileRow : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        if (HasFatalFailure())
            return;
        develop = addFilter(QStringLiteral("DevelopAdjustmentLayer"));
        RVScheduler::main().runUntilIdle();
        for (const RVImageEffectPtr& effect : develop->effects())
            if (const auto p = effect->parameterWithIdentifier(QStringLiteral("Texture")))
                texture = p;
        // The JPEG's develop filter has no profile parameter: a RAW one is made for the row.
        if (!texture)
            texture = rawTextureParameter();
        ASSERT_TRUE(texture);
        row = std::make_unique<RVDCPParameterViewController>(texture);
        // The document is set before the view is created, so the first build of the menu and
        // button already has it.
        row->setMainModel(document);
        row->view();
        userFolder = RVDCPHelper::userDCPsPath();
    }
    void TearDown() override
    {
        // The row was given the document as its main model, so it goes first, while the document
        // still exists.
        row.reset();
        PanelTest::TearDown();
    }
    // Copies the fixture straight into the user's folder, past the row's own import, so the row
    // must be told to read the folder again and then match its selection to the new menu.
    // QFile::copy does not overwrite, so a name works once per folder. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    QString addUserProfile(const QString& name)
    {
        const QString path = QDir(userFolder).filePath(name + QStringLiteral(".dcp"));
        EXPECT_TRUE(QFile::copy(profileFixture(), path));
        row->reloadDCPMenu();
        row->validateSelection();
        return path;
    }

    RVLayerPtr develop;
    RVEffectParameterPtr texture;
    std::unique_ptr<RVDCPParameterViewController> row;
    QString userFolder;
};

} // namespace

// The limit of 30 counts characters of the name, not the dots: 30 letters pass unchanged, while 31
// become 30 letters plus "...", 33 characters in all.
TEST(CameraProfileLabels, LongUserProfileNamesAreCut)
{
    EXPECT_EQ(RVDCPParameterViewController::userProfileLabel(QString(30, u'a')), QString(30, u'a'));
    EXPECT_EQ(RVDCPParameterViewController::userProfileLabel(QString(31, u'b')), QString(30, u'b') + QStringLiteral("..."));
}

// A group's heading appears only together with at least one profile in it. The first check
// compares the whole menu, so a stray heading or a doubled separator would fail it.
TEST_F(CameraProfileRow, TheMenuListsOnlyTheGroupsThatHaveProfiles)
{
    EXPECT_EQ(titles(row->dcpMenu()), (QStringList{QStringLiteral("Corvane Default"), QStringLiteral("-"),
                                                   QStringLiteral("Load Custom DCP Profile…"),
                                                   QStringLiteral("Load DCP Profile From DNG…"), QStringLiteral("-"),
                                                   QStringLiteral("Set as Default for This Camera")}));
    // Without optional data the default is checked and named on the button.
    EXPECT_EQ(checked(row->dcpMenu()), QStringList{QStringLiteral("Corvane Default")});
    EXPECT_EQ(row->dcpButton()->text(), QStringLiteral("Corvane Default"));
    // A file in the user's folder brings in the heading for recent profiles and its own entry; the
    // external group has nothing to list and stays away.
    addUserProfile(QStringLiteral("Mine"));
    const QStringList withUser = titles(row->dcpMenu());
    EXPECT_TRUE(withUser.contains(QStringLiteral("RECENT PROFILES")));
    EXPECT_TRUE(withUser.contains(QStringLiteral("Mine")));
    EXPECT_FALSE(withUser.contains(QStringLiteral("EXTERNAL PROFILES")));
}

// Choosing a profile copies it to a cache and stores the copy's path with the original name. The
// name, not the path, is what the button shows, and the choice no longer depends on the user's
// file staying in place.
TEST_F(CameraProfileRow, AChoiceIsStoredAsThePathOfItsCachedCopyAndItsName)
{
    const QString mine = addUserProfile(QStringLiteral("Mine"));
    row->setParamOptionalDataWithPath(mine, QStringLiteral("Mine"));
    const auto stored = row->storedChoice();
    // An assertion and not an expectation, because the optional is dereferenced on the next line.
    ASSERT_TRUE(stored);
    const QString cached = stored->value(kRVParameterOptionalDataPathKey).toString();
    EXPECT_NE(cached, mine);
    EXPECT_TRUE(QFileInfo::exists(cached));
    EXPECT_EQ(checked(row->dcpMenu()), QStringList{QStringLiteral("Mine")});
    EXPECT_EQ(row->dcpButton()->text(), QStringLiteral("Mine"));
    // Chosen again: the same cached copy, no second copy.
    const int files = int(QFileInfo(cached).dir().entryList(QDir::Files).size());
    row->setParamOptionalDataWithPath(mine, QStringLiteral("Mine"));
    EXPECT_EQ(row->storedChoice()->value(kRVParameterOptionalDataPathKey).toString(), cached);
    EXPECT_EQ(int(QFileInfo(cached).dir().entryList(QDir::Files).size()), files);

    // The default stores an empty path.
    row->selectDCPActionHandler(row->dcpMenu()->itemArray().first());
    EXPECT_EQ(*row->storedChoice(), (QVariantMap{{kRVParameterOptionalDataPathKey, QString()},
                                                 {kRVParameterOptionalDataOrigFileNameKey, QStringLiteral("Corvane Default")}}));
    EXPECT_EQ(row->dcpButton()->text(), QStringLiteral("Corvane Default"));
    // Missing arguments change nothing.
    row->setParamOptionalDataWithPath(std::nullopt, QStringLiteral("X"));
    // The name "X" was given without a path. Still finding the default's name shows that half a
    // choice is not stored.
    EXPECT_EQ(row->storedChoice()->value(kRVParameterOptionalDataOrigFileNameKey), QStringLiteral("Corvane Default"));
}

// The first case is well formed: its name stays on the button although no menu item matches, so
// nothing is checked. The others have the wrong container, name, path or data type, and the row
// falls back to the default without failing on the conversion.
TEST_F(CameraProfileRow, StoredDataOfAnyOtherShapeReadsAsTheDefault)
{
    struct Case {
        const char* what;
        QVariant data;
        int64_t type;
        QString button;
    };
    const Case cases[] = {
        {"a profile no longer listed", QVariantMap{{kRVParameterOptionalDataPathKey, QStringLiteral("/gone.dcp")},
                                                   {kRVParameterOptionalDataOrigFileNameKey, QStringLiteral("Gone")}},
         kRVOptionalDataTypeFileInfo, QStringLiteral("Gone")},
        {"a list", QVariantList{1, 2}, kRVOptionalDataTypeFileInfo, QStringLiteral("Corvane Default")},
        {"a number as the name", QVariantMap{{kRVParameterOptionalDataPathKey, QString()}, {kRVParameterOptionalDataOrigFileNameKey, 5}},
         kRVOptionalDataTypeFileInfo, QStringLiteral("Corvane Default")},
        {"a map as the path", QVariantMap{{kRVParameterOptionalDataPathKey, QVariantMap{}}, {kRVParameterOptionalDataOrigFileNameKey, QStringLiteral("N")}},
         kRVOptionalDataTypeFileInfo, QStringLiteral("Corvane Default")},
        {"a path of another type", QStringLiteral("/x.dcp"), kRVOptionalDataTypeFilePath, QStringLiteral("Corvane Default")},
    };
    // The cases run on the same row one after another, so each also has to replace what the
    // previous one left. The second, for instance, must clear "Gone" from the button.
    for (const Case& c : cases) {
        // The data is written to the parameter directly, which the row does not learn of by itself
        // here; validateSelection() makes it read the parameter again.
        texture->setOptionalData(c.data, c.type);
        row->validateSelection();
        EXPECT_EQ(row->dcpButton()->text(), c.button) << c.what;
        const QStringList on = checked(row->dcpMenu());
        // Ties the menu to the button: nothing is checked exactly when the button shows something
        // other than the default. For "Gone" both sides are true, for the other cases both are
        // false.
        EXPECT_EQ(on.isEmpty(), c.button != QStringLiteral("Corvane Default")) << c.what;
    }
}

// Extraction names the new profile after the DNG's file name, not after the name embedded in it:
// Photo.dng with a profile called "Embedded" gives Photo.dcp. The methods return an empty string
// on success and the message to show otherwise.
TEST_F(CameraProfileRow, AProfileTakenFromADngJoinsTheUserProfilesOnce)
{
    const QString dng = dir.filePath(QStringLiteral("Photo.dng"));
    writeBytes(dng, exiftest::makeLinearDng(8, 8, exiftest::sampleProfileTags("Embedded", 20)));
    EXPECT_EQ(row->addDCPFromDNGAtPath(dng), QString());
    const QString extracted = QDir(userFolder).filePath(QStringLiteral("Photo.dcp"));
    ASSERT_TRUE(QFileInfo::exists(extracted));
    EXPECT_EQ(row->dcpButton()->text(), QStringLiteral("Photo"));
    // The modification time is kept to prove that the refused second attempt did not write the
    // file again.
    const QDateTime written = QFileInfo(extracted).lastModified();
    EXPECT_EQ(row->addDCPFromDNGAtPath(dng), QStringLiteral("DCP with the same name already exists"));
    EXPECT_EQ(QFileInfo(extracted).lastModified(), written);

    const QString plain = dir.filePath(QStringLiteral("Plain.dng"));
    writeBytes(plain, exiftest::makeProfileFile({{50936, 2, {}, "Name only"}}, 42));
    EXPECT_EQ(row->addDCPFromDNGAtPath(plain), QStringLiteral("Couldn't extract DCP from DNG"));
    // A failed extraction must not leave an empty or partial profile behind, since the menu would
    // list it on the next reload.
    EXPECT_FALSE(QFileInfo::exists(QDir(userFolder).filePath(QStringLiteral("Plain.dcp"))));

    // Loading a custom profile applies the same check by name, even when the given file is the one
    // already in the folder.
    EXPECT_EQ(row->addCustomDCPAtPath(extracted), QStringLiteral("DCP with the same name already exists"));
}

// Deleting a profile touches the stored choice only if it was the chosen one. The choice holds the
// path of the cached copy while deletion is given the user's file, so comparing those two paths
// would not find the match.
TEST_F(CameraProfileRow, DeletingTheCheckedUserProfileChoosesTheDefault)
{
    const QString kept = addUserProfile(QStringLiteral("Kept"));
    const QString gone = addUserProfile(QStringLiteral("Gone"));
    row->setParamOptionalDataWithPath(gone, QStringLiteral("Gone"));
    // An unchecked profile goes first: the button has to keep "Gone", which shows that a deletion
    // does not simply reset the row.
    row->deleteUserDCP({{kRVDCPPathKey, kept}, {kRVDCPNameKey, QStringLiteral("Kept")}});
    EXPECT_EQ(row->dcpButton()->text(), QStringLiteral("Gone"));
    row->deleteUserDCP({{kRVDCPPathKey, gone}, {kRVDCPNameKey, QStringLiteral("Gone")}});
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_EQ(row->dcpButton()->text(), QStringLiteral("Corvane Default"));
    // A file outside the user's folder is never removed.
    const QString outside = dir.filePath(QStringLiteral("Outside.dcp"));
    ASSERT_TRUE(QFile::copy(profileFixture(), outside));
    row->deleteUserDCP({{kRVDCPPathKey, outside}, {kRVDCPNameKey, QStringLiteral("Outside")}});
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// The question is asked through a replaceable function, so no dialog opens here. The reply comes
// through a callback, and the deletion happens only when it is called with true.
TEST_F(CameraProfileRow, TheDeleteButtonAsksFirstAndRemovesOnlyTheUsersOwnFile)
{
    const QString mine = addUserProfile(QStringLiteral("Mine"));
    const QString outside = dir.filePath(QStringLiteral("Outside.dcp"));
    ASSERT_TRUE(QFile::copy(profileFixture(), outside));
    // The current function is kept because it is shared by all rows and has to be put back at the
    // end.
    auto saved = RVDCPParameterViewController::deleteConfirmation();
    QStringList asked;
    bool answer = false;
    // Replies at once, before the call returns, so the result can be checked on the next line. It
    // reads answer by reference, which is why changing the variable later changes the reply.
    RVDCPParameterViewController::deleteConfirmation() = [&](QWidget*, const QString& name, std::function<void(bool)> reply) {
        asked << name;
        reply(answer);
    };
    row->userDCPMenuItemDeleteDCP({{kRVDCPPathKey, mine}, {kRVDCPNameKey, QStringLiteral("Mine")}});
    EXPECT_TRUE(QFileInfo::exists(mine)) << "Cancel keeps it";
    answer = true;
    // A path that climbs out of the folder names another file: never removed.
    const QString climbing = QDir(userFolder).filePath(QStringLiteral("../") + QFileInfo(outside).fileName());
    row->userDCPMenuItemDeleteDCP({{kRVDCPPathKey, climbing}, {kRVDCPNameKey, QStringLiteral("Outside")}});
    row->userDCPMenuItemDeleteDCP({{kRVDCPPathKey, outside}, {kRVDCPNameKey, QStringLiteral("Outside")}});
    EXPECT_TRUE(QFileInfo::exists(outside));
    row->userDCPMenuItemDeleteDCP({{kRVDCPPathKey, mine}, {kRVDCPNameKey, QStringLiteral("Mine")}});
    EXPECT_FALSE(QFileInfo::exists(mine));
    // Only the first question is checked, which leaves open whether a refused path is asked about
    // at all.
    EXPECT_EQ(asked.first(), QStringLiteral("Mine"));
    // The replacement refers to local variables of this test, so it must be gone before they are,
    // and before another test deletes a profile.
    RVDCPParameterViewController::deleteConfirmation() = saved;
}

// Resting the pointer on an item already stores that profile as a preview, and the menu has to
// stay open through it. Rebuilding the menu at that moment would take away the rows under the
// pointer.
TEST_F(CameraProfileRow, PointingAtAProfileShowsItWithTheMenuOpenAndOnlyUserRowsHaveADeleteButton)
{
    addUserProfile(QStringLiteral("Mine"));
    row->view()->show();
    row->dcpButtonAction();
    RVASuperMenu* menu = row->dcpMenu();
    ASSERT_TRUE(menu->isOpen());
    QWidget* content = menu->popoverController()->content();
    auto* rows = qobject_cast<RVSuperMenuView*>(content);
    // The popover's content may be the menu view itself or a widget that contains it, so both are
    // tried.
    if (!rows && content)
        rows = content->findChild<RVSuperMenuView*>();
    ASSERT_TRUE(rows);
    auto itemTitled = [&](const QString& title) -> RVSuperMenuItem* {
        for (RVSuperMenuItem* item : menu->itemArray())
            if (item->title() == title)
                return item;
        return nullptr;
    };
    // Sends a move without pressed buttons to the middle of the item's row, straight to the view,
    // so the test does not depend on the real cursor or on which window is in front.
    auto moveTo = [&](RVSuperMenuItem* item) {
        const QPoint at = rows->rectForItem(item).center();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), rows->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(rows, &move);
    };
    ASSERT_TRUE(itemTitled(QStringLiteral("Mine")));
    moveTo(itemTitled(QStringLiteral("Mine")));
    // No click has happened yet: the move alone has stored the choice. value_or covers the state
    // in which nothing is stored, so a failure shows as a mismatch and not as access to an empty
    // optional.
    EXPECT_EQ(row->storedChoice().value_or(QVariantMap()).value(kRVParameterOptionalDataOrigFileNameKey), QStringLiteral("Mine"));
    EXPECT_TRUE(menu->isOpen()) << "a preview does not rebuild the open menu";
    auto* remove = rows->findChild<QToolButton*>(QStringLiteral("deleteDCPButton"));
    ASSERT_TRUE(remove);
    // isHidden() reports whether the button itself was hidden, whatever its parents do, while
    // isVisible() would also depend on the windows around it.
    EXPECT_FALSE(remove->isHidden());
    moveTo(menu->itemArray().first());   // the default profile: not the user's own
    EXPECT_TRUE(remove->isHidden());
    // Closed before the fixture destroys the row that owns the menu.
    menu->close();
}

// Make and model come from the photo's metadata and may hold any text. They serve as keys inside a
// single defaults file, so separators and ".." in them cannot choose a location on disk.
TEST_F(CameraProfileRow, TheCamerasDefaultIsKeyedByMakeAndModelInOneFile)
{
    row->setExifDataGetter([] {
        return QVariantMap{{QStringLiteral("Make"), QStringLiteral("../../Evil")}, {QStringLiteral("Model"), QStringLiteral("/etc/x")}};
    });
    const QString mine = addUserProfile(QStringLiteral("Mine"));
    row->setParamOptionalDataWithPath(mine, QStringLiteral("Mine"));
    row->setAsDefaultForThisCameraAction();
    // Read back with exactly the same pair: the names are used as they stand, and odd characters
    // neither get lost nor reject the camera.
    const QVariantMap info = RVDCPHelper::defaultDcpInfoForCameraName(QStringLiteral("../../Evil"), QStringLiteral("/etc/x"));
    EXPECT_EQ(info.value(kRVParameterOptionalDataOrigFileNameKey), QStringLiteral("Mine"));
    // Only profile files and the defaults file are in the folder; nothing was made from the names.
    QStringList entries = QDir(userFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The sort is case sensitive and puts capitals first, so "Mine.dcp" comes before
    // "defaults.plist" on every file system.
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Mine.dcp"), QStringLiteral("defaults.plist")}));
}

namespace {

// Adds the whole develop editor on top of the profile row fixture, bound to the same develop
// filter. The model is filled before it is handed to the editor, and the view is made last, so the
// first tab is built from a complete model.
class DevelopEditorTest : public CameraProfileRow {
protected:
    void SetUp() override
    {
        CameraProfileRow::SetUp();
        if (HasFatalFailure())
            return;
        model = std::make_shared<RVEffectViewModel>(document);
        model->setEffect(develop->effects().value(0));
        model->setLayer(develop);
        editor.setViewModel(model);
        editor.view();
    }
    std::shared_ptr<RVEffectViewModel> model;
    RVRawDevelopViewController editor;
};

} // namespace

TEST_F(DevelopEditorTest, TheFactoryChoosesItForTheDevelopFilter)
{
    RVFiltersVCFactory::bindAsEditorSource();
    // The factory returns a plain pointer that the caller owns; the unique_ptr deletes the editor
    // at the end of the test.
    std::unique_ptr<RVSViewController> made(RVFiltersVCFactory::makeEditorForIdentifier(QStringLiteral("DevelopAdjustmentLayer")));
    EXPECT_TRUE(qobject_cast<RVRawDevelopViewController*>(made.get()));
}

// The document holds a JPEG, so the rows that need camera data take no height while the ordinary
// ones keep theirs. It also follows the tabs, which are filled when first opened and not along
// with the view.
TEST_F(DevelopEditorTest, OnAPhotoTheCameraRowsAreCollapsed)
{
    EXPECT_FALSE(editor.segmentedControl()->isHidden());
    EXPECT_EQ(editor.segmentControllerHeight(), 24);
    EXPECT_EQ(editor.dcpContainerHeight(), 0);
    EXPECT_EQ(editor.dcpContainerBottom(), 0);
    EXPECT_GE(editor.preferredContentSize().height(), 284);
    ASSERT_TRUE(editor.container(QStringLiteral("exposureContainer")));
    EXPECT_GT(editor.container(QStringLiteral("exposureContainer"))->maximumHeight(), 0);
    EXPECT_FALSE(editor.isLensTabConfigured());
    // Opening the second tab configures it; until then its rows do not exist and looking them up
    // gives nothing.
    editor.onChangeSelectedSegment(1);
    EXPECT_TRUE(editor.isLensTabConfigured());
    EXPECT_EQ(editor.lensCorrectionTextFieldSpace(), 5);
    EXPECT_TRUE(editor.container(QStringLiteral("autoLensCorrectionContainer"))->isHidden());
    EXPECT_EQ(editor.tabView()->currentIndex(), 1);

    // Another filter's model: back on Adjust, Lens configured again when opened.
    auto other = std::make_shared<RVEffectViewModel>(document);
    other->setEffect(develop->effects().value(0));
    other->setLayer(develop);
    editor.setViewModel(other);
    EXPECT_EQ(editor.tabView()->currentIndex(), 0);
    EXPECT_FALSE(editor.isLensTabConfigured());
    // The first tab is configured again right away because it is the one on show; the lens tab
    // waits until it is opened.
    EXPECT_TRUE(editor.isRawTabConfigured());
}

// Sliders that move image geometry post a notification when grabbed and released, which shows and
// hides a grid. Vignette changes no geometry and therefore has no callback.
TEST_F(DevelopEditorTest, GeometrySlidersAskForTheGridWhileHeld)
{
    QList<bool> posted;
    auto observation = RVNotificationCenter::defaultCenter().observe(
        kRVSliderViewHighlightedNotification, nullptr,
        [&](const RVNotification& n) { posted << n.userInfo.value(QStringLiteral("highlighted")).toBool(); });
    // The lens tab has to be opened first, since the rows looked up below are made only then.
    editor.onChangeSelectedSegment(1);
    auto* distortion = qobject_cast<RVParamViewController*>(editor.paramViewControllerForIdentifier(QStringLiteral("Distortion")));
    auto* vignette = qobject_cast<RVParamViewController*>(editor.paramViewControllerForIdentifier(QStringLiteral("Vignette")));
    ASSERT_TRUE(distortion && vignette);
    ASSERT_TRUE(distortion->highlightedCallback());
    EXPECT_FALSE(vignette->highlightedCallback());
    distortion->highlightedCallback()(true);
    distortion->highlightedCallback()(false);
    EXPECT_EQ(posted, (QList<bool>{true, false}));
    // With the filter hidden the slider changes nothing on screen, so grabbing it must not call
    // for the grid.
    develop->setHidden(true);
    posted.clear();
    distortion->highlightedCallback()(true);
    EXPECT_TRUE(posted.isEmpty());
    // A history restore that leaves the filter hidden takes the grid away.
    editor.historyDidRestoreNotification();
    EXPECT_EQ(posted, QList<bool>{false});
}

// Without make and model there is no key to store under, so the action must not even create the
// defaults file.
TEST_F(CameraProfileRow, NoCameraNoDefaultAndAMalformedDefaultReadsAsNone)
{
    row->setExifDataGetter([] { return QVariantMap(); });
    row->setAsDefaultForThisCameraAction();
    EXPECT_FALSE(QFileInfo::exists(QDir(userFolder).filePath(QStringLiteral("defaults.plist"))));
    // The name is a list where a string is expected. The reader must hand back an empty map, so
    // callers can treat a damaged entry like a missing one.
    RVDCPHelper::setAsDefaultDcpInfo({{kRVParameterOptionalDataOrigFileNameKey, QVariantList{1}}}, QStringLiteral("Make"),
                                     QStringLiteral("Model"));
    EXPECT_TRUE(RVDCPHelper::defaultDcpInfoForCameraName(QStringLiteral("Make"), QStringLiteral("Model")).isEmpty());
}

// Rows are found by exact string, including the space in "Vignette Midpoint", and an unknown
// identifier places no row and reports no error. A renamed parameter would thus silently lose its
// row; this list makes it a failure.
TEST_F(DevelopEditorTest, EveryRowItBindsExistsOnTheDevelopFilter)
{
    const char* identifiers[] = {"Temperature", "Tint", "Exposure", "Contrast", "Highlights", "Whites", "Shadows", "Blacks",
                                 "Clarity", "DefringeOn", "ChromaticAberrationOn", "AutoLensCorrectionOn", "Distortion",
                                 "Vignette", "Vignette Midpoint", "Vertical", "Horizontal", "Rotate", "Aspect", "Scale",
                                 "OffsetX", "OffsetY"};
    const RVParamDict dict = editor.paramDict();
    for (const char* id : identifiers)
        EXPECT_TRUE(dict.contains(QString::fromLatin1(id))) << id;
    // The camera profile lives on the camera data's develop effect.
    const vesk::EffectDef* raw = vesk::EffectRegistry::find(vesk::ids::developCommonRaw);
    // The JPEG's develop filter has no profile parameter, so its definition is checked in the
    // registry.
    ASSERT_TRUE(raw);
    EXPECT_TRUE(std::any_of(raw->params.begin(), raw->params.end(), [](const vesk::ParamDef& p) { return p.id == "Texture"; }));
}

// The develop editor does not build its own temperature rows. It embeds a white balance editor
// whose model is made from the effect that owns the Temperature parameter, and replaces that
// editor when it is bound to another filter.
TEST_F(DevelopEditorTest, TheAdjustTabEmbedsTheWhiteBalanceEditorOfItsTemperatureAndMakesItAgainForANewFilter)
{
    const RVEffectParameterPtr temperature = editor.paramDict().value(QStringLiteral("Temperature"));
    ASSERT_TRUE(temperature);
    // A QPointer becomes null when its object is destroyed, which lets the last check see the old
    // editor go without owning it.
    QPointer<RVColorTemperatureEffectViewController> embedded = editor.colorTempViewController();
    ASSERT_TRUE(embedded);
    ASSERT_TRUE(embedded->viewModel() && embedded->viewModel()->effect());
    EXPECT_EQ(embedded->viewModel()->effect().get(), temperature->parent());
    EXPECT_EQ(embedded->temperatureParameter(), temperature);
    EXPECT_EQ(embedded->viewModel()->layer(), develop) << "the canvas finds the picked effect through the layer";
    RVContainer* box = editor.container(QStringLiteral("colorTempContainer"));
    ASSERT_TRUE(box);
    EXPECT_EQ(embedded->view()->parentWidget(), box);
    // The box takes its height from the embedded editor; a fixed height would cut the editor off
    // or leave a gap below it.
    EXPECT_EQ(box->maximumHeight(), embedded->preferredContentSize().height());
    EXPECT_TRUE(embedded->operationButton()) << "the pipette comes with it";

    // Another develop filter: a new white balance editor, bound to that filter's effect.
    const RVLayerPtr other = addFilter(QStringLiteral("DevelopAdjustmentLayer"));
    // This time the filter itself differs, so the Temperature parameter is another object and the
    // embedded editor has to be bound to it.
    auto next = std::make_shared<RVEffectViewModel>(document);
    next->setEffect(other->effects().value(0));
    next->setLayer(other);
    editor.setViewModel(next);
    RVScheduler::main().runUntilIdle();
    ASSERT_TRUE(editor.colorTempViewController());
    EXPECT_NE(editor.colorTempViewController(), embedded.data());
    EXPECT_EQ(editor.colorTempViewController()->temperatureParameter(), editor.paramDict().value(QStringLiteral("Temperature")));
    EXPECT_NE(editor.colorTempViewController()->temperatureParameter(), temperature);
    // deleteLater() takes effect when an event loop handles the DeferredDelete event. The test
    // runs no such loop here, so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(embedded) << "the previous one goes once its events are done";
}

namespace {

// The develop editor on screen beside a standalone white balance filter's editor, with the
// document's Esc command ending the pipette.
class PipetteKey : public DevelopEditorTest {
protected:
    // Two editors could answer the pipette key: the one embedded in the develop editor and the
    // standalone one. Both are put on screen, so that visibility alone cannot explain which of
    // them responds.
    void SetUp() override
    {
        DevelopEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        state = document->appStateService();
        ASSERT_TRUE(state);
        reaction = std::make_shared<EscReaction>(state);
        RVDocumentFactory::shared().makeReaction = [this](RVDocument&) { return reaction; };
        state->transitStartWithRelease(RVModeHand);
        RVScheduler::main().runUntilIdle();
        const RVLayerPtr filter = addFilter(QStringLiteral("WhiteBalanceAdjustmentLayer"));
        // This local model hides the fixture's member of the same name, so the develop editor
        // keeps the model it was bound to.
        auto model = std::make_shared<RVEffectViewModel>(document);
        model->setEffect(filter->effects().value(0));
        model->setLayer(filter);
        standalone.setViewModel(model);
        standalone.view()->show();
        editor.view()->show();
        RVScheduler::main().runUntilIdle();
        ASSERT_TRUE(editor.colorTempViewController());
        // Remembered as the effect the pipette is expected to run for when the key is pressed.
        developBalance = editor.colorTempViewController()->viewModel()->effect();
    }
    void TearDown() override
    {
        state.reset();
        DevelopEditorTest::TearDown();
    }
    void pressKey()
    {
        // Posts the notification that stands for the key, with this document as the sender, and
        // then lets the transition finish.
        RVNotificationCenter::defaultCenter().post(RVKeyEventService::kPipetSwitchNotification, document->notificationSender());
        RVScheduler::main().runUntilIdle();
    }
    // The effect the pipette runs for, or null outside the pipette.
    RVImageEffectPtr pipetteEffect() const
    {
        // The mode is checked first, because settings can outlive the pipette while another tuning
        // mode runs.
        if (state->currentMode() != RVModePipette)
            return nullptr;
        // The state hands the settings out through a general interface, and the effect is reached
        // by casting to the binding. The cast gives null for null settings or another kind, and
        // the method then returns null too.
        const auto* settings = dynamic_cast<const RVFilterSettingsBinding*>(state->currentModeFilterSettings().get());
        return settings ? settings->effect() : nullptr;
    }

    std::shared_ptr<RVAppStateService> state;
    std::shared_ptr<EscReaction> reaction;
    RVColorTemperatureEffectViewController standalone;
    RVImageEffectPtr developBalance;
};

} // namespace

TEST_F(PipetteKey, SwitchesTheDevelopFiltersPipetteOnAndOffAndNeverTheStandaloneOne)
{
    ASSERT_TRUE(developBalance);
    pressKey();
    EXPECT_EQ(pipetteEffect(), developBalance);
    EXPECT_TRUE(editor.colorTempViewController()->operationButton()->pushed());
    EXPECT_FALSE(standalone.operationButton()->pushed());
    // The second press ends the pipette through the Esc reaction, which brings the document back
    // to Hand.
    pressKey();
    EXPECT_EQ(state->currentMode(), RVModeHand);
    EXPECT_FALSE(editor.colorTempViewController()->operationButton()->pushed());

    // Off screen the develop editor does not answer, and the standalone filter never does.
    editor.view()->hide();
    // The standalone editor is still on screen here. Staying in Hand therefore shows both that the
    // hidden editor ignores the key and that the other does not step in for it.
    pressKey();
    EXPECT_EQ(state->currentMode(), RVModeHand);
}

// Hiding the filter is different from hiding its editor: the view stays on screen, yet a running
// pipette ends because its effect is no longer applied.
TEST_F(PipetteKey, AHiddenDevelopFilterTakesNoKeyAndHidingItEndsItsPipette)
{
    pressKey();
    ASSERT_EQ(pipetteEffect(), developBalance);
    develop->setHidden(true);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state->currentMode(), RVModeHand);
    EXPECT_FALSE(editor.colorTempViewController()->operationButton()->pushed());
    // Pressed again after the mode has ended, to show that the hidden filter also refuses to start
    // a new pipette.
    pressKey();
    EXPECT_EQ(state->currentMode(), RVModeHand);
}
