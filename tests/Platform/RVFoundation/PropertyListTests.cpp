/*
 * Covers the conversion between QVariant trees and property lists in XML and binary form, in
 * memory and through files. Round trips start from nestedSample() and compare both values and
 * types. Input that the writer would not produce is assembled byte by byte with arrayOf() and
 * binaryPlist(), then handed to fromData(), which has to report an error without returning a
 * value. The last tests cover values that cannot be stored and the size bound that belongs to each
 * kind of file.
 */
#include "RVFoundation/RVPropertyList.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QPointF>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Holds one value of each type under test, at the top and nested, with empty containers, data and
// text as edge cases. Integers are qint64 because that is the type they are read back as, and 1 <<
// 40 does not fit in 32 bits. The byte array is given its length, since it begins with a zero
// byte.
QVariantMap nestedSample()
{
    // Whole seconds: the XML form has no fractions.
    const QDateTime date(QDate(2024, 2, 29), QTime(13, 45, 10), QTimeZone::utc());
    QVariantMap inner{{"flag", false}, {"negative", qint64(-42)}, {"big", qint64(1) << 40}};
    QVariantList array{QString("text"), qint64(7), 0.125, true, QByteArray("\x00\x01\xff", 3), date, inner,
                       QVariantList{}, QVariantMap{}};
    return QVariantMap{{"array", array},
                       {"dict", inner},
                       {"real", -3.5},
                       {"unicode", QString::fromUtf8("Ünïcødé ✓")},
                       {"emptyData", QByteArray()},
                       {"emptyString", QString()},
                       {"date", date}};
}

// The parameter is the format, so each test of this suite runs once for XML and once for binary.
class PropertyListRoundTrip : public ::testing::TestWithParam<RVPropertyListFormat> {};

TEST_P(PropertyListRoundTrip, NestedValuesSurviveUnchanged)
{
    const QVariantMap sample = nestedSample();
    QString error;
    const QByteArray data = RVPropertyList::toData(sample, GetParam(), &error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    // Binary files start with this marker. fromData() below is not told the format and has to work
    // it out from the bytes.
    EXPECT_EQ(data.startsWith("bplist00"), GetParam() == RVPropertyListFormat::Binary);

    const RVPropertyListResult back = RVPropertyList::fromData(data);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.value.toMap(), sample);
    // Types matter to callers that check them, not only values.
    const QVariantList array = back.value.toMap().value("array").toList();
    // Must stop the test on a mismatch, because the loop below indexes a table of nine expected
    // types by position in this array.
    ASSERT_EQ(array.size(), 9);
    const QMetaType::Type expected[] = {QMetaType::QString, QMetaType::LongLong, QMetaType::Double, QMetaType::Bool,
                                        QMetaType::QByteArray, QMetaType::QDateTime, QMetaType::QVariantMap,
                                        QMetaType::QVariantList, QMetaType::QVariantMap};
    for (int i = 0; i < array.size(); ++i)
        EXPECT_EQ(array[i].typeId(), int(expected[i])) << "item " << i;
}

TEST_P(PropertyListRoundTrip, FileWriteIsReadBack)
{
    QTemporaryDir dir;
    // Neither "sub" nor "folder" exists yet, so writeFile() has to create the folders on the way.
    const QString path = dir.filePath("sub/folder/file.plist");
    ASSERT_TRUE(RVPropertyList::writeFile(path, nestedSample(), GetParam()));
    EXPECT_EQ(RVPropertyList::readDictionary(path), nestedSample());
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListRoundTrip,
                         ::testing::Values(RVPropertyListFormat::Xml, RVPropertyListFormat::Binary),
                         [](const auto& info) { return info.param == RVPropertyListFormat::Xml ? "Xml" : "Binary"; });

TEST(PropertyList, MalformedInputIsAnErrorNotACrash)
{
    const QByteArray valid = RVPropertyList::toData(nestedSample(), RVPropertyListFormat::Binary);
    // Covers empty input, plain text, XML that breaks off, and binary files with damaged ends. A
    // binary file is read starting from its last 32 bytes, so losing even one byte shifts all the
    // fields there, and a tail of 0xff gives enormous counts and offsets.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("garbage"),
        QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key><string>unterminated"),
        QByteArray("bplist00"),
        QByteArray("bplist00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
                   "\xff\xff\xff\xff\xff\xff\xff\xff"),
        valid.left(valid.size() / 2),
        valid.left(valid.size() - 1),
    };
    for (const QByteArray& data : cases) {
        const RVPropertyListResult r = RVPropertyList::fromData(data);
        EXPECT_FALSE(r.ok()) << data.toHex().left(40).toStdString();
        // A failed parse must not hand out the part it managed to read.
        EXPECT_FALSE(r.value.isValid());
    }
}

