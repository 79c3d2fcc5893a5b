/*
 * Runs an outline view over a flat list of four rows, each 20 high, with one object serving as
 * both data source and delegate. The view asks that object for items, row widgets, heights and
 * leave to drag, and hands a finished drag back to it as a move. The model reorders its own names,
 * so the tests read the outcome of a drag from the model.
 */
#include "RVServices/Views/RVSOutlineView.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A flat list of named rows; rows starting with "fixed" cannot be dragged.
class ListModel : public RVSOutlineViewDataSource, public RVSOutlineViewDelegate {
public:
    // The strings are the items themselves, so an equal name stands for the same row across
    // reloads.
    QStringList names;
    int viewsMade = 0;
    int numberOfChildrenOfItem(RVSOutlineView*, const QVariant& item) override
    {
        // An invalid item is the root, which owns all the names; a name has no children.
        return item.isValid() ? 0 : int(names.size());
    }
    QVariant child(RVSOutlineView*, int index, const QVariant&) override { return names[index]; }
    QWidget* viewForItem(RVSOutlineView*, const QVariant& item) override
    {
        ++viewsMade;
        auto* label = new QLabel(item.toString());
        label->setFixedHeight(20);
        return label;
    }
    double heightOfRowByItem(RVSOutlineView*, const QVariant&, QWidget*) override { return 20; }
    bool canDragItem(RVSOutlineView*, const QVariant& item) override { return !item.toString().startsWith("fixed"); }
    bool moveItem(RVSOutlineView*, const QVariant&, const QVariant&, int from, int to) override
    {
        // The target index counts positions after the row is taken out: moving 0 to 2 turns a, b,
        // c into b, c, a.
        names.move(from, to);
        return true;
    }
};

class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.names = {"a", "b", "c", "fixed"};
        outline.resize(200, 200);
        outline.setDataSource(&model);
        outline.setDelegate(&model);
        outline.reloadData();
    }
    // Declared before the outline so that it is destroyed after it; the outline holds pointers to
    // it.
    ListModel model;
    RVSOutlineView outline;
};

TEST_F(OutlineTest, ReloadKeepsTheRowsOfItemsThatStay)
{
    ASSERT_EQ(outline.numberOfRows(), 4);
    QWidget* rowB = outline.viewForItem(QStringLiteral("b"));
    model.names = {"b", "d"};
    outline.reloadData();
    EXPECT_EQ(outline.viewForItem(QStringLiteral("b")), rowB);
    // Four views came from the reload in SetUp and one from "d", which makes 5.
    EXPECT_EQ(model.viewsMade, 5);      // only "d" was new
    EXPECT_EQ(outline.rowForItem(QStringLiteral("a")), -1);
    EXPECT_EQ(outline.rectOfRow(1).top(), 20);
}

TEST_F(OutlineTest, DraggingARowMovesItAmongItsSiblings)
{
    // Drag "a" (row 0) down past the middle of "c" (row 2).
    ASSERT_TRUE(outline.beginDrag(QPoint(10, 5)));
    // Row 2 spans 40 to 60, so 52 lies just past its middle at 50.
    outline.dragTo(QPoint(10, 52));
    outline.endDrag(QPoint(10, 52));
    EXPECT_EQ(model.names, (QStringList{"b", "c", "a", "fixed"}));
    EXPECT_EQ(outline.itemAtRow(2).toString(), QStringLiteral("a"));
}

TEST_F(OutlineTest, ARowTheDelegateHoldsCannotBeDragged)
{
    // Row 3, the fixed one, spans 60 to 80.
    EXPECT_FALSE(outline.beginDrag(QPoint(10, 65)));
    EXPECT_FALSE(outline.isDragging());
}

TEST_F(OutlineTest, MouseDragOnARowReorders)
{
    outline.show();
    QWidget* rowA = outline.viewForItem(QStringLiteral("a"));
    QTest::mousePress(rowA, Qt::LeftButton, {}, QPoint(5, 5));
    // The pointer goes 45 points down; the row follows it, so positions are given globally.
    const QPointF target = rowA->mapToGlobal(QPointF(5, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 50), target, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rowA, &move);
    // The row has moved under the pointer by now, so the local position is worked out again from
    // the same global point.
    QMouseEvent release(QEvent::MouseButtonRelease, rowA->mapFromGlobal(target), target, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(rowA, &release);
    EXPECT_EQ(model.names.indexOf("a"), 2);
}

} // namespace
