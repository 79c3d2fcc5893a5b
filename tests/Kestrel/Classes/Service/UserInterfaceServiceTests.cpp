// The command vocabulary and the UI rules: hot keys, identifiers, rules read from a file.
#include "Service/Services/RVUserInterfaceService.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVSharedContainer.h"
#include "TestPaths.h"
#include "RVServices/Views/RVSuperMenuItem.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Single bits, so a mask of 0x120000 means Shift and Command together.
constexpr std::uint64_t kShift = 0x20000, kCommand = 0x100000;

// A mark of -1 means that the key pair is bound to nothing.
struct HotKeyRow {
    std::uint16_t character;
    std::uint64_t modifiers;
    std::int64_t mark;
};

class HotKeys : public testing::TestWithParam<HotKeyRow> {};

TEST_P(HotKeys, AKeyPairGivesItsMarkOnlyWithItsWholeModifierMask)
{
    // Braces are needed here: with round brackets the line would declare a function taking a
    // function, not an object.
    const RVUserInterfaceService service{QString()};
    const HotKeyRow row = GetParam();
    EXPECT_EQ(service.markForUnicodeValues({row.character, row.modifiers}), row.mark);
}

// Character and mask must both match. 122 is a lower-case z, which is what the table expects even
// with Shift held; the capital Z, 90, is unbound under the same mask. Shift with [ (91) or { (123)
// gives the same mark, as do Return (13) and Enter (3).
INSTANTIATE_TEST_SUITE_P(
    Table, HotKeys,
    testing::Values(HotKeyRow{122, 0x120000, 135}, HotKeyRow{122, 0x100000, 134}, HotKeyRow{90, 0x120000, -1},
                    HotKeyRow{127, 0, 194}, HotKeyRow{127, 0x100000, 167}, HotKeyRow{127, 0x20000, -1},
                    HotKeyRow{91, kShift, 178}, HotKeyRow{123, kShift, 178}, HotKeyRow{123, 0, -1},
                    HotKeyRow{100, 0, -1}, HotKeyRow{100, kCommand, 103},
                    // A bound key with a further modifier (Option) is unbound.
                    HotKeyRow{93, 0x80000, -1}, HotKeyRow{13, 0, 192}, HotKeyRow{3, 0, 192}));

TEST(UIConst, EveryIdentifierNamesOneMarkAndMarksOutsideTheTableHaveNone)
{
    const auto marks = RVUIConst::uiIdDict();
    EXPECT_EQ(marks.size(), 146);
    // Goes through the values of the map from mark to identifier. A set drops duplicates, so equal
    // sizes at the end prove that no two marks share an identifier, which the lookup from
    // identifier to mark depends on.
    QSet<QString> identifiers;
    for (const QString& identifier : marks) {
        EXPECT_TRUE(identifier.startsWith(QStringLiteral("RVUIId")));
        identifiers.insert(identifier);
    }
    EXPECT_EQ(identifiers.size(), marks.size());
    const RVUserInterfaceService service{QString()};
    // A mark without an identifier gives an empty string, and in the other direction an unknown or
    // null identifier gives -1, so neither lookup fails outright.
    for (std::int64_t mark : {std::int64_t(RVUIMarkProgressRule), std::int64_t(-2), std::int64_t(0), std::int64_t(99),
                              std::int64_t(203), std::int64_t(247)})
        EXPECT_TRUE(service.identifierForMark(mark).isEmpty()) << mark;
    EXPECT_EQ(service.markForIdentifier(QStringLiteral("RVUIIdCrop")), RVUIIdCrop);
    EXPECT_EQ(service.markForIdentifier(QStringLiteral("RVUIIdNoSuchCommand")), -1);
    EXPECT_EQ(service.markForIdentifier(QString()), -1);
    // Modes 8 and 1004 have no name. Rules are keyed by mode name, so none can be written for
    // these two and they take the default behaviour.
    EXPECT_TRUE(RVUIConst::modeDict().value(8).isEmpty());
    EXPECT_TRUE(RVUIConst::modeDict().value(1004).isEmpty());
}

TEST(UIConst, DisplayTextsSplitTheWords)
{
    const RVUserInterfaceService service{QString()};
    EXPECT_EQ(service.uiidPresent(RVUIIdZoomFit), QStringLiteral("Zoom Fit"));
    // A run of capitals stays one word: "Create HDR", not "Create H D R".
    EXPECT_EQ(service.uiidPresent(RVUIIdCreateHDR), QStringLiteral("Create HDR"));
    EXPECT_EQ(service.modePresent(2), QStringLiteral("Hand"));
}

