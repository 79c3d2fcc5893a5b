// Every built-in look rendered on one colourful photo: its picture has the character its dictionary
// promises (toned, mono, warm, cool, more or less contrast or colour), measured against the photo
// rendered without it.
#include "CoreTestSupport.h"

#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "TestPaths.h"

#include <QHash>
#include <QImage>

#include <cmath>

using namespace rvtest;

namespace {

// Hues across, tones down: every look finds colour, shadows and highlights to work on.
std::shared_ptr<RVImageProcessor> colourfulProcessor()
{
    startEngine();
    const int w = 96, h = 64;
    vips::VImage x = vips::VImage::xyz(w, h)[0].cast(VIPS_FORMAT_FLOAT) / double(w);
    vips::VImage y = vips::VImage::xyz(w, h)[1].cast(VIPS_FORMAT_FLOAT) / double(h);
    vips::VImage tone = 1.0 - y * 0.9;
    vips::VImage r = (0.15 + x * 0.8) * tone, g = (0.6 - (x - 0.5).abs() * 0.8) * tone, b = (0.95 - x * 0.8) * tone;
    auto source = vesk::sourceFromLinear(r.bandjoin(g).bandjoin(b), QStringLiteral("colourful.tif"));
    EXPECT_TRUE(bool(source)) << source.error.toStdString();
    auto p = RVImageProcessor::make();
    p->setSource(*source.value);
    return p;
}

QImage render(RVImageProcessor& p)
{
    QImage shown;
    p.processImageRect(QRectF(0, 0, 96, 64), QSizeF(96, 64), true, [&](const RVRenderResult& r) {
        if (r.image)
            shown = r.image->CGImage();
    });
    waitForEngine();
    return shown.convertToFormat(QImage::Format_RGB32);
}

// What a look does to a picture, in 8-bit units.
struct Measures {
    double warmth = 0;      // mean red minus blue
    double chroma = 0;      // mean spread of the three channels
    double spread = 0;      // standard deviation of the brightness
    double brightness = 0;  // mean brightness
    double oneTint = 0;     // 1 when red leads blue in every pixel, or trails it in every pixel
};

Measures measure(const QImage& image)
{
    Measures m;
    double sum2 = 0, lead = 0;
    const int n = image.width() * image.height();
    for (int yy = 0; yy < image.height(); ++yy)
        for (int xx = 0; xx < image.width(); ++xx) {
            const QRgb p = image.pixel(xx, yy);
            const double r = qRed(p), g = qGreen(p), b = qBlue(p);
            const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            m.brightness += l;
            sum2 += l * l;
            m.warmth += r - b;
            m.chroma += std::max({r, g, b}) - std::min({r, g, b});
            lead += r - b > 1 ? 1 : (r - b < -1 ? -1 : 0);
        }
    m.warmth /= n;
    m.chroma /= n;
    m.brightness /= n;
    m.spread = std::sqrt(std::max(0.0, sum2 / n - m.brightness * m.brightness));
    m.oneTint = std::abs(lead / n);
    return m;
}

// A look's character, each against the photo without it.
enum Trait { Mono, ToneWarm, ToneCool, Warm, Cool, MoreContrast, LessContrast, MoreColour, LessColour, Brighter };

const char* traitName(Trait t)
{
    static const char* names[] = {"mono", "toned warm", "toned cool", "warm", "cool", "more contrast", "less contrast",
                                  "more colour", "less colour", "brighter"};
    return names[t];
}

// Mono has no colour left; a tone keeps a little colour, all of one tint, over a mono picture.
bool has(Trait t, const Measures& m, const Measures& plain)
{
    switch (t) {
    case Mono: return m.chroma < 2;
    case ToneWarm: return m.chroma > 5 && m.chroma < plain.chroma * 0.7 && m.oneTint > 0.95 && m.warmth > 5;
    case ToneCool: return m.chroma > 5 && m.chroma < plain.chroma * 0.7 && m.oneTint > 0.95 && m.warmth < -5;
    case Warm: return m.warmth > plain.warmth + 5;
    case Cool: return m.warmth < plain.warmth - 5;
    case MoreContrast: return m.spread > plain.spread + 2;
    case LessContrast: return m.spread < plain.spread - 2;
    case MoreColour: return m.chroma > plain.chroma + 4;
    case LessColour: return m.chroma < plain.chroma - 4;
    case Brighter: return m.brightness > plain.brightness + 3;
    }
    return false;
}

TEST(RVBundleLookRender, EveryBuiltInLookRendersItsCharacter)
{
    // What each dictionary asks of the picture.
    const QHash<QString, QList<Trait>> characters{
        {"Classic Mono", {Mono, MoreContrast}},
        {"High Contrast Noir", {Mono, MoreContrast}},
        {"Sepia", {ToneWarm}},
        {"Silver Tone", {ToneCool}},
        {"Cross Process", {Cool, MoreContrast, MoreColour}},
        {"Faded Film", {LessContrast, LessColour}},
        {"Teal and Orange", {Warm, MoreColour}},
        {"Warm Print", {Warm}},
        {"Deep Sky", {Cool}},
        {"Golden Hour", {Warm}},
        {"Misty Morning", {Cool, LessContrast, LessColour}},
        {"Vivid Nature", {MoreColour}},
        {"Cool Editorial", {Cool, MoreContrast, LessColour}},
        {"Soft Skin Glow", {Brighter}},
        {"Warm Portrait", {Warm}},
        {"AI Auto Enhancer", {MoreColour}},
    };
    ScopedHome home;
    const Measures plain = measure(render(*colourfulProcessor()));
    QStringList seen;
    for (const auto& group : RVPresetService::loadGroups()) {
        if (!group->identifier().startsWith("bundle."))
            continue;
        for (const auto& preset : RVPresetService::loadPresetsFromGroupIdentifier(group->identifier())) {
            SCOPED_TRACE(preset->name().toStdString());
            seen << preset->name();
            ASSERT_TRUE(characters.contains(preset->name())) << "a built-in look without its character in this table";
            auto p = colourfulProcessor();
            RVPresetHelpers::installBatchLayersCreatedWithPreset(preset, nullptr, p.get());
            const Measures m = measure(render(*p));
            for (Trait t : characters.value(preset->name()))
                EXPECT_TRUE(has(t, m, plain)) << traitName(t) << ": warmth " << m.warmth << " (" << plain.warmth << "), chroma "
                                              << m.chroma << " (" << plain.chroma << "), spread " << m.spread << " ("
                                              << plain.spread << "), brightness " << m.brightness << " (" << plain.brightness
                                              << "), one tint " << m.oneTint;
        }
    }
    EXPECT_EQ(seen.size(), characters.size()) << seen.join(", ").toStdString();
}

} // namespace
