// Sharing and the host plug-in tried as a new user would, on an X display: the top bar's share
// pop-up, File ▸ Share ▸ 500px with the sheet signing in to a fake 500px service (TLS on
// loopback, run on a thread of its own so it answers while the test waits on the editor) and an
// upload that carries the photo's EXIF but not its location; and the install window putting the
// host plug-in into a temporary home.
#include "EditorProcess.h"
#include "RV500pxFakeServer.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include "ToolOutput.h"

using tooloutput::run;

namespace {

// The fake service lives on its own thread; the test reads what it received through that thread.
class ThreadedFakeService {
public:
    // Starts the thread, then builds the server through m_context, so that the server belongs to
    // the thread that serves it. The thread must run before the blocking call, which would
    // otherwise wait for ever. By the time the constructor returns, the server has been started
    // and the configuration written, so an editor launched afterwards finds both.
    ThreadedFakeService()
    {
        m_thread.start();
        // From here on, calls queued to m_context run in the service's thread.
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_context, [this] {
            m_server = std::make_unique<RV500pxFakeServer>();
            m_started = m_server->start();
            m_server->answerAsTheService();
            m_server->writeConfiguration();
        }, Qt::BlockingQueuedConnection);
    }
    // The server is destroyed in the thread that created it, while that thread's event loop still
    // runs. Only then is the loop ended and waited for, because a QThread must not be destroyed
    // while running.
    ~ThreadedFakeService()
    {
        QMetaObject::invokeMethod(&m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool started() const { return m_started; }
    // Copies the list inside the service's thread, so the test never reads it while a request is
    // being added. Capturing `copy` by reference works because the call blocks until the lambda is
    // done. Calling this from the service's own thread would deadlock.
    QList<FakeRequest> requests()
    {
        QList<FakeRequest> copy;
        QMetaObject::invokeMethod(&m_context, [&] { copy = m_server->requests(); }, Qt::BlockingQueuedConnection);
        return copy;
    }

private:
    QThread m_thread;
    QObject m_context;
    // Touched only by lambdas that run in m_thread; the test's thread goes through requests().
    std::unique_ptr<RV500pxFakeServer> m_server;
    // Written in the service's thread but read without a lock, since the constructor's blocking
    // call has finished before anyone can ask.
    bool m_started = false;
};

// Points HOME at a temporary folder for the length of a test. Child processes inherit that
// environment, so the editor keeps its data there too, and the helpers find controls by the
// positions the editor logs.
class EditorShare : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
            GTEST_SKIP() << "exiftool is needed to tag the test photo";
        // The editor's own home: its data folder (and so the plug-in folder) inside the test's.
        m_savedHome = qgetenv("HOME");
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        // Without this variable the data folder falls back to .local/share under HOME, which is
        // where the install test looks for the plug-in.
        qunsetenv("XDG_DATA_HOME");
        // This process has its own defaults object, which is read again now that HOME has changed.
        RVUserDefaults::standard().reload();
    }
    void TearDown() override
    {
        qputenv("HOME", m_savedHome);
        // qgetenv gives an empty array for an unset variable too, so empty is put back as unset.
        if (m_savedData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_savedData);
        RVUserDefaults::standard().reload();
    }
    // A photo with the camera, the exposure and a location in its EXIF.
    QString makeTaggedPhoto()
    {
        // The checks here are EXPECT and not ASSERT, because ASSERT cannot be used in a function
        // that returns a value.
        const QString path = home.path() + QStringLiteral("/Beach.jpg");
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                                                 QStringLiteral("xc:#d02020"), path}), 0);
        // The exposure of 0.004 s is 1/250, the form in which the upload and the file that was
        // sent are later checked. The GPS tags are there so that the test can prove their absence
        // from the upload.
        EXPECT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                    {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Canon"),
                                     QStringLiteral("-Model=Canon EOS 5D"), QStringLiteral("-ExposureTime=0.004"),
                                     QStringLiteral("-FNumber=5.6"), QStringLiteral("-ISO=400"), QStringLiteral("-FocalLength=28"),
                                     QStringLiteral("-GPSLatitude=48.85"), QStringLiteral("-GPSLatitudeRef=N"),
                                     QStringLiteral("-GPSLongitude=2.35"), QStringLiteral("-GPSLongitudeRef=E"), path}), 0);
        return path;
    }
    // Gives the logged position as the two strings xdotool takes, or an empty list when the
    // control has not been logged. Callers test for empty before indexing.
    static QStringList position(const EditorProcess& editor, const QString& name)
    {
        const auto at = editor.controlAt(name);
        return at ? QStringList{QString::number(at->x()), QString::number(at->y())} : QStringList();
    }
    // Moves and clicks in a single xdotool call. False means that the control has no known
    // position or that xdotool failed.
    static bool click(EditorProcess& editor, const QString& control)
    {
        const QStringList at = position(editor, control);
        return !at.isEmpty() && editor.xdotool({QStringLiteral("mousemove"), at[0], at[1], QStringLiteral("click"), QStringLiteral("1")});
    }
    static void hover(EditorProcess& editor, const QString& control)
    {
        const QStringList at = position(editor, control);
        if (!at.isEmpty())
            editor.xdotool({QStringLiteral("mousemove"), at[0], at[1]});
    }
    // The click gives the field the keyboard, and the pause lets that take effect before the first
    // letter. The delay is 20 ms between keys. ASSERT leaves only this helper, which must stay
    // void for it to compile.
    static void typeInto(EditorProcess& editor, const QString& control, const QString& text)
    {
        ASSERT_TRUE(click(editor, control)) << control.toStdString();
        editor.settle(0.2);
        editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }

    rvtest::ScopedHome home;
    QByteArray m_savedHome, m_savedData;
};

