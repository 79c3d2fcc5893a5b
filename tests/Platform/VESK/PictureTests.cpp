// The engine's pictures and their one crossing to QImage: no copy where lifetimes allow, and no
// holder ever sees its pixels change under it.
#include "VeskTestSupport.h"

#include "vesk/Mask.h"

#include <QColorSpace>

namespace {

using namespace vesktest;

class Pictures : public VeskTest {};

// Sets every byte, not every sample: 255 gives full white in 8-bit and 16-bit formats alike, since
// two such bytes make 65535.
vesk::Picture filled(int w, int h, vesk::Picture::Format format, unsigned char value)
{
    vesk::Picture p(w, h, format);
    std::fill(p.bits(), p.bits() + p.sizeInBytes(), value);
    return p;
}

TEST_F(Pictures, AQImageSharesTheRenderedPixelsAndOutlivesThePicture)
{
    // Declared outside the block so that the picture is destroyed before the pixels are read; what
    // is read below is kept alive by the image alone.
    QImage image;
    const unsigned char* pixels = nullptr;
    {
        // 7 px wide: rows of 21 bytes, not padded to four.
        vesk::Picture p = filled(7, 3, vesk::Picture::Format::Rgb8, 40);
        pixels = p.constBits();
        image = vesk::toQImage(p);
    }
    EXPECT_EQ(image.constBits(), pixels) << "no copy";
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    // The last pixel of the last row shows a wrong row length: with 21-byte rows it starts at byte
    // 2 * 21 + 6 * 3 = 60 of 63, while rows padded to 24 would put it at 66, past the end.
    EXPECT_EQ(image.pixelColor(6, 2), QColor(40, 40, 40)) << "the pixels live as long as the image";
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32).pixelColor(6, 2), QColor(40, 40, 40));
}

TEST_F(Pictures, WritingToTheQImageLeavesThePictureAsItWas)
{
    vesk::Picture p = filled(4, 4, vesk::Picture::Format::Rgb8, 10);
    QImage image = vesk::toQImage(p);
    // The image shares the picture's pixels until this write, which has to give it a copy of its
    // own first; otherwise the picture's first byte would read 200 instead of 10.
    image.setPixelColor(0, 0, QColor(200, 0, 0));
    EXPECT_EQ(p.constRow(0)[0], 10);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 0, 0));
}

TEST_F(Pictures, FormatsAndColourTagsCrossToQt)
{
    struct Case {
        vesk::Picture::Format format;
        QImage::Format qt;
    };
    for (const Case& c : {Case{vesk::Picture::Format::Rgb8, QImage::Format_RGB888}, Case{vesk::Picture::Format::Rgbx16, QImage::Format_RGBX64},
                          Case{vesk::Picture::Format::Gray8, QImage::Format_Grayscale8}}) {
        // All bytes at 255 make white in each of the three formats, so one expected colour serves
        // them all.
        vesk::Picture p = filled(5, 2, c.format, 255);
        EXPECT_FALSE(vesk::toQImage(p).colorSpace().isValid()) << "a screen render carries no tag";
        p.setSrgb();
        const QImage image = vesk::toQImage(p);
        EXPECT_EQ(image.format(), c.qt);
        EXPECT_EQ(image.constBits(), p.constBits()) << "the tag costs no copy";
        EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::SRgb));
        EXPECT_EQ(image.pixelColor(4, 1), QColor(255, 255, 255));
        // Back again without a copy, in the same format.
        const vesk::Picture back = vesk::fromQImage(image);
        EXPECT_EQ(back.format(), c.format);
        // Together with the check of `image` against `p`, this shows one buffer behind all three
        // holders after the round trip.
        EXPECT_EQ(back.constBits(), image.constBits());
    }
    vesk::Picture tagged = filled(2, 2, vesk::Picture::Format::Rgb8, 0);
    tagged.setIccProfile(QColorSpace(QColorSpace::AdobeRgb).iccProfile());
    // The profile crosses as ICC bytes that Qt parses again, so the test compares the primaries it
    // finds there, not a named colour space.
    EXPECT_EQ(vesk::toQImage(tagged).colorSpace().primaries(), QColorSpace::Primaries::AdobeRgb);
}

TEST_F(Pictures, OtherQtFormatsArriveAsRgb8AndOutliveTheirImage)
{
    vesk::Picture p;
    {
        QImage argb(3, 3, QImage::Format_ARGB32);
        argb.fill(QColor(1, 2, 3));
        p = vesk::fromQImage(argb);
    }
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.format(), vesk::Picture::Format::Rgb8);
    EXPECT_EQ(p.bits(), nullptr) << "pixels someone else owns are never written";
    // Byte 6 is the red of the third pixel and byte 8 its blue, so 1 and 3 here also prove the
    // channel order, which differs from that of ARGB32 in memory on little-endian machines.
    EXPECT_EQ(p.constRow(2)[6], 1);
    EXPECT_EQ(p.constRow(2)[8], 3);
    EXPECT_TRUE(vesk::fromQImage(QImage()).isNull());
    EXPECT_TRUE(vesk::toQImage(vesk::Picture()).isNull());
    // One zero side is enough to make a picture null, even with the other side positive.
    EXPECT_TRUE(vesk::Picture(0, 5, vesk::Picture::Format::Rgb8).isNull());
}

TEST_F(Pictures, DeepAndGreyPicturesReadAsRgb8)
{
    vesk::Picture deep(1, 1, vesk::Picture::Format::Rgbx16);
    auto* v = reinterpret_cast<std::uint16_t*>(deep.bits());
    // 16-bit levels map to 8 bits by a factor of 257: 65535 / 257 = 255 and 32896 / 257 = 128. The
    // fourth sample only fills the pixel and has no place in Rgb8.
    v[0] = 65535, v[1] = 32896, v[2] = 0, v[3] = 65535;
    const vesk::Picture rgb = vesk::toRgb8(deep);
    EXPECT_EQ(rgb.constRow(0)[0], 255);
    EXPECT_EQ(rgb.constRow(0)[1], 128);
    EXPECT_EQ(rgb.constRow(0)[2], 0);
    const vesk::Picture grey = vesk::toRgb8(filled(1, 1, vesk::Picture::Format::Gray8, 77));
    EXPECT_EQ(grey.constRow(0)[2], 77);
}

TEST_F(Pictures, AMaskOverlayPaintsACopyNotThePictureItWasGiven)
{
    auto mask = vesk::fillMask(*vesk::makeMask(8, 8), 255);
    const vesk::Picture white = filled(8, 8, vesk::Picture::Format::Rgb8, 255);
    const vesk::Picture painted = vesk::maskOverlay(white, *mask, {}, {255, 0, 0}, 1.0);
    // Index 3 * 3 + 1 is the green of pixel (3, 3). Full red paint takes green from 255 to 0,
    // whereas red is 255 before and after and would show nothing.
    EXPECT_EQ(painted.constRow(3)[3 * 3 + 1], 0);
    EXPECT_EQ(white.constRow(3)[3 * 3 + 1], 255) << "a render shown elsewhere keeps its pixels";
    // A region outside the mask paints nothing and fails nothing.
    EXPECT_EQ(vesk::maskOverlay(white, *mask, QRect(20, 20, 4, 4), {255, 0, 0}, 1.0).constRow(0)[1], 255);
}

} // namespace
