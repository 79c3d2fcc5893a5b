// A wide-gamut photo in the running editor: the canvas shows it in sRGB, and File ▸ Export to its
// own space (Adobe RGB) writes its colours as they came, with the space's profile in the file.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include "ToolOutput.h"

namespace {

using namespace screenshots;
using tooloutput::run;

const QString kAdobeProfile = QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc");

// Adobe RGB levels: a green that sRGB shows as (0, 181, 83), and full green, far outside sRGB.
constexpr QRgb kLeft = 0xff3cb45a;    // 60, 180, 90
constexpr QRgb kRight = 0xff00ff00;

int largestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

class EditorWideGamut : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        if (!QFileInfo::exists(kAdobeProfile))
            GTEST_SKIP() << "no Adobe RGB profile at " << kAdobeProfile.toStdString() << " (Debian's colord-data)";
        RVUserDefaults::standard().reload();
    }
    void TearDown() override { RVUserDefaults::standard().reload(); }


    // The two halves as Adobe RGB levels, the profile embedded (an identity transform through lcms).
    QString makeAdobePhoto()
    {
        const QString plain = home.path() + QStringLiteral("/plain.png");
        const QString photo = home.path() + QStringLiteral("/adobe.tif");
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), QStringLiteral("900x600"), QStringLiteral("xc:rgb(60,180,90)"),
                                     QStringLiteral("-fill"), QStringLiteral("rgb(0,255,0)"), QStringLiteral("-draw"),
                                     QStringLiteral("rectangle 450,0 899,599"), QStringLiteral("-depth"), QStringLiteral("8"),
                                     QStringLiteral("PNG24:") + plain}),
                  0);
        EXPECT_EQ(QProcess::execute(QStringLiteral("vips"), {QStringLiteral("icc_transform"), plain, photo, kAdobeProfile,
                                                              QStringLiteral("--input-profile"), kAdobeProfile}),
                  0);
        return photo;
    }

    rvtest::ScopedHome home;
};

TEST_F(EditorWideGamut, AnAdobeRgbPhotoShowsInSrgbAndExportsInItsOwnColours)
{
    const QString photo = makeAdobePhoto();
    ASSERT_EQ(run(QStringLiteral("vips"), {QStringLiteral("getpoint"), photo, QStringLiteral("100"), QStringLiteral("300")}),
              QStringLiteral("60 180 90"));
    auto& defaults = RVUserDefaults::standard();
    defaults.setValue(QStringLiteral("PreviousExportImageTypeKey"), QStringLiteral("public.png"));
    defaults.setValue(QStringLiteral("kPreviousExportDepthKey"), QStringLiteral("8 bits/channel"));
    defaults.setValue(QStringLiteral("kPreviousExportColorSpaceKey"), QStringLiteral("Adobe RGB (1998)"));
    defaults.setValue(QStringLiteral("kPreviousExportDimensionTypeKey"), 0);
    defaults.synchronize();

    EditorProcess editor;
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"), 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.5);

    // On screen the file's levels are converted to sRGB: the left half loses its red.
    const QImage shown(editor.screenshot(QStringLiteral("editor-wide-gamut-opened.png")));
    // Found on the canvas (left of the panels, whose layer thumbnail has the colour too) by a colour
    // near both the file's levels and their sRGB.
    const QImage canvas = shown.copy(0, 0, shown.width() * 6 / 10, shown.height());
    const QRect leftHalf = boxOf(canvas, [](QRgb p) { return near(p, qRgb(30, 180, 86), 45); });
    ASSERT_GT(leftHalf.width(), 100) << "the picture shows";
    const QRgb left = meanColour(canvas, leftHalf.adjusted(20, 20, -20, -20));
    EXPECT_LE(largestChannelDifference(left, qRgb(0, 181, 83)), 8) << describe(left);

    const QString target = home.path() + QStringLiteral("/exported.png");
    ASSERT_TRUE(editor.startExport(target, QStringLiteral("editor-wide-gamut-panel.png"))) << "the save panel opens";
    const QDeadlineTimer until(120000);
    while (!QFileInfo::exists(target) && !until.hasExpired())
        editor.settle(0.5);
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("editor-wide-gamut-exported.png"));
    ASSERT_TRUE(QFileInfo::exists(target)) << editor.log().toStdString();

    // The file holds the photo's own Adobe RGB levels, full green included, and says so.
    const QImage written(target);
    ASSERT_EQ(written.size(), QSize(900, 600));
    EXPECT_LE(largestChannelDifference(written.pixel(100, 300), kLeft), 1) << describe(written.pixel(100, 300));
    // The file came with colord's Adobe RGB profile, the export writes the engine's own: their
    // colorants differ in the fourth decimal, a few levels near 0 where a level is tiny.
    EXPECT_LE(largestChannelDifference(written.pixel(800, 300), kRight), 6) << describe(written.pixel(800, 300));
    EXPECT_TRUE(run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[icc:description]"), target})
                    .contains(QStringLiteral("Adobe RGB")));
    editor.terminate(3);
}

} // namespace
