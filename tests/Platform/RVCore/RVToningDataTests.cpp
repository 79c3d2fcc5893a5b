// Stored data of the texture and skin softener filters: texture paths that must stay inside the
// edit's folder, and lists of picked colours that must be well formed and short.
#include "CoreTestSupport.h"

#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/RVImageEffectID.h"
#include "RVCore/RVPickedColors.h"
#include "RVCore/RVTexturePaths.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace rvtest;

namespace {
// The folder must exist already; unlike a full file writer, this creates no parents.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

TEST(RVTexturePaths, StoredPathsResolveOnlyInsideTheEditsFolder)
{
    QTemporaryDir dir;
    const QString resources = dir.filePath("History/resources");
    ASSERT_TRUE(QDir().mkpath(resources));
    touch(resources + "/paper-1a2b.jpg");
    // Exists two levels above the resources folder, exactly where "../../x" leads. Those cases are
    // therefore refused for their location, not for a missing file.
    touch(dir.filePath("x"));
    const QSet<QString> cached{"paper-1a2b.jpg", "passwd-typo.jpg"};
    const QString inside = resources + "/paper-1a2b.jpg";
    struct Case {
        QString stored, expected;
    };
    // A foreign absolute path is reduced to its file name, which must be known in the edit's
    // folder. The old session's path ends in paper-1a2b.jpg and resolves to the local copy, while
    // "passwd" matches nothing, the similar cached name included.
    const std::vector<Case> cases = {
        {"paper-1a2b.jpg", inside},                               // a plain name
        {inside, inside},                                         // already inside
        {"/old/session/History/resources/paper-1a2b.jpg", inside}, // an earlier session's copy
        {"/etc/passwd", ""},
        {"../../x", ""},
        {resources + "/../../x", ""},
        {"missing.jpg", ""},
        {"..", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVTexturePaths::resolved(c.stored, resources, cached), c.expected) << c.stored.toStdString();
}

TEST(RVTexturePaths, SavedStatesNameTexturesByNameAndReadThemBackInside)
{
    QTemporaryDir dir;
    const QString resources = dir.filePath("resources");
    ASSERT_TRUE(QDir().mkpath(resources));
    touch(resources + "/grain.png");
    // Builds the nesting of a saved state down to one texture parameter. TextValue holds a second
    // path, which must be checked as well as the one in OptionalData.
    auto state = [](const QVariant& path, int64_t type) {
        const QVariantMap texture{{"OptionalDataType", qint64(type)}, {"OptionalData", path}, {"TextValue", "/etc/passwd"}};
        const QVariantMap effect{{"Identifier", RVImageEffectID::textureOverlay()},
                                 {"Parameters", QVariantMap{{"Texture", texture}}}};
        return QVariantMap{{"Layers", QVariantList{QVariantMap{{"Effects", QVariantList{effect}}}}}};
    };
    auto texture = [](const QVariantMap& s) {
        return s.value("Layers").toList().first().toMap().value("Effects").toList().first().toMap()
            .value("Parameters").toMap().value("Texture").toMap();
    };
    // With the file info type the path sits inside a map; with the file path type, used at the
    // end, OptionalData is the path itself.
    const QVariantMap info{{"RVParameterOptionalDataPathKey", resources + "/grain.png"}, {"RVParameterOptionalDataOrigFileNameKey", "grain.png"}};
    const QVariantMap saved = RVTexturePaths::namedForSaving(state(info, kRVOptionalDataTypeFileInfo), resources);
    // Only the name is saved, so the state still works when the edit's folder is somewhere else at
    // the next opening.
    EXPECT_EQ(texture(saved).value("OptionalData").toMap().value("RVParameterOptionalDataPathKey"), "grain.png");

    // The set of cached names is empty here, so grain.png is found through the file in the folder.
    const QVariantMap read = RVTexturePaths::resolvedForReading(saved, resources, {});
    EXPECT_EQ(texture(read).value("OptionalData").toMap().value("RVParameterOptionalDataPathKey"), resources + "/grain.png");
    EXPECT_EQ(texture(read).value("TextValue"), "") << "the path the engine reads is refused too";

    const QVariantMap hostile = RVTexturePaths::resolvedForReading(state("/etc/passwd", kRVOptionalDataTypeFilePath), resources, {});
    EXPECT_EQ(texture(hostile).value("OptionalData"), "");
}

TEST(RVPickedColors, StoredListsAreTypeCheckedAndCapped)
{
    const QVariantMap point{{"X", 10.0}, {"Y", 20.0}};
    // A list alternates marker and point. Only the first two pairs are well formed; whole numbers
    // are accepted as coordinates, but text that looks like a number is not.
    QVariantList list{"included_color", point,
                      "excluded_color", QVariantMap{{"X", 1}, {"Y", 2}},
                      "other_color", point,                           // unknown marker
                      "included_color", QVariantMap{{"X", "1"}, {"Y", 2}},   // text, not a number
                      42, point,                                      // not a marker
                      "included_color"};                              // no point
    const QList<RVPickedColors::Pick> picks = RVPickedColors::picksFromData(list);
    const QList<RVPickedColors::Pick> expected{{true, QPointF(10, 20)}, {false, QPointF(1, 2)}};
    EXPECT_EQ(picks, expected);
    // A bare marker that is not in a list gives no picks.
    EXPECT_TRUE(RVPickedColors::picksFromData(QVariant("included_color")).isEmpty());

    QVariantList many;
    for (int i = 0; i < 1000; ++i)
        many << "included_color" << point;
    // 1000 valid pairs go in and kMaxPicks come out, so a stored list cannot grow the engine's
    // work without bound.
    EXPECT_EQ(RVPickedColors::picksFromData(many).size(), RVPickedColors::kMaxPicks);
}

TEST(RVPickedColors, TheEngineGetsTheColourUnderEachPoint)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 100; ++x)
            picture.setPixelColor(x, y, QColor(255, 0, 0));   // the top half red
    const QSizeF canvas(1000, 500);   // the canvas is ten times the picture; y runs up
    // The first point maps to x 50 and, with y turned over, to row (500 - 400) / 10 = 10, in the
    // red half. The second lands in row 40, in the blue half. The third lies beyond the 1000 wide
    // canvas and is left out.
    const QList<RVPickedColors::Pick> picks{{true, QPointF(500, 400)}, {false, QPointF(500, 100)}, {true, QPointF(2000, 10)}};
    // Four numbers for each pick: 1 for included or 0 for excluded, then red, green and blue from
    // 0 to 1.
    const QList<double> expected{1, 1, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(RVPickedColors::engineList(picks, picture, canvas), expected);
    EXPECT_TRUE(RVPickedColors::engineList(picks, QImage(), canvas).isEmpty());
}

TEST(RVPickedColors, TheSkinSoftenerParameterKeepsOnlyWellFormedPicks)
{
    auto processor = makeLoadedProcessor();
    auto layer = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("SkinSoftenerAdjustmentLayer"),
                                                                                processor->activeLayer().get());
    ASSERT_TRUE(layer);
    processor->activeLayer()->addLayer(layer);
    const RVEffectParameterPtr colors = layer->effects().first()->parameterWithIdentifier(QStringLiteral("Additional colors"));
    ASSERT_TRUE(colors);
    // One good pair followed by an unknown marker with a number in place of its point.
    colors->setOptionalData(QVariantList{"included_color", QVariantMap{{"X", 5.0}, {"Y", 5.0}}, "bogus", 3},
                            kRVOptionalDataTypeMarkedPoints);
    // Two items are one pick: its marker and its point. The list for the engine holds four numbers
    // for the same pick.
    EXPECT_EQ(colors->optionalData().toList().size(), 2);
    EXPECT_EQ(colors->listValue().size(), 4) << "the colour under the point, for the engine";
}
