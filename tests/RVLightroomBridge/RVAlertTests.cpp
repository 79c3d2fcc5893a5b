// The launcher's error window: its layout and its OK button.
#include "RVAlert.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

// Builds the error window from a title and a message and checks its geometry in pixels, then
// clicks OK. The parts are looked up by object name, so those names belong to the contract with
// the window code. The second test gives a message too long for the standard height and expects
// the window to grow downwards.
TEST(RVAlert, LaysOutIconTitleMessageAndOK)
{
    RVAlert alert;
    alert.setTitle(QStringLiteral("Error"));
    alert.setMessage(QStringLiteral("Could not find Corvane Varion on your computer."));
    // The caller owns the window, so the pointer is taken over at once.
    std::unique_ptr<QDialog> window(alert.makeWindow());

    EXPECT_EQ(window->size(), QSize(450, 140));
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("okButton"));
    auto* icon = window->findChild<QLabel*>(QStringLiteral("iconView"));
    auto* title = window->findChild<QLabel*>(QStringLiteral("titleLabel"));
    auto* message = window->findChild<QLabel*>(QStringLiteral("messageLabel"));
    ASSERT_TRUE(ok && icon && title && message);

    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(ok->width(), 80);
    // QRect::right() is left + width - 1, hence the + 1. The button's edge lies at 430 and, being
    // 80 wide, it starts at 350.
    EXPECT_EQ(ok->geometry().right() + 1, 450 - 20);
    EXPECT_EQ(ok->geometry().bottom() + 1, 140 - 20);
    EXPECT_EQ(icon->pos(), QPoint(20, 20));
    EXPECT_EQ(title->text(), QStringLiteral("Error"));
    EXPECT_TRUE(title->font().bold());
    // The left margin of 20, the icon's width and a gap of 8.
    EXPECT_EQ(title->pos(), QPoint(icon->width() + 28, 20));
    EXPECT_EQ(message->x(), title->x());
    EXPECT_EQ(message->y(), title->geometry().bottom() + 1 + 8);

    window->show();
    ok->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
}

TEST(RVAlert, ALongMessageShowsWholeInsideTheWindow)
{
    RVAlert alert;
    alert.setTitle(QStringLiteral("Error"));
    alert.setMessage(QStringLiteral("Could not find Corvane Varion on your computer. It was looked for in "
                                    "/opt/a/very/long/folder/name/that/goes/on/and/on/Corvane Varion and beside the launcher."));
    std::unique_ptr<QDialog> window(alert.makeWindow());
    auto* message = window->findChild<QLabel*>(QStringLiteral("messageLabel"));
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("okButton"));
    ASSERT_TRUE(message && ok);
    // The width is fixed; just the height may grow.
    EXPECT_EQ(window->width(), 450);
    EXPECT_GE(window->height(), 140);
    EXPECT_TRUE(window->rect().contains(message->geometry())) << "the message lies wholly inside the window";
    EXPECT_LE(message->geometry().bottom(), ok->geometry().top()) << "and above the button";
    // heightForWidth() gives the height the wrapped text needs, so a smaller label would cut lines
    // off.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
    EXPECT_EQ(ok->geometry().bottom() + 1, window->height() - 20);
}
