/*
 * Drives the package file dialog without showing it, to prove that a package, which is a folder on
 * disk, is handled as one file. A temporary folder holds one package and one plain file with the
 * same extension. savePanel builds a save dialog there, and the test itself answers its replace
 * question. One test accepts typed names, and the other emits Qt's signal for an entered folder.
 */
#include "Application/DocumentActions/RVPackageFileDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A folder with a saved package and a plain file of the package's extension (a zipped package).
class PackageFileDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // The inner folders make rocket.crvn a real directory, which a plain QFileDialog would
        // enter on accept instead of choosing it.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("rocket.crvn/Contents/History")));
        QFile file(dir.filePath("notes.crvn"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<RVPackageFileDialog> savePanel(const QString& name)
    {
        auto panel = std::make_unique<RVPackageFileDialog>(nullptr, QFileDialog::AcceptSave);
        panel->setDefaultSuffix("crvn");
        panel->setDirectory(dir.path());
        panel->selectFile(name);
        // Answers in place of a user, so accept() can run to its end. The lambda holds the
        // fixture, which outlives the panel.
        panel->confirmReplace = [this](QWidget*, const QString& path) {
            asked << QFileInfo(path).fileName();
            return replace;
        };
        return panel;
    }

    QTemporaryDir dir;
    QStringList asked;
    bool replace = false;
};

TEST_F(PackageFileDialog, SavingOverAnExistingPackageOrFileAsksAndNeverEntersIt)
{
    const struct {
        const char* name;        // typed into the panel
        bool replace;            // the answer to the question
        const char* asked;       // the entry named in the question, "" for none
        bool accepted;
        const char* chosen;
    } cases[] = {
        {"rocket", false, "rocket.crvn", false, ""},
        {"rocket", true, "rocket.crvn", true, "rocket.crvn"},
        {"rocket.crvn", true, "rocket.crvn", true, "rocket.crvn"},
        {"notes", true, "notes.crvn", true, "notes.crvn"},
        {"new", false, "", true, "new.crvn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture, so without this a question from the row before would
        // still be in it.
        asked.clear();
        replace = c.replace;
        const auto panel = savePanel(c.name);
        panel->accept();
        // An empty name becomes an empty list, not a list with one empty entry, so the row "new"
        // checks that no question came.
        EXPECT_EQ(asked, c.asked[0] ? QStringList{c.asked} : QStringList());
        EXPECT_EQ(panel->result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(panel->chosenUrls().value(0).toLocalFile(), dir.filePath(c.chosen));
        }
        // Canonical on both sides, because a temporary folder may be reached through a symbolic
        // link.
        EXPECT_EQ(QDir(panel->directory()).canonicalPath(), QDir(dir.path()).canonicalPath()) << "the panel went inside";
    }
}

TEST_F(PackageFileDialog, EnteringAPackagePicksItAsOneFile)
{
    // Saving: back in its folder with the package as the name, and the button still says Save.
    const auto save = savePanel("x");
    // Emitted by hand, so the dialog's own handler runs without mouse or key events.
    emit save->directoryEntered(dir.filePath("rocket.crvn"));
    EXPECT_EQ(QDir(save->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(save->selectedFiles().value(0), dir.filePath("rocket.crvn"));
    const auto* button = save->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save);
    // Qt marks a button's shortcut key with an ampersand in its text, so it is taken out before
    // the comparison.
    EXPECT_EQ(button->text().remove('&'), "Save");

    // Opening: chosen at once.
    RVPackageFileDialog open(nullptr, QFileDialog::AcceptOpen);
    open.setFileMode(QFileDialog::ExistingFiles);
    emit open.directoryEntered(dir.filePath("rocket.crvn"));
    EXPECT_EQ(open.result(), QDialog::Accepted);
    EXPECT_EQ(open.chosenUrls(), QList<QUrl>{QUrl::fromLocalFile(dir.filePath("rocket.crvn"))});
}

} // namespace
