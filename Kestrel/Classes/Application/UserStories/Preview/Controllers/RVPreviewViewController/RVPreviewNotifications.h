#pragma once
// Names of the tool and engine notifications the preview controller follows that no other library
// declares yet; each value equals its name.
#include <QString>

#define RV_PREVIEW_NOTIFICATION(name) inline const QString name = QStringLiteral(#name)

// Crop, free transform, erase (their settings objects are the senders).
RV_PREVIEW_NOTIFICATION(RVCropDescParamDidChangeNotification);
RV_PREVIEW_NOTIFICATION(kRVTransformModeConfigurationDidFinish);
RV_PREVIEW_NOTIFICATION(RVTransformSettingsLockStatusDidChange);
RV_PREVIEW_NOTIFICATION(RVTransformVCDidChangeParam);
RV_PREVIEW_NOTIFICATION(kRVEraseSettingsModeDidChangeNotification);
RV_PREVIEW_NOTIFICATION(kRVErasingDidEndNotification);   // sender: the application state
// Engine layer and processor.
RV_PREVIEW_NOTIFICATION(kRVLayerDidChangeScaleTextureNotification);
RV_PREVIEW_NOTIFICATION(kRVImageProcessorMiddleBracketDataUpdated);
// The clone-and-stamp processor.
RV_PREVIEW_NOTIFICATION(RVCloneAndStampClonePointUpdated);
RV_PREVIEW_NOTIFICATION(RVCloneAndStampStampPointUpdated);
RV_PREVIEW_NOTIFICATION(RVCloneAndStampHistoryUpdated);
RV_PREVIEW_NOTIFICATION(RVCloneAndStampBeginDraw);
// The clone-and-stamp settings (the settings object is the sender); the names drop the "k".
#define RV_CLONE_SETTINGS_NOTIFICATION(name) inline const QString k##name = QStringLiteral(#name)
RV_CLONE_SETTINGS_NOTIFICATION(RVCloneAndStampBrushRadiusDidChange);
RV_CLONE_SETTINGS_NOTIFICATION(RVCloneAndStampSoftnessDidChange);
RV_CLONE_SETTINGS_NOTIFICATION(RVCloneAndStampOpacityDidChange);
RV_CLONE_SETTINGS_NOTIFICATION(RVCloneAndStampDidApply);
RV_CLONE_SETTINGS_NOTIFICATION(RVCloneAndStampEraseModeDidChange);
RV_CLONE_SETTINGS_NOTIFICATION(RVCloneAndStampHandModeDidChange);
#undef RV_CLONE_SETTINGS_NOTIFICATION
inline const QString kRVBrushControlPresetButtonPressedNotification = QStringLiteral("kRVBrushControlPresetButtonPressedNotification");

#undef RV_PREVIEW_NOTIFICATION
