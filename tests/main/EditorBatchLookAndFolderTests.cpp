// Batch processing in the running editor where a look and a folder are chosen: the look of the open
// document's layer and one from the batch's own look list reach the written pixels, results go
// into the chosen folder (kept by the options last used and by a saved option preset) and never
// beside the originals, the files carry the page's 300 pixels per inch, and "#" numbers them in
// the order of their names, whatever order the folder lists them in.
#include "EditorProcess.h"
#include "TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

QByteArray checksum(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// The mean difference of two pictures of one size, per channel on 0..255; 255 when they differ in size.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    qint64 n = 0;
    for (int row = 0; row < x.height(); row += 2) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); col += 2, ++n)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return n ? sum / (3.0 * double(n)) : 255;
}

// The resolution the file says it has, in pixels per inch, as ImageMagick reads its tags.
double pixelsPerInch(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"), QStringLiteral("-format"), QStringLiteral("%x"), path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().section(QLatin1Char(' '), 0, 0).toDouble();
}

// The picture of a file; a TIFF (which Qt does not read here) through ImageMagick.
QImage pictureOf(const QString& path)
{
    if (!path.endsWith(QLatin1String(".tiff")))
        return QImage(path);
    QProcess p;
    p.start(QStringLiteral("convert"), {path, QStringLiteral("png:-")});
    p.waitForFinished(30000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class EditorBatchLookAndFolder : public EditorExportOnScreenTest {
protected:
    void SetUp() override
    {
        EditorExportOnScreenTest::SetUp();
        if (IsSkipped())
            return;
        photos = home.path() + QStringLiteral("/photos");
        out = home.path() + QStringLiteral("/out");
        elsewhere = home.path() + QStringLiteral("/elsewhere");
        // Three photos whose folder lists them out of the order of their names.
        for (int attempt = 0; attempt < 26 && names.isEmpty(); ++attempt) {
            QDir(photos).removeRecursively();
            QDir().mkpath(photos);
            const QChar first(QLatin1Char('a' + attempt));
            const QStringList candidate{QStringLiteral("%1a.jpg").arg(first), QStringLiteral("%1b.jpg").arg(first), QStringLiteral("%1c.jpg").arg(first)};
            ASSERT_TRUE(writeMeadowPhoto(photos + QLatin1Char('/') + candidate[0]));
            ASSERT_TRUE(writePhoto(photos + QLatin1Char('/') + candidate[1], {QStringLiteral("gradient:#e04030-#30d0e0")}));
            ASSERT_TRUE(writePhoto(photos + QLatin1Char('/') + candidate[2], {QStringLiteral("gradient:#f0f0a0-#402080")}));
            QStringList listed;
            for (QDirIterator it(photos, QDir::Files); it.hasNext();)
                listed << QFileInfo(it.next()).fileName();
            if (listed != candidate)
                names = candidate;
        }
        ASSERT_EQ(names.size(), 3) << "no names the folder lists out of order";
        for (const QString& name : names)
            before[name] = checksum(photos + QLatin1Char('/') + name);
    }

    QString photo(int i) const { return photos + QLatin1Char('/') + names[i]; }
    QString base(int i) const { return QFileInfo(names[i]).completeBaseName(); }

    // The look a click on the strip's cell `index` installs; empty when none is installed.
    QString applyLook(int index)
    {
        const QString installed = QStringLiteral("installed with");
        const int count = editor.logCount(installed);
        editor.clickAt(editor.lookPoint(index), {}, 0.8);
        if (!editor.waitForLogCount(installed, count + 1, 10))
            return {};
        editor.settle(2.0);
        const auto m = QRegularExpression(QStringLiteral("look \"([^\"]+)\" installed with")).globalMatch(editor.log());
        QString name;
        for (auto it = m; it.hasNext();)
            name = it.next().captured(1);
        return name;
    }

    // File ▸ Batch Processing... of the document window, the photos' folder, Process: the options
    // page shows.
    void openOptions(int run)
    {
        const QString item = QStringLiteral("control menu item Batch Processing... at ");
        const int menus = editor.logCount(item);
        editor.clickAt(editor.mainFrame().topLeft() + QPoint(126, 9), {}, 0.6);   // File
        ASSERT_TRUE(editor.waitForLogCount(item, menus + 1, 10)) << editor.log().toStdString();
        editor.clickAt(*editor.lastLoggedPoint(item), {}, 0.5);
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: window shown"), run, 10)) << editor.log().toStdString();
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: page picking"), run, 10)) << editor.log().toStdString();
        editor.settle(0.8);
        editor.key(QStringLiteral("alt+l"), 1.5);   // Load Images...
        editor.key(QStringLiteral("ctrl+a"), 0.4);
        editor.type(photos, 20, 0.4);
        editor.key(QStringLiteral("Return"), 0.4);
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: 3 images listed"), run, 30)) << editor.log().toStdString();
        editor.settle(1.0);
        if (run == 1)
            editor.screenshot(QStringLiteral("batch-look-listed.png"));
        editor.key(QStringLiteral("alt+p"), 0.4);
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: options shown"), run, 10)) << editor.log().toStdString();
        editor.settle(0.8);
    }

    // Start, the run's end, and Back to Corvane.
    void startAndFinish(int run, const QString& startLine, const QString& shot)
    {
        editor.screenshot(shot + QStringLiteral("-options.png"));
        editor.key(QStringLiteral("alt+s"), 0.4);
        EXPECT_TRUE(editor.waitForLogCount(QStringLiteral("batch: start, "), run, 10)) << editor.log().toStdString();
        EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: start, ")).trimmed().toStdString(), startLine.toStdString());
        ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("batch: completion window, completed, 0 failed"), run, 120)) << editor.log().toStdString();
        editor.settle(1.0);
        editor.screenshot(shot + QStringLiteral("-completed.png"));
        editor.key(QStringLiteral("Return"), 1.0);
        ASSERT_TRUE(editor.waitForWindowCount(1, 10));
    }

    // The outputs in `folder`: "#-" numbers them in name order; each says 300 pixels per inch.
    void expectOutputs(const QString& folder, const QString& extension)
    {
        QStringList expected;
        for (int i = 0; i < 3; ++i)
            expected << QStringLiteral("%1-%2.%3").arg(i + 1).arg(base(i), extension);
        EXPECT_EQ(entriesOf(folder).join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            EXPECT_NEAR(pixelsPerInch(folder + QLatin1Char('/') + name), 300.0, 0.5) << name.toStdString();
    }

    void clearOutputs(const QString& folder)
    {
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + QLatin1Char('/') + name);
    }

    QString photos, out, elsewhere;
    QStringList names;
    QMap<QString, QByteArray> before;
};