// A binary property list from raw objects, with 2-byte offsets and references; object 0 is the top.
QByteArray binaryPlist(const QList<QByteArray>& objects)
{
    QByteArray out("bplist00");
    // Offsets count from the start of the file, so the first object is at 8, right after the
    // header.
    QList<int> offsets;
    for (const QByteArray& o : objects) {
        offsets.append(int(out.size()));
        out += o;
    }
    const int table = int(out.size());
    // Offsets are two bytes, high byte first: 300 is written as 1, 44. The whole file must
    // therefore stay below 65536 bytes.
    for (int offset : offsets)
        out += char(offset >> 8), out += char(offset & 0xff);
    // The trailer is 32 bytes and its numbers are big-endian. The object count ends at byte 15 and
    // the table position at byte 31, so filling the low two bytes of each is enough. Bytes 16 to
    // 23 name the top object and stay zero, which selects object 0.
    QByteArray trailer(32, '\0');
    trailer[6] = 2;   // offset size
    trailer[7] = 2;   // reference size
    trailer[14] = char(objects.size() >> 8), trailer[15] = char(objects.size() & 0xff);
    trailer[30] = char(table >> 8), trailer[31] = char(table & 0xff);
    return out + trailer;
}

// The low half of the first byte is the item count, and 15 there would announce a separate length,
// so at most 14 references fit. For example, {1, 301} becomes A2 00 01 01 2D.
QByteArray arrayOf(std::initializer_list<int> refs)
{
    QByteArray o(1, char(0xA0 | int(refs.size())));
    for (int r : refs)
        o += char(r >> 8), o += char(r & 0xff);
    return o;
}

