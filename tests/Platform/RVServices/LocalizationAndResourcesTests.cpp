/*
 * Tests text lookup, property-list resources and temporary changes to user defaults. Most tests
 * build a throw-away bundle, write only the tables they need and, for translations, switch the
 * default locale for a scope. Lookups then go through the bundle folder named in the environment
 * and the current locale, both process-wide, so each test has to put them back. One test reads the
 * bundle made by the build instead.
 */
#include "BundleFixture.h"

#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSBundleAdditions.h"
#include "RVServices/RVServiceUtils.h"
#include "RVServices/RVSLocalization.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Changes the default locale for as long as the object lives. m_saved is built before the
// constructor body runs, and a default-constructed QLocale copies the current default, so it holds
// the earlier locale for the destructor to restore.
class Language {
public:
    explicit Language(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~Language() { QLocale::setDefault(m_saved); }
private:
    QLocale m_saved;
};

TEST(Localization, TranslatesKnownKeysAndReturnsOthersUnchanged)
{
    BundleFixture bundle;
    bundle.writePlist("Localization/de/Localizable.plist",
                      QVariantMap{{"Open Image", "Bild öffnen"}, {"Broken", 12}, {"Empty", ""}});
    bundle.writePlist("Localization/de/RVServices.plist", QVariantMap{{"Cancel", "Abbrechen"}});
    Language german("de_DE");   // falls back to "de"

    // The app column is the answer from Localizable, the framework column the one from RVServices.
    // Where a table has no usable text, the key itself is expected.
    struct Case { QString key; QString app; QString framework; };
    const Case cases[] = {
        {"Open Image", "Bild öffnen", "Open Image"},
        {"Cancel", "Cancel", "Abbrechen"},          // each table answers for its own texts
        {"Not translated", "Not translated", "Not translated"},
        {"Broken", "Broken", "Broken"},             // a mistyped entry leaves the English text
        {"Empty", "Empty", "Empty"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RVSLocalization::localizedStringForKey(c.key, "comment"), c.app) << c.key.toStdString();
        EXPECT_EQ(RVSLocalization::frameworkLocalizedStringForKey(c.key), c.framework) << c.key.toStdString();
    }
}

TEST(Localization, LanguageWithoutTablesOrMalformedTableAnswersTheKey)
{
    BundleFixture bundle;
    {
        // The inner scope ends the English locale before the French one saves the default. No
        // table has been written yet at this point, so the key has to come back.
        Language english("en_US");
        EXPECT_EQ(RVSLocalization::localizedStringForKey("Open Image"), "Open Image");
    }
    // The file is a valid property list, but its root is an array where a dictionary is needed.
    bundle.writePlist("Localization/fr/Localizable.plist", QVariantList{"not", "a", "dictionary"});
    Language french("fr");
    EXPECT_EQ(RVSLocalization::localizedStringForKey("Open Image"), "Open Image");
}

TEST(Localization, IdentifierKeysReadTheEnglishTableOrBecomeWords)
{
    BundleFixture bundle;
    // The table's text differs from the words that the key alone would give, so the checks below
    // can tell a table hit from the fallback.
    bundle.writePlist("Localization/en/Localizable.plist", QVariantMap{{"RVCustKeyShowPresets", "Show Looks"}});
    bundle.writePlist("Localization/de/Localizable.plist", QVariantMap{{"Open Image", "Bild öffnen"}});
    Language german("de_DE");   // no German entry: the English table answers

    EXPECT_EQ(RVSLocalization::localizedStringForKey("RVCustKeyShowPresets"), "Show Looks");
    EXPECT_EQ(RVSLocalization::englishTextForKey("RVCustKeyShowPresets"), "Show Looks");
    // englishTextForKey answers empty for a key the English table lacks; it falls back neither to
    // the German table nor to the key.
    EXPECT_EQ(RVSLocalization::englishTextForKey("Open Image"), "");
    // An identifier no table knows is shown as words, never as it stands; English keys stay.
    struct Case { const char* key; const char* shown; bool identifier; };
    // Identifiers lose their prefix and are split at capitals, with runs such as HDR kept whole,
    // or at underscores. HideAllToolbars counts as one even without a prefix, while the two-part
    // PackBits does not and stays as it is.
    const Case cases[] = {
        {"RVCustKeyHideSideToolbar", "Hide Side Toolbar", true},
        {"RVUIIdHDRMergeOpen", "HDR Merge Open", true},
        {"kRVLayerName", "Layer Name", true},
        {"share_smugmug_icon", "Share smugmug icon", true},
        {"HideAllToolbars", "Hide All Toolbars", true},
        {"Not translated", "Not translated", false},
        {"PackBits", "PackBits", false},
        {"Image", "Image", false},
        {"W:", "W:", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RVSLocalization::isIdentifierKey(c.key), c.identifier) << c.key;
        EXPECT_EQ(RVSLocalization::localizedStringForKey(c.key), c.shown) << c.key;
        EXPECT_EQ(RVSLocalization::frameworkLocalizedStringForKey(c.key), c.shown) << c.key;
    }
}

TEST(BundleResources, MissingOrMistypedValuesAnswerEmpty)
{
    BundleFixture bundle;
    // The name is a number here, so applicationName has to use its built-in fallback.
    bundle.writePlist("Info.plist", QVariantMap{{"CFBundleName", 42}});
    bundle.writePlist("ExternalProperties.plist", QVariantMap{{"RVMainMenuBlog", "https://blog.example"}, {"RVMainMenuUserGuide", 3}});
    bundle.writePlist("List.plist", QVariantList{1});

    EXPECT_EQ(RVServiceUtils::applicationName(), "Corvane Varion");
    EXPECT_EQ(RVServiceUtils::externalPropertyForKey("RVMainMenuBlog"), "https://blog.example");
    EXPECT_EQ(RVServiceUtils::externalPropertyForKey("RVMainMenuUserGuide"), "");
    EXPECT_EQ(RVServiceUtils::externalPropertyForKey("Missing"), "");
    EXPECT_TRUE(RVSBundleAdditions::dictionaryFromPlistNamed("Missing").isEmpty());
    EXPECT_TRUE(RVSBundleAdditions::dictionaryFromPlistNamed("List").isEmpty());
    // The dictionary still holds the mistyped entry; it is externalPropertyForKey that turns the
    // number into an empty string.
    EXPECT_EQ(RVSBundleAdditions::dictionaryFromPlistNamed("ExternalProperties").size(), 2);
}

TEST(BundleResources, ShippedBundleNamesTheApplicationAndItsLinks)
{
    // The bundle the build makes.
    const QByteArray saved = qgetenv("RV_BUNDLE_DIR");
    qputenv("RV_BUNDLE_DIR", RV_BUILT_BUNDLE_DIR);
    // Restores the variable from a destructor, because a failing ASSERT returns from the test at
    // once.
    struct Restore { QByteArray v; ~Restore() { qputenv("RV_BUNDLE_DIR", v); } } restore{saved};
    // Has to come before the name check: applicationName gives the same name as a fallback, so
    // that check alone would pass with no Info list at all.
    ASSERT_FALSE(RVSBundleAdditions::dictionaryFromPlistNamed("Info").isEmpty());
    EXPECT_EQ(RVServiceUtils::applicationName(), "Corvane Varion");
    for (const char* key : {"RVLoadImageAppProduct", "RVLoadImageWhatsNew", "RVLoadImageUserGuide", "RVLoadImageMorePresets",
                            "RVDownloadNewLutsLink", "RVMainMenuUserGuide", "RVMainMenuVideoTutorials", "RVMainMenuBlog"})
        EXPECT_TRUE(RVServiceUtils::externalPropertyForKey(key).startsWith("https://")) << key;
}

TEST(DefaultsAdditions, PerformBlockRestoresTheKeysAfterwards)
{
    rvtest::ScopedHome home;
    RVUserDefaults defaults;
    defaults.setValue(RVSystemDefaultKeyFroRecentlyOpenedDirectory, "/before");
    // Only the listed keys are put back. One that had a value gets it again, one that was absent
    // is removed rather than left empty, and the unlisted key keeps what the block wrote.
    performBlock(defaults, [&] {
        defaults.setValue(RVSystemDefaultKeyFroRecentlyOpenedDirectory, "/during");
        defaults.setValue("absentBefore", 1);
        defaults.setValue("untouched", 2);
    }, {RVSystemDefaultKeyFroRecentlyOpenedDirectory, "absentBefore"});
    EXPECT_EQ(defaults.stringForKey(RVSystemDefaultKeyFroRecentlyOpenedDirectory), "/before");
    EXPECT_FALSE(defaults.contains("absentBefore"));
    EXPECT_EQ(defaults.integerForKey("untouched"), 2);
}

} // namespace
