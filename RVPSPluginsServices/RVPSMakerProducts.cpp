/*
 * Answers questions about the maker's products from one fixed table: a menu tag leads to names and
 * edition identifiers and, through the file system, to a plug-in bundle. The tag lookups share
 * find(), and pluginPathForMenuItem joins two checks, one on the folder a bundle lies in and one
 * on the product as a whole. Nothing found on disk is kept, so a call sees the folders and desktop
 * entries as they are at that moment. The Ambrisk plug-in lists no editions and is looked up
 * apart, through RVPSPluginsHelper.
 */
#include "RVPSMakerProducts.h"

#include "RVPSPluginsHelper.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVStandardPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace RVPSMakerProducts {

namespace {

const QList<Product>& products()
{
    // Built on first use and constant afterwards, so the pointers find() hands out stay valid. A
    // row with an empty edition list, as Ambrisk has, can never pass canRunAppForMenuItem.
    static const QList<Product> table = {
        {1301, QStringLiteral("Quenta HDR"), QStringLiteral("QuentaHDR"), QStringLiteral("RVMenuPluginsQuentaHDR"),
         {QStringLiteral("com.ruvex.QuentaHDR2018"), QStringLiteral("com.ruvex.QuentaHDR")}},
        {1302, QStringLiteral("Vorden"), QStringLiteral("Vorden"), QStringLiteral("RVMenuPluginsVorden"), {QStringLiteral("com.ruvex.Vorden")}},
        {1303, QStringLiteral("Zephyra"), QStringLiteral("Zephyra"), QStringLiteral("RVMenuPluginsZephyra"), {QStringLiteral("com.ruvex.Zephyra")}},
        {1304, QStringLiteral("Pellar"), QStringLiteral("Pellar"), QStringLiteral("RVMenuPluginsPellar"), {QStringLiteral("com.ruvex.Pellar")}},
        {1305, QStringLiteral("Brennic"), QStringLiteral("Brennic"), QStringLiteral("RVMenuPluginsBrennic"), {QStringLiteral("com.ruvex.Brennic")}},
        {1306, QStringLiteral("Ormelin"), QStringLiteral("Ormelin"), QStringLiteral("RVMenuPluginsOrmelin"), {QStringLiteral("com.ruvex.Ormelin")}},
        {1307, QStringLiteral("Daltrix"), QStringLiteral("Daltrix"), QStringLiteral("RVMenuPluginsDaltrix"), {QStringLiteral("com.ruvex.Daltrix")}},
        {kCorvaneTag, QStringLiteral("Corvane"), QStringLiteral("Corvane"), QStringLiteral("RVMenuPluginsCorvane"),
         {QStringLiteral("com.ruvex.Corvane"), QStringLiteral("com.ruvex.Corvane2018"), QStringLiteral("com.ruvex.CorvaneVarion")}},
        {kAmbriskTag, QStringLiteral("Ambrisk 3"), QStringLiteral("Ambrisk 3"), QStringLiteral("RVMenuPluginsAmbrisk"), {}},
    };
    return table;
}

// This editor is itself the newest edition of its family: it is installed while it runs.
const QString kThisEdition = QStringLiteral("com.ruvex.CorvaneVarion");

// Folder names of the editor family in the support folder and their editions.
std::optional<QString> editionForFolderName(const QString& name)
{
    // The match is exact and case-sensitive: "Corvane2018" has an edition, while "Corvane 2018"
    // yields nullopt and counts as a folder outside the family.
    if (name == QLatin1String("Corvane"))
        return QStringLiteral("com.ruvex.Corvane");
    if (name == QLatin1String("Corvane2018"))
        return QStringLiteral("com.ruvex.Corvane2018");
    if (name == QLatin1String("CorvaneVarion"))
        return kThisEdition;
    return std::nullopt;
}

bool isInstalled(const QString& edition)
{
    // The running edition is accepted before the disk is searched, so it needs no desktop entry.
    return edition == kThisEdition
        || !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, edition + QStringLiteral(".desktop")).isEmpty();
}

const Product* find(int64_t tag)
{
    const auto& table = products();
    const auto it = std::find_if(table.begin(), table.end(), [tag](const Product& p) { return p.tag == tag; });
    return it == table.end() ? nullptr : &*it;
}

} // namespace

std::optional<Product> productForTag(int64_t tag)
{
    const Product* product = find(tag);
    // Copies the row, so the caller may change its Product without touching the table. An unknown
    // tag gives nullopt with no log entry from here.
    return product ? std::optional(*product) : std::nullopt;
}

