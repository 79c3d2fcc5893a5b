// LUT files: an identity table in each format changes nothing, a real one changes the colours,
// and a broken one leaves the picture alone.
#include "VeskTestSupport.h"

#include "vesk/EffectIDs.h"

#include <QFile>
#include <QTextStream>

#include <cstring>

namespace {

using namespace vesktest;
using vips::VImage;

constexpr int N = 9;

QString identityCube(bool inverted)
{
    QString s = "TITLE \"test\"\nLUT_3D_SIZE 9\n";
    for (int b = 0; b < N; ++b)
        for (int g = 0; g < N; ++g)
            for (int r = 0; r < N; ++r) {
                const double k = 1.0 / (N - 1);
                const double rr = inverted ? 1 - r * k : r * k;
                s += QString("%1 %2 %3\n").arg(rr).arg(g * k).arg(b * k);
            }
    return s;
}

QString identity3dl()
{
    QString s;
    for (int i = 0; i < N; ++i)
        s += QString::number(i * 1023 / (N - 1)) + ' ';
    s += '\n';
    for (int r = 0; r < N; ++r)
        for (int g = 0; g < N; ++g)
            for (int b = 0; b < N; ++b)
                s += QString("%1 %2 %3\n").arg(r * 4095 / (N - 1)).arg(g * 4095 / (N - 1)).arg(b * 4095 / (N - 1));
    return s;
}

QString identityCsp()
{
    QString s = "CSPLUTV100\n3D\n\n2\n0.0 1.0\n0.0 1.0\n2\n0.0 1.0\n0.0 1.0\n2\n0.0 1.0\n0.0 1.0\n\n9 9 9\n";
    for (int b = 0; b < N; ++b)
        for (int g = 0; g < N; ++g)
            for (int r = 0; r < N; ++r)
                s += QString("%1 %2 %3\n").arg(r / double(N - 1)).arg(g / double(N - 1)).arg(b / double(N - 1));
    return s;
}

QString identityLook()
{
    QByteArray hex;
    for (int b = 0; b < N; ++b)
        for (int g = 0; g < N; ++g)
            for (int r = 0; r < N; ++r)
                for (float v : {float(r) / (N - 1), float(g) / (N - 1), float(b) / (N - 1)}) {
                    unsigned char bytes[4];
                    std::memcpy(bytes, &v, 4);
                    hex += QByteArray(reinterpret_cast<const char*>(bytes), 4).toHex();
                }
    return QString("<?xml version=\"1.0\"?>\n<look><LUT><size>\"9\"</size><data>\"%1\"</data></LUT></look>\n").arg(QString::fromLatin1(hex));
}

class LutMapping : public VeskTest {
protected:
    QTemporaryDir dir;

    std::string write(const char* name, const QString& text)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return p.toStdString();
    }

    VImage mapped(const std::string& file)
    {
        return applyStack(syntheticLinear(48, 32), singleEffect(vesk::ids::lutMapping, {{"Texture", file}}));
    }
};

TEST_F(LutMapping, IdentityTableInEveryFormatChangesNothing)
{
    const VImage in = syntheticLinear(48, 32);
    const std::pair<const char*, QString> files[] = {
        {"id.cube", identityCube(false)}, {"id.3dl", identity3dl()}, {"id.csp", identityCsp()}, {"id.look", identityLook()}};
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        EXPECT_LT(maxDifference(mapped(write(name, text)), in), 3e-3);
    }
}

TEST_F(LutMapping, RealTableChangesTheColours)
{
    const VImage in = syntheticLinear(48, 32);
    const VImage out = mapped(write("invert-red.cube", identityCube(true)));
    // Red inverted in perceptual values: the left edge (little red) turns strongly red.
    EXPECT_GT(meanOf(out, QRect(0, 0, 4, 32))[0], meanOf(in, QRect(0, 0, 4, 32))[0] + 0.3);
    EXPECT_LT(maxDifference(out.extract_band(1), in.extract_band(1)), 3e-3);
}

TEST_F(LutMapping, BrokenOrMissingTableLeavesThePicture)
{
    const VImage in = syntheticLinear(48, 32);
    EXPECT_LT(maxDifference(mapped(write("short.cube", "LUT_3D_SIZE 9\n0 0 0\n1 1 1\n")), in), 1e-3);
    EXPECT_LT(maxDifference(mapped(write("junk.cube", "LUT_3D_SIZE 2\nnot numbers\n")), in), 1e-3);
    EXPECT_LT(maxDifference(mapped(dir.filePath("none.cube").toStdString()), in), 1e-3);
}

} // namespace
