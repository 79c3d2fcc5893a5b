// The share menu: the prepared files, their private folder, the desktop's applications and the
// services that bind themselves to the menu.
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/UserStories/Share/RVCorShareModel.h"
#include "Application/UserStories/Share/RVDesktopApplications.h"
#include "Application/UserStories/Share/RVShareFiles.h"
#include "Application/UserStories/Share/RVShareManager.h"
#include "Common/Menus/RVASuperMenu.h"

#include "CoreTestSupport.h"

#include "RVFoundation/RVScheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

TEST(DesktopApplications, ExecLinesSplitAsDesktopEntriesQuoteThem)
{
    EXPECT_EQ(RVDesktopApplications::splitExec(R"(gimp-2.10 %U)"), (QStringList{"gimp-2.10", "%U"}));
    // Quotes keep a path with a space in one piece, and an escaped quote inside them becomes part
    // of the argument.
    EXPECT_EQ(RVDesktopApplications::splitExec(R"("/opt/My App/run" --open "a \"b\"" %f)"),
              (QStringList{"/opt/My App/run", "--open", "a \"b\"", "%f"}));
    // One unclosed quote makes the whole line unusable: the result is empty, not the part read so
    // far.
    EXPECT_TRUE(RVDesktopApplications::splitExec(R"("unclosed %f)").isEmpty());

    // Each argument shows one rule: %c inside a longer argument is left alone, %i disappears, %f
    // becomes the file and %% a single percent sign. The five arguments therefore come out as
    // four.
    const RVDesktopApplication app{"x.desktop", "X", {"viewer", "--title=%c", "%i", "%f", "100%%"}};
    // A name full of shell characters stays one argument.
    const QString file = "/tmp/a b;$(rm -rf ~)/Beach_edit.tiff";
    EXPECT_EQ(RVDesktopApplications::commandForFile(app, file), (QStringList{"viewer", "--title=%c", file, "100%"}));
    // Without a placeholder for the file, the file is added as the last argument.
    const RVDesktopApplication bare{"y.desktop", "Y", {"viewer"}};
    EXPECT_EQ(RVDesktopApplications::commandForFile(bare, file), (QStringList{"viewer", file}));
    // %U hands over a file URL where %f gives the plain path.
    const RVDesktopApplication url{"z.desktop", "Z", {"viewer", "%U"}};
    EXPECT_EQ(RVDesktopApplications::commandForFile(url, "/tmp/a b.tiff"), (QStringList{"viewer", "file:///tmp/a b.tiff"}));
}

TEST(DesktopApplications, EntriesForTheTypeAreListedOnceAndHiddenOnesNot)
{
    QTemporaryDir first, second;
    // Adds the header that the entries have in common, so a call gives only the lines that matter
    // to its case.
    const auto write = [](const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
        QDir(dir.path()).mkpath("applications");
        QFile f(QDir(dir.path()).filePath("applications/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\n" + body);
    };
    write(first, "viewer.desktop", "Name=Viewer\nExec=viewer %f\nMimeType=image/tiff;image/png;\n");
    write(first, "hidden.desktop", "Name=Hidden\nExec=h %f\nNoDisplay=true\nMimeType=image/tiff;\n");
    write(first, "text.desktop", "Name=Editor\nExec=ed %f\nMimeType=text/plain;\n");
    write(second, "viewer.desktop", "Name=Viewer Old\nExec=old %f\nMimeType=image/tiff;\n");   // hidden by the first folder's
    // The MimeType list ends without a semicolon here, unlike the others, and must match all the
    // same.
    write(second, "another.desktop", "Name=Another\nExec=another %F\nMimeType=image/tiff\n");
    const auto apps = RVDesktopApplications::applicationsForMimeType("image/tiff", {first.path(), second.path()});
    QStringList names;
    for (const auto& app : apps)
        names << app.name;
    // The order is by name and not by folder: Another comes from the second folder and still
    // stands first.
    EXPECT_EQ(names, (QStringList{"Another", "Viewer"}));
}

TEST(ShareFiles, EachShareGetsAPrivateFolderThatGoesWithTheProcess)
{
    const QString a = RVShareFiles::newShareFolder(), b = RVShareFiles::newShareFolder();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    // The share folders lie in a common root. Closing it to group and others is enough to keep
    // them from reaching the files below it.
    const QFileInfo root(QFileInfo(a).absolutePath());
    EXPECT_EQ(root.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                     | QFile::WriteOther | QFile::ExeOther), QFile::Permissions());
    // Removes the root as well as the folders in it, so nothing is left at either level.
    RVShareFiles::removeAll();
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(root.absoluteFilePath()));
}

