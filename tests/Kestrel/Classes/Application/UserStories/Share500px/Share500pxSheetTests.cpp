// The 500px sheet as a user meets it: opened for an exported image, signing in to the fake
// service, filling the form and uploading; failures keep the sheet and what was typed.
#include "RV500pxFakeServer.h"

#include "Application/UserStories/Share500px/RV500px.h"
#include "Application/UserStories/Share500px/RV500pxWindowController.h"
#include "Application/UserStories/Share500px/Views/RVButtonView.h"
#include "Application/UserStories/Share500px/Views/RVLoginView.h"
#include "Application/UserStories/Share500px/Views/RVShareView.h"

#include "RV500px/API/RV500pxConfiguration.h"
#include "RV500px/API/RV500pxConstants.h"
#include "RV500px/API/RV500pxSecretStore.h"
#include "RV500px/API/RVApiRequest.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/Views/RVAbstractButton.h"
#include "RVServices/Views/RVSPopUpButton.h"
#include "TestPaths.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets its own fake service, folder and parent window. The helpers return as soon as the
// input is sent, so a test must wait for the state it needs before checking it.
class Share500pxSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A PNG on purpose: the upload has to turn it into a JPEG, and the 64 x 48 size lets a
        // test recognise the picture in the request body.
        image = temp.path() + "/exported.png";
        QImage pixels(64, 48, QImage::Format_RGB32);
        pixels.fill(QColor(200, 80, 40));
        ASSERT_TRUE(pixels.save(image));
        window.resize(900, 600);
        window.show();
    }
    void TearDown() override
    {
        // A test may have closed its sheet already, in which case there is no current one. A sheet
        // left open is closed here, before the window it was opened in is destroyed.
        if (RV500pxWindowController* sheet = RV500pxWindowController::current())
            sheet->close500px();
        QApplication::processEvents();
    }

    // Opens the sheet as the share menu does and waits the 1.0 s it takes to appear.
    RV500pxWindowController* open(const QVariantMap& userInfo = {})
    {
        // The image member is read at this moment, so a test that wants another file uploaded must
        // assign it before calling open().
        RV500px::show500pxInWindow(&window, image, "ignored name", userInfo);
        // The sheet exists as soon as the call returns but is not shown yet; both halves of the
        // delay are checked, hidden now and visible within 3 s.
        RV500pxWindowController* sheet = RV500pxWindowController::current();
        EXPECT_FALSE(sheet->isVisible());
        waitUntil([&] { return sheet->isVisible(); }, 3000);
        return sheet;
    }

    void click(RVAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void screenshot(QWidget* sheet, const QString& name)
    {
        QDir().mkpath(rvtest::outputPath("Share500px"));
        sheet->grab().save(rvtest::outputPath("Share500px") + "/" + name + ".png");
    }

    QMessageBox* alert(QWidget* sheet)
    {
        QMessageBox* box = nullptr;
        // The box is looked for by object name among the sheet's children. On a timeout the result
        // is null, so callers must assert it before use. This works because the alert does not
        // block: the test goes on running while it is open and closes it with accept().
        waitUntil([&] { return (box = sheet->findChild<QMessageBox*>("RV500pxAlert")) != nullptr; }, 3000);
        return box;
    }

    void signInThroughTheSheet(RV500pxWindowController* sheet, const QString& password = "secret")
    {
        RVLoginView* login = sheet->loginView();
        // A fatal assertion leaves only this helper, not the test that called it. The helper also
        // returns before the service has answered, so callers wait for the share view or the alert
        // themselves.
        ASSERT_TRUE(login);
        QTest::keyClicks(login->emailTextField(), "me@example.org");
        QTest::keyClicks(login->passwdTextField(), password);
        click(sheet->buttons()->applyButton());
    }

    // Members are destroyed in reverse order, so the window and the temporary folder go before the
    // fake service does.
    FakeServiceEnvironment env;
    QTemporaryDir temp;
    QWidget window;
    QString image;
};

} // namespace

