/*
 * Keeps the preview-tuning values in step with one saved record and derives render sizes from
 * them. A setter that finds a real change stores the whole record first and then tells the
 * observers, while an equal value does neither. Restoring and resetting go through the same
 * setters, so they save and notify as well. The size computation reads just the two side lengths
 * and changes nothing.
 */
#include "RVCorDebugModel.h"

#include "RVFoundation/RVUserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kEnableLowRes = QStringLiteral("kRVCorDebugEnableLowResKey");
const QString kShowDevelopFilters = QStringLiteral("kRVCorDebugShowDevelopFiltersKey");
const QString kRetinaScale = QStringLiteral("kRVCorDebugLowResRetinaScaleKey");
const QString kNonRetinaScale = QStringLiteral("kRVCorDebugLowResNonRetinaScaleKey");
const QString kMinSide = QStringLiteral("kRVCorDebugMinSideLengthKey");
const QString kMaxSide = QStringLiteral("kRVCorDebugMaxSideLengthKey");
const QString kVersion = QStringLiteral("kRVCorDebugVersion");

// Exact comparison without a tolerance: 0.6 differs from double(0.6f), which is about 0.60000002.
// A NaN on either side counts as a change, even NaN over NaN.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }
} // namespace

RVCorDebugModel::RVCorDebugModel()
{
    restoreFromUserDefaults();
}

template <class P>
bool RVCorDebugModel::change(double& field, double value, void (P::*callback)(RVCorDebugModel*))
{
    if (!differs(field, value))
        return false;
    // Assigned before storing and notifying, because record() reads the fields and an observer
    // that asks the model must see the new value.
    field = value;
    storeInUserDefaults();
    if (callback)
        notifyObserversWithSelector(callback);
    return true;
}

template <class P>
bool RVCorDebugModel::change(bool& field, bool value, void (P::*callback)(RVCorDebugModel*))
{
    if (field == value)
        return false;
    field = value;
    storeInUserDefaults();
    notifyObserversWithSelector(callback);
    return true;
}

void RVCorDebugModel::setEnableLowRes(bool v)
{
    // Written out instead of using change(), since an atomic<bool> cannot bind to that template's
    // bool reference.
    if (m_enableLowRes == v)
        return;
    m_enableLowRes = v;
    storeInUserDefaults();
    notifyObserversWithSelector(&RVCorDebugModelObservingProtocol::debugModelDidChangeEnableLowResFlag);
}

void RVCorDebugModel::setShowDevelopFilters(bool v) { change(m_showDevelopFilters, v, &RVCorDebugModelObservingProtocol::debugModelDidChangeShowDevelopFiltersFlag); }
void RVCorDebugModel::setShowFPS(bool v) { change(m_showFPS, v, &RVCorDebugModelObservingProtocol::debugModelDidChangeShowFPSFlag); }
void RVCorDebugModel::setFastRAWOpeningEnabled(bool v) { change(m_fastRAWOpeningEnabled, v, &RVCorDebugModelObservingProtocol::debugModelDidChangeFastRAWFlag); }
void RVCorDebugModel::setLowresRetinaScale(double v) { change(m_lowresRetinaScale, v, &RVCorDebugModelObservingProtocol::debugModelDidChangeLowResRetinaScale); }
void RVCorDebugModel::setLowresNonRetinaScale(double v) { change(m_lowresNonRetinaScale, v, &RVCorDebugModelObservingProtocol::debugModelDidChangeLowResNonRetinaScale); }
void RVCorDebugModel::setMinSideLength(double v) { change(m_minSideLength, v, &RVCorDebugModelObservingProtocol::debugModelDidChangeMinSideLength); }
void RVCorDebugModel::setMaxSideLength(double v) { change(m_maxSideLength, v, &RVCorDebugModelObservingProtocol::debugModelDidChangeMaxSideLength); }
void RVCorDebugModel::setVersion(double v)
{
    // The observer type is spelled out because it cannot be deduced from nullptr. A null callback
    // means a version change is saved but not announced.
    change<RVCorDebugModelObservingProtocol>(m_version, v, nullptr);
}

void RVCorDebugModel::resetToDefault()
{
    setEnableLowRes(true);
    setShowDevelopFilters(false);
    setLowresRetinaScale(double(0.6f));
    setLowresNonRetinaScale(double(0.85f));
    setMinSideLength(200);
    setMaxSideLength(1700);
    setVersion(double(1.3f));
}

QVariantMap RVCorDebugModel::record() const
{
    // Two fields, m_showFPS and m_fastRAWOpeningEnabled, are not part of the record, so they start
    // as false in every new model.
    return {{kEnableLowRes, bool(m_enableLowRes)}, {kShowDevelopFilters, m_showDevelopFilters},
            {kRetinaScale, m_lowresRetinaScale}, {kNonRetinaScale, m_lowresNonRetinaScale},
            {kMinSide, m_minSideLength}, {kMaxSide, m_maxSideLength}, {kVersion, m_version}};
}

void RVCorDebugModel::storeInUserDefaults() const
{
    RVUserDefaults& defaults = RVUserDefaults::standard();
    defaults.setValue(kRVCorDebugStoreKey, record());
    defaults.synchronize();
}

void RVCorDebugModel::restoreFromUserDefaults()
{
    const QVariant stored = RVUserDefaults::standard().value(kRVCorDebugStoreKey);
    const QVariantMap saved = stored.toMap();
    const float version = saved.value(kVersion).toFloat();
    // Compared as float, so a version saved as double(1.3f) converts back to exactly 1.3f and
    // passes. A missing or unreadable version reads as 0 and leads to the reset, as does 1.2.
    if (stored.typeId() != QMetaType::QVariantMap || version == 0 || version < 1.3f) {
        resetToDefault();
        // The fields start at the defaults, so the reset may change none: the old record goes anyway.
        storeInUserDefaults();
        return;
    }
    auto number = [&saved](const QString& key) { return double(saved.value(key).toFloat()); };
    // Each setter that changes a field rewrites the stored record at once, with the later fields
    // not yet restored. That does no harm to the rest of the loop-free sequence, as it reads from
    // the local copy `saved`.
    setEnableLowRes(saved.value(kEnableLowRes).toBool());
    setShowDevelopFilters(saved.value(kShowDevelopFilters).toBool());
    setLowresRetinaScale(number(kRetinaScale));
    setLowresNonRetinaScale(number(kNonRetinaScale));
    setMinSideLength(number(kMinSide));
    setMaxSideLength(number(kMaxSide));
    setVersion(double(version));
}

QSizeF RVCorDebugModel::properSizeFromSize(QSizeF size) const
{
    // Also protects the divisions below, where a side of zero would be the divisor.
    if (size.isEmpty() || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return size;
    QSizeF result = size;
    // With the defaults 200 and 1700, a size of 100 x 1000 is doubled to 200 x 2000 and then
    // scaled by 0.85 to 170 x 1700. The maximum wins, so the shorter side can end below the
    // minimum.
    const double shorter = std::min(size.width(), size.height());
    if (m_minSideLength > shorter)
        result *= m_minSideLength / shorter;
    // Bounded after the raise, so the long side never ends above the maximum.
    const double longer = std::max(result.width(), result.height());
    // A maximum of zero or less means no upper bound.
    if (m_maxSideLength > 0 && longer > m_maxSideLength)
        result *= m_maxSideLength / longer;
    return result;
}
