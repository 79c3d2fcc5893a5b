/*
 * Runs the title computation over a table of inputs and compares the window title and the original
 * image name it returns. Each row becomes a test of its own, named by its first field.
 */
#include "Application/DocumentActions/RVDocumentWindowTitle.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* name;
    RVWindowTitleInput input;
    const char* title;
    const char* originalImageName;
};

class WindowTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitle, FollowsTheFileAndTheHostsNameForIt)
{
    const RVWindowTitle out = RVDocumentWindowTitle::compute(GetParam().input);
    EXPECT_EQ(out.title, GetParam().title);
    EXPECT_EQ(out.originalImageName, GetParam().originalImageName);
}

const QUrl kImage = QUrl::fromLocalFile("/photos/a.jpg");

INSTANTIATE_TEST_SUITE_P(
    , WindowTitle,
    testing::Values(
        TitleCase{"Image", {kImage, {}, false, 0, {}, {}}, "a.jpg", ""},
        TitleCase{"Package", {kImage, QUrl::fromLocalFile("/docs/edit.crvn"), false, 0, {}, {}}, "edit.crvn", ""},
        TitleCase{"PhotoshopTakesTheHostExtension", {kImage, {}, true, 1, "shot.psd", "/tmp/host.tiff"}, "shot.tiff", "shot.tiff"},
        TitleCase{"LightroomTifInCapitals", {kImage, {}, true, 0, {}, "/tmp/Host.TIF"}, "Host.tiff", "Host.tiff"},
        TitleCase{"OtherHostKeepsTheFileTitle", {kImage, {}, true, 2, "named.jpg", "/tmp/x.jpg"}, "a.jpg", "named.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