TEST_F(Share500pxSheet, SignsInFillsTheFormAndUploads)
{
    // These properties already carry the upload's field names at the top level, unlike the
    // "{Exif}" dictionary that other tests pass.
    const QVariantMap userInfo{{"camera", "Canon EOS"}, {"iso", 200}, {"latitude", 48.1}, {"longitude", 11.5}};
    RV500pxWindowController* sheet = open(userInfo);
    ASSERT_TRUE(sheet->loginView());
    // The constraint depends on the face shown, 45 for signing in and 24 for sharing, so together
    // with the button's text it shows that the layout was switched and not just the view.
    EXPECT_EQ(sheet->bButtonViewConstraint(), 45);
    EXPECT_EQ(sheet->buttons()->applyButton()->text(), "Sign In");
    EXPECT_EQ(sheet->palette().color(QPalette::Window), QColor(18, 18, 18));
    screenshot(sheet, "1-sign-in");

    signInThroughTheSheet(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->shareView() != nullptr; }));
    RVShareView* share = sheet->shareView();
    EXPECT_EQ(sheet->bButtonViewConstraint(), 24);
    EXPECT_EQ(sheet->buttons()->applyButton()->text(), "Upload");
    EXPECT_EQ(share->emailTextField()->text(), "me@example.org");
    EXPECT_FALSE(share->includeLocationButton()->isHidden());
    // The box is offered because the properties hold a position, but it starts unticked; the
    // checks on the query below rely on nobody touching it.
    EXPECT_FALSE(share->includeLocationButton()->isChecked());

    QTest::keyClicks(share->nameTextField(), QString::fromUtf8("Sunset & sea"));
    QTest::keyClicks(share->descriptionTextField(), "Warm light");
    // The item is chosen by its tag, not its row, and the tag is what the request carries as the
    // category.
    share->categoryPopUpButton()->selectItemWithTag(13);
    share->privatecyPopUpButton()->setCurrentText("Private");
    screenshot(sheet, "2-share");
    click(sheet->buttons()->applyButton());
    ASSERT_TRUE(waitUntil([&] { return sheet->resultLabel()->isVisible(); }));
    screenshot(sheet, "3-uploaded");
    EXPECT_EQ(sheet->resultLabel()->text(), "Your photo was uploaded to 500px.");

    const auto& requests = env.server().requests();
    // Signing in takes two requests, so the upload is the third. Tests that start with a stored
    // token find it at index 0.
    ASSERT_EQ(requests.size(), 3);
    const FakeRequest& upload = requests[2];
    EXPECT_TRUE(upload.signatureValid);
    const auto query = upload.query();
    // The ampersand separates query parameters, so this name arrives whole only if it was escaped.
    // The signature is checked as well, so the escaping must agree with what was signed.
    EXPECT_EQ(query.value("name"), "Sunset & sea");
    EXPECT_EQ(query.value("description"), "Warm light");
    EXPECT_EQ(query.value("category"), "13");
    EXPECT_EQ(query.value("privacy"), "1");
    EXPECT_EQ(query.value("camera"), "Canon EOS");
    // The location stays home unless asked for, in the fields and in the JPEG alike.
    EXPECT_FALSE(query.contains("latitude"));
    EXPECT_FALSE(query.contains("longitude"));
    const QByteArray body = upload.body;
    // The file's bytes lie between the blank line that ends the part's headers (4 bytes, skipped)
    // and the line break before the closing boundary. That one is searched from the end because
    // the picture's own bytes could hold the same sequence.
    const qsizetype start = body.indexOf("\r\n\r\n") + 4;
    const QByteArray jpeg = body.mid(start, body.lastIndexOf("\r\n--") - start);
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    // A position could also travel inside the picture, so leaving it out of the query is not
    // enough: the JPEG must have no EXIF segment.
    EXPECT_FALSE(jpeg.contains("Exif"));
    EXPECT_EQ(QImage::fromData(jpeg, "JPG").size(), QSize(64, 48));

    // After a success the same button closes the sheet. Closing takes a moment, hence the wait for
    // the current sheet to be gone.
    click(sheet->buttons()->applyButton());   // Done
    EXPECT_TRUE(waitUntil([&] { return RV500pxWindowController::current() == nullptr; }, 3000));
}

