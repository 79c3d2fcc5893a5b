/*
 * Turns an event key into an action with screen, category, action and label, and sends it on
 * fire(). eventKeyed looks the key up in the properties list and lets the key's shared appearance
 * object override the list's texts. The named factories only build actions through that lookup, so
 * the caller still has to fire what they return. The override list and the appearance table are
 * process-wide and unlocked, so changes to them must not run alongside lookups. Factories without
 * parameters can also be reached by name through usageEventOfFactoryNamed.
 */
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSBundleAdditions.h"

#include <QHash>

#include <optional>

namespace {

// Has no value until setAnalyticsProperties gives it one, which is how analyticsProperties tells
// "not overridden" from a list.
std::optional<QVariantMap>& propertiesOverride()
{
    static std::optional<QVariantMap> properties;
    return properties;
}

const QVariantMap& analyticsProperties()
{
    // An override replaces the bundled list as a whole; a key it lacks is not looked up in the
    // bundle. The returned reference into it holds only until the next setAnalyticsProperties.
    if (propertiesOverride())
        return *propertiesOverride();
    // Loaded on the first lookup that finds no override, then kept for the life of the process.
    static const QVariantMap bundled = RVSBundleAdditions::dictionaryFromPlistNamed(QStringLiteral("AnalyticsProperties"));
    return bundled;
}

// Table and callers share each object through the shared_ptr, so a text set on a returned
// appearance shows in every later eventKeyed for that key.
QHash<QString, std::shared_ptr<RVTrackUserAction>>& appearances()
{
    static QHash<QString, std::shared_ptr<RVTrackUserAction>> table;
    return table;
}

// The appearance's text when it has one, else the list's.
QString either(const QString& appearance, const QVariantMap& entry, const char* key)
{
    // The test is for null, not empty: an appearance text set to an empty string still wins and
    // blanks the list's text.
    return !appearance.isNull() ? appearance : entry.value(QLatin1String(key)).toString();
}

} // namespace

RVTrackUserAction::RVTrackUserAction(QString displayName, QString screen, QString category, QString action, QString label)
    : m_displayName(std::move(displayName)), m_screen(std::move(screen)), m_category(std::move(category)),
      m_action(std::move(action)), m_label(std::move(label))
{
}

void RVTrackUserAction::setAnalyticsProperties(const QVariantMap& properties)
{
    // An empty map means "back to the bundled list", so it cannot be used to install a list
    // without events.
    if (properties.isEmpty())
        propertiesOverride().reset();
    else
        propertiesOverride() = properties;
}

