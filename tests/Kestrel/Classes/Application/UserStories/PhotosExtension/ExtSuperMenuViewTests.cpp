// Inside the host the super menus take their content view from the injector, and that view puts
// one view of the menu's colour behind the popover's content.
#include "Application/UserStories/PhotosExtension/RVExtSuperMenuView.h"

#include "RVClasses/RVBaseInjectorService.h"
#include "RVServices/Views/RVSuperMenu.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Matches by object name among the frame's direct children only, so a background parented any
// deeper would not be counted. One waiting for its deferred deletion is still a child and still
// counts.
QList<QWidget*> backgroundsIn(const QWidget* frame)
{
    return frame->findChildren<QWidget*>(QStringLiteral("backgroundPopoverView"), Qt::FindDirectChildrenOnly);
}

// deleteLater leaves a widget in its parent's child list until the DeferredDelete event is
// delivered. Sending those events by hand settles the list without an event loop, so this has to
// run before backgrounds are counted.
void dropDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each case shows the frame a number of times and then counts what is left. With a colour, two
// shows must still end with one background, and it must be the second show's; with an invalid
// QColor even two shows leave none.
TEST(ExtSuperMenuView, ShownAgainItKeepsOneBackgroundBehindAndWithoutAColourNone)
{
    struct Case {
        const char* what;
        QColor colour;
        int shows;
        int backgrounds;
    };
    for (const Case& c : {Case{"a colour, shown once", QColor(200, 30, 30), 1, 1},
                          Case{"a colour, shown twice", QColor(200, 30, 30), 2, 1},
                          Case{"no colour", QColor(), 2, 0}}) {
        // A frame holding a content view that holds the menu's view, as a popover window does.
        QWidget frame;
        frame.resize(200, 120);
        // The frame owns the content widget, and adding the menu view to the layout below makes it
        // a child of that widget. Nothing here needs deleting by hand.
        auto* content = new QWidget(&frame);
        (new QVBoxLayout(content))->addWidget(new RVExtSuperMenuView);
        content->setGeometry(10, 10, 180, 100);
        auto* view = content->findChild<RVExtSuperMenuView*>();
        view->setBackgroundColor(c.colour);
        // A QPointer turns null when its widget is destroyed, so the check after the loop can ask
        // whether the first background is gone without touching freed memory.
        QPointer<QWidget> first;
        for (int i = 0; i < c.shows; ++i) {
            // Calling show on a visible widget sends no new show event, so the frame is hidden
            // first to make the second pass count.
            if (i > 0)
                frame.hide();
            frame.show();
            if (i == 0)
                first = view->backgroundPopoverView();
        }
        dropDeleted();
        const QList<QWidget*> backgrounds = backgroundsIn(&frame);
        // This stops the test on a mismatch, because front() further down needs a list that is not
        // empty.
        ASSERT_EQ(backgrounds.size(), c.backgrounds) << c.what;
        if (c.shows > 1) {
            EXPECT_TRUE(first.isNull()) << c.what << ": an earlier background is deleted, not left behind";
        }
        if (c.backgrounds == 0) {
            EXPECT_EQ(view->backgroundPopoverView(), nullptr) << c.what;
            continue;
        }
        QWidget* background = backgrounds.front();
        EXPECT_EQ(view->backgroundPopoverView(), background) << c.what;
        // Sibling widgets are painted in child order, so index 0 is the bottom of the stack. The
        // content widget was created earlier and would hold that place if the background were
        // merely added.
        EXPECT_EQ(frame.children().indexOf(background), 0) << c.what << ": behind the frame's other views";
        EXPECT_EQ(background->geometry(), frame.rect()) << c.what;
        // The frame is resized while visible and not shown again, so the new geometry must come
        // from following the resize, not from the show handling.
        frame.resize(260, 90);
        EXPECT_EQ(background->geometry(), frame.rect()) << c.what << ": it follows the frame's size";
    }
}

TEST(ExtSuperMenuView, ColourTakenAwayRemovesTheBackgroundOnTheNextShow)
{
    QWidget frame;
    frame.resize(100, 80);
    auto* view = new RVExtSuperMenuView(nullptr, new QWidget(&frame));
    view->setBackgroundColor(Qt::blue);
    frame.show();
    ASSERT_EQ(backgroundsIn(&frame).size(), 1);
    frame.hide();
    // An invalid colour means no background. It is set while the frame is hidden, and the outcome
    // is looked at only after the next show and the flush of deferred deletions.
    view->setBackgroundColor(QColor());
    frame.show();
    dropDeleted();
    EXPECT_TRUE(backgroundsIn(&frame).isEmpty());
}

