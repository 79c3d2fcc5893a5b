#pragma once
// The menus of the menu bar as a table: titles (localization keys), tags, menu actions, command
// identifiers and key equivalents. The controller gives the menus their behaviour.
#include "RVMenuAction.h"

#include <QKeySequence>
#include <QList>
#include <QString>

namespace RVMainMenuLayout {

struct Item {
    QString title;              // empty: a separator
    qint64 tag = 0;
    RVMenuAction action = RVMenuAction::None;   // an item of the controller's action table
    QString identifier;         // a command's "RVUI…" identifier, or empty
    QKeySequence key;
    QKeySequence alternateKey;  // a second key for the same item, or empty
    bool checkable = false;
    QList<Item> submenu;        // a submenu item when not empty (or when `hasSubmenu`)
    bool hasSubmenu = false;
    // Shown in the menu only: the key itself goes to the window's key handling.
    bool keyShownOnly = false;
};

struct Menu {
    QString title;
    qint64 tag = 0;
    QList<Item> items;
};

QList<Menu> menus();

} // namespace RVMainMenuLayout
