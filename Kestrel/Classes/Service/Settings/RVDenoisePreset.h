#pragma once
// One strength preset of the denoise tool, read from the bundle's "BundleDenoisePresetInfo.plist"
// (an array of dictionaries in file order), and the choice of a preset by a photo's ISO speed.
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>

struct RVDenoisePreset {
    QString name;
    QString identifier;
    std::int64_t iSOMinValue = 0;
    std::int64_t iSOMaxValue = 0;
    std::int64_t iSOAppleMinValue = 0;
    std::int64_t iSOAppleMaxValue = 0;
    std::int64_t discreteValue = 0;
    QVariantList effectsInfo;

    // Missing or mistyped numbers read as 0.
    static RVDenoisePreset fromDictionary(const QVariantMap& dictionary);
    // The presets of a file; none when it is missing or not an array.
    static QList<RVDenoisePreset> presetsFromFile(const QString& path);
    // The bundle's presets, read once.
    static const QList<RVDenoisePreset>& bundlePresets();

    // The first preset whose range for this kind of camera holds `iso` (bounds inclusive; a range
    // whose bounds are equal never matches), else the first preset; -1 without presets.
    static int indexForISO(const QList<RVDenoisePreset>& presets, double iso, bool appleCamera);
};
