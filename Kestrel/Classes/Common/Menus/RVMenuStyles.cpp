/*
 * Builds the settings that give the application's menus, menu items and popovers their look. Some
 * styles start from another and override a few fields, so a change to applicationStyle() spreads
 * to them; others start from default settings and do not follow it. Some colours and sizes are
 * looked up in the UI properties through GXCommon, the rest are fixed here. Nothing is cached, so
 * a call builds its values again.
 */
#include "Common/Menus/RVMenuStyles.h"

#include "Common/Categories/RVWorkspaceAdditions.h"
#include "Common/Helpers/GXCommon.h"
#include "RVServices/RVSAdditions.h"

namespace {

// A grey of the given level. Level and alpha run from 0 to 1, so numbers on a 255 scale are
// divided at the call: 60 / 255.0 is about 0.235.
QColor white(double level, double alpha)
{
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
}

// A key without a colour gives an invalid QColor, which isValid() tells apart from black.
QColor uiColor(const char* key)
{
    return GXCommon::uiPropertiesColorForKey(QString::fromLatin1(key)).value_or(QColor());
}

} // namespace

RVSuperMenuSettings RVSuperMenuSettingsApplicationStyle::applicationStyle()
{
    RVSuperMenuSettings s;
    s.blurBackground = true;
    s.cornerRadius = GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVSuperMenuApplicationStyleCornerRadiusKey"));
    s.arrowDirection = RVPopoverArrowAny;
    // The colour depends on the transparency setting at the time of the call, so a settings value
    // that is kept does not follow a later change.
    s.color = popoverBackbroundColor();
    s.borderColor = white(0, 0.1f);
    s.borderWidth = 0;
    s.shadow = {0, -2, 4, 0.5};
    s.topMargin = 5;
    s.bottomMargin = 5;
    s.itemSettings = RVSuperMenuItemSettingsApplicationStyle::applicationStyle();
    s.contentEdgeInsets = {0, 3, 0, 0};
    s.offsetsFromPositionView = {2, 0, 2, 0};
    s.itemsSpacing = 0;
    return s;
}

// The application style with the arrow fixed upwards, its own offsets and the toolbar items; the
// other fields follow applicationStyle().
RVSuperMenuSettings RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle()
{
    RVSuperMenuSettings s = applicationStyle();
    s.arrowDirection = RVPopoverArrowUp;
    s.offsetsFromPositionView = {0, 0, 2, 0};
    s.itemSettings = RVSuperMenuItemSettingsApplicationStyle::applicationToolBarStyle();
    return s;
}

// Differs from applicationToolBarStyle() in arrowSize alone: the direction and item settings
// assigned here equal those it already returned.
RVSuperMenuSettings RVSuperMenuSettingsApplicationStyle::applicationToolBarStyleWithArrowUp()
{
    RVSuperMenuSettings s = applicationToolBarStyle();
    s.arrowDirection = RVPopoverArrowUp;
    s.arrowSize = QSizeF(20, 10);
    s.itemSettings = RVSuperMenuItemSettingsApplicationStyle::applicationToolBarStyle();
    return s;
}

// Starts from default settings, so unlike the toolbar styles it does not follow
// applicationStyle(); fields not named here, such as borderColor and contentEdgeInsets, keep their
// defaults.
RVSuperMenuSettings RVSuperMenuSettingsApplicationStyle::applicationSubbarStyle()
{
    RVSuperMenuSettings s;
    s.blurBackground = true;
    s.cornerRadius = 4;
    s.color = rvColorWithRGB(25, 25, 25, 0.9);
    s.shadow = {0, -2, 4, 0.5};
    s.topMargin = 4;
    s.bottomMargin = 4;
    s.arrowDirection = RVPopoverArrowUp;
    s.arrowSize = QSizeF(20, 10);
    s.itemSettings = RVSuperMenuItemSettingsApplicationStyle::applicationSubbarStyle();
    return s;
}

// Only the arrow size and the offsets are set apart from applicationStyle(), so colours, margins
// and corner radius stay shared with the menus.
RVSuperMenuSettings RVSuperMenuSettingsApplicationStyle::popoverWithApplicationStyleSettings()
{
    RVSuperMenuSettings s = applicationStyle();
    s.arrowSize = QSizeF(20, 7);
    s.offsetsFromPositionView = {4, 4, 4, 4};
    s.popoverOffset = QPointF(0, 0);
    return s;
}

// The background has a function of its own, while the items are those of the application style, so
// a change to the menu rows shows here too.
RVSuperMenuSettings RVSuperMenuSettingsApplicationStyle::popoverWithPresetsStyleSettings()
{
    RVSuperMenuSettings s;
    s.blurBackground = true;
    s.cornerRadius = 5;
    s.arrowDirection = RVPopoverArrowDown;
    s.arrowSize = QSizeF(20, 7);
    s.color = presetPopoverBackbroundColor();
    s.borderColor = white(0, 0.2f);
    s.borderWidth = 1;
    s.shadow = {0, 2, 4, 0.3};
    s.itemSettings = RVSuperMenuItemSettingsApplicationStyle::applicationStyle();
    s.contentEdgeInsets = {0, 0, 0, 0};
    return s;
}

