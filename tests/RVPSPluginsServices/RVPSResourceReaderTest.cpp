// The PiPL reader over crafted bytes, and the bundle checks around it.
#include "RVPSPluginsServices/RVPSPiPLReader.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"
#include "RVPSPluginsServices/RVPSRSRCParser.h"

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "RVFoundation/RVUserDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds one property: the signature, a four character key, four zero bytes, the data length with
// the high byte first, then the data.
std::string prop(const char* key, const std::string& data)
{
    std::string p = std::string("8BIM") + key + std::string(4, '\0');
    const uint32_t n = uint32_t(data.size());
    p += char(n >> 24);
    p += char(n >> 16);
    p += char(n >> 8);
    p += char(n);
    p += data;
    // Pads the data to a multiple of four without counting the padding in the length. Five bytes
    // get (4 - 1) % 4 = 3 zeros; eight get none, thanks to the outer remainder.
    p += std::string((4 - data.size() % 4) % 4, '\0');
    return p;
}
// One length byte and then the characters, so "Blur" becomes five bytes. The length has to fit in
// that byte.
std::string pascal(const std::string& s) { return char(s.size()) + s; }
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int v : b)
        s += char(v);
    return s;
}

// Passes the size along with the pointer, because the data holds zero bytes that would end a C
// string early.
RVPSPiPLReader::Properties read(const std::string& data)
{
    return RVPSPiPLReader::read(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

TEST(RVPSPiPLReader, TheFirstFilterEntryNamesTheFilter)
{
    // This entry is of another kind and comes first; a reader that took the first name it met
    // would answer "Format".
    const std::string other = prop("kind", "8BIF") + prop("name", pascal("Format")) + prop("mi64", pascal("FormatMain"));
    const std::string filter = prop("kind", "8BFM") + prop("vers", bytes({0, 4, 0, 1})) + prop("name", pascal("Blur"))
        + prop("mi64", pascal("BlurMain"));
    // The eight zero bytes stand before the first property, so the reader has to get past them to
    // the signature.
    const auto p = read(std::string(8, '\0') + other + filter);
    EXPECT_TRUE(p.isFilter);
    EXPECT_EQ(p.name, "Blur");
    EXPECT_EQ(p.entryPointMacIntel64, "BlurMain");
    // The bytes 0, 4, 0, 1 read with the high byte first: 4 * 65536 + 1.
    EXPECT_EQ(p.vers, 262145);
}

TEST(RVPSPiPLReader, VersionBytes)
{
    const struct {
        std::string bytes;
        int32_t vers;
    } cases[] = {{bytes({0, 4, 0, 0}), 262144}, {bytes({0, 4, 0, 1}), 262145}, {bytes({0, 0, 0, 0}), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(read(prop("kind", "8BFM") + prop("vers", c.bytes)).vers, c.vers);
}

// Lengths and Pascal strings that run past the end are not read: the field stays empty.
TEST(RVPSPiPLReader, LengthsPastTheEndAreRefused)
{
    // The kind property is whole, so the entry counts as a filter in every row and only the
    // damaged tail can affect the other fields.
    const std::string head = prop("kind", "8BFM");
    const struct {
        const char* what;
        // The property claims 40 bytes and its string 200, but two characters follow. The last row
        // claims 4 bytes and ends right there.
        std::string tail;
    } cases[] = {
        {"pascal length past the end", std::string("8BIMname") + bytes({0, 0, 0, 0, 0, 0, 0, 40, 200}) + "ab"},
        {"nothing after the key", std::string("8BIMname")},
        {"zeros to the end", std::string("8BIMmi64") + std::string(12, '\0')},
        {"length byte without a string", std::string("8BIMname") + bytes({0, 0, 0, 0, 0, 0, 0, 4})},
    };
    for (const auto& c : cases) {
        const auto p = read(head + c.tail);
        EXPECT_TRUE(p.isFilter) << c.what;
        EXPECT_TRUE(p.name.empty()) << c.what;
        EXPECT_TRUE(p.entryPointMacIntel64.empty()) << c.what;
    }
    // A kind whose data is cut short is no filter entry.
    EXPECT_FALSE(read(std::string("8BIMkind") + bytes({0, 0, 0, 0, 0, 0, 0, 200}) + "8BFM").isFilter);
    // Empty input with a null pointer has to come back as no filter.
    EXPECT_FALSE(RVPSPiPLReader::read(nullptr, 0).isFilter);
}

class FilterBundles : public testing::Test {
protected:
    QString bundle(const QString& name) const { return QStringLiteral(RV_TEST_FILTERS_DIR "/") + name + QStringLiteral(".plugin"); }
    rvtest::ScopedHome home;
};

TEST_F(FilterBundles, ABuiltFilterIsRead)
{
    // Goes through a real bundle on disk, where the crafted cases above hand bytes straight to the
    // reader.
    RVPSRSRCParser parser;
    ASSERT_TRUE(parser.parsePluginAtPath(bundle(QStringLiteral("Invert"))));
    EXPECT_TRUE(parser.isFilter());
    EXPECT_EQ(parser.name(), QStringLiteral("Invert"));
    EXPECT_EQ(parser.entryPointMacIntel64(), QStringLiteral("PluginMain"));
    EXPECT_EQ(parser.vers(), 262145);
}

TEST_F(FilterBundles, AnotherPackageTypeOrNoResourceIsRefused)
{
    RVPSRSRCParser parser;
    EXPECT_FALSE(parser.parsePluginAtPath(bundle(QStringLiteral("NotAFilter"))));
    EXPECT_FALSE(parser.isFilter());

    // This bundle has the valid Info.plist of Invert and an empty Resources folder, so the refusal
    // can only come from the absent resource, not from the package type.
    const QString bare = home.path() + QStringLiteral("/Bare.plugin");
    ASSERT_TRUE(QDir().mkpath(bare + QStringLiteral("/Contents/Resources")));
    ASSERT_TRUE(QFile::copy(bundle(QStringLiteral("Invert")) + QStringLiteral("/Contents/Info.plist"),
                            bare + QStringLiteral("/Contents/Info.plist")));
    EXPECT_FALSE(parser.parsePluginAtPath(bare));
    EXPECT_TRUE(RVPSRSRCParser::rsrcFilePathForPluginPath(bare).isEmpty());
}

// The lists the plug-ins menu shows.
class PluginLists : public FilterBundles {
protected:
    // Reset before and after, so that no list left in the helper passes from one test to another.
    void SetUp() override { RVPSPluginsHelper::resetForTesting(); }
    void TearDown() override { RVPSPluginsHelper::resetForTesting(); }
    // A copy of the invert bundle under another name.
    QString copyAs(const QString& folder, const QString& name) const
    {
        const QString to = folder + QLatin1Char('/') + name + QStringLiteral(".plugin");
        // A bundle is a folder, which QFile::copy can't copy. The target must not exist yet, or cp
        // would put the copy inside it, so callers use a fresh name each time.
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), bundle(QStringLiteral("Invert")), to});
        return to;
    }
    // Keeps the order of the records, so the comparisons check order as well as content.
    static QStringList paths(const QVariantList& records)
    {
        QStringList out;
        for (const QVariant& r : records)
            out << r.toMap().value(RVPSPluginsHelper::kPluginPathKey).toString();
        return out;
    }
};

TEST_F(PluginLists, RecentKeepsTheFourNewestAndMovesAReopenedOneToTheFront)
{
    QStringList made;
    for (int i = 0; i < 5; ++i)
        made << copyAs(home.path(), QStringLiteral("F%1").arg(i));
    // Saved from F0 to F4, so F4 is the newest and the fifth save pushes F0 out.
    for (const QString& path : made)
        RVPSPluginsHelper::saveToRecentPluginAtPath(path);
    EXPECT_EQ(paths(RVPSPluginsHelper::recentPluginsInfo()), (QStringList{made[4], made[3], made[2], made[1]}));

    // The same file name under another folder replaces its record and comes first.
    QDir().mkpath(home.path() + QStringLiteral("/moved"));
    // Shares only its file name with the F2 saved before. The old record goes as the new one
    // arrives, so the list stays at four and F1 is not pushed out.
    const QString moved = copyAs(home.path() + QStringLiteral("/moved"), QStringLiteral("F2"));
    const QVariantMap record = RVPSPluginsHelper::saveToRecentPluginAtPath(moved);
    EXPECT_EQ(record.value(RVPSPluginsHelper::kPluginPathKey).toString(), moved);
    EXPECT_EQ(paths(RVPSPluginsHelper::recentPluginsInfo()), (QStringList{moved, made[4], made[3], made[1]}));
}

TEST_F(PluginLists, AStoredListOfSixReadsAsItsFourNewest)
{
    QVariantList six;
    for (int i = 0; i < 6; ++i)
        six << QVariantMap{{RVPSPluginsHelper::kPluginPathKey, QStringLiteral("/p/%1.plugin").arg(i)},
                           {RVPSPluginsHelper::kPluginNameKey, QString::number(i)}};
    // Written straight to the defaults, past the trimming on save, so the limit has to be applied
    // on reading too. Records 0 to 3 count as the newest because the list is stored newest first.
    RVUserDefaults::standard().setValue(RVPSPluginsHelper::kRecentPluginsKey, six);
    EXPECT_EQ(RVPSPluginsHelper::recentPluginsInfo(), six.mid(0, 4));
    RVUserDefaults::standard().remove(RVPSPluginsHelper::kRecentPluginsKey);
}

TEST_F(PluginLists, TheFolderSearchLeavesOutTheMakersOwnAndFilterNamedBundles)
{
    // One level below the folder that is searched, so the bundle is found only if the search goes
    // into subfolders.
    const QString folder = home.path() + QStringLiteral("/Plug-Ins/sub");
    QDir().mkpath(folder);
    const QString kept = copyAs(folder, QStringLiteral("Sharpen"));
    // All three bundles are copies of Invert and differ in name alone, so the name must be what
    // leaves these two out.
    copyAs(folder, QStringLiteral("Corvane Tools"));
    copyAs(folder, QStringLiteral("SomeFilter"));
    QVariantList found;
    RVPSPluginsHelper::searchForPSPluginsAtPath(home.path() + QStringLiteral("/Plug-Ins"), found);
    EXPECT_EQ(paths(found), QStringList{kept});
}

} // namespace