// Files that would make the parser abort, overflow its stack or expand without bound.
TEST(PropertyList, HostileFilesAreRefused)
{
    // The arrays are never closed; the depth alone has to be refused, before recursion uses up the
    // stack.
    QByteArray deepXml = "<plist>";
    for (int i = 0; i < 200000; ++i)
        deepXml += "<array>";
    QList<QByteArray> chain, bomb;
    // Each array holds only the next one, which gives 2000 levels without any sharing.
    for (int i = 0; i < 2000; ++i)
        chain.append(i + 1 < 2000 ? arrayOf({i + 1}) : arrayOf({}));
    // Each array names the next one twice, so object k is used 2^k times. The last, object 39,
    // would appear 2^39 times in a value made from a file of a few hundred bytes.
    for (int i = 0; i < 40; ++i)
        bomb.append(i + 1 < 40 ? arrayOf({i + 1, i + 1}) : arrayOf({}));
    // Closing tags that libplist skips (a comment, CDATA) must not hide the nesting after them.
    const int deep = 300000;
    // A depth count that took these for real tags would go far below zero, and the 300000 real
    // levels after them would seem harmless.
    const QByteArray closes = QByteArray("</array>").repeated(deep);
    const QByteArray nested = QByteArray("<array>").repeated(deep) + closes;
    const QByteArray commented = "<plist><!--" + closes + "-->" + nested + "</plist>";
    const QByteArray inCData = "<plist><array><string><![CDATA[" + closes + "]]></string>" + nested + "</array></plist>";
    const QByteArray declared = "<!DOCTYPE plist [<!ENTITY a \"&lt;array>\">]><plist>&a;</plist>";
    // Two chains of 300 meet: the second reaches the first's objects through a shared reference.
    QList<QByteArray> joined{arrayOf({1, 301})};
    // Objects 1 to 300 form one chain and 301 to 600 another, each ending in an empty array for
    // now.
    for (int i = 1; i <= 600; ++i)
        joined.append(i == 300 || i == 600 ? arrayOf({}) : arrayOf({i + 1}));
    // Joins the end of the second chain to the start of the first. Object 1 is at level 2 when
    // reached from the top but at level 302 by this route, which puts object 300 at level 601. A
    // check that kept only the first depth seen for an object would miss this.
    joined[600] = arrayOf({1});
    // A dictionary with one pair: the key is object 1, the two characters "a" and NUL, and the
    // value is object 2, the integer 1. The lengths are explicit because the bytes contain zeros,
    // and the literal is split so that "a" is not read as part of the hex escape.
    QByteArray nulKey = binaryPlist({QByteArray("\xD1\x00\x01\x00\x02", 5), QByteArray("\x52" "a\0", 3), QByteArray("\x10\x01", 2)});

    struct Case { const char* what; QByteArray data; };
    const Case cases[] = {
        {"deep XML", deepXml},
        {"closing tags inside a comment", commented},
        {"closing tags inside CDATA", inCData},
        {"an entity declared in the file", declared},
        {"not UTF-8", QByteArray("<plist><string>\xff\xfe</string></plist>")},
        {"deep binary chain through a shared object", binaryPlist(joined)},
        {"array inside itself", binaryPlist({arrayOf({0})})},
        {"deep binary chain", binaryPlist(chain)},
        {"shared-object bomb", binaryPlist(bomb)},
        {"NUL inside a key", nulKey},
        {"reference out of range", binaryPlist({arrayOf({7})})},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(RVPropertyList::fromData(c.data).ok()) << c.what;

    // The same builder makes files that are fine.
    const RVPropertyListResult ok = RVPropertyList::fromData(binaryPlist({arrayOf({1, 1}), arrayOf({})}));
    ASSERT_TRUE(ok.ok()) << ok.error.toStdString();
    EXPECT_EQ(ok.value.toList().size(), 2);
    // One text named nine times, as libplist writes an array of nine equal texts.
    const RVPropertyListResult repeated = RVPropertyList::fromData(binaryPlist({arrayOf({1, 1, 1, 1, 1, 1, 1, 1, 1}), QByteArray("\x51" "a")}));
    ASSERT_TRUE(repeated.ok()) << repeated.error.toStdString();
    EXPECT_EQ(repeated.value.toList(), QVariantList(9, QStringLiteral("a")));
    // The reverse of the cases above: tags inside a comment or CDATA are only text and must not
    // count as nesting, and the usual DOCTYPE, which declares nothing itself, is accepted.
    const RVPropertyListResult commentedOk = RVPropertyList::fromData(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><!-- <array> --><dict>"
        "<key>a&amp;b</key><string><![CDATA[<dict>]]></string></dict></plist>");
    ASSERT_TRUE(commentedOk.ok()) << commentedOk.error.toStdString();
    EXPECT_EQ(commentedOk.value.toMap().value("a&b").toString(), QStringLiteral("<dict>"));
}

// A 40 KB blob used 8 × 8 × 8 times: a 40 KB file for a 20 MB value, which is more than a settings
// file may hold (and its binary form, written again, sometimes shares the blob and sometimes not).
TEST(PropertyList, SharedObjectsCountAtEachUseAgainstTheKindsBound)
{
    const QByteArray blob(40000, 'b');
    // The marker says that a two-byte length follows, high byte first: 40000 is 9C 40.
    const QByteArray data = QByteArray("\x4F\x11", 2) + char(blob.size() >> 8) + char(blob.size() & 0xff) + blob;
    const QByteArray file = binaryPlist({arrayOf({1, 1, 1, 1, 1, 1, 1, 1}), arrayOf({2, 2, 2, 2, 2, 2, 2, 2}),
                                         arrayOf({3, 3, 3, 3, 3, 3, 3, 3}), data});
    // Keeps every offset within the two bytes that binaryPlist() writes.
    ASSERT_LT(file.size(), 50000);
    EXPECT_FALSE(RVPropertyList::fromData(file, RVPropertyListKind::Settings).ok());
    // The same bytes pass for the kind with the larger bound, so the refusal above comes from the
    // expanded size and not from the structure.
    const RVPropertyListResult document = RVPropertyList::fromData(file, RVPropertyListKind::DocumentInfo);
    ASSERT_TRUE(document.ok()) << document.error.toStdString();
    EXPECT_EQ(document.value.toList().first().toList().first().toList().first().toByteArray(), blob);
}

TEST(PropertyList, UnstorableValuesFailTheWholeWriteAndLeaveTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.plist");
    const QVariantMap original{{"kept", true}};
    ASSERT_TRUE(RVPropertyList::writeFile(path, original));

    // The bad value is also placed inside a map or a list, next to a good one in one case, because
    // a partial result would lose data silently. 1 << 63 is one more than a signed 64-bit integer
    // can hold, and a lone surrogate such as 0xD800 has no valid UTF-8 form.
    const QVariant cases[] = {
        QVariant(),
        QVariant(QVariantMap{{"ok", 1}, {"bad", QVariant::fromValue(QPointF(1, 2))}}),
        QVariant(QVariantList{QVariant()}),
        QVariant(qulonglong(1) << 63),
        // Texts XML cannot hold: a file written with them would not read back.
        QVariant(QStringLiteral("a\x10" "b")),
        QVariant(QVariantMap{{QStringLiteral("key\x01"), 1}}),
        QVariant(QVariantList{QString(QChar(0xD800))}),
    };
    for (const QVariant& value : cases) {
        QString error;
        EXPECT_TRUE(RVPropertyList::toData(value, RVPropertyListFormat::Xml, &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(RVPropertyList::writeFile(path, value));
        // Checked after each failed write, so a file that was emptied or half replaced would show
        // at once.
        EXPECT_EQ(RVPropertyList::readDictionary(path), original);
    }
}

// The binary form holds any text, control characters included.
TEST(PropertyList, TheBinaryFormKeepsTextsThatXmlCannotHold)
{
    // 0x10 is not allowed in XML, while the tab is. The literal is split because "\x10b" would be
    // read as a single escape.
    const QVariant value(QVariantMap{{QStringLiteral("name"), QStringLiteral("a\x10" "b\tc")}});
    const RVPropertyListResult read = RVPropertyList::fromData(RVPropertyList::toData(value, RVPropertyListFormat::Binary));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.value, value);
}

TEST(PropertyList, ReadDictionaryAnswersEmptyForMissingMalformedOrNonDictionary)
{
    QTemporaryDir dir;
    // Returns the full path, and the file is closed when the helper ends. EXPECT is used because a
    // fatal assertion cannot stand in a function that returns a value.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The last file is a valid property list whose top is an array, so it fails on type and not on
    // parsing.
    const QString paths[] = {
        dir.filePath("missing.plist"),
        write("bad.plist", "not a plist"),
        write("array.plist", RVPropertyList::toData(QVariantList{1, 2})),
    };
    for (const QString& path : paths)
        EXPECT_TRUE(RVPropertyList::readDictionary(path).isEmpty()) << path.toStdString();
    // readDictionary() gives the same empty answer for every cause; readFile() is the call that
    // reports the failure.
    EXPECT_FALSE(RVPropertyList::readFile(dir.filePath("missing.plist")).ok());
}

// Each kind of file is read up to its own bound, and a larger file is refused before it is read.
TEST(PropertyList, FilesBeyondTheirKindsBoundAreRefused)
{
    QTemporaryDir dir;
    const qint64 settings = RVPropertyList::maxBytes(RVPropertyListKind::Settings);
    // The large file below is meant to fall between the two bounds, which needs this order.
    ASSERT_LT(settings, RVPropertyList::maxBytes(RVPropertyListKind::DocumentInfo));
    const QString large = dir.filePath("large.plist");
    // The padding alone is as long as the settings bound, so the key and the markup around it push
    // the file over.
    ASSERT_TRUE(RVPropertyList::writeFile(large, QVariantMap{{"padding", QString(qsizetype(settings), QLatin1Char('a'))}}));
    const QString sparse = dir.filePath("sparse.plist");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(RVPropertyList::toData(QVariantMap{{"a", 1}}));
        // 1200 MiB is beyond both bounds. The file starts with a valid property list, so its
        // beginning gives no cause for refusal.
        ASSERT_TRUE(f.resize(1200LL << 20));
    }
    struct Case {
        QString path;
        RVPropertyListKind kind;
        bool read;
    };
    const Case cases[] = {
        {large, RVPropertyListKind::Settings, false},
        {large, RVPropertyListKind::DocumentInfo, true},
        {sparse, RVPropertyListKind::Settings, false},
        {sparse, RVPropertyListKind::DocumentInfo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 as kind %2").arg(c.path).arg(int(c.kind)).toStdString());
        const RVPropertyListResult r = RVPropertyList::readFile(c.path, c.kind);
        EXPECT_EQ(r.ok(), c.read) << r.error.toStdString();
        if (!c.read) {
            // The wording separates a refusal by size from a parse error, which would also make
            // ok() false.
            EXPECT_TRUE(r.error.contains("too large")) << r.error.toStdString();
        }
    }
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bound holds for bytes already in memory too, not only when a file is opened.
    EXPECT_FALSE(RVPropertyList::fromData(file.readAll(), RVPropertyListKind::Settings).ok());
}

} // namespace
