#include "RVCorDebugModel.h"

#include "RVFoundation/RVUserDefaults.h"

#include <algorithm>

RVCorDebugModel::RVCorDebugModel()
{
    const RVUserDefaults& defaults = RVUserDefaults::standard();
    auto number = [&defaults](const char* key, double fallback) {
        const QString name = QString::fromLatin1(key);
        return defaults.contains(name) && defaults.doubleForKey(name) > 0 ? defaults.doubleForKey(name) : fallback;
    };
    if (defaults.contains(QStringLiteral("enableLowRes")))
        m_enableLowRes = defaults.boolForKey(QStringLiteral("enableLowRes"));
    m_lowresRetinaScale = number("lowresRetinaScale", m_lowresRetinaScale);
    m_lowresNonRetinaScale = number("lowresNonRetinaScale", m_lowresNonRetinaScale);
    m_minSideLength = number("minSideLength", m_minSideLength);
    m_maxSideLength = number("maxSideLength", m_maxSideLength);
}

QSizeF RVCorDebugModel::properSizeFromSize(QSizeF size) const
{
    if (size.isEmpty())
        return size;
    QSizeF result = size;
    const double shorter = std::min(size.width(), size.height());
    if (shorter < m_minSideLength)
        result *= m_minSideLength / shorter;
    const double longer = std::max(size.width(), size.height());
    if (longer > m_maxSideLength)
        result *= m_maxSideLength / longer;
    return result;
}