// Built without applicationStyle(), yet the background and the items come from the same functions
// as its own, so those two follow the menus while the corner radius and border do not.
RVSuperMenuSettings RVSuperMenuSettingsApplicationStyle::popoverWithHistoryStyleSettings()
{
    RVSuperMenuSettings s;
    s.arrowSize = QSizeF(28, 11);
    s.offsetsFromPositionView = {4, 4, 4, 4};
    s.popoverOffset = QPointF(0, 0);
    s.borderWidth = 1;
    s.blurBackground = true;
    s.cornerRadius = 5;
    s.arrowDirection = RVPopoverArrowUp;
    s.color = popoverBackbroundColor();
    s.borderColor = white(0, 0.2f);
    s.shadow = {0, -2, 4, 0.3};
    s.topMargin = 4;
    s.bottomMargin = 4;
    s.itemSettings = RVSuperMenuItemSettingsApplicationStyle::applicationStyle();
    s.contentEdgeInsets = {0, 0, 0, 0};
    return s;
}

// Starts from defaultSettings() and leaves itemSettings as they come from there; the colours are
// fixed greys, independent of the UI properties.
RVSuperMenuSettings RVSuperMenuSettingsApplicationStyle::popoverWithDarkStyleSettings()
{
    RVSuperMenuSettings s = RVSuperMenuSettings::defaultSettings();
    s.cornerRadius = 4;
    s.arrowSize = QSizeF(20, 7);
    s.borderColor = white(60 / 255.0, 1);
    s.borderWidth = 1;
    s.color = RVWorkspace::reduceTransparency() ? white(23 / 255.0, 0.7) : white(57 / 255.0, 1);
    s.shadow = {0, -3, 6, 0};
    s.blurBackground = true;
    s.contentEdgeInsets = {0, 0, 0, 0};
    return s;
}

// The two keys are independent, so a new background has to be entered under both to show with and
// without reduced transparency.
QColor RVSuperMenuSettingsApplicationStyle::popoverBackbroundColor()
{
    return RVWorkspace::accessibilityDisplayShouldReduceTransparency()
        ? uiColor("RVSuperMenuApplicationStyleBackgroundColorWithoutBlurKey")
        : uiColor("RVSuperMenuApplicationStyleBackgroundColorWithBlurKey");
}

// Where transparency is not reduced, an alpha of 0.8 replaces the one the property carries;
// otherwise the property's own alpha stands. The validity check leaves a missing colour untouched
// for the caller to detect.
QColor RVSuperMenuSettingsApplicationStyle::presetPopoverBackbroundColor()
{
    QColor color = uiColor("RVPresetPopoverBackgroundColorKey");
    if (color.isValid() && !RVWorkspace::accessibilityDisplayShouldReduceTransparency())
        color.setAlphaF(0.8f);
    return color;
}

// Used by the application, presets and history looks and as the base of the toolbar items, so an
// edit here shows in all of them.
RVSuperMenuItemSettings RVSuperMenuItemSettingsApplicationStyle::applicationStyle()
{
    RVSuperMenuItemSettings s;
    s.onStateColor = uiColor("RVSuperMenuItemApplicationStyleOnStateColorKey");
    s.offStateColor = Qt::white;
    s.highlightColor = Qt::white;
    s.selectionColor = uiColor("RVSuperMenuItemApplicationStyleSelectionColorKey");
    s.disabledStateAlpha = 0.5;
    s.separatorColor = white(105 / 255.0, 0.4);
    s.separatorLineWidth = GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVSuperMenuItemApplicationStyleSeparatorLineWidth"));
    s.leftMargin = 20;
    s.rightMargin = 20;
    s.separatorHeight = GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVSuperMenuItemApplicationStyleSeparatorHeight"));
    s.onStateImageName = QStringLiteral("menu_tick_mark");
    s.highlightedOnStateImageName = QStringLiteral("menu_tick_mark");
    return s;
}

// The separator height and line width read from the UI properties are replaced by fixed numbers,
// so those two keys have no effect on toolbar rows.
RVSuperMenuItemSettings RVSuperMenuItemSettingsApplicationStyle::applicationToolBarStyle()
{
    RVSuperMenuItemSettings s = applicationStyle();
    s.disabledStateAlpha = 0.5;
    s.separatorColor = QColor::fromRgbF(0.24f, 0.24f, 0.24f, 1);
    s.leftMargin = 32;
    s.rightMargin = 32;
    s.separatorHeight = 12;
    s.separatorLineWidth = 2;
    return s;
}

// Starts from default settings, so the tick mark names and the property colours of
// applicationStyle() are not carried over.
RVSuperMenuItemSettings RVSuperMenuItemSettingsApplicationStyle::applicationSubbarStyle()
{
    RVSuperMenuItemSettings s;
    s.onStateColor = Qt::white;
    s.offStateColor = Qt::white;
    s.highlightColor = Qt::white;
    s.selectionColor = white(1, 0.2f);
    s.disabledStateAlpha = 0.5;
    s.separatorColor = white(105 / 255.0, 0.4);
    s.separatorLineWidth = 1;
    s.leftMargin = 22;
    s.rightMargin = 22;
    s.separatorHeight = 1;
    s.font = QFont(QStringLiteral("SF UI Text"));
    s.font.setPointSizeF(13);
    return s;
}
