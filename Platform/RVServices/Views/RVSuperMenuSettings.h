#pragma once
// The look of super menus, their items and popovers. Plain records: a style is a function that
// answers a filled-in copy.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>

struct RVEdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const RVEdgeInsets&) const = default;
};

struct RVShadowSettings {
    double xOffset = 0, yOffset = 0, blurRadius = 0, opacity = 0;
    bool operator==(const RVShadowSettings&) const = default;
};

// Where a popover opens from its anchor.
enum RVPopoverArrowDirection : std::uint64_t {
    RVPopoverArrowRight = 2,      // opens at the anchor's right edge
    RVPopoverArrowLeft = 4,       // opens at the anchor's left edge
    RVPopoverArrowUp = 8,         // arrow up: opens below the anchor
    RVPopoverArrowDown = 16,      // opens above the anchor
    RVPopoverArrowAny = 64,
    RVPopoverArrowPreferBelow = 128,
};

struct RVSuperMenuItemSettings {
    QColor onStateColor = QColor(226, 111, 0);
    QColor offStateColor = Qt::white;
    QColor highlightColor = Qt::white;
    QColor selectionColor = QColor(89, 129, 182);
    double disabledStateAlpha = 0.5;
    QColor separatorColor = QColor(105, 105, 105, 102);
    double separatorLineWidth = 1;
    double leftMargin = 20;
    double rightMargin = 20;
    double separatorHeight = 9;
    QFont font;
    QString onStateImageName;
    QString highlightedOnStateImageName;

    static RVSuperMenuItemSettings defaultSettings() { return {}; }
};

struct RVSuperMenuSettings {
    bool blurBackground = false;
    double cornerRadius = 4;
    std::uint64_t arrowDirection = RVPopoverArrowUp;
    QSizeF arrowSize = QSizeF(20, 7);
    QColor color = QColor(40, 40, 40);
    QColor borderColor = Qt::transparent;
    double borderWidth = 0;
    RVShadowSettings shadow;
    double topMargin = 4;
    double bottomMargin = 4;
    RVSuperMenuItemSettings itemSettings;
    RVEdgeInsets contentEdgeInsets;
    RVEdgeInsets offsetsFromPositionView;
    QPointF popoverOffset;
    double itemsSpacing = 0;
    int senderPosition = 0;       // 0: the sender's bounds; callers may name another anchor point

    static RVSuperMenuSettings defaultSettings() { return {}; }
};