TEST_F(EditorShare, TheSharePopupAndFileShare500pxUploadThePhotoWithItsExifButNotItsLocation)
{
    // Created before the editor starts, so that its configuration is already in place, and
    // declared before it, so that it outlives the process that talks to it.
    ThreadedFakeService service;
    ASSERT_TRUE(service.started());
    const QString photo = makeTaggedPhoto();
    EditorProcess editor;
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    // Controls can be clicked only once their position is in the log, so the share button and the
    // File title are waited for before either is used.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control shareButton at")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu title File at")));
    editor.settle(1.5);

    // The top bar's share button: Export to Image..., the shares (no e-mail: this desktop has no
    // mail program), Open In.
    ASSERT_TRUE(click(editor, QStringLiteral("shareButton")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu row 500px at"), 5)) << editor.log().toStdString();
    for (const char* row : {"Export to Image...", "500px", "Open In"})
        EXPECT_FALSE(position(editor, QStringLiteral("menu row ") + QLatin1String(row)).isEmpty()) << row;
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("share-popup.png"));
    // The pop-up has to be closed first, or the next click would go to it instead of the menu bar.
    editor.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    editor.settle(0.5);

    // File ▸ Share ▸ 500px.
    ASSERT_TRUE(click(editor, QStringLiteral("menu title File")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu item Share at"), 5)) << editor.log().toStdString();
    editor.settle(0.4);
    // Pointing at the item and then clicking it opens the submenu, whose own rows are logged only
    // once it shows.
    hover(editor, QStringLiteral("menu item Share"));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item Share")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu item 500px at"), 5)) << editor.log().toStdString();
    editor.settle(0.4);
    editor.screenshot(QStringLiteral("share-file-menu.png"));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item 500px")));

    // The sheet: sign in, name the photo, upload.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control 500px emailTextField at"), 60)) << editor.log().toStdString();
    editor.settle(0.5);
    typeInto(editor, QStringLiteral("500px emailTextField"), QStringLiteral("me@example.org"));
    typeInto(editor, QStringLiteral("500px passwdTextField"), QStringLiteral("secret"));
    editor.settle(0.3);
    editor.screenshot(QStringLiteral("share-500px-sign-in.png"));
    // The same button serves both steps: here it signs in, further down it uploads. The name field
    // appearing in between shows that the sheet has moved on to the second.
    ASSERT_TRUE(click(editor, QStringLiteral("500px applyButton")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control 500px nameTextField at"), 20)) << editor.log().toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("control 500px includeLocationButton at")))
        << "the photo's location is offered; left unticked, it stays home";
    editor.settle(0.5);
    typeInto(editor, QStringLiteral("500px nameTextField"), QStringLiteral("Beach"));
    editor.settle(0.3);
    editor.screenshot(QStringLiteral("share-500px-form.png"));
    ASSERT_TRUE(click(editor, QStringLiteral("500px applyButton")));
    // Two requests come before the upload, which makes it the third, at index 2. The editor's log
    // cannot tell what arrived, so the service itself is asked until the count is reached.
    ASSERT_TRUE(editor.waitUntil([&] { return service.requests().size() >= 3; }, 30)) << editor.log().toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("share-500px-uploaded.png"));

    const QList<FakeRequest> requests = service.requests();
    // Refers into the local copy above, which lives to the end of the test.
    const FakeRequest& upload = requests[2];
    EXPECT_EQ(upload.path(), "/photos/upload");
    EXPECT_TRUE(upload.signatureValid);
    const auto query = upload.query();
    EXPECT_EQ(query.value("name"), "Beach");
    EXPECT_EQ(query.value("camera"), "Canon EOS 5D");
    EXPECT_EQ(query.value("shutter_speed"), "1/250");
    EXPECT_EQ(query.value("aperture"), "5.6");
    EXPECT_EQ(query.value("iso"), "400");
    EXPECT_EQ(query.value("focal_length"), "28");
    // The photo does carry a location and its box was left unticked, so neither key may be sent.
    EXPECT_FALSE(query.contains("latitude"));
    EXPECT_FALSE(query.contains("longitude"));

    // The uploaded JPEG, read back by another tool: the camera is there, the location is not.
    const qsizetype start = upload.body.indexOf("\r\n\r\n") + 4;
    const QString sent = home.path() + QStringLiteral("/sent.jpg");
    QFile file(sent);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The body is multipart: the photo begins 4 bytes after the start of the first blank line,
    // past the part's headers, and ends at the last line break followed by two dashes, which opens
    // the closing boundary. With the blank line at 120 and the boundary at 5124, the copy is 5000
    // bytes from 124. Searching from both ends keeps similar bytes inside the JPEG from being
    // taken for either.
    file.write(upload.body.mid(start, upload.body.lastIndexOf("\r\n--") - start));
    // Closing writes out what is still buffered; the tools below read the file from disk.
    file.close();
    EXPECT_EQ(run(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-Model"), sent}), QStringLiteral("Canon EOS 5D"));
    EXPECT_EQ(run(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-ExposureTime"), sent}), QStringLiteral("1/250"));
    // With -s3 exiftool prints the bare value, so empty output means that the tag is not there.
    // The two reads above show that the tool can read this file, so the emptiness is not just a
    // failed run.
    EXPECT_TRUE(run(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-GPSLatitude"), sent}).isEmpty());
    // The photo went out at its full size.
    EXPECT_EQ(run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h"), sent}), QStringLiteral("1200x800"));
    editor.terminate(3);
}

TEST_F(EditorShare, TheInstallWindowPutsTheHostPluginIntoTheUsersPluginFolder)
{
    const QString photo = home.path() + QStringLiteral("/red.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("800x600"),
                                                             QStringLiteral("xc:#d02020"), photo}), 0);
    // Follows from SetUp: HOME is the temporary folder and XDG_DATA_HOME is unset.
    const QString installed = home.path() + QStringLiteral("/.local/share/Adobe/Plug-Ins/CorvaneVarionPlugin.so");
    EditorProcess editor;
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu title Corvane Varion at")));
    editor.settle(1);
    ASSERT_TRUE(click(editor, QStringLiteral("menu title Corvane Varion")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu item Install Host Plug-ins... at"), 5)) << editor.log().toStdString();
    editor.settle(0.4);
    ASSERT_TRUE(click(editor, QStringLiteral("menu item Install Host Plug-ins...")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control photoshopInstall at"), 10)) << editor.log().toStdString();
    editor.settle(0.8);
    editor.screenshot(QStringLiteral("plugins-install-window.png"));
    // Opening the window must not install anything by itself; this also proves that the file found
    // later comes from the click.
    EXPECT_FALSE(QFileInfo::exists(installed));
    ASSERT_TRUE(click(editor, QStringLiteral("photoshopInstall")));
    // The file is looked for only after the editor reports the end of the installation, so a copy
    // still being written is not compared.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("host plug-in installed at"), 10)) << editor.log().toStdString();
    editor.settle(0.8);
    editor.screenshot(QStringLiteral("plugins-installed.png"));
    ASSERT_TRUE(QFileInfo(installed).isFile());
    QFile copy(installed), original(QStringLiteral(RV_HOST_PLUGIN_PATH));
    // Both must open: two failed files would each read as empty and compare as equal.
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    // Compares every byte, so a shortened or stale copy fails as well as a missing one.
    EXPECT_EQ(copy.readAll(), original.readAll());
    editor.terminate(3);
}

} // namespace
