#pragma once
// The look store. Looks are property-list files (the look dictionary plus "UUID", "Name" and
// "Amount"), one folder per group: bundle groups under Resources/Presets, then packs, user groups
// and "Custom" under Looks/ of the shared container. Favourites are kept by UUID.
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVZipArchiveHelper.h"

#include <QList>
#include <QUrl>

#include <memory>

using RVPresetGroupPtr = std::shared_ptr<RVPresetGroupProtocol>;

class RVPresetService {
public:
    static QList<RVPresetModelPtr> allPresets();
    static QList<RVPresetGroupPtr> loadGroups();   // bundle, pack, user, "Custom"
    static QList<RVPresetModelPtr> loadPresetsFromGroupIdentifier(const QString& groupIdentifier);
    static RVPresetModelPtr extractPresetWithUUID(const QString& uuid);
    static QList<RVPresetModelPtr> sortedPresetsByName(const QList<RVPresetModelPtr>& presets);
    static QList<RVPresetModelPtr> sortedPresetsByDefault(const QList<RVPresetModelPtr>& presets);
    static bool isPresetNameAlreadyTaken(const QString& name);

    // A new look in the dictionary's "group_identifier" (an editable group; else "Custom"), named
    // by "kRVPresetIdentifierKey" (or "Name"). Answers the new UUID, empty when refused.
    static QString createPresetWithDic(const QVariantMap& look);
    static QString createPresetWithDic(const QVariantMap& look, const QString& folder);
    static bool updatePreset(const RVPresetModelPtr& preset);
    static bool updatePreset(const RVPresetModelPtr& preset, const QString& newName);
    static bool deletePreset(const RVPresetModelPtr& preset);
    static void setFavorite(bool favorite, const QString& presetUUID);
    static bool deleteGroup(const RVPresetGroupPtr& group);
    // Unpacks the pack into a new group. Any thread: the import runs in the background, reporting
    // its progress to `extraction`, whose flag cancels it.
    static bool addPresetPackWithContentOfURL(const QUrl& url, RVZipExtraction* extraction = nullptr);
    // The looks a host may offer, as an XML property list at `path`:
    // {"Groups": [{"Identifier", "Name", "Presets": [{"Name", "UUID"}]}]}, groups in store order.
    static bool storePresetsInfoToPath(const QString& path, QString* error = nullptr);

    static QString bundlePresetsPath();
    static QString containerPresetsPath();
    static QString customGroupPath();
};