TEST_F(Share500pxSheet, TheLocationIsSentOnlyWhenChosen)
{
    // With a token in the store and the flag set, the sheet opens straight on the share view, so
    // no sign-in requests precede the upload.
    RVApiRequest::setAuthToken("access-token", "access-secret");
    RV500pxSecretStore::standard()->setSecret("access-token", kRVRequestOAuthToken);
    RV500pxSecretStore::standard()->setSecret("access-secret", kRVRequestOAuthTokenSecter);
    RVUserDefaults::standard().setValue(kRVRequestOAuthOk, true);
    RV500pxWindowController* sheet = open({{"latitude", 48.1}, {"longitude", 11.5}});
    ASSERT_TRUE(sheet->shareView());
    sheet->shareView()->includeLocationButton()->setChecked(true);
    click(sheet->buttons()->applyButton());
    // This waits for the request to arrive, not for the sheet to report success; the query is
    // complete by then.
    ASSERT_TRUE(env.server().waitForRequests(1));
    EXPECT_EQ(env.server().requests()[0].query().value("latitude"), "48.1");
    EXPECT_EQ(env.server().requests()[0].query().value("longitude"), "11.5");
}

// The share menu passes the original's properties: a photo with a GPS position offers "Include
// location", unticked, and the position goes only when the user ticks it.
TEST_F(Share500pxSheet, APhotoWithALocationOffersItAndSendsItOnlyWhenTicked)
{
    if (QStandardPaths::findExecutable("exiftool").isEmpty())
        GTEST_SKIP() << "exiftool is needed to tag the photo";
    const QString photo = temp.path() + "/Harbour.jpg";
    QImage pixels(64, 48, QImage::Format_RGB32);
    pixels.fill(QColor(40, 90, 160));
    ASSERT_TRUE(pixels.save(photo, "JPG"));
    // Only the make is written, so the camera field must be "Canon" alone. The west reference
    // turns 2.35 into -2.350000. The exit code is asserted, since an untagged photo would have no
    // location to offer.
    ASSERT_EQ(QProcess::execute("exiftool", {"-q", "-overwrite_original", "-Make=Canon", "-GPSLatitude=48.85", "-GPSLatitudeRef=N",
                                             "-GPSLongitude=2.35", "-GPSLongitudeRef=W", photo}),
              0);
    // The properties must be read after the tagging. They come from this photo, while the file
    // uploaded is still the PNG made in SetUp.
    const QVariantMap properties = RVImageUtils::metadataWithPath(photo);
    RVApiRequest::setAuthToken("access-token", "access-secret");
    RV500pxSecretStore::standard()->setSecret("access-token", kRVRequestOAuthToken);
    RV500pxSecretStore::standard()->setSecret("access-secret", kRVRequestOAuthTokenSecter);
    RVUserDefaults::standard().setValue(kRVRequestOAuthOk, true);
    // Both passes use one fake service, so its requests add up: one after the unticked pass, two
    // after the ticked one, with the latest at the back.
    for (const bool ticked : {false, true}) {
        RV500pxWindowController* sheet = open(properties);
        ASSERT_TRUE(sheet->shareView());
        QCheckBox* location = sheet->shareView()->includeLocationButton();
        EXPECT_FALSE(location->isHidden()) << "the photo has a location to offer";
        EXPECT_FALSE(location->isChecked()) << "never ticked for the user";
        // The click lands 6 pixels from the left edge, on the tick box itself, as a user's would,
        // instead of setting the state from code.
        if (ticked)
            QTest::mouseClick(location, Qt::LeftButton, {}, QPoint(6, location->height() / 2));
        EXPECT_EQ(location->isChecked(), ticked);
        screenshot(sheet, ticked ? "5-location-ticked" : "5-location-offered");
        click(sheet->buttons()->applyButton());
        ASSERT_TRUE(waitUntil([&] { return sheet->resultLabel()->isVisible(); }));
        ASSERT_EQ(env.server().requests().size(), ticked ? 2 : 1);
        const auto query = env.server().requests().back().query();
        EXPECT_EQ(query.value("camera"), "Canon");
        // Coordinates read from EXIF are sent with six decimals, unlike the plain 48.1 given
        // directly in the test above. A missing key reads as an empty array, so contains() is
        // checked too.
        EXPECT_EQ(query.value("latitude"), ticked ? QByteArray("48.850000") : QByteArray()) << ticked;
        EXPECT_EQ(query.value("longitude"), ticked ? QByteArray("-2.350000") : QByteArray()) << ticked;
        EXPECT_EQ(query.contains("latitude"), ticked);
        click(sheet->buttons()->applyButton());   // Done
        // The next pass opens a new sheet, so the old one must be gone first or current() could
        // still return it.
        ASSERT_TRUE(waitUntil([&] { return RV500pxWindowController::current() == nullptr; }, 3000));
    }
}