TEST(ShareManager, AServiceIsListedOnceUnderItsIdentifier)
{
    int calls = 0;
    RVShareManager::addSharingWithIdentifier("500px", "500px", "share_500px_icon", [&](const RVShareRequest&) { ++calls; });
    // Registering under the same identifier replaces the handler. One call then adds 10; a total
    // of 1 would mean the old handler had stayed, and 11 that both ran.
    RVShareManager::addSharingWithIdentifier("500px", "500px", "share_500px_icon", [&](const RVShareRequest&) { calls += 10; });
    ASSERT_EQ(RVShareManager::sharingServices().size(), 1);
    RVShareManager::sharingServices().first().handler({});
    EXPECT_EQ(calls, 10);
    // The list is static and the handlers hold a reference to the local `calls`, so the entry must
    // be gone before this test returns.
    RVShareManager::removeSharingWithIdentifier("500px");
    EXPECT_TRUE(RVShareManager::sharingServices().isEmpty());
}

// A document over a small real processor, named like a camera file.
class SharePreparation : public testing::Test {
protected:
    // The image is 64 by 48, and the width is looked for again in the exported JPEG. Only the name
    // of the original path matters, as the base for the names of the prepared files.
    SharePreparation()
    {
        RVScheduler::main().setManualClock(true);
        document->setImageProcessor(rvtest::makeLoadedProcessor(64, 48));
        document->setOriginalImagePath("/photos/Beach.NEF");
    }
    ~SharePreparation() override
    {
        RVScheduler::main().setManualClock(false);
        RVShareFiles::removeAll();
    }
    // Turns the callback of prepareImage into a return value by letting the engine work until an
    // answer comes or 20 seconds have passed. `path` is optional so that "no answer yet" differs
    // from an answer with an empty path; both end up as an empty string for the caller.
    QString prepare(const QString& type)
    {
        std::optional<QString> path;
        QString error;
        model.prepareImage(type, [&](const QString& p, const QString& e) {
            path = p;
            error = e;
        });
        const QDeadlineTimer limit(20000);
        while (!path && !limit.hasExpired()) {
            rvtest::waitForEngine();
            std::this_thread::yield();
        }
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return path.value_or(QString());
    }
    QWidget anchor;   // the share button; its window owns the pop-up's window, so it outlives the model
    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    // The model gets a function that returns the document, not the document itself. It is declared
    // last and so destroyed first, while the document and the anchor still exist.
    RVCorShareModel model{[this] { return std::static_pointer_cast<RVDocument>(document); }};
};

TEST_F(SharePreparation, MailGetsAJpegAndOtherServicesATiffNamedAfterTheOriginal)
{
    const QString jpeg = prepare("public.jpeg");
    EXPECT_EQ(QFileInfo(jpeg).fileName(), "Beach_edit.jpeg");
    const QString tiff = prepare("public.tiff");
    EXPECT_EQ(QFileInfo(tiff).fileName(), "Beach_edit.tiff");
    // Each prepared file has its own folder, so two shares of one photo cannot overwrite each
    // other.
    EXPECT_NE(QFileInfo(jpeg).absolutePath(), QFileInfo(tiff).absolutePath());
    // USHORT means 16 bits per channel: the TIFF keeps more than the 8 bits a JPEG can hold.
    EXPECT_EQ(vips::VImage::new_from_file(tiff.toUtf8().constData()).format(), VIPS_FORMAT_USHORT);
    EXPECT_EQ(vips::VImage::new_from_file(jpeg.toUtf8().constData()).width(), 64);
}

// The desktop's applications: a viewer for TIFF files, and a mail program when `mail`.
RVCorShareModel::Hooks desktopWith(bool mail)
{
    // Starts from the standard hooks and replaces only the application lookup, so the menus do not
    // depend on what is installed on the machine.
    RVCorShareModel::Hooks hooks = RVCorShareModel::standardHooks();
    // The same hook answers two questions: who opens mail links, asked with a scheme type, and who
    // opens image files, asked with any other type.
    hooks.applications = [mail](const QString& type) {
        if (type == "x-scheme-handler/mailto")
            return mail ? QList<RVDesktopApplication>{{"m.desktop", "Mailer", {"mailer", "%u"}}} : QList<RVDesktopApplication>();
        return QList<RVDesktopApplication>{{"v.desktop", "Viewer", {"viewer", "%f"}}, {"g.desktop", "Gimp", {"gimp", "%f"}}};
    };
    return hooks;
}