TEST(UIConst, AnElementNamesItsMarkByItsIdentifier)
{
    RVSuperMenuItem item;
    item.setRvIdentifier(QStringLiteral("RVUIIdUndo"));
    EXPECT_EQ(RVUserInterfaceService::markForUserInterfaceElement(&item), RVUIIdUndo);
    // A plain QAction has no such setter and carries its identifier as a dynamic property. The
    // property name is a string the compiler can't check, so it must match the one the service
    // reads.
    QAction action;
    action.setProperty("rvIdentifier", QStringLiteral("RVUIIdRedo"));
    EXPECT_EQ(RVUserInterfaceService::markForUserInterfaceElement(&action), RVUIIdRedo);
    // An action without the property and a null element both give -1, so callers need no check of
    // their own.
    QAction plain;
    EXPECT_EQ(RVUserInterfaceService::markForUserInterfaceElement(&plain), -1);
    EXPECT_EQ(RVUserInterfaceService::markForUserInterfaceElement(nullptr), -1);
}

// A rules file with one entry of each kind.
class RulesFile : public testing::Test {
protected:
    RulesFile()
    {
        // Three levels deep: command identifier, then mode name, then numbered behaviour keys. The
        // crop entry sets hidden and explicitly not disabled, to show which of the two wins.
        const QVariantMap rules{
            {QStringLiteral("RVUIIdUndo"),
             QVariantMap{{QStringLiteral("RVModeCrop"), QVariantMap{{QStringLiteral("1.hidden"), true},
                                                                     {QStringLiteral("2.disable"), false}}},
                         {QStringLiteral("RVModeBrush"), QVariantMap{{QStringLiteral("2.disable"), true}}},
                         {QStringLiteral("RVModeDodgeBurn"), QVariantMap{{QStringLiteral("3.changeMode"), true}}}}},
        };
        path = dir.filePath(QStringLiteral("rules.plist"));
        RVPropertyList::writeFile(path, rules);
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(RulesFile, HiddenDisabledAndModeChangingPerModeAndDefaultsElsewhere)
{
    const RVUserInterfaceService service(path);
    // The behaviour holds hidden, enabled and mode changing, in that order. In mode 7 the command
    // is hidden, and a hidden command counts as not enabled even though its rule says disable is
    // false. Modes without an entry, named or not, get the default: visible, enabled, no change of
    // mode.
    struct Row {
        std::uint64_t mode;
        RVUIBehavior behavior;
    };
    for (const Row& row : {Row{7, {true, false, false}}, Row{1, {false, false, false}}, Row{1003, {false, true, true}},
                           Row{2, {false, true, false}}, Row{8, {false, true, false}}, Row{1004, {false, true, false}}})
        EXPECT_EQ(service.behaviorForMark(RVUIIdUndo, row.mode), row.behavior) << row.mode;
    // Command with z leads to the mark of Undo and then to the same rule, so a shortcut can't run
    // a command that its mode disables.
    EXPECT_EQ(service.behaviorForUnicodeValues({'z', kCommand}, 1), (RVUIBehavior{false, false, false}));
    // For -1 there is no behaviour at all, and the shorthands all answer false. This differs from
    // the default, where enabled is true, so an unbound key never counts as an enabled command.
    EXPECT_FALSE(service.behaviorForMark(-1, 2).has_value());
    EXPECT_FALSE(service.enabled(-1, 2));
    EXPECT_FALSE(service.hidden(-1, 2));
    EXPECT_FALSE(service.changedMode(-1, 2));
    // This mark has no identifier and so no rule can name it, yet unlike -1 it is enabled.
    EXPECT_TRUE(service.enabled(RVUIMarkProgressRule, 7));
}

TEST(UIRules, AMissingFileEnablesEverything)
{
    const RVUserInterfaceService service(QStringLiteral("/nonexistent/rules.plist"));
    EXPECT_EQ(service.behaviorForMark(RVUIIdUndo, 7), RVUIBehavior::defaultBehavior());
}

TEST(UIRules, TheBundleRulesAreReadAndKeepTheDocumentCommandsOnTheOpenImageScreenOff)
{
    const RVUserInterfaceService service{QString()};
    // Undo is off in mode 100 but on in mode 2, and the crop command is on in mode 7 only of the
    // two asked, so the answers come from rules that were read and not from the default, which
    // enables everything.
    EXPECT_FALSE(service.enabled(RVUIIdUndo, 100));
    EXPECT_TRUE(service.enabled(RVUIIdUndo, 2));
    EXPECT_TRUE(service.enabled(RVUIIdCropLeft, 7));
    EXPECT_FALSE(service.enabled(RVUIIdCropLeft, 2));
    EXPECT_TRUE(service.changedMode(RVUIIdLayersChangeSelect, 1003));
}

// The developer files lie in the Documents folder of a temporary home.
class DeveloperFiles : public testing::Test {
protected:
    // The saved values are read in the initialiser list, before the body overwrites them. As
    // members are built in order of declaration, scoped already exists by then, and what is saved
    // is the environment as it left it.
    DeveloperFiles() : m_savedHome(qgetenv("HOME")), m_savedXdg(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("xdg")).toUtf8());
        // A new temporary home has no Documents folder, and the export and import files are placed
        // straight into it.
        QDir().mkpath(documents());
    }
    ~DeveloperFiles() override
    {
        // The body runs before the members are destroyed, so the variables no longer point into
        // the temporary home when its folder is removed, and scoped is torn down last.
        qputenv("HOME", m_savedHome);
        qputenv("XDG_CONFIG_HOME", m_savedXdg);
    }
    QString documents() const { return home.filePath(QStringLiteral("Documents")); }
    // Call this before creating the service, as each test does. A failed ASSERT_TRUE here only
    // leaves this helper, not the calling test, and it compiles only because the method returns
    // void.
    void setDeveloperSetting(bool on)
    {
        QDir().mkpath(RVSharedContainer::containerDirectory());
        QFile file(QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("settings.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Turning the setting off writes an empty object, so the key is absent rather than false.
        file.write(on ? "{\"ShowDebugWindow\": true}" : "{}");
    }

    rvtest::ScopedHome scoped;
    QTemporaryDir home;

private:
    QByteArray m_savedHome, m_savedXdg;
};

TEST_F(DeveloperFiles, ExportAndImportAreRefusedWithoutTheDeveloperSetting)
{
    setDeveloperSetting(false);
    RVUserInterfaceService service{QString()};
    EXPECT_FALSE(service.exportRules());
    EXPECT_FALSE(service.importRules());
    // A refusal must also leave no file behind, not only return false.
    EXPECT_FALSE(QFile::exists(QDir(documents()).filePath(RVUserInterfaceService::kExportFileName)));
}

TEST_F(DeveloperFiles, AnImportedExportMatchesNoCommandSoTheImportFailsAndTheRulesStay)
{
    setDeveloperSetting(true);
    RVUserInterfaceService service{QString()};
    ASSERT_TRUE(service.exportRules()) << service.exportImportMessage().toStdString();
    const QVariantMap exported =
        RVPropertyList::readDictionary(QDir(documents()).filePath(RVUserInterfaceService::kExportFileName));
    // QVariantMap keeps its keys sorted, so the list can be compared in alphabetical order.
    EXPECT_EQ(exported.keys(), (QStringList{"modeList", "ruleList", "uiidList"}));
    // Checked before and after the import. An empty set of rules would enable everything, so a
    // command that is still disabled afterwards proves that the failed import did not clear the
    // rules.
    EXPECT_FALSE(service.enabled(RVUIIdUndo, 100));
    // QFile::copy doesn't overwrite, which is no obstacle here since every test gets a new home.
    ASSERT_TRUE(QFile::copy(QDir(documents()).filePath(RVUserInterfaceService::kExportFileName),
                            QDir(documents()).filePath(RVUserInterfaceService::kImportFileName)));
    // The export's top-level keys are its three lists, while an import needs command identifiers
    // there, so not one entry matches.
    EXPECT_FALSE(service.importRules());
    EXPECT_FALSE(service.exportImportMessage().endsWith(QStringLiteral("SUCCESS")));
    EXPECT_FALSE(service.enabled(RVUIIdUndo, 100));
    // A failed import must not save a rules file either.
    EXPECT_FALSE(QFile::exists(QDir(documents()).filePath(RVUserInterfaceService::kRulesFileName)));
}

TEST_F(DeveloperFiles, AnImportNamingACommandReplacesTheRules)
{
    setDeveloperSetting(true);
    RVUserInterfaceService service{QString()};
    // One known command is enough for an import to count, even with no modes listed under it.
    const QVariantMap rules{{QStringLiteral("RVUIIdUndo"), QVariantMap{}}};
    ASSERT_TRUE(RVPropertyList::writeFile(QDir(documents()).filePath(RVUserInterfaceService::kImportFileName), rules));
    EXPECT_TRUE(service.importRules());
    EXPECT_TRUE(service.exportImportMessage().endsWith(QStringLiteral("SUCCESS")));
    // The rules are replaced as a whole, not merged: only the single imported entry is left.
    EXPECT_EQ(service.rules(), rules);
}

} // namespace