TEST_F(EditorBatchLookAndFolder, TheChosenLookGoesIntoTheChosenFolderNumberedInNameOrder)
{
    ASSERT_TRUE(editor.openOnScreen({photo(0)}, {QStringLiteral("look thumbnails:")})) << editor.log().toStdString();
    editor.settle(2.0);
    // Two looks from the strip, each exported as the document shows it; the second stays on.
    const QString lookB = applyLook(2);
    ASSERT_FALSE(lookB.isEmpty()) << editor.log().toStdString();
    const QImage withB = editor.exportTo(home.path() + QStringLiteral("/with-b.png"), QStringLiteral("batch-look-export-b.png"));
    const QString lookA = applyLook(1);
    ASSERT_FALSE(lookA.isEmpty()) << editor.log().toStdString();
    ASSERT_NE(lookA, lookB);
    const QImage withA = editor.exportTo(home.path() + QStringLiteral("/with-a.png"), QStringLiteral("batch-look-export-a.png"));
    ASSERT_FALSE(withA.isNull());
    ASSERT_FALSE(withB.isNull());
    EXPECT_GT(meanDifference(withA, QImage(photo(0))), 8.0);
    EXPECT_GT(meanDifference(withA, withB), 8.0);

    // 1. The document's look, TIFF, "#-" before the name, into a folder typed in; saved as "Mine".
    openOptions(1);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: options shown, ")).trimmed().toStdString(),
              QStringLiteral("look \"%1\", results to the originals' folders").arg(lookA).toStdString());
    editor.key(QStringLiteral("alt+f"), 0.3);
    editor.type(QStringLiteral("T"), 20, 0.3);
    editor.key(QStringLiteral("alt+i"), 0.3);
    editor.type(QStringLiteral("#-"), 20, 0.3);
    editor.key(QStringLiteral("alt+o"), 0.3);
    editor.key(QStringLiteral("ctrl+a"), 0.3);
    editor.type(out, 20, 0.4);
    editor.key(QStringLiteral("alt+e"), 1.0);   // Save Preset...
    editor.key(QStringLiteral("ctrl+a"), 0.3);
    editor.type(QStringLiteral("Mine"), 20, 0.3);
    editor.key(QStringLiteral("Return"), 0.8);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("Mine ["), 10)) << editor.log().toStdString();
    startAndFinish(1, QStringLiteral("TIFF to %1, look \"%2\" at 100%").arg(out, lookA), QStringLiteral("batch-look-document-look"));
    if (HasFatalFailure())
        return;
    expectOutputs(out, QStringLiteral("tiff"));
    EXPECT_LT(meanDifference(pictureOf(out + QStringLiteral("/1-") + base(0) + QStringLiteral(".tiff")), withA), 2.0);
    clearOutputs(out);

    // 2. The options last used keep the folder; a look from the batch's own list, JPEG.
    openOptions(2);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(editor.lastLoggedLine(QStringLiteral("batch: options shown, ")).trimmed().toStdString(),
              QStringLiteral("look \"%1\", results to %2").arg(lookA, out).toStdString());
    editor.key(QStringLiteral("alt+f"), 0.3);
    editor.key(QStringLiteral("Home"), 0.3);   // JPEG, the first type ("J" would find JPEG 2000 after TIFF)
    editor.key(QStringLiteral("alt+l"), 0.3);
    editor.key(QStringLiteral("space"), 0.8);   // the list opens; typing finds the name, spaces and all
    editor.type(lookB, 20, 0.3);
    editor.key(QStringLiteral("Return"), 0.5);
    startAndFinish(2, QStringLiteral("JPEG to %1, look \"%2\" at 100%").arg(out, lookB), QStringLiteral("batch-look-list-look"));
    if (HasFatalFailure())
        return;
    expectOutputs(out, QStringLiteral("jpg"));
    EXPECT_LT(meanDifference(QImage(out + QStringLiteral("/1-") + base(0) + QStringLiteral(".jpg")), withB), 3.0);
    clearOutputs(out);

    // 3. Another folder typed in, then the preset "Mine": its folder comes back with it.
    openOptions(3);
    if (HasFatalFailure())
        return;
    editor.key(QStringLiteral("alt+o"), 0.3);
    editor.key(QStringLiteral("ctrl+a"), 0.3);
    editor.type(elsewhere, 20, 0.4);
    const auto mine = lastNamed(editor.lastLoggedBoxes(QStringLiteral("batch: preset boxes: ")), QStringLiteral("Mine"));
    ASSERT_TRUE(mine.has_value()) << editor.log().toStdString();
    editor.clickAt(mine->center(), {}, 0.8);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("batch: preset \"Mine\" chosen, results to ") + out, 5)) << editor.log().toStdString();
    startAndFinish(3, QStringLiteral("TIFF to %1, look \"%2\" at 100%").arg(out, lookA), QStringLiteral("batch-look-preset"));
    if (HasFatalFailure())
        return;
    expectOutputs(out, QStringLiteral("tiff"));
    EXPECT_LT(meanDifference(pictureOf(out + QStringLiteral("/1-") + base(0) + QStringLiteral(".tiff")), withA), 2.0);
    EXPECT_FALSE(QFileInfo::exists(elsewhere));

    // Nothing was ever written beside the originals, and they are as they were.
    EXPECT_EQ(entriesOf(photos).join(QLatin1Char(' ')).toStdString(), QStringList(before.keys()).join(QLatin1Char(' ')).toStdString());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(checksum(photos + QLatin1Char('/') + it.key()), it.value()) << it.key().toStdString();
    editor.terminate(3);
}

} // namespace
