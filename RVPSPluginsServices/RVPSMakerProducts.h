#pragma once
// The maker's own products offered in the plug-ins menu: each with its menu tag, the name a user
// reads, the word its folder in the maker's support folder carries, the external-properties key of
// its purchase link, and the desktop identifiers of its editions (an edition counts as installed
// when a desktop entry of that identifier is found).
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace RVPSMakerProducts {

constexpr int64_t kSeparatorTag = 50;
constexpr int64_t kOpenPluginTag = 1309;
constexpr int64_t kRecentPluginTag = 1310;
constexpr int64_t kOtherPluginTag = 1311;
constexpr int64_t kAmbriskTag = 1312;
constexpr int64_t kCorvaneTag = 1308;

struct Product {
    int64_t tag;
    QString uiName;
    QString folderWord;
    QString linkKey;
    QStringList editions;
};

// 1301 to 1308 and 1312; none for any other tag (logged, as the helper's lookups are).
std::optional<Product> productForTag(int64_t tag);
QString appNameForUIWhenMenuItem(int64_t tag);
QString appNameForMenuItem(int64_t tag);
QStringList bundleIdsForMenuItem(int64_t tag);

// The application-support root ($RV_APPLICATION_SUPPORT_DIR, else the data home): the maker's
// support folder "Ruvex" and the Ambrisk plug-in's own folder sit under it.
QString applicationSupportFolder();
QString supportFolder();

bool canRunAppForMenuItem(int64_t tag);
// False only when the folder name belongs to an edition of this editor's family that is not installed.
bool canRunAppForPluginName(const QString& folderName);
// The product's plug-in bundle in the support folder, or empty (Algorithms of the plug-ins menu).
QString pluginPathForMenuItem(int64_t tag);
// The record of the Ambrisk plug-in in its own folder, or empty.
QVariantMap ambrisk3PluginInfo();

} // namespace RVPSMakerProducts