// The share menu hands over a JPEG the engine wrote with the original's EXIF (never its location)
// and the original's properties: the bytes go as they are and the camera fields come from them.
TEST_F(Share500pxSheet, AJpegFromTheShareMenuGoesWithItsExifAndItsCameraFields)
{
    // The start marker and an APP1 segment of 16 bytes: its length, "Exif\0\0" and a TIFF header.
    static const char header[] = "\xFF\xD8\xFF\xE1\x00\x10" "Exif\x00\x00" "MM\x00\x2A\x00\x00\x00\x08";
    // The header contains zero bytes, so its length is passed, less the terminating one. In the
    // literal, "Exif" starts a new piece because its E would otherwise be read as another digit of
    // the \x10 escape.
    QByteArray exported(header, sizeof header - 1);
    QImage pixels(32, 24, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    QByteArray encoded;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(pixels.save(&buffer, "JPG"));
    }
    exported += encoded.mid(2);   // the EXIF segment first, then Qt's JPEG after its start marker
    // Replaces the PNG from SetUp, so that open() hands over this file.
    image = temp.path() + "/Beach_edit.jpeg";
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(exported);
    // Closing writes out what is still buffered; the sheet reads the file by its path afterwards.
    file.close();
    RVApiRequest::setAuthToken("access-token", "access-secret");
    RV500pxSecretStore::standard()->setSecret("access-token", kRVRequestOAuthToken);
    RV500pxSecretStore::standard()->setSecret("access-secret", kRVRequestOAuthTokenSecter);
    RVUserDefaults::standard().setValue(kRVRequestOAuthOk, true);
    const QVariantMap properties{{"{Exif}", QVariantMap{{"Make", "Canon"}, {"Model", "Canon EOS 5D"}, {"ExposureTime", "1/250"},
                                                        {"FNumber", "28/5"}, {"ISO", "400"}, {"FocalLength", "28/1"},
                                                        {"LensModel", QString::fromUtf8("EF 24–70 & more")}}}};
    RV500pxWindowController* sheet = open(properties);
    ASSERT_TRUE(sheet->shareView());
    EXPECT_TRUE(sheet->shareView()->includeLocationButton()->isHidden()) << "no location to offer";
    click(sheet->buttons()->applyButton());
    ASSERT_TRUE(env.server().waitForRequests(1));
    const FakeRequest& upload = env.server().requests()[0];
    const auto query = upload.query();
    EXPECT_EQ(query.value("camera"), "Canon EOS 5D");
    // The dash takes several bytes in UTF-8 and the ampersand is a separator, so the lens name
    // covers both kinds of escaping.
    EXPECT_EQ(query.value("lens"), QString::fromUtf8("EF 24–70 & more").toUtf8());
    EXPECT_EQ(query.value("shutter_speed"), "1/250");
    EXPECT_EQ(query.value("aperture"), "5.6");
    EXPECT_EQ(query.value("iso"), "400");
    EXPECT_EQ(query.value("focal_length"), "28");
    const qsizetype start = upload.body.indexOf("\r\n\r\n") + 4;
    // Equality with the whole file shows that a JPEG is not encoded again, in contrast to the PNG
    // of the first test.
    EXPECT_EQ(upload.body.mid(start, upload.body.lastIndexOf("\r\n--") - start), exported);
}

TEST_F(Share500pxSheet, AFailedUploadIsShownAndKeepsTheSheet)
{
    // Only the upload is made to fail; the sign-in that comes first still gets its normal answers.
    env.server().setAnswer("/photos/upload", {500, "{}"});
    RV500pxWindowController* sheet = open();
    signInThroughTheSheet(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->shareView() != nullptr; }));
    QTest::keyClicks(sheet->shareView()->nameTextField(), "Kept");
    click(sheet->buttons()->applyButton());
    QMessageBox* box = alert(sheet);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "The photo could not be uploaded.");
    // The service's status code must reach the user in the alert's details.
    EXPECT_TRUE(box->informativeText().contains("500"));
    screenshot(sheet, "4-upload-failed");
    box->accept();
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(sheet->shareView());
    EXPECT_EQ(sheet->shareView()->nameTextField()->text(), "Kept");
    // The form has to be usable again after the failure, with its text intact, so that the user
    // can retry without typing anything twice.
    EXPECT_TRUE(sheet->shareView()->nameTextField()->isEnabled());
    EXPECT_TRUE(sheet->buttonView()->isEnabled());
    EXPECT_FALSE(sheet->resultLabel()->isVisible());
}

