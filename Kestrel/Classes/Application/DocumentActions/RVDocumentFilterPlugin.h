#pragma once
// Runs a filter plug-in on the document: the current edit is rendered at full size, written into
// the history's resources, filtered in place by the filter host, and added as a new image layer
// directly above the active one, as one undo step. While the filter runs the window shows a modal
// sheet whose Cancel ends it; a run that gives nothing changes nothing, and one that failed says why
// in an alert.
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>

class RVDocument;

namespace RVDocumentFilterPlugin {

// Plug-ins menu tags.
constexpr int64_t kOpenPluginTag = 1309;
constexpr int64_t kRecentPluginTag = 1310;
constexpr int64_t kOtherPluginTag = 1311;

inline const QString kRVMainModelPluginLauncherTaskDidStart = QStringLiteral("kRVMainModelPluginLauncherTaskDidStart");
inline const QString kRVMainModelPluginLauncherTaskDidEnd = QStringLiteral("kRVMainModelPluginLauncherTaskDidEnd");

struct Hooks {
    // The open panel for one plug-in bundle; empty when cancelled.
    std::function<QString()> choosePlugin;
    // Told when the run ended (also when cancelled or failed): true when a layer was added.
    std::function<void(bool added)> done;
    // A product of the maker that is not installed: "OK" and "Discover <name>", which opens the link.
    std::function<void(const QString& productName, const QString& link)> showDiscoverAlert;
    std::function<void(const QString& link)> openLink;
};
Hooks standardHooks();

// The menu's choice: the selected indexes are already stored in RVPSPluginsHelper.
void launchPluginForMenuItem(RVDocument& document, int64_t tag, const Hooks& hooks = standardHooks());
// "<name> layer", the name without "..." (the file's base name when no name is given).
QString layerNameForPlugin(const QString& pluginPath, const QString& name);
void launchPluginWithPath(RVDocument& document, const QString& pluginPath, const QString& name, const Hooks& hooks);
// The product's purchase link from the external properties, or empty.
QString purchaseLinkForMenuItem(int64_t tag);

} // namespace RVDocumentFilterPlugin
