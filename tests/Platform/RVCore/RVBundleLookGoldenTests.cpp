// Every built-in look rendered through the export path at 16 bits on two real photos, compared with
// the reference renders in tests/fixtures/golden/looks (CIEDE2000, tolerance in GoldenImage.h).
// After an intended change of the pixels, scripts/bless-golden.sh writes them anew.
#include "CoreTestSupport.h"
#include "GoldenImage.h"

#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "TestPaths.h"

using namespace rvtest;

namespace {

// Puts a photo into a processor, installs one preset as layers, renders the engine stack and
// compares the picture with a stored reference. Each photo is loaded once, but every preset gets a
// fresh processor, so the layers of one look cannot reach the next. The engine is waited for
// between installing the layers and rendering them.
constexpr int kSide = 64;

std::shared_ptr<RVImageProcessor> processorOf(const vips::VImage& linear)
{
    auto source = vesk::sourceFromLinear(linear, QStringLiteral("golden.tif"));
    EXPECT_TRUE(bool(source)) << source.error.toStdString();
    auto p = RVImageProcessor::make();
    p->setSource(*source.value);
    return p;
}

TEST(RVBundleLookGolden, EveryBuiltInLookMatchesItsReference)
{
    ScopedHome home;
    startEngine();
    const std::pair<const char*, const char*> photos[] = {{"cat", "cat-160.png"}, {"coffee", "coffee.jpg"}};
    int looks = 0;
    for (const auto& [photoName, fixture] : photos) {
        const vips::VImage linear = rvgolden::photoLinear(fixture, kSide);
        for (const auto& group : RVPresetService::loadGroups()) {
            if (!group->identifier().startsWith("bundle."))
                continue;
            for (const auto& preset : RVPresetService::loadPresetsFromGroupIdentifier(group->identifier())) {
                SCOPED_TRACE(preset->name().toStdString() + " on " + photoName);
                ++looks;
                auto p = processorOf(linear);
                RVPresetHelpers::installBatchLayersCreatedWithPreset(preset, nullptr, p.get());
                waitForEngine();
                vesk::OutputOptions options;
                options.bitDepth = 16;
                const auto picture = vesk::renderOutput(*p->source(), p->engineStack(), options);
                ASSERT_TRUE(picture) << picture.error.toStdString();
                // Spaces in a preset's name become hyphens: "Classic Mono" on the cat is looked up
                // as looks/Classic-Mono-cat, so renaming a preset changes the reference it needs.
                // A mismatch does not stop the loop, and the remaining looks are still compared.
                EXPECT_TRUE(rvgolden::matchesReference(rvgolden::imageOf(*picture.value),
                                                       "looks/" + preset->name().replace(' ', '-').toStdString() + "-" + photoName));
            }
        }
    }
    // With no bundle group found the loops would compare nothing and the test would pass.
    EXPECT_GT(looks, 0) << "no built-in looks found";
}

} // namespace
