/*
 * Defines the strings under which changes of the application state are posted and observed, and
 * the keys for the values sent along. A macro derives each notification's text from its
 * identifier, so renaming such a constant also changes the string that observers match. The keys
 * at the end are spelled out by hand and keep their text when renamed.
 */
#pragma once
// Notifications of the application state and their user-info keys. Every one is posted with the
// application state as sender; each constant's value is its own name unless noted.
#include <QString>

// The # operator turns the argument into text: kRVToMode becomes a QString holding "kRVToMode".
// Being inline, each constant is one object shared by all the sources that include it.
#define RV_NOTIFICATION_NAME(name) inline const QString name = QStringLiteral(#name)

// Mode transitions.
RV_NOTIFICATION_NAME(kRVTransitStartNotification);
RV_NOTIFICATION_NAME(kRVTransitChangeCheckNotification);
RV_NOTIFICATION_NAME(kRVTransitHideSubbarNotification);
RV_NOTIFICATION_NAME(kRVTransitPreEscapeNotification);
RV_NOTIFICATION_NAME(kRVTransitPostEscapeNotification);
RV_NOTIFICATION_NAME(kRVTransitPreEnterNotification);
RV_NOTIFICATION_NAME(kRVTransitPostEnterNotification);
RV_NOTIFICATION_NAME(kRVTransitEndNotification);
// The names from here to the end of the group lack the Notification suffix, but their text is
// still the full identifier.
RV_NOTIFICATION_NAME(kRVForceShowSubbar);
RV_NOTIFICATION_NAME(kRVFromMode);
RV_NOTIFICATION_NAME(kRVCurrentMode);
RV_NOTIFICATION_NAME(kRVToMode);
RV_NOTIFICATION_NAME(kRVApplyMode);

// Panels and view flags.
RV_NOTIFICATION_NAME(kRVTopbarPresetsVisibleChangeStateNotification);
RV_NOTIFICATION_NAME(kRVTopbarAdjustersVisibleChangeStateNotification);
RV_NOTIFICATION_NAME(kRVToolbarUpdateNotification);
RV_NOTIFICATION_NAME(kRVAppStateShowInfoChangeNotification);
RV_NOTIFICATION_NAME(kRVSingleViewModeNotification);
RV_NOTIFICATION_NAME(kRVCollapseAllFiltersNotification);
RV_NOTIFICATION_NAME(kRVExpandAllFiltersNotification);
RV_NOTIFICATION_NAME(kRVFilterCatalogDidChangeVisibility);
RV_NOTIFICATION_NAME(kRVTopbarCompareNotification);
RV_NOTIFICATION_NAME(kRVTopbarQuickCompareNotification);
RV_NOTIFICATION_NAME(kRVImageFullScreenDidChangeNotification);
RV_NOTIFICATION_NAME(kRVAnimatingStatusDidChange);
RV_NOTIFICATION_NAME(kRVClippedPixelsModeDidChangeNotification);
RV_NOTIFICATION_NAME(kRVPreviewDidSelectedZoomNotification);
RV_NOTIFICATION_NAME(kRVToolbarCreateNewPresetNotification);
RV_NOTIFICATION_NAME(kRVToolbarFocusAreaAppearanceNotification);
RV_NOTIFICATION_NAME(kRVToolbarFocusAreaRegionDidChangeNotification);
RV_NOTIFICATION_NAME(kRVMaskChangeModeNotification);
RV_NOTIFICATION_NAME(kRVRadialGradientToolDidInvertNotification);
RV_NOTIFICATION_NAME(kRVPreviewConfigureOriginalImageNotification);
// No leading k in this name, and so none in its text either.
RV_NOTIFICATION_NAME(RVCroppedBackgroundDidBecomeValidNotification);
RV_NOTIFICATION_NAME(RVCroppedLowResShouldBeUpdatedNotification);
RV_NOTIFICATION_NAME(kRVWorkingProcessorDidChange);
RV_NOTIFICATION_NAME(kRVHighResImageProcessedStateDidChange);
RV_NOTIFICATION_NAME(RVPresetsShowGroupsPopoverNotification);

// Tool settings (no sender).
RV_NOTIFICATION_NAME(RVCursorDidChangeNotification);

#undef RV_NOTIFICATION_NAME

// User-info keys of the panel and flag notifications.
inline const QString kRVStatusKey = QStringLiteral("status");
// Here text and identifier differ: the user info holds "flag", not "kRVFlagKey".
inline const QString kRVFlagKey = QStringLiteral("flag");
inline const QString kRVColdPixelsShownKey = QStringLiteral("coldPixelsShown");
inline const QString kRVHotPixelsShownKey = QStringLiteral("hotPixelsShown");
// The zoom keys have general texts such as "type", which say nothing of zoom outside their own
// user info.
inline const QString kRVZoomTypeKey = QStringLiteral("type");
inline const QString kRVZoomPercentKey = QStringLiteral("percent");
inline const QString kRVZoomAnimatedKey = QStringLiteral("animated");
// Capitalised, unlike the other keys here; QString keys compare case-sensitively, so "mode" would
// not find it.
inline const QString kRVMaskModeKey = QStringLiteral("Mode");
inline const QString kRVOriginalImageKey = QStringLiteral("image");
