/*
 * Runs the user defaults, the resource bundle and the shared container against temporary folders.
 * Defaults are checked both through the object and by reading its file back, since stored values
 * live in memory until they are written. Bundle and container paths depend on environment
 * variables, which belong to the whole process. The objects that redirect those paths must
 * therefore stay alive for as long as a test makes lookups.
 */
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Two layers answer a lookup: a stored value wins over a registered one. For "size" the answers
// run 12 (registered), 20 (stored), then 12 again once the stored value is removed.
TEST(UserDefaults, StoredOverRegisteredAndPersisted)
{
    rvtest::ScopedHome home;
    RVUserDefaults defaults;
    defaults.registerDefaults({{"size", 12}, {"name", "registered"}});
    EXPECT_EQ(defaults.integerForKey("size"), 12);
    defaults.setValue("size", 20);
    EXPECT_EQ(defaults.integerForKey("size"), 20);
    defaults.remove("size");
    EXPECT_EQ(defaults.integerForKey("size"), 12) << "removing a stored value uncovers the registered one";

    defaults.setValue("name", "stored");
    defaults.setValue("list", QVariantList{1, "two"});
    // Writes now instead of waiting for the main scheduler, so that the second object below finds
    // the values in the file.
    defaults.synchronize();
    EXPECT_TRUE(defaults.filePath().startsWith(home.path()));

    RVUserDefaults again;
    EXPECT_EQ(again.stringForKey("name"), "stored");
    // The list went in with an int; integers read from a property list come back as 64-bit values,
    // hence the qint64.
    EXPECT_EQ(again.arrayForKey("list"), (QVariantList{qint64(1), "two"}));
    // The second object registers nothing, so a "size" found here could only have come from the
    // file.
    EXPECT_FALSE(again.contains("size")) << "registered defaults are not written";
}

TEST(UserDefaults, MissingOrMistypedValuesAnswerEmpty)
{
    rvtest::ScopedHome home;
    RVUserDefaults defaults;
    defaults.setValue("map", QVariantMap{{"a", 1}});
    defaults.setValue("text", "hello");
    defaults.setValue("numberText", "2.5");
    defaults.setValue("yes", "YES");
    defaults.setValue("real", 3.75);

    // One row holds what every typed getter must answer for the same key.
    struct Case { const char* key; bool b; qint64 i; double d; QString s; bool hasMap; bool hasList; };
    // Text converts when it reads as a number or a yes: "2.5" gives true, 2 and 2.5, while "hello"
    // gives false and zeros. Reals lose their fraction as integers, so 3.75 gives 3 and not 4. A
    // map or list is never made from a scalar.
    const Case cases[] = {
        {"missing", false, 0, 0, "", false, false},
        {"map", false, 0, 0, "", true, false},
        {"text", false, 0, 0, "hello", false, false},
        {"numberText", true, 2, 2.5, "2.5", false, false},
        {"yes", true, 1, 1, "YES", false, false},
        {"real", true, 3, 3.75, "3.75", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.boolForKey(c.key), c.b);
        EXPECT_EQ(defaults.integerForKey(c.key), c.i);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(c.key), c.d);
        EXPECT_EQ(defaults.stringForKey(c.key), c.s);
        EXPECT_EQ(!defaults.dictionaryForKey(c.key).isEmpty(), c.hasMap);
        EXPECT_EQ(!defaults.arrayForKey(c.key).isEmpty(), c.hasList);
    }
}

TEST(UserDefaults, UnstorableValueIsRefusedAndDoesNotSpoilTheFile)
{
    rvtest::ScopedHome home;
    RVUserDefaults defaults;
    defaults.setValue("good", true);
    // QFileInfo has no property list form. Only this entry may be dropped: the file must still
    // hold "good", although one unstorable value makes a whole property list write fail.
    defaults.setValue("bad", QVariant::fromValue(QFileInfo()));
    defaults.synchronize();
    EXPECT_FALSE(defaults.contains("bad"));
    EXPECT_EQ(RVPropertyList::readDictionary(defaults.filePath()), (QVariantMap{{"good", true}}));
}

TEST(UserDefaults, FollowsTheConfigurationFolderWhenItMoves)
{
    // Created before either home exists and used across both, so the object cannot settle on a
    // path when it is constructed.
    RVUserDefaults defaults;
    {
        rvtest::ScopedHome first;
        defaults.setValue("where", "first");
    }
    rvtest::ScopedHome second;
    // The value set under the first home must not be carried into the second, neither from memory
    // nor by a late write.
    EXPECT_FALSE(defaults.contains("where"));
    EXPECT_TRUE(defaults.filePath().startsWith(second.path()));
}

