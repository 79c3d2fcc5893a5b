// The information bar of an HDR document: the brackets' exposure range and their count.
#include "Application/UserStories/HDRMerge/RVQueDocument.h"
#include "Application/UserStories/HDRMerge/RVQueInfoViewController.h"

#include "RVCore/RVExifInfo.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

struct EVCase {
    const char* name;
    QList<double> values;
    const char* text;   // empty: the label is hidden and gives its place away
    bool shown;
};

class QueInfoEV : public testing::TestWithParam<EVCase> {};

TEST_P(QueInfoEV, ShowsTheRangeOrGivesItsPlaceAway)
{
    RVQueInfoViewController controller;
    QWidget* view = controller.view();
    view->show();
    controller.setupEVTextFieldForHDRValues(GetParam().values);
    const QString expected = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(controller.evLabel()->isHidden(), !GetParam().shown);
    if (expected.isEmpty())
        EXPECT_EQ(controller.evLeadingConstraint(), -controller.evLabel()->width());
    else
        EXPECT_EQ(controller.evLabel()->text(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Brackets, QueInfoEV,
    testing::Values(EVCase{"MinusTwoToPlusTwo", {-2, 0, 2}, "EV  -2.0....0.0....+2.0", true},
                    EVCase{"Uneven", {-1, 0.5, 3}, "EV  -1.0....0.8....+3.0", true},
                    EVCase{"SingleImage", {1.5}, "", false},
                    EVCase{"AllTheSame", {0.3, 0.3, 0.3}, "", false},
                    // Only the text changes: the label stays hidden as the load (no brackets yet) left it.
                    EVCase{"Infinite", {-std::numeric_limits<double>::infinity(), 1}, "EV  -inf....+1.0", false}),
    [](const testing::TestParamInfo<EVCase>& info) { return std::string(info.param.name); });

TEST(QueInfoCount, ShowsTheBracketCountOnlyWithCaptureValues)
{
    auto document = RVQueDocument::newInstance({QUrl::fromLocalFile("/a.jpg"), QUrl::fromLocalFile("/b.jpg"),
                                                QUrl::fromLocalFile("/c.jpg")});
    RVQueInfoViewController controller;
    controller.setMainModel(document);
    controller.view()->show();
    RVExifInfo info;
    info.isoSpeed = 100;
    controller.updateWithImageInfo(&info);
    EXPECT_EQ(controller.imagesCountLabel()->text(), "3 img");
    EXPECT_EQ(controller.imageCountWidthConstraint(), 30);
    EXPECT_FALSE(controller.imageCountSeparator()->isHidden());

    const RVExifInfo none;   // ISO, f-number and focal length all missing
    controller.updateWithImageInfo(&none);
    EXPECT_TRUE(controller.imagesCountLabel()->text().isEmpty());
    EXPECT_EQ(controller.imageCountWidthConstraint(), 0);
    EXPECT_TRUE(controller.imageCountSeparator()->isHidden());
}

} // namespace
