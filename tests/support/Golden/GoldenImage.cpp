/*
 * Compares renders with stored PNG references by perceptual colour difference, or rewrites those
 * references when blessing is on. photoLinear() supplies linear float input from a fixture photo,
 * and imageOf() turns an exported picture into the three-band form matchesReference() takes. There
 * the checks run from blessing to existence, dimensions and finally colour.
 */
#include "GoldenImage.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <sstream>

namespace rvgolden {

using vips::VImage;

namespace {

// Unset, empty and "0" mean off; any other value, even "false", turns blessing on.
bool blessing()
{
    const char* v = std::getenv("RV_BLESS_GOLDEN");
    return v && *v && std::string(v) != "0";
}

void savePng(const VImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.pngsave(path.toUtf8().constData(),
                  VImage::option()->set("compression", 9)->set("strip", true)->set("filter", VIPS_FOREIGN_PNG_FILTER_ALL));
}

// copy() only relabels the samples as 16-bit RGB. colourspace() picks its conversion by that
// label, so a wrong one would scale the values wrongly.
VImage asLab(const VImage& srgb16)
{
    return srgb16.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16)).colourspace(VIPS_INTERPRETATION_LAB);
}

} // namespace

VImage photoLinear(const std::string& fixture, int side)
{
    const VImage file = VImage::new_from_file((RV_GOLDEN_FIXTURES_DIR "/photos/" + fixture).c_str());
    const VImage linear = file.colourspace(VIPS_INTERPRETATION_scRGB).cast(VIPS_FORMAT_FLOAT);
    // A 3000x2000 photo with side 300 gives 0.1, hence 300x200. A photo smaller than side is
    // enlarged.
    const double scale = double(side) / std::max(file.width(), file.height());
    return linear.resize(scale, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3))
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB))
        .copy_memory();
}

VImage imageOf(const vesk::Picture& picture)
{
    // The pixels are copied, so the result may outlive the picture. The rows must be packed, four
    // 16-bit samples per pixel.
    const VImage rgbx(vips_image_new_from_memory_copy(picture.constBits(), picture.sizeInBytes(), picture.width(),
                                                      picture.height(), 4, VIPS_FORMAT_USHORT));
    return rgbx.extract_band(0, VImage::option()->set("n", 3)).copy_memory();
}

::testing::AssertionResult matchesReference(const VImage& srgb16, const std::string& name, Tolerance tolerance)
{
    const QString reference = QStringLiteral(RV_GOLDEN_FIXTURES_DIR "/golden/%1.png").arg(QString::fromStdString(name));
    const VImage actual = srgb16.cast(VIPS_FORMAT_USHORT).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
    if (blessing()) {
        savePng(actual, reference);
        return ::testing::AssertionSuccess() << "blessed " << reference.toStdString();
    }
    if (!QFileInfo::exists(reference))
        return ::testing::AssertionFailure() << "no reference " << reference.toStdString() << " (scripts/bless-golden.sh writes it)";
    const VImage expected = VImage::new_from_file(reference.toUtf8().constData());
    if (expected.width() != actual.width() || expected.height() != actual.height() || expected.bands() != actual.bands())
        return ::testing::AssertionFailure() << name << ": render " << actual.width() << "x" << actual.height() << "x"
                                             << actual.bands() << ", reference " << expected.width() << "x"
                                             << expected.height() << "x" << expected.bands();
    const VImage delta = asLab(actual).dE00(asLab(expected));
    int x = 0, y = 0;
    const double worst = delta.max(VImage::option()->set("x", &x)->set("y", &y));
    const double mean = delta.avg();
    // Each limit catches what the other misses. With 1.0 and 0.1, one pixel off by 1.2 fails on
    // worst, while a shift of 0.2 everywhere fails on mean.
    if (worst <= tolerance.worst && mean <= tolerance.mean)
        return ::testing::AssertionSuccess();
    // Goes to the output folder, so a failed comparison leaves the reference untouched.
    const QString kept = QStringLiteral(RV_GOLDEN_OUTPUT_DIR "/golden/%1.png").arg(QString::fromStdString(name));
    savePng(actual, kept);
    std::ostringstream at;
    at << name << ": CIEDE2000 worst " << worst << " at (" << x << ", " << y << "), mean " << mean << " (allowed "
       << tolerance.worst << ", " << tolerance.mean << "); render kept as " << kept.toStdString();
    return ::testing::AssertionFailure() << at.str();
}

} // namespace rvgolden
