/*
 * Declares functions that return looks by value, menus and popovers in one struct and their rows
 * in the other, so a caller can adjust what it receives without altering the style for others.
 */
#pragma once
// The application's named looks of super menus, their items and popovers.
#include "RVServices/Views/RVSuperMenuSettings.h"

struct RVSuperMenuSettingsApplicationStyle {
    static RVSuperMenuSettings applicationStyle();
    static RVSuperMenuSettings applicationToolBarStyle();
    static RVSuperMenuSettings applicationToolBarStyleWithArrowUp();
    static RVSuperMenuSettings applicationSubbarStyle();
    static RVSuperMenuSettings popoverWithApplicationStyleSettings();
    static RVSuperMenuSettings popoverWithPresetsStyleSettings();
    static RVSuperMenuSettings popoverWithHistoryStyleSettings();
    static RVSuperMenuSettings popoverWithDarkStyleSettings();
    static QColor popoverBackbroundColor();
    static QColor presetPopoverBackbroundColor();
};

// The menu styles take their itemSettings from here, so a change reaches the menus built on them.
struct RVSuperMenuItemSettingsApplicationStyle {
    static RVSuperMenuItemSettings applicationStyle();
    static RVSuperMenuItemSettings applicationToolBarStyle();
    static RVSuperMenuItemSettings applicationSubbarStyle();
};