// Binds the extension's view as the menu content and prepares a red menu with two rows. Members
// are destroyed in reverse order, so the menu goes before the window that owns its anchor.
class ExtSuperMenu : public testing::Test {
protected:
    void SetUp() override
    {
        RVBaseInjectorService::bindProtocol<RVSuperMenuContentDisplaying, RVExtSuperMenuView>();
        window.resize(400, 300);
        anchor = new QWidget(&window);
        anchor->setGeometry(100, 100, 40, 20);
        window.show();
        menu.addItem(new RVSuperMenuItem(QStringLiteral("First")));
        menu.addItem(new RVSuperMenuItem(QStringLiteral("Second")));
        // This is a local copy, so the colour and radius reach the menu only through setSettings.
        RVSuperMenuSettings settings = menu.settings();
        settings.color = QColor(200, 30, 30);
        settings.cornerRadius = 8;
        menu.setSettings(settings);
    }
    // The binding is static and would otherwise carry over into later tests. It also runs after a
    // test that has already unbound the class, so unbinding twice has to be harmless.
    void TearDown() override { RVBaseInjectorService::unbindProtocol<RVSuperMenuContentDisplaying>(); }

    QWidget window;
    QWidget* anchor = nullptr;
    RVSuperMenu menu;
};

TEST_F(ExtSuperMenu, TheBoundClassIsTheMenusContentViewAndUnboundThePlainOne)
{
    menu.show(anchor);
    auto* view = qobject_cast<RVExtSuperMenuView*>(menu.popoverController()->content());
    ASSERT_NE(view, nullptr);
    // A round trip through the second row: the centre of its rectangle must map back to the same
    // item.
    EXPECT_EQ(view->itemAt(view->rectForItem(menu.itemAtIndex(1)).center()), menu.itemAtIndex(1)) << "it shows the menu's rows";
    EXPECT_EQ(view->backgroundColor(), QColor(200, 30, 30));
    ASSERT_NE(view->backgroundPopoverView(), nullptr);
    EXPECT_EQ(view->backgroundPopoverView()->parentWidget(), view->window());
    menu.close();

    // The same menu object is shown again after the unbinding, so the content view has to be
    // chosen at each show and not kept from the first.
    RVBaseInjectorService::unbindProtocol<RVSuperMenuContentDisplaying>();
    menu.show(anchor);
    QWidget* plain = menu.popoverController()->content();
    // This cast would also accept a class derived from RVSuperMenuView, so the next check rules
    // the extension's view out.
    EXPECT_NE(qobject_cast<RVSuperMenuView*>(plain), nullptr);
    EXPECT_EQ(qobject_cast<RVExtSuperMenuView*>(plain), nullptr);
    EXPECT_TRUE(backgroundsIn(plain->window()).isEmpty());
    menu.close();
}

TEST_F(ExtSuperMenu, AMenuShownTwiceHasOneBackgroundThatKeepsThePopoversOutline)
{
    menu.show(anchor);
    menu.close();
    menu.show(anchor);
    dropDeleted();
    auto* view = qobject_cast<RVExtSuperMenuView*>(menu.popoverController()->content());
    ASSERT_NE(view, nullptr);
    QWidget* popover = view->window();
    ASSERT_EQ(backgroundsIn(popover).size(), 1);

    // A new colour reaches the background, which paints inside the body and not past its corners.
    view->setBackgroundColor(QColor(20, 180, 40));
    const QImage shot = popover->grab().toImage();
    // Four pixels in from the content's left edge at half height: clear of the rounded corners.
    const QPoint inBody = view->geometry().topLeft() + QPoint(4, view->height() / 2);
    EXPECT_EQ(shot.pixelColor(inBody).rgb(), QColor(20, 180, 40).rgb());
    // With a corner radius of 8 the last pixel of the image lies outside the arc, so a background
    // painted as a full rectangle would show up here as a non-zero alpha.
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() - 1).alpha(), 0) << "a rounded corner stays clear";
    menu.close();
}

} // namespace