RVTrackUserAction RVTrackUserAction::eventKeyed(const QString& key, const QString& label)
{
    const QVariant entryValue = analyticsProperties().value(key);
    // The type is checked because toMap on, say, a plain string would give an empty map, and the
    // key would pass as an event without texts. Unknown keys end here too, with a
    // default-constructed action.
    if (key.isEmpty() || entryValue.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap entry = entryValue.toMap();
    // Not null, since the empty key was turned away above. The lookup also adds an appearance for
    // the key if it had none.
    const auto appearance = appearanceForEventKeyed(key);
    // The label has three sources in order: the argument, the appearance, the list. A null
    // argument falls through, while an empty non-null one is taken as it is.
    const QString chosenLabel = !label.isNull() ? label : either(appearance->label(), entry, "rv_label");
    return {key, either(appearance->screen(), entry, "rv_screen"), either(appearance->category(), entry, "rv_category"),
            either(appearance->action(), entry, "rv_action"), chosenLabel};
}

std::shared_ptr<RVTrackUserAction> RVTrackUserAction::appearanceForEventKeyed(const QString& key)
{
    if (key.isEmpty())
        return nullptr;
    auto& table = appearances();
    auto found = table.find(key);
    // A new appearance has only null texts, so it changes nothing until someone sets one. Later
    // calls with the same key get the same object.
    if (found == table.end())
        found = table.insert(key, std::make_shared<RVTrackUserAction>(key, QString(), QString(), QString(), QString()));
    return found.value();
}

namespace RVUsageScreens {
void fileGenericEventsUnder(const QString& key)
{
    const RVTrackUserAction source = RVTrackUserAction::eventKeyed(key);
    // A key that yields no event leaves the earlier filing as it was.
    if (!source.isEvent())
        return;
    for (const QString& generic : {QStringLiteral("Open Image"), QStringLiteral("Batch Processing")}) {
        const auto appearance = RVTrackUserAction::appearanceForEventKeyed(generic);
        // Appearance texts win over the list, so later "Open Image" and "Batch Processing" actions
        // carry this screen and category but keep their own action and label. The texts are copied
        // now; a later change to the source key does not follow.
        appearance->setScreen(source.screen());
        appearance->setCategory(source.category());
    }
}
} // namespace RVUsageScreens

void RVTrackUserAction::fire() const
{
    // Factories may return an action that is no event, for an unlisted key for example, so callers
    // can fire the result without testing it.
    if (isEvent())
        RVAnalytics::send(*this);
}

namespace RVHardwareAction {
void fire()
{
    static const QString kKey = QStringLiteral("AnalyticsHardware");
    // Set only by a reported success, so once the send has worked, later launches return here.
    if (RVUserDefaults::standard().boolForKey(kKey))
        return;
    RVAnalytics::sendHardwareWithCompletionHandler([](bool success) {
        // A failure stores false, which leaves the check above open, and the next call to fire()
        // sends again.
        RVUserDefaults::standard().setValue(kKey, success);
        RVUserDefaults::standard().synchronize();
    });
}
} // namespace RVHardwareAction

namespace {
// The key has to match an entry of the properties list exactly, or the result is a
// default-constructed action. Without a label argument the label is null, and the appearance or
// the list supplies it.
RVTrackUserAction keyed(const char* key, const QString& label = {})
{
    return RVTrackUserAction::eventKeyed(QString::fromLatin1(key), label);
}
const QString kApply = QStringLiteral("Apply");
const QString kCancel = QStringLiteral("Cancel");
} // namespace

namespace RVAppLaunchAction {
// Shares its key with standaloneExecution; the label alone tells a plugin launch from a standalone
// one.
RVTrackUserAction executedAsPluginNamed(const QString& label) { return keyed("Load IS_At Launch_App Launched", label); }
RVTrackUserAction standaloneExecution() { return keyed("Load IS_At Launch_App Launched", QStringLiteral("as Standalone")); }
RVTrackUserAction openSampleImage() { return keyed("Load IS_Welcome Screen_Open Sample Image"); }
} // namespace RVAppLaunchAction

namespace RVEditImageScreenAction {
RVTrackUserAction startEditing() { return keyed("Edit IS_Global_Start Editing"); }
// The same event as exportTo, with the label fixed, so both count under one key.
RVTrackUserAction exportToImage() { return keyed("Edit IS_Global_Export-Share", QStringLiteral("Exported To Image")); }
RVTrackUserAction exportTo(const QString& label) { return keyed("Edit IS_Global_Export-Share", label); }
RVTrackUserAction presetSelected(const QString& label) { return keyed("Edit IS_Presets Panel_Preset Selected", label); }
RVTrackUserAction presetCategorySelectied(const QString& label) { return keyed("Edit IS_Presets Panel_Presets Category", label); }
// The tools and masks follow one pattern: a function taking the label holds the key, and the apply
// and cancel variants call it with kApply or kCancel. A key changed here therefore changes for all
// three.
RVTrackUserAction cropToolEventWithLabel(const QString& label) { return keyed("Edit IS_Topbar-Menu_Crop Tool", label); }
RVTrackUserAction cropToolApply() { return cropToolEventWithLabel(kApply); }
RVTrackUserAction cropToolCanceled() { return cropToolEventWithLabel(kCancel); }
RVTrackUserAction freeTransformToolEventWithLabel(const QString& label) { return keyed("Edit IS_Topbar-Menu_Free Transform Tool", label); }
RVTrackUserAction freeTransformToolApply() { return freeTransformToolEventWithLabel(kApply); }
RVTrackUserAction freeTransformToolCanceled() { return freeTransformToolEventWithLabel(kCancel); }
RVTrackUserAction cloneAndStampToolEventWithLabel(const QString& label) { return keyed("Edit IS_Topbar-Menu_Clone & Stamp Tool", label); }
RVTrackUserAction cloneAndStampToolApply() { return cloneAndStampToolEventWithLabel(kApply); }
RVTrackUserAction cloneAndStampToolCanceled() { return cloneAndStampToolEventWithLabel(kCancel); }
RVTrackUserAction eraseToolEventWithLabel(const QString& label) { return keyed("Edit IS_Topbar-Menu_Erase Tool", label); }
RVTrackUserAction eraseToolApply() { return eraseToolEventWithLabel(kApply); }
RVTrackUserAction eraseToolCanceled() { return eraseToolEventWithLabel(kCancel); }
RVTrackUserAction usedPlugin(const QString& label) { return keyed("Edit IS_Topbar-Menu_Plugin Used", label); }
// Passes no label, so the reported one comes from the appearance or the list.
RVTrackUserAction singleViewMode() { return keyed("Edit IS_Topbar-Menu_Single View Mode"); }
RVTrackUserAction addCustomPresetPack(const QString& label) { return keyed("Edit IS_Topbar-Menu_Add CustomPresetPack", label); }
RVTrackUserAction presetCreation() { return keyed("Edit IS_Edit Panel_Preset Created"); }
RVTrackUserAction filterAdded(const QString& label) { return keyed("Edit IS_Edit Panel_Filter Added", label); }
RVTrackUserAction filterRemoved() { return keyed("Edit IS_Edit Panel_Filter Removed"); }
RVTrackUserAction filterBlendSelection(const QString& label) { return keyed("Edit IS_Edit Panel_Filter Blend Selected", label); }
RVTrackUserAction filterReset(const QString& label) { return keyed("Edit IS_Edit Panel_Reset Filters", label); }
// Uses the key of filterReset, with "Reset All" in the place where that one takes its caller's
// label.
RVTrackUserAction filterResetAll() { return keyed("Edit IS_Edit Panel_Reset Filters", QStringLiteral("Reset All")); }
RVTrackUserAction layerAdded(const QString& label) { return keyed("Edit IS_Edit Panel_Layer Added", label); }
RVTrackUserAction layerRemoved() { return keyed("Edit IS_Edit Panel_Layer Removed"); }
RVTrackUserAction layerBlendSelection(const QString& label) { return keyed("Edit IS_Edit Panel_Layer Blend Selected", label); }
RVTrackUserAction luminosityMaskCreation() { return keyed("Edit IS_Edit Panel_Create LuminosityMask"); }
RVTrackUserAction gradientMaskEventWithLabel(const QString& label) { return keyed("Edit IS_Edit Panel_Gradient Mask", label); }
RVTrackUserAction gradientMaskApplied() { return gradientMaskEventWithLabel(kApply); }
RVTrackUserAction gradientMaskCancelled() { return gradientMaskEventWithLabel(kCancel); }
RVTrackUserAction radialMaskEventWithLabel(const QString& label) { return keyed("Edit IS_Edit Panel_Radial Mask", label); }
RVTrackUserAction radialMaskApplied() { return radialMaskEventWithLabel(kApply); }
RVTrackUserAction radialMaskCancelled() { return radialMaskEventWithLabel(kCancel); }
// Takes any label in spite of its name; the cancelled variant goes through it too.
RVTrackUserAction maskingBrushAppliedEventWithLabel(const QString& label) { return keyed("Edit IS_Edit Panel_Masking Brush", label); }
RVTrackUserAction maskingBrushApplied() { return maskingBrushAppliedEventWithLabel(kApply); }
RVTrackUserAction maskingBrushCancelled() { return maskingBrushAppliedEventWithLabel(kCancel); }
RVTrackUserAction transformEventWithLabel(const QString& label) { return keyed("Edit IS_Edit Panel_Transform", label); }
RVTrackUserAction transformApplied() { return transformEventWithLabel(kApply); }
RVTrackUserAction transformCancelled() { return transformEventWithLabel(kCancel); }
RVTrackUserAction lensCorrectionEventWithLabel(const QString& label) { return keyed("Edit IS_Edit Panel_Lens Correction", label); }
RVTrackUserAction lensCorrectionApplied() { return lensCorrectionEventWithLabel(kApply); }
RVTrackUserAction lensCorrectionCancelled() { return lensCorrectionEventWithLabel(kCancel); }
} // namespace RVEditImageScreenAction

namespace RVGenericAction {
// Its screen and category depend on the last fileGenericEventsUnder call, as this is one of the
// two keys filed there.
RVTrackUserAction openImageAddingLabel(const QString& label) { return keyed("Open Image", label); }
RVTrackUserAction openImageInRAW(bool raw) { return openImageAddingLabel(raw ? QStringLiteral("RAW") : QStringLiteral("non-RAW")); }
// For when it is not known whether the image is RAW: the null label leaves the choice to the
// appearance or the list.
RVTrackUserAction openImageInRAWUndefined() { return keyed("Open Image"); }
// The other key that fileGenericEventsUnder files, so its screen and category can change while the
// program runs.
RVTrackUserAction batchProcessingEventWithLabel(const QString& label) { return keyed("Batch Processing", label); }
RVTrackUserAction batchProcessingWithLabel(const QString& label) { return batchProcessingEventWithLabel(label); }
RVTrackUserAction batchProcessingProcessed() { return batchProcessingEventWithLabel(QStringLiteral("Processed")); }
// Spelled out here with the same text as kCancel.
RVTrackUserAction batchProcessingCanceled() { return batchProcessingEventWithLabel(QStringLiteral("Cancel")); }
} // namespace RVGenericAction

namespace RVOnBoardingAction {
RVTrackUserAction launched() { return keyed("Onboarding launched"); }
RVTrackUserAction getStarted() { return keyed("GetStarted clicked"); }
RVTrackUserAction addFolder() { return keyed("Add folder"); }
RVTrackUserAction changeCatalog() { return keyed("Change catalog"); }
RVTrackUserAction modify() { return keyed("Modify"); }
RVTrackUserAction passedSreen(int screen)
{
    // Only screens 2 to 8 give a keyed action: 3 looks up "3screen passed", while 1 or 9 gives a
    // default-constructed action.
    if (screen < 2 || screen > 8)
        return {};
    return RVTrackUserAction::eventKeyed(QStringLiteral("%1screen passed").arg(screen));
}
RVTrackUserAction letsGo() { return keyed("Let's go clicked"); }
} // namespace RVOnBoardingAction

namespace RVLaunchStatistics {
void openedAsPlugin(int number)
{
    const QString name = QStringLiteral("Opened As Plugin");
    // Built directly instead of through eventKeyed, so it needs no entry in the list and ignores
    // appearances. The name serves as both display name and action, screen and category stay null,
    // and the count is the label: 5 is sent as "5". It is fired at once, so the caller gets
    // nothing back.
    RVTrackUserAction(name, QString(), QString(), name, QString::number(number)).fire();
}
} // namespace RVLaunchStatistics

// Lets a caller that has only a name, such as one read from data, create the action. The name is
// matched exactly, including case.
RVTrackUserAction usageEventOfFactoryNamed(const QString& factory)
{
    using Factory = RVTrackUserAction (*)();
    // Built on the first call. The common function type takes no arguments, so factories that need
    // a label or a number cannot be listed, and a new parameterless one must be added by hand to
    // be found.
    static const QHash<QString, Factory> factories = {
        {QStringLiteral("standaloneExecution"), RVAppLaunchAction::standaloneExecution},
        {QStringLiteral("openSampleImage"), RVAppLaunchAction::openSampleImage},
        {QStringLiteral("startEditing"), RVEditImageScreenAction::startEditing},
        {QStringLiteral("exportToImage"), RVEditImageScreenAction::exportToImage},
        {QStringLiteral("cropToolApply"), RVEditImageScreenAction::cropToolApply},
        {QStringLiteral("cropToolCanceled"), RVEditImageScreenAction::cropToolCanceled},
        {QStringLiteral("freeTransformToolApply"), RVEditImageScreenAction::freeTransformToolApply},
        {QStringLiteral("freeTransformToolCanceled"), RVEditImageScreenAction::freeTransformToolCanceled},
        {QStringLiteral("cloneAndStampToolApply"), RVEditImageScreenAction::cloneAndStampToolApply},
        {QStringLiteral("cloneAndStampToolCanceled"), RVEditImageScreenAction::cloneAndStampToolCanceled},
        {QStringLiteral("eraseToolApply"), RVEditImageScreenAction::eraseToolApply},
        {QStringLiteral("eraseToolCanceled"), RVEditImageScreenAction::eraseToolCanceled},
        {QStringLiteral("singleViewMode"), RVEditImageScreenAction::singleViewMode},
        {QStringLiteral("presetCreation"), RVEditImageScreenAction::presetCreation},
        {QStringLiteral("filterRemoved"), RVEditImageScreenAction::filterRemoved},
        {QStringLiteral("filterResetAll"), RVEditImageScreenAction::filterResetAll},
        {QStringLiteral("layerRemoved"), RVEditImageScreenAction::layerRemoved},
        {QStringLiteral("luminosityMaskCreation"), RVEditImageScreenAction::luminosityMaskCreation},
        {QStringLiteral("gradientMaskApplied"), RVEditImageScreenAction::gradientMaskApplied},
        {QStringLiteral("gradientMaskCancelled"), RVEditImageScreenAction::gradientMaskCancelled},
        {QStringLiteral("radialMaskApplied"), RVEditImageScreenAction::radialMaskApplied},
        {QStringLiteral("radialMaskCancelled"), RVEditImageScreenAction::radialMaskCancelled},
        {QStringLiteral("maskingBrushApplied"), RVEditImageScreenAction::maskingBrushApplied},
        {QStringLiteral("maskingBrushCancelled"), RVEditImageScreenAction::maskingBrushCancelled},
        {QStringLiteral("transformApplied"), RVEditImageScreenAction::transformApplied},
        {QStringLiteral("transformCancelled"), RVEditImageScreenAction::transformCancelled},
        {QStringLiteral("lensCorrectionApplied"), RVEditImageScreenAction::lensCorrectionApplied},
        {QStringLiteral("lensCorrectionCancelled"), RVEditImageScreenAction::lensCorrectionCancelled},
        {QStringLiteral("openImageInRAWUndefined"), RVGenericAction::openImageInRAWUndefined},
        {QStringLiteral("batchProcessingProcessed"), RVGenericAction::batchProcessingProcessed},
        {QStringLiteral("batchProcessingCanceled"), RVGenericAction::batchProcessingCanceled},
    };
    // A name that is not in the table gives a null pointer, which the next line turns into a
    // default-constructed action instead of a call.
    const Factory make = factories.value(factory);
    return make ? make() : RVTrackUserAction();
}
