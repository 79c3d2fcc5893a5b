// Apply in plug-in mode, as the hosts start the editor: the result replaces the host's file in its
// own format and depth, and the editor ends by itself.
#include "EditorProcess.h"
#include "TestPaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs the editor on a generated image with plug-in arguments, waits for it to exit, and compares
// the file before and after. The digest shows that the bytes changed, while identify shows that
// format and size, and for the TIFF also depth and compression, did not. The first digest must be
// taken before the start, as the editor writes to the same path.
QByteArray digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// When the tool fails or times out, the text lacks the expected values, so the caller's comparison
// fails.
QString identify(const QString& format, const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class PluginApply : public testing::Test {
protected:
    // The path is appended last, where convert expects its output; the extension in the name
    // selects the format.
    QString make(const QString& name, const QStringList& arguments)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), QStringList(arguments) << path), 0);
        return path;
    }
    rvtest::ScopedHome home;
};

TEST_F(PluginApply, APhotoshopJpegIsRewrittenAndTheEditorEndsByItself)
{
    const QString image = make(QStringLiteral("x.jpg"), {QStringLiteral("-size"), QStringLiteral("300x200"), QStringLiteral("gradient:red-blue")});
    const QString preset = home.path() + QStringLiteral("/p.qtp");
    // Leaves an empty file behind, so the size above 0 checked at the end can only come from data
    // written later.
    QFile(preset).open(QIODevice::WriteOnly);
    const QByteArray before = digest(image);
    EditorProcess editor;
    editor.start({image, QStringLiteral("-RVPresetPath"), preset, QStringLiteral("-RVPhotoshopPluginOwner"),
                  QStringLiteral("-RVShouldProcessAutomatically"), QStringLiteral("-RVPluginMode")});
    EXPECT_EQ(editor.waitForExit(60), 0) << editor.log().toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("plug-in result written")));
    // A missing file would also differ, its digest being empty; the identify check that follows
    // rules that out.
    EXPECT_NE(digest(image), before);
    EXPECT_EQ(identify(QStringLiteral("%m %w %h"), image), "JPEG 300 200");
    EXPECT_GT(QFileInfo(preset).size(), 0) << "the edit is kept for a re-edit";
}

TEST_F(PluginApply, ALightroomSixteenBitDeflateTiffStaysSo)
{
    const QString image = make(QStringLiteral("lr.tif"), {QStringLiteral("-size"), QStringLiteral("300x200"), QStringLiteral("gradient:red-blue"),
                                                          QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("-compress"), QStringLiteral("zip")});
    const QByteArray before = digest(image);
    EditorProcess editor;
    editor.start({image, QStringLiteral("-RVLightroomPluginOwner"), QStringLiteral("-RVShouldProcessAutomatically"),
                  QStringLiteral("-RVPluginMode")});
    EXPECT_EQ(editor.waitForExit(60), 0) << editor.log().toStdString();
    EXPECT_NE(digest(image), before);
    // The last two fields are bit depth and compression, matching the 16 and zip given to convert
    // above.
    EXPECT_EQ(identify(QStringLiteral("%m %w %h %z %C"), image), "TIFF 300 200 16 Zip");
}

} // namespace
