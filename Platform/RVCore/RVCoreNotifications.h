#pragma once
// Names of the notifications engine objects post on the default centre. Each is posted on the main
// thread with the posting object (as its protocol pointer) as sender; the value equals the name.
#include <QString>

#define RV_CORE_NOTIFICATION(name) inline const QString name = QStringLiteral(#name)

// Processor
RV_CORE_NOTIFICATION(kRVImageProcessorActiveLayerDidChange);
RV_CORE_NOTIFICATION(kRVImageProcessorEditedLayerWillChange);
RV_CORE_NOTIFICATION(kRVImageProcessorEditedLayerDidChange);
RV_CORE_NOTIFICATION(kRVImageProcessorDidUpdate);
RV_CORE_NOTIFICATION(kRVImageProcessorImageDidLoad);
RV_CORE_NOTIFICATION(kRVImageProcessorStateDidChange);
RV_CORE_NOTIFICATION(kRVImageProcessorLoadStateDidChangeNotification);
RV_CORE_NOTIFICATION(kRVImageProcessorCropDescriptionWillChange);
RV_CORE_NOTIFICATION(kRVImageProcessorCropDescriptionDidChange);
RV_CORE_NOTIFICATION(kRVImageProcessorLayersListDidChange);
RV_CORE_NOTIFICATION(kRVImageProcessorLayersArrangementDidChange);
RV_CORE_NOTIFICATION(kRVImageProcessorImageOrientationDidChange);
RV_CORE_NOTIFICATION(kRVImageProcessorMaskVisibilityDidChange);
RV_CORE_NOTIFICATION(kRVImageProcessorHardStateStartChangeNotification);
RV_CORE_NOTIFICATION(kRVImageProcessorHardStateFinishChangeNotification);
RV_CORE_NOTIFICATION(RVImageProcessorDidStartProcessingNotification);
RV_CORE_NOTIFICATION(RVImageProcessorDidEndProcessingNotification);

// Layer
RV_CORE_NOTIFICATION(RVLayerDidChangeSublayersNotification);
RV_CORE_NOTIFICATION(RVLayerDidAddAdjustLayerNotification);
RV_CORE_NOTIFICATION(kRVLayerEffectDidChanged);
RV_CORE_NOTIFICATION(kRVImageLayerEnableStateDidChange);
RV_CORE_NOTIFICATION(kRVImageLayerBlendModeDidChange);
RV_CORE_NOTIFICATION(kRVImageLayerAmountDidChange);
RV_CORE_NOTIFICATION(kRVImageLayerEffectsAmountDidChange);
RV_CORE_NOTIFICATION(kRVLayerDidChangeNameNotification);
RV_CORE_NOTIFICATION(kRVLayerDidChangeTransformNotification);
RV_CORE_NOTIFICATION(kRVLayerDidUpdateStateNotification);

// Mask
RV_CORE_NOTIFICATION(kRVLayerMaskDidChangeNotification);
RV_CORE_NOTIFICATION(RVLayerMaskDidChangeEnabledStateNotification);

// Effect
RV_CORE_NOTIFICATION(kRVEffectParameterDidChange);
RV_CORE_NOTIFICATION(kRVEffectPresetDidChange);
RV_CORE_NOTIFICATION(kRVEffectResetParams);
// Parameter (object: the parameter): its optional data (a chosen file, picked points, a curve) changed.
RV_CORE_NOTIFICATION(RVEffectPramaDidChangeOptionalData);

// History
RV_CORE_NOTIFICATION(RVHistoryCurrentLevelDidChangeNotification);
RV_CORE_NOTIFICATION(RVHistoryLastSavedLevelDidChangeNotification);
RV_CORE_NOTIFICATION(RVHistoryStateWillRestoreNotification);
RV_CORE_NOTIFICATION(RVHistoryStateDidRestoreNotification);

// User-info keys
RV_CORE_NOTIFICATION(kRVChangedParameterUserInfoKey);   // the parameter (RVEffectParameterPtr)
RV_CORE_NOTIFICATION(kRVHistoryStateKey);               // the restored active layer's serialization
RV_CORE_NOTIFICATION(kRVSerializationOptionsSaveDCPKey);

#undef RV_CORE_NOTIFICATION
