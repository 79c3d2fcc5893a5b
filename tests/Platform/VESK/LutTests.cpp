// LUT files: an identity table in each format changes nothing, a real one changes the colours,
// and a broken one leaves the picture alone.
#include "VeskTestSupport.h"

#include "vesk/EffectIDs.h"
#include "LutFile.h"

#include <QRandomGenerator>

#include <QFile>
#include <QTextStream>

#include <cstring>

namespace {

using namespace vesktest;
using vips::VImage;

// Entries along each side of the identity tables. The headers in the cube, csp and look text spell
// out 9 by themselves, so changing N means changing those strings too, or the row counts no longer
// match.
constexpr int N = 9;

// Rows run with red fastest and blue slowest, so the loops must nest b, g, r. With N = 9 the step
// is 0.125, which prints exactly. Inverting flips only the red output: the row for r = 2 holds
// 0.75 instead of 0.25.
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

// This format runs the other way round, with blue fastest. The first line lists the nine input
// positions on a 0 to 1023 scale, the rows hold outputs up to 4095. Integer division truncates, so
// r = 1 gives 511 rather than 511.875, an error of about 0.0002 that the caller's tolerance
// absorbs.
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
    // Each channel gets a two-point curve from 0 to 0 and 1 to 1, so only the cube that follows
    // could alter a colour.
    QString s = "CSPLUTV100\n3D\n\n2\n0.0 1.0\n0.0 1.0\n2\n0.0 1.0\n0.0 1.0\n2\n0.0 1.0\n0.0 1.0\n\n9 9 9\n";
    for (int b = 0; b < N; ++b)
        for (int g = 0; g < N; ++g)
            for (int r = 0; r < N; ++r)
                s += QString("%1 %2 %3\n").arg(r / double(N - 1)).arg(g / double(N - 1)).arg(b / double(N - 1));
    return s;
}

// The table is one run of hex digits, eight for each float in the byte order of memory: on a
// little-endian machine 1.0 becomes 0000803f. Nine entries a side make 729 * 3 floats, or 17496
// digits. Size and data both stand inside quotation marks within their elements.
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

    // The QFile is destroyed on return, which flushes and closes it, so the table is complete on
    // disk before anything loads it. Only an EXPECT is possible here, since a fatal assertion
    // cannot be used in a function that returns a value.
    std::string write(const char* name, const QString& text)
    {
        const QString p = dir.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return p.toStdString();
    }

    // Renders the same 48 x 32 picture that the tests build for comparison; both sizes must stay
    // equal.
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
    // Only red was inverted in the table, so green has to come through within the tolerance of an
    // identity table.
    EXPECT_LT(maxDifference(out.extract_band(1), in.extract_band(1)), 3e-3);
}

TEST_F(LutMapping, BrokenOrMissingTableLeavesThePicture)
{
    const VImage in = syntheticLinear(48, 32);
    // The header promises 729 rows and two follow. The next file has a valid size but no numbers,
    // and the last path is never written.
    EXPECT_LT(maxDifference(mapped(write("short.cube", "LUT_3D_SIZE 9\n0 0 0\n1 1 1\n")), in), 1e-3);
    EXPECT_LT(maxDifference(mapped(write("junk.cube", "LUT_3D_SIZE 2\nnot numbers\n")), in), 1e-3);
    EXPECT_LT(maxDifference(mapped(dir.filePath("none.cube").toStdString()), in), 1e-3);
}

// Gives only seven of the eight rows a cube of size 2 needs. The caller adds the last through
// `extra`, or leaves it out to get a table one entry short. The header must bring its own line
// end.
QByteArray cube2(const char* header, const char* extra = "")
{
    return QByteArray(header) + "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n" + extra;
}

TEST(LutReaders, CraftedFilesAreReadOrRefusedWithAReason)
{
    struct Case {
        const char* name;
        const char* suffix;
        QByteArray bytes;
        int size;   // 0: refused
    };
    // A one-dimensional table is expected back as a cube of 33 a side. The NUL case passes its
    // length, 14 characters plus the NUL, because a QByteArray built from a plain string would
    // stop before that byte.
    const Case cases[] = {
        {"tab after the keyword", "cube", cube2("LUT_3D_SIZE\t2\n", "1 1 1\n"), 2},
        {"one-dimensional table", "cube", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n", 33},
        {"non-numbers become zero", "cube", cube2("LUT_3D_SIZE 2\n", "0 nan -inf\n"), 2},
        {"size beyond the largest cube", "cube", cube2("LUT_3D_SIZE 100000\n", "1 1 1\n"), 0},
        {"negative size", "cube", cube2("LUT_3D_SIZE -2\n", "1 1 1\n"), 0},
        {"one entry short", "cube", cube2("LUT_3D_SIZE 2\n"), 0},
        {"two numbers on a line", "cube", "LUT_3D_SIZE 2\n0 0\n", 0},
        {"a NUL byte", "cube", QByteArray("LUT_3D_SIZE 2\n\0", 15), 0},
        {"empty", "cube", "", 0},
        {"3dl with eight rows", "3dl", "0 1023\n0 0 0\n0 0 4095\n0 4095 0\n0 4095 4095\n4095 0 0\n4095 0 4095\n4095 4095 0\n4095 4095 4095\n", 2},
        {"3dl not a cube of rows", "3dl", "0 1023\n0 0 0\n1 1 1\n2 2 2\n", 0},
        {"csp size without its entries", "csp", "CSPLUTV100\n3D\n2 2 2\n0 0 0\n", 0},
        {"csp size of 1e9", "csp", "CSPLUTV100\n3D\n1000000000 1000000000 1000000000\n0 0 0\n", 0},
        {"look with a short table", "look", "<look><size>2</size><data>00000000</data></look>", 0},
        {"look without a table", "look", "<look></look>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto lut = vesk::parseLut(c.bytes, QString::fromLatin1(c.suffix), &error);
        if (c.size == 0) {
            EXPECT_EQ(lut, nullptr);
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        // Fatal, because the lines below dereference the table.
        ASSERT_NE(lut, nullptr) << error.toStdString();
        EXPECT_EQ(lut->size, c.size);
        // Three floats for each entry: size 2 gives 24, size 33 gives 107811.
        EXPECT_EQ(lut->rgb.size(), size_t(c.size) * c.size * c.size * 3);
        for (float f : lut->rgb)
            EXPECT_TRUE(std::isfinite(f));
    }
}

TEST(LutReaders, RandomBytesUnderACubeNameAreRefusedOnceAndRemembered)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.cube");
    QByteArray noise(10 * 1024 * 1024, '\0');
    auto* words = reinterpret_cast<quint32*>(noise.data());
    // The fixed seed makes the same noise on every run. The count is in 32-bit words, and 10 MiB
    // divides by four without a remainder.
    QRandomGenerator(27).fillRange(words, noise.size() / 4);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(noise);
    // The file object lives until the end of the test, so it has to be closed here for the whole
    // noise to reach the disk before loading.
    f.close();
    QString error;
    EXPECT_EQ(vesk::loadLut(path, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
    // The refusal is kept while the file is unchanged, with its reason.
    QString again;
    EXPECT_EQ(vesk::loadLut(path, &again), nullptr);
    EXPECT_EQ(again, error);
}

} // namespace