TEST_F(Share500pxSheet, AWrongPasswordKeepsTheSignInView)
{
    // The refusal comes at the token step of the sign-in, so the share view is never reached and
    // the flag must stay unset.
    env.server().setAnswer("/oauth/access_token", {401, "oauth_problem=bad_login", "text/plain"});
    RV500pxWindowController* sheet = open();
    signInThroughTheSheet(sheet, "wrong");
    QMessageBox* box = alert(sheet);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Wrong login or password");
    box->accept();
    EXPECT_TRUE(sheet->loginView());
    EXPECT_FALSE(RVUserDefaults::standard().boolForKey(kRVRequestOAuthOk));
}

TEST_F(Share500pxSheet, OpensOnTheFaceTheRememberedStateGives)
{
    // "oauth_ok" without a remembered token: the sign-in view.
    RVUserDefaults::standard().setValue(kRVRequestOAuthOk, true);
    RV500pxWindowController* sheet = open();
    EXPECT_TRUE(sheet->loginView());
    // Opening the sheet also clears a flag that has no token behind it.
    EXPECT_FALSE(RVUserDefaults::standard().boolForKey(kRVRequestOAuthOk));
    // Closed before the second part, which needs a sheet that reads the stored state afresh.
    sheet->close500px();

    // A remembered token: the share view with the address; signing out goes back.
    RV500pxSecretStore::standard()->setSecret("access-token", kRVRequestOAuthToken);
    RV500pxSecretStore::standard()->setSecret("access-secret", kRVRequestOAuthTokenSecter);
    RV500pxSecretStore::standard()->setSecret("me@example.org", kRVRequestEmail);
    RVUserDefaults::standard().setValue(kRVRequestOAuthOk, true);
    // Here nothing is handed to the request class directly; what the store and the flag hold is
    // enough for the share view.
    sheet = open();
    ASSERT_TRUE(sheet->shareView());
    EXPECT_EQ(sheet->shareView()->emailTextField()->text(), "me@example.org");
    EXPECT_TRUE(sheet->shareView()->includeLocationButton()->isHidden());
    // Signing out works without the service, so the checks follow with no wait: the view is back
    // at once and the token is gone from the store.
    click(sheet->shareView()->logOutButton());
    EXPECT_TRUE(sheet->loginView());
    EXPECT_EQ(sheet->buttons()->applyButton()->text(), "Sign In");
    EXPECT_TRUE(RV500pxSecretStore::standard()->secretForKey(kRVRequestOAuthToken).isEmpty());
}

TEST_F(Share500pxSheet, TabInTheDescriptionGoesToTheNameAndInsertsNothing)
{
    RVUserDefaults::standard().setValue(kRVRequestOAuthOk, true);
    RV500pxSecretStore::standard()->setSecret("access-token", kRVRequestOAuthToken);
    RV500pxWindowController* sheet = open();
    ASSERT_TRUE(sheet->shareView());
    // A widget reports focus only while its window is active, so without this the last check could
    // fail even though Tab worked.
    sheet->activateWindow();
    QPlainTextEdit* description = sheet->shareView()->descriptionTextField();
    description->setFocus();
    QTest::keyClicks(description, "a");
    // A plain text editor inserts a tab character by default, so both the unchanged text and the
    // moved focus are checked.
    QTest::keyClick(description, Qt::Key_Tab);
    EXPECT_EQ(description->toPlainText(), "a");
    EXPECT_TRUE(sheet->shareView()->nameTextField()->hasFocus());
}

TEST_F(Share500pxSheet, WithoutConfigurationTheSheetSaysWhatIsMissing)
{
    // The file must be gone before the sheet opens. The sheet still comes up, but explains the
    // problem and keeps the button disabled.
    QFile::remove(RV500pxConfiguration::filePath());
    RV500pxWindowController* sheet = open();
    ASSERT_TRUE(sheet->loginView());
    EXPECT_TRUE(sheet->loginView()->problemLabel()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->loginView()->problemLabel()->text().contains("consumer key"));
    EXPECT_FALSE(sheet->buttons()->applyButton()->isEnabled());
    screenshot(sheet, "5-not-set-up");
}
