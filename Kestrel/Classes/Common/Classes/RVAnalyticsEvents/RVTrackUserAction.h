#pragma once
// Usage events: a key naming the event and four texts, screen, category, action and label, taken
// from the bundle list "AnalyticsProperties" under the key. The label is the caller's, else the
// key's appearance's, else the list's; the other texts the appearance's, else the list's. A key the
// list does not hold has no event, and firing it does nothing. Events go to the local usage log
// only. Main thread only.
#include "RVServices/RVAnalytics.h"

#include <QVariantMap>

#include <memory>

class RVTrackUserAction : public RVUserTracking {
public:
    RVTrackUserAction() = default;   // no event
    RVTrackUserAction(QString displayName, QString screen, QString category, QString action, QString label);

    // Empty for a key without properties, whatever the label.
    static RVTrackUserAction eventKeyed(const QString& key, const QString& label = {});
    // The texts that take the place of the list's for every later event of the key; the same
    // object for the same key, none for an empty key.
    static std::shared_ptr<RVTrackUserAction> appearanceForEventKeyed(const QString& key);
    // The properties in use; tests give their own (an empty map returns to the bundle's).
    static void setAnalyticsProperties(const QVariantMap& properties);

    bool isEvent() const { return !m_displayName.isEmpty(); }
    QString displayName() const override { return m_displayName; }
    QString screen() const override { return m_screen; }
    QString category() const override { return m_category; }
    QString action() const override { return m_action; }
    QString label() const override { return m_label; }
    void setScreen(const QString& v) { m_screen = v; }
    void setCategory(const QString& v) { m_category = v; }
    void setAction(const QString& v) { m_action = v; }
    void setLabel(const QString& v) { m_label = v; }

    void fire() const;

private:
    QString m_displayName, m_screen, m_category, m_action, m_label;
};

// The event of a factory without arguments, named as the factory is ("openSampleImage"), for
// callers that report through a name; no event for any other name.
RVTrackUserAction usageEventOfFactoryNamed(const QString& factory);

// The generic events ("Open Image", "Batch Processing") filed under the screen and category of the
// event `key` from now on: the open-image screen files them under the launch, a loaded document
// under the editing screen.
namespace RVUsageScreens {
inline const QString kLaunch = QStringLiteral("Load IS_At Launch_App Launched");
inline const QString kEditing = QStringLiteral("Edit IS_Topbar-Menu_Crop Tool");
void fileGenericEventsUnder(const QString& key);
} // namespace RVUsageScreens

// The statistics number of a launch by a host (92 to 95).
namespace RVLaunchStatistics {
void openedAsPlugin(int number);
}

// The hardware report, once per installation: a successful report sets "AnalyticsHardware".
namespace RVHardwareAction {
void fire();
}

namespace RVAppLaunchAction {
RVTrackUserAction executedAsPluginNamed(const QString& label);
RVTrackUserAction standaloneExecution();
RVTrackUserAction openSampleImage();
} // namespace RVAppLaunchAction

namespace RVEditImageScreenAction {
RVTrackUserAction startEditing();
RVTrackUserAction exportToImage();
RVTrackUserAction exportTo(const QString& label);
RVTrackUserAction presetSelected(const QString& label);
RVTrackUserAction presetCategorySelectied(const QString& label);
RVTrackUserAction cropToolEventWithLabel(const QString& label);
RVTrackUserAction cropToolApply();
RVTrackUserAction cropToolCanceled();
RVTrackUserAction freeTransformToolEventWithLabel(const QString& label);
RVTrackUserAction freeTransformToolApply();
RVTrackUserAction freeTransformToolCanceled();
RVTrackUserAction cloneAndStampToolEventWithLabel(const QString& label);
RVTrackUserAction cloneAndStampToolApply();
RVTrackUserAction cloneAndStampToolCanceled();
RVTrackUserAction eraseToolEventWithLabel(const QString& label);
RVTrackUserAction eraseToolApply();
RVTrackUserAction eraseToolCanceled();
RVTrackUserAction usedPlugin(const QString& label);
RVTrackUserAction singleViewMode();
RVTrackUserAction addCustomPresetPack(const QString& label);
RVTrackUserAction presetCreation();
RVTrackUserAction filterAdded(const QString& label);
RVTrackUserAction filterRemoved();
RVTrackUserAction filterBlendSelection(const QString& label);
RVTrackUserAction filterReset(const QString& label);
RVTrackUserAction filterResetAll();
RVTrackUserAction layerAdded(const QString& label);
RVTrackUserAction layerRemoved();
RVTrackUserAction layerBlendSelection(const QString& label);
RVTrackUserAction luminosityMaskCreation();
RVTrackUserAction gradientMaskEventWithLabel(const QString& label);
RVTrackUserAction gradientMaskApplied();
RVTrackUserAction gradientMaskCancelled();
RVTrackUserAction radialMaskEventWithLabel(const QString& label);
RVTrackUserAction radialMaskApplied();
RVTrackUserAction radialMaskCancelled();
RVTrackUserAction maskingBrushAppliedEventWithLabel(const QString& label);
RVTrackUserAction maskingBrushApplied();
RVTrackUserAction maskingBrushCancelled();
RVTrackUserAction transformEventWithLabel(const QString& label);
RVTrackUserAction transformApplied();
RVTrackUserAction transformCancelled();
RVTrackUserAction lensCorrectionEventWithLabel(const QString& label);
RVTrackUserAction lensCorrectionApplied();
RVTrackUserAction lensCorrectionCancelled();
} // namespace RVEditImageScreenAction

namespace RVGenericAction {
RVTrackUserAction openImageAddingLabel(const QString& label);
RVTrackUserAction openImageInRAW(bool raw);
RVTrackUserAction openImageInRAWUndefined();
RVTrackUserAction batchProcessingEventWithLabel(const QString& label);
RVTrackUserAction batchProcessingWithLabel(const QString& label);
RVTrackUserAction batchProcessingProcessed();
RVTrackUserAction batchProcessingCanceled();
} // namespace RVGenericAction

namespace RVOnBoardingAction {
RVTrackUserAction launched();
RVTrackUserAction getStarted();
RVTrackUserAction addFolder();
RVTrackUserAction changeCatalog();
RVTrackUserAction modify();
// Screens 2 to 8.
RVTrackUserAction passedSreen(int screen);
RVTrackUserAction letsGo();
} // namespace RVOnBoardingAction