// Separators become "-", so a single list comparison checks both the entries and their grouping.
// The overload below does the same for the other menu class.
QStringList titlesOf(const QMenu& menu)
{
    QStringList titles;
    for (QAction* item : menu.actions())
        titles << (item->isSeparator() ? "-" : item->text());
    return titles;
}

QStringList titlesOf(RVSuperMenu& menu)
{
    QStringList titles;
    for (RVSuperMenuItem* item : menu.itemArray())
        titles << (item->isSeparatorItem() ? "-" : item->title());
    return titles;
}

TEST_F(SharePreparation, TheFileMenusOfferTheApplicationsAndMailOnlyWithAMailProgramAndOnlyWhenExportIsPossible)
{
    RVShareManager::addSharingWithIdentifier("500px", "500px", {}, [](const RVShareRequest&) {});
    for (const bool mail : {true, false}) {
        model.setHooks(desktopWith(mail));
        EXPECT_EQ(model.isDefaultMailApp(), mail);
        // New menus for each round, so entries from the round with mail cannot mix with those
        // without.
        QMenu share, openIn;
        model.fillShareMenu(&share);
        model.fillOpenInMenu(&openIn);
        EXPECT_EQ(titlesOf(share), mail ? QStringList({"Email", "500px"}) : QStringList({"500px"}));
        EXPECT_EQ(titlesOf(openIn), (QStringList{"Viewer", "Gimp"}));
        // The action carries the desktop file's identifier as data. Its title is only for show,
        // and two applications could share one.
        EXPECT_EQ(openIn.actions().first()->data().toString(), "v.desktop");
        // The document has not loaded: nothing can be shared yet.
        for (QMenu* menu : {&share, &openIn})
            for (QAction* item : menu->actions())
                EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    }
    RVShareManager::removeSharingWithIdentifier("500px");
}

TEST_F(SharePreparation, ThePopupHasASeparatorBeforeTheSharesOnlyWhenThereAreAny)
{
    anchor.resize(80, 24);
    model.setHooks(desktopWith(false));
    model.showSharePopupFromView(&anchor, {});
    // With neither mail nor a service the share group is empty, and its separator goes with it;
    // otherwise two would stand side by side.
    EXPECT_EQ(titlesOf(*model.sharePopup()), (QStringList{"Export to Image...", "-", "Open In"}));
    // The pop-up is closed before the hooks change, and the next call has to build its entries
    // from the new hooks.
    model.sharePopup()->close();
    model.setHooks(desktopWith(true));
    model.showSharePopupFromView(&anchor, {});
    EXPECT_EQ(titlesOf(*model.sharePopup()), (QStringList{"Export to Image...", "-", "Email", "-", "Open In"}));
    model.sharePopup()->close();
}

TEST_F(SharePreparation, ThePopupStartsWithExportThenTheServicesThenOpenInWithTheApplications)
{
    model.setHooks(desktopWith(true));
    RVShareManager::addSharingWithIdentifier("500px", "500px", {}, [](const RVShareRequest&) {});
    anchor.resize(80, 24);
    bool closed = false;
    // The callback is kept until the pop-up closes, so `closed` must outlive it.
    model.showSharePopupFromView(&anchor, [&] { closed = true; });
    RVASuperMenu* popup = model.sharePopup();
    ASSERT_NE(popup, nullptr);
    // No SmugMug entry: the share menus hold the desktop's shares and the bound services only.
    EXPECT_EQ(titlesOf(*popup), (QStringList{"Export to Image...", "-", "Email", "500px", "-", "Open In"}));
    // Open In is the last entry, and the applications stand in its submenu instead of in the
    // pop-up itself.
    RVSuperMenuItem* openIn = popup->itemArray().last();
    ASSERT_NE(openIn->submenu(), nullptr);
    QStringList apps;
    for (RVSuperMenuItem* item : openIn->submenu()->itemArray())
        apps << item->title();
    EXPECT_EQ(apps, (QStringList{"Viewer", "Gimp"}));
    // Before the document has loaded nothing can be chosen.
    for (RVSuperMenuItem* item : popup->itemArray())
        EXPECT_FALSE(item->isEnabled()) << item->title().toStdString();
    popup->close();
    // Checked straight after close(), with no events processed between, so the callback has to run
    // within that call.
    EXPECT_TRUE(closed) << "the close callback un-pushes the share button";
    // The service list is shared by the whole process; an entry left here would show up in the
    // menus of other tests.
    RVShareManager::removeSharingWithIdentifier("500px");
}

} // namespace
