/*
 * Derives product names from class names and keeps the factories under the pair of base type and
 * product name. One mutex guards the map, which the whole program shares.
 */
#include "RVProductClass.h"

#include <map>
#include <mutex>
#include <utility>

namespace RVProductClass {

// "RVDocument" becomes "RVCorDocument": the first "RV" is replaced. A name that already contains
// "RVCor", or has no "RV", comes back unchanged.
QString properClassName(const QString& className)
{
    if (className.contains(QLatin1String("RVCor")))
        return className;
    QString name = className;
    const qsizetype at = name.indexOf(QLatin1String("RV"));
    if (at >= 0)
        name.replace(at, 2, QStringLiteral("RVCor"));
    return name;
}

namespace detail {

namespace {
std::mutex g_mutex;
std::map<std::pair<std::type_index, QString>, Factory>& registry()
{
    static std::map<std::pair<std::type_index, QString>, Factory> classes;
    return classes;
}
} // namespace

void registerFactory(std::type_index base, const QString& productName, Factory factory)
{
    std::lock_guard lock(g_mutex);
    // Registering the same pair again replaces the earlier factory.
    registry()[{base, productName}] = std::move(factory);
}

const Factory* lookupFactory(std::type_index base, const QString& productName)
{
    std::lock_guard lock(g_mutex);
    const auto it = registry().find({base, productName});
    // The pointer outlasts the lock because std::map does not move its entries and none are erased
    // here.
    return it == registry().end() ? nullptr : &it->second;
}

} // namespace detail
} // namespace RVProductClass
