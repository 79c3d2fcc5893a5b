/*
 * Loads the merge options from the user defaults into a new object and writes them back. Both
 * directions use the keys below, so a changed key would lose the stored choice. The reference
 * image index takes no part and is 0 in a loaded object.
 */
#include "RVCore/RVHDRSettings.h"

#include "RVFoundation/RVUserDefaults.h"

namespace {
const QString kAlignment = QStringLiteral("RVHDRSettingsAlignment");
const QString kGhostReduction = QStringLiteral("RVHDRSettingsGhostReduction");
const QString kGhostAmount = QStringLiteral("RVHDRSettingsGhostAmount");
const QString kChromaticAberration = QStringLiteral("RVHDRSettingsChromaticAberrationReduction");
const QString kColorDenoise = QStringLiteral("RVHDRSettingsColorDenoise");
} // namespace

std::shared_ptr<RVHDRSettings> RVHDRSettings::storedSettings()
{
    auto settings = std::make_shared<RVHDRSettings>();
    const auto& defaults = RVUserDefaults::standard();
    // Only a stored value replaces the member's initial true; the ghost amount keeps its initial 1
    // in the same way. The options that start as false are read without this check.
    if (defaults.value(kAlignment).isValid())
        settings->m_alignment = defaults.boolForKey(kAlignment);
    settings->m_ghostReduction = defaults.boolForKey(kGhostReduction);
    if (defaults.value(kGhostAmount).isValid())
        settings->m_ghostAmount = defaults.integerForKey(kGhostAmount);
    settings->m_chromaticAbberationReduction = defaults.boolForKey(kChromaticAberration);
    settings->m_colorDenoise = defaults.boolForKey(kColorDenoise);
    return settings;
}

void RVHDRSettings::store()
{
    auto& defaults = RVUserDefaults::standard();
    defaults.setValue(kAlignment, m_alignment);
    defaults.setValue(kGhostReduction, m_ghostReduction);
    defaults.setValue(kGhostAmount, qint64(m_ghostAmount));
    defaults.setValue(kChromaticAberration, m_chromaticAbberationReduction);
    defaults.setValue(kColorDenoise, m_colorDenoise);
    defaults.synchronize();
}
