// The editor on an X display, started as a new user starts it; each case keeps a screenshot.
#include "EditorProcess.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The share of the screenshot's pixels that `match` accepts.
template <class Match>
double shareOf(const QImage& image, Match match)
{
    if (image.isNull())
        return 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 hits = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            hits += match(row[x]) ? 1 : 0;
    }
    return double(hits) / double(qint64(rgb.width()) * rgb.height());
}

class EditorOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    QString makeImage(const QString& name, const QStringList& convertArguments)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        QStringList arguments = convertArguments;
        arguments << path;
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), arguments), 0);
        return path;
    }

    rvtest::ScopedHome home;
};

TEST_F(EditorOnScreen, WithNoArgumentTheOpenImageScreenIsShown)
{
    EditorProcess editor;
    editor.start({}, QStringLiteral("xcb"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"))) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage shot(editor.screenshot(QStringLiteral("editor-open-image-screen.png")));
    ASSERT_FALSE(shot.isNull());
    // The "Open Image" button is the screen's one teal patch.
    const double teal = shareOf(shot, [](QRgb p) { return qRed(p) < 60 && qGreen(p) > 100 && qBlue(p) > 100; });
    EXPECT_GT(teal, 0.002);
    EXPECT_EQ(editor.terminate(), 0);
}

TEST_F(EditorOnScreen, WithAJpegTheDocumentWindowOpensInEditing)
{
    const QString image = makeImage(QStringLiteral("photo.jpg"),
                                    {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#d02020")});
    EditorProcess editor;
    editor.start({image}, QStringLiteral("xcb"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage shot(editor.screenshot(QStringLiteral("editor-editing-window.png")));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(editor.terminate(), 0);
}

} // namespace
