/*
 * Checks the shared view helpers and small controls: rectangle fitting, Roman numerals, background
 * and image views, a slider, a pop-up button and a search field. Pure calculations are run through
 * tables of inputs and expected results. The controls are driven by setters and simulated clicks,
 * and their state is read back directly, through a signal spy or through a counting delegate.
 */
#include "Common/Categories/RVViewAdditions.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "Common/Controls/RVPopUpButton.h"
#include "Common/Controls/RVSearchField.h"
#include "Common/Views/RVBackgroundView.h"
#include "Common/Views/RVOverlayViews.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Gives the largest rectangle with the proportions of fit inside source, centred. For 400 × 200
// and a square that is 200 × 200 at x = (400 − 200) / 2 = 100; for 200 × 400 and 2:1 it is 200 ×
// 100 at y = 150. A zero side gives an empty rectangle.
TEST(Categories, RectFit)
{
    const struct { QSizeF source, fit; QRectF expected; } cases[] = {
        {{400, 200}, {100, 100}, {100, 0, 200, 200}},
        {{200, 400}, {100, 50}, {0, 150, 200, 100}},
        {{100, 100}, {100, 100}, {0, 0, 100, 100}},
        {{0, 100}, {10, 10}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGRectFit(c.source, c.fit), c.expected);
}

TEST(Categories, RomanNumerals)
{
    const struct { long long value; const char* text; } cases[] = {
        {0, "0"}, {1987, "MCMLXXXVII"}, {4, "IV"}, {3999, "MMMCMXCIX"}, {-9, "-IX"}};
    for (const auto& c : cases)
        EXPECT_EQ(RVViewAdditions::romanNumeral(c.value), QString::fromLatin1(c.text));
    // The magnitude of the smallest long long does not fit in the type, so it cannot be negated
    // like −9. It comes out in decimal digits instead.
    EXPECT_EQ(RVViewAdditions::romanNumeral(std::numeric_limits<long long>::min()), QStringLiteral("-9223372036854775808"));
}

// Only the filled child follows the parent's resize; alignment 1 leaves the geometry as set. Empty
// arguments differ in effect: an invalid colour removes the border, while an empty title keeps the
// old text.
TEST(Categories, SubviewAlignmentBorderAndTitles)
{
    QWidget top;     // a child resizes at once; a window waits for the platform
    QWidget parent(&top);
    parent.resize(80, 60);
    top.show();
    auto* filled = new QWidget;
    auto* free = new QWidget;
    free->setGeometry(5, 5, 10, 10);
    RVViewAdditions::addSubview(&parent, filled, RVViewAdditions::AlignmentFill);
    RVViewAdditions::addSubview(&parent, free, 1);
    parent.resize(100, 70);
    EXPECT_EQ(filled->geometry(), QRect(0, 0, 100, 70));
    EXPECT_EQ(free->geometry(), QRect(5, 5, 10, 10));

    RVViewAdditions::setBorderWithColor(&parent, Qt::red);
    RVViewAdditions::setBorderWithColor(&parent, QColor());
    EXPECT_FALSE(RVViewAdditions::borderColor(&parent).isValid());

    QAction item(QStringLiteral("Old"));
    RVViewAdditions::updateTitle(&item, QString());
    EXPECT_EQ(item.text(), QStringLiteral("Old"));
    RVViewAdditions::updateTitle(&item, QStringLiteral("New"));
    EXPECT_EQ(item.text(), QStringLiteral("New"));
}

// A 200 × 100 image in a 100 × 100 view: fitting scales by 0.5 to 100 × 50 with 25 above and
// below, filling keeps 200 × 100 and overhangs by 50 on the left and right.
TEST(BackgroundView, ImagePlacementByContentMode)
{
    const struct { int mode; QRectF expected; } cases[] = {
        {RVBackgroundView::AspectFit, {0, 25, 100, 50}},
        {RVBackgroundView::AspectFill, {-50, 0, 200, 100}},
        {RVBackgroundView::Stretch, {0, 0, 100, 100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RVBackgroundView::imageRect({200, 100}, {100, 100}, c.mode), c.expected) << c.mode;
}

TEST(BackgroundView, ColourWinsOverThePattern)
{
    RVBackgroundView view;
    view.resize(20, 20);
    view.setPatternImageName(QStringLiteral("missing_pattern"));
    view.setBackgroundColor(QColor(10, 20, 30));
    QImage image(20, 20, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. The white ground ensures that the colour found in the
    // middle was painted by the view.
    image.fill(Qt::white);
    view.render(&image);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(10, 20, 30));
}

// Turning the view upside down swaps bit 0 with bit 2 and bit 1 with bit 3, so 0x3 becomes 0xC and
// the full set 0xF stays the same.
TEST(BlurView, CornersForTheUnflippedBackdrop)
{
    const struct { std::uint64_t in, out; } cases[] = {{0x1, 0x4}, {0x2, 0x8}, {0x4, 0x1}, {0xF, 0xF}, {0x3, 0xC}};
    for (const auto& c : cases)
        EXPECT_EQ(RVBlurView::unflippedCorners(c.in), c.out) << c.in;
}

TEST(ImageView, SwallowsClicksUnlessPassingThrough)
{
    RVUIImageView view;
    EXPECT_FALSE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    view.setPassesTouchesThrough(true);
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(view.mouseDownCanMoveWindow());
    view.setMouseDownCanMoveWindow(false);
    EXPECT_FALSE(view.mouseDownCanMoveWindow());
    QImage image(30, 12, QImage::Format_RGB32);
    view.setImageResizesView(true);
    view.setImage(image);
    EXPECT_EQ(view.sizeHint(), QSize(30, 12));
}

TEST(SliderView, BlankZeroUntilTheUserMovesIt)
{
    RVCorvaneSliderView slider;
    for (const char* zero : {"0", "0.0"})
        EXPECT_EQ(slider.validateStringValue(QString::fromLatin1(zero)), QString());
    EXPECT_EQ(slider.validateStringValue(QStringLiteral("12")), QStringLiteral("12"));
    // Setting the value as the user marks the slider as changed even when the value is 0. From
    // then on a zero is shown as text and no longer blanked.
    slider.userSetValue(0);
    EXPECT_TRUE(slider.isChangedValue());
    EXPECT_EQ(slider.validateStringValue(QStringLiteral("0")), QStringLiteral("0"));
}

TEST(PopUpButton, SelectsByTagAndSizesToTheWidestItem)
{
    QMenu menu;
    QMenu other;
    for (auto [title, tag] : {std::pair{"Short", 5}, {"A much longer title", 7}, {"Mid", 9}, {"Twin", 9}})
        menu.addAction(QString::fromLatin1(title))->setData(tag);
    QAction* foreign = other.addAction(QStringLiteral("Foreign"));
    RVPopUpButton button;
    button.setPopUpMenu(&menu);
    EXPECT_EQ(button.text(), QStringLiteral("Short"));
    button.selectItemWithTag(9);
    EXPECT_EQ(button.text(), QStringLiteral("Mid"));    // the first of two with the tag
    // An unknown tag leaves the selection as it was.
    button.selectItemWithTag(42);
    EXPECT_EQ(button.selectedTag(), 9);

    button.setText(QStringLiteral("A much longer title"));
    // The qualified call takes the base class's hint for the longest title. updateSize has to
    // arrive at this width plus 10 although the short "Mid" is showing.
    const int widest = button.RVButton::sizeHint().width();
    button.setText(QStringLiteral("Mid"));
    button.updateSize();
    EXPECT_DOUBLE_EQ(button.size().width(), widest + 10);

    QSignalSpy actions(&button, &RVPopUpButton::action);
    // An action from another menu is ignored and sends no signal; one from the button's own menu
    // selects its item and sends one.
    button.onPopUpMenuItem(foreign);
    EXPECT_EQ(actions.count(), 0);
    button.onPopUpMenuItem(menu.actions().at(1));
    EXPECT_EQ(actions.count(), 1);
    EXPECT_EQ(button.selectedTag(), 7);
}

struct SearchDelegate : RVSearchFieldControllerDelegate {
    int changes = 0;
    void searchFieldTextDidChange(RVSearchField*) override { ++changes; }
};

TEST(SearchField, ClearButtonEmptiesAndInformsOnce)
{
    SearchDelegate delegate;
    RVSearchFieldController controller(&delegate);
    controller.searchField()->setText(QStringLiteral("sky"));
    EXPECT_FALSE(controller.clearSearchFieldButton()->isHidden());
    // Setting the text above may have been reported as well, so the count starts again and covers
    // the click alone.
    delegate.changes = 0;
    controller.clearSearchFieldButton()->click();
    EXPECT_TRUE(controller.searchField()->text().isEmpty());
    EXPECT_EQ(delegate.changes, 1);
    EXPECT_TRUE(controller.clearSearchFieldButton()->isHidden());

    RVSearchField* field = controller.searchField();
    field->setLocalizePlaceholder(false);
    field->setPlaceholderString(QStringLiteral("Search looks"));
    // An empty placeholder is ignored, so the earlier text stays.
    field->setPlaceholderString(QString());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search looks"));
}

} // namespace