QString appNameForUIWhenMenuItem(int64_t tag)
{
    if (const Product* product = find(tag))
        return product->uiName;
    RV_LOG_ERROR(QStringLiteral("There is no application name that's associated with GXMenuItem = %1").arg(tag));
    return {};
}

QString appNameForMenuItem(int64_t tag)
{
    if (const Product* product = find(tag))
        return product->folderWord;
    RV_LOG_ERROR(QStringLiteral("There is no application that's associated with GXMenuItem = %1").arg(tag));
    return {};
}

QStringList bundleIdsForMenuItem(int64_t tag)
{
    // A product without editions is treated like an unknown tag: 1312 is logged and gets an empty
    // list.
    if (const Product* product = find(tag); product && !product->editions.isEmpty())
        return product->editions;
    RV_LOG_ERROR(QStringLiteral("There is no bundleId that's associated with GXMenuItem = %1").arg(tag));
    return {};
}

QString applicationSupportFolder()
{
    // A variable set to an empty string counts as not set.
    const QString given = qEnvironmentVariable("RV_APPLICATION_SUPPORT_DIR");
    return given.isEmpty() ? RVStandardPaths::xdgDataHome() : given;
}

QString supportFolder()
{
    return applicationSupportFolder() + QStringLiteral("/Ruvex");
}

bool canRunAppForMenuItem(int64_t tag)
{
    const QStringList editions = bundleIdsForMenuItem(tag);
    // One installed edition is enough. With no editions any_of is false, so an unknown tag cannot
    // run.
    return std::any_of(editions.begin(), editions.end(), isInstalled);
}

bool canRunAppForPluginName(const QString& folderName)
{
    const auto edition = editionForFolderName(folderName);
    // A folder name that stands for no edition passes, since there is nothing to check it against;
    // "Vorden" is accepted here and left to canRunAppForMenuItem.
    return !edition || isInstalled(*edition);
}

QString pluginPathForMenuItem(int64_t tag)
{
    // An unknown tag must stop here: every folder name contains the empty word, so the search
    // below would accept any product's folder.
    const QString word = appNameForMenuItem(tag);
    if (word.isEmpty())
        return {};
    const QDir support(supportFolder());
    if (!support.exists()) {
        RV_LOG_INFO(QStringLiteral("[defaultManager contentsOfDirectoryAtPath:%1 error:no such folder]").arg(support.path()));
        return {};
    }
    QStringList candidates;
    for (const QFileInfo& entry : support.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // The word may stand anywhere in the folder name, so "Corvane" also matches "Corvane2018"
        // and "CorvaneVarion". The second check then drops the folders of family editions that are
        // not installed.
        if (!entry.fileName().contains(word, Qt::CaseInsensitive) || !canRunAppForPluginName(entry.fileName()))
            continue;
        const QDir plugins(entry.filePath() + QStringLiteral("/Plug-Ins"));
        // Only direct children of Plug-Ins are looked at, and a missing Plug-Ins folder simply
        // adds nothing. A bundle with "32" in its file name is passed over.
        for (const QFileInfo& plugin : plugins.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
            if (plugin.suffix().compare(QLatin1String("plugin"), Qt::CaseInsensitive) == 0
                && !plugin.fileName().contains(QLatin1String("32")))
                candidates << plugin.filePath();
    }
    if (candidates.isEmpty())
        return {};
    // A path containing "2019" wins over the sort order, and the first such path in folder order
    // is taken.
    const auto newest = std::find_if(candidates.begin(), candidates.end(), [](const QString& p) { return p.contains(QLatin1String("2019")); });
    QString chosen;
    if (newest != candidates.end()) {
        chosen = *newest;
    } else {
        // Otherwise the last path in string order wins. Between ".../Corvane/Plug-Ins/A.plugin"
        // and ".../Corvane2018/Plug-Ins/A.plugin" it is the second, because "/" sorts before "2".
        std::sort(candidates.begin(), candidates.end());
        chosen = candidates.last();
    }
    // A bundle on disk is not enough: without an installed edition of the product the answer is
    // still empty. Tag 1308 passes every time, as its editions include the running one.
    return canRunAppForMenuItem(tag) ? chosen : QString();
}

QVariantMap ambrisk3PluginInfo()
{
    const QString folder = applicationSupportFolder() + QStringLiteral("/AmbriskLLC/Ambrisk3/Plug-Ins");
    QVariantList found;
    // The search applies the helper's own rules, so this yields the first filter bundle in name
    // order, subfolders included, and skips bundles named after the maker's other products.
    RVPSPluginsHelper::searchForPSPluginsAtPath(folder, found);
    return found.isEmpty() ? QVariantMap() : found.first().toMap();
}

} // namespace RVPSMakerProducts
