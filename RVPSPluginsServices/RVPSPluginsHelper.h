#pragma once
// The filter plug-ins the editor offers: plug-ins found in the plug-in folders, those the user
// opened, the recent ones (newest first, at most four, kept in the user defaults), and the run of
// one of them on an image file.
#include "RVPSFilterLauncher.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <QList>
#include <QSet>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class RVPSPluginsHelper {
public:
    // One row of the plug-ins menu: a separator, an item with its tag (and, for a recent or other
    // plug-in, the index of its record), or the "Other" submenu. `localized` titles are keys.
    struct MenuEntry {
        int64_t tag = 0;
        QString title;
        bool localized = false;
        int64_t index = -1;
        QList<MenuEntry> submenu;
        bool isSeparator() const { return title.isEmpty() && submenu.isEmpty(); }
    };
    // 1301; 50 and 1310 when there are recent plug-ins; 50 and 1311.
    static QList<int64_t> pluginMenuTags();
    // The menu of those tags. A product's item is there when `requiredTags` is not given or holds
    // its tag, or when its plug-in is installed.
    static QList<MenuEntry> pluginsMenuEntries(const std::optional<QSet<int64_t>>& requiredTags = std::nullopt);

    static inline const QString kPluginPathKey = QStringLiteral("RVPSPluginsHelperPluginPathKey");
    static inline const QString kPluginNameKey = QStringLiteral("RVPSPluginsHelperPluginNameKey");
    static inline const QString kRecentPluginsKey = QStringLiteral("RVRecentPluginsInfoKey");
    static inline const QString kOtherPluginsKey = QStringLiteral("RVOtherPluginsInfoKey");
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();
    static constexpr int kMaximumRecent = 4;

    // {path, name} of a filter bundle, or empty: not a filter, unreadable resource, or a bundle
    // whose name ends in "Filter".
    static QVariantMap pluginInfoAtPath(const QString& path);

    static QVariantList recentPluginsInfo();
    static QVariantMap saveToRecentPluginAtPath(const QString& path);
    static void saveToRecentPluginInfo(const QVariantMap& info);
    static QVariantMap saveToOtherPluginAtPath(const QString& path);
    // Plug-ins in the plug-in folders (searched once per process), then those the user added.
    static QVariantList otherPluginsInfo();
    // The folders searched: "Adobe/Plug-Ins" under each of the user's and the system's data folders.
    static QStringList pluginFolders();
    static void searchForPSPluginsAtPath(const QString& folder, QVariantList& result);

    // Filters the image file in place through the launcher; `completion` (main thread, once) hears
    // None when the filtered image replaced the file, else why nothing changed.
    static std::shared_ptr<RVPSFilterTask> launchPlugin(const QString& pluginPath, const QString& imagePath,
                                                        const QString& originalName, const QByteArray& exifData,
                                                        std::function<void(RVPSFilterFailure)> completion);

    static int64_t selectedRecentPluginMenuIndex();
    static void setSelectedRecentPluginMenuIndex(int64_t index);
    static int64_t selectedPhotoshopPluginMenuIndex();
    static void setSelectedPhotoshopPluginMenuIndex(int64_t index);

    // Forgets the lists read so far (tests that change the defaults or the folders).
    static void resetForTesting();
};