TEST(UserDefaults, MalformedFileStartsEmptyInsteadOfFailing)
{
    rvtest::ScopedHome home;
    RVUserDefaults defaults;
    // QFile does not create missing folders when it opens a file for writing.
    QDir().mkpath(QFileInfo(defaults.filePath()).path());
    QFile f(defaults.filePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<plist><dict><key>x");
    f.close();
    // The file was changed without the object's knowledge, so it has to be told to read it again.
    defaults.reload();
    EXPECT_FALSE(defaults.contains("x"));
    // Starting empty must not block later writes: the next synchronize replaces the malformed text
    // with a readable file.
    defaults.setValue("x", 1);
    defaults.synchronize();
    EXPECT_EQ(RVPropertyList::readDictionary(defaults.filePath()).value("x").toLongLong(), 1);
}

TEST(UserDefaults, ChangesAreWrittenOnTheNextMainTurn)
{
    rvtest::ScopedHome home;
    // With the manual clock, queued main work waits for runUntilIdle, which makes the moment
    // before the write observable.
    RVScheduler::main().setManualClock(true);
    RVUserDefaults defaults;
    defaults.setValue("a", 1);
    defaults.setValue("b", 2);
    EXPECT_FALSE(QFileInfo::exists(defaults.filePath()));
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(RVPropertyList::readDictionary(defaults.filePath()).size(), 2);
    // The main scheduler is shared by the process, so later tests would stall if the manual clock
    // stayed on.
    RVScheduler::main().setManualClock(false);
}

// Points RV_BUNDLE_DIR at a temporary folder for its lifetime and puts the earlier value back at
// the end. Instances may overlap as long as the newest is destroyed first, which local variables
// guarantee.
class BundleDir {
public:
    BundleDir()
    {
        m_saved = qgetenv("RV_BUNDLE_DIR");
        // write() creates no folders, so its relative paths must stay within the ones made here.
        QDir(m_dir.path()).mkpath("Resources/Looks/Sub");
        qputenv("RV_BUNDLE_DIR", m_dir.path().toLocal8Bit());
    }
    ~BundleDir() { qputenv("RV_BUNDLE_DIR", m_saved); }
    void write(const QString& relative, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath("Resources/" + relative));
        // A failed assertion returns from write() only; the calling test is marked as failed but
        // carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString resources() const { return m_dir.filePath("Resources"); }
private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};

TEST(Bundle, ResourceLookupByNameTypeAndFolder)
{
    BundleDir bundle;
    bundle.write("Info.plist", RVPropertyList::toData(QVariantMap{{"CFBundleIdentifier", "org.example.test"}}));
    bundle.write("Looks/b.look", "b");
    bundle.write("Looks/a.look", "a");
    bundle.write("Looks/c.txt", "c");
    EXPECT_EQ(RVBundle::resourcesPath(), bundle.resources());
    EXPECT_EQ(RVBundle::bundleIdentifier(), "org.example.test");

    // The expected path is relative to Resources, and an empty one means that nothing may be
    // found.
    struct Case { QString name, type, folder; QString expected; };
    // A type that the name already ends with is not added twice, so "Info.plist" with "plist"
    // still finds Info.plist. Subfolders are not searched unless named: "a" is found in "Looks"
    // but not at the top.
    const Case cases[] = {
        {"Info", "plist", "", "Info.plist"},
        {"Info.plist", "", "", "Info.plist"},
        {"Info.plist", "plist", "", "Info.plist"},
        {"a", "look", "Looks", "Looks/a.look"},
        {"a", "look", "", ""},
        {"missing", "look", "Looks", ""},
        {"Sub", "", "Looks", ""},                 // a folder is not a resource
        {"", "plist", "", ""},
        {"../Resources/Info", "plist", "", ""},    // never outside Resources/
        {"Info", "plist", "../Resources", ""},
        {"/etc/passwd", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString expected = c.expected.isEmpty() ? QString() : bundle.resources() + "/" + c.expected;
        EXPECT_EQ(RVBundle::pathForResource(c.name, c.type, c.folder), expected) << c.name.toStdString();
    }
    // b.look was written before a.look, so this order shows that the result is sorted; c.txt is
    // left out by its type.
    EXPECT_EQ(RVBundle::pathsForResourcesOfType("look", "Looks"),
              (QStringList{bundle.resources() + "/Looks/a.look", bundle.resources() + "/Looks/b.look"}));
}

TEST(Bundle, MissingOrMistypedInfoValuesAnswerEmpty)
{
    BundleDir bundle;
    EXPECT_TRUE(RVBundle::infoDictionary().isEmpty());
    EXPECT_TRUE(RVBundle::bundleIdentifier().isEmpty());
    // The variable now names a second folder while the first still exists, so the Info.plist
    // values must be looked up anew. A numeric identifier is not turned into the text "5".
    BundleDir other;
    other.write("Info.plist", RVPropertyList::toData(QVariantMap{{"CFBundleIdentifier", 5}}));
    EXPECT_TRUE(RVBundle::bundleIdentifier().isEmpty());
}

TEST(Container, ConfiguredIdentifierNamesAFolderUnderTheRoot)
{
    rvtest::ScopedHome home;
    RVSharedContainer::configureWithContainerIdentifier("group.org.example");
    const QString dir = RVSharedContainer::containerDirectory();
    EXPECT_EQ(dir, qEnvironmentVariable("RV_CONTAINER_ROOT") + "/group.org.example");
    // The test never makes this folder itself, so asking for the directory has to create it.
    EXPECT_TRUE(QFileInfo(dir).isDir());

    // Names that are empty, climb upwards or contain a separator would not give a single folder
    // under the root. They are ignored, and the identifier configured before stays in force.
    for (const char* bad : {"", "..", "a/b", "../escape"}) {
        RVSharedContainer::configureWithContainerIdentifier(bad);
        EXPECT_EQ(RVSharedContainer::containerIdentifier(), "group.org.example") << bad;
    }
}

} // namespace
