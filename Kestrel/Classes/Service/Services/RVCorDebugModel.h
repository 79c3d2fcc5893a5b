#pragma once
// The preview-tuning settings of a window, shown and changed by the debug window: the fast
// low-resolution pass, its scales, the shortest and longest side of a preview render, whether the
// Develop filters are offered, and two flags nothing else reads. The record under
// "kRVCorDebugStoreKey" is shared by all windows and saved on every change; one older than version
// 1.3 is replaced by the defaults.
#include "RVClasses/RVAbstractModel.h"

#include <QSizeF>
#include <QVariantMap>

#include <atomic>

class RVCorDebugModel;

class RVCorDebugModelObservingProtocol : public virtual RVAbstractModelObservingProtocol {
public:
    virtual void debugModelDidChangeEnableLowResFlag(RVCorDebugModel*) {}
    virtual void debugModelDidChangeShowDevelopFiltersFlag(RVCorDebugModel*) {}
    virtual void debugModelDidChangeShowFPSFlag(RVCorDebugModel*) {}
    virtual void debugModelDidChangeFastRAWFlag(RVCorDebugModel*) {}
    virtual void debugModelDidChangeLowResRetinaScale(RVCorDebugModel*) {}
    virtual void debugModelDidChangeLowResNonRetinaScale(RVCorDebugModel*) {}
    virtual void debugModelDidChangeMinSideLength(RVCorDebugModel*) {}
    virtual void debugModelDidChangeMaxSideLength(RVCorDebugModel*) {}
};

inline const QString kRVCorDebugStoreKey = QStringLiteral("kRVCorDebugStoreKey");

class RVCorDebugModel : public RVAbstractModel {
public:
    RVCorDebugModel();   // restores the saved record

    bool enableLowRes() const { return m_enableLowRes; }
    void setEnableLowRes(bool v);
    bool showDevelopFilters() const { return m_showDevelopFilters; }
    void setShowDevelopFilters(bool v);
    bool showFPS() const { return m_showFPS; }
    void setShowFPS(bool v);
    bool fastRAWOpeningEnabled() const { return m_fastRAWOpeningEnabled; }
    void setFastRAWOpeningEnabled(bool v);
    double lowresRetinaScale() const { return m_lowresRetinaScale; }
    void setLowresRetinaScale(double v);
    double lowresNonRetinaScale() const { return m_lowresNonRetinaScale; }
    void setLowresNonRetinaScale(double v);
    double minSideLength() const { return m_minSideLength; }
    void setMinSideLength(double v);
    double maxSideLength() const { return m_maxSideLength; }
    void setMaxSideLength(double v);
    double version() const { return m_version; }
    void setVersion(double v);

    void resetToDefault();
    void storeInUserDefaults() const;
    void restoreFromUserDefaults();
    // The record as saved.
    QVariantMap record() const;

    // A render size for `size`: the shorter side raised to minSideLength, then the whole scaled down
    // so that no side exceeds maxSideLength. A zero, negative or unbounded size stays as it is.
    QSizeF properSizeFromSize(QSizeF size) const;

private:
    template <class P>
    bool change(double& field, double value, void (P::*callback)(RVCorDebugModel*));
    template <class P>
    bool change(bool& field, bool value, void (P::*callback)(RVCorDebugModel*));

    std::atomic<bool> m_enableLowRes{true};
    bool m_showDevelopFilters = false;
    bool m_showFPS = false;
    bool m_fastRAWOpeningEnabled = false;
    double m_lowresRetinaScale = double(0.6f);
    double m_lowresNonRetinaScale = double(0.85f);
    double m_minSideLength = 200;
    double m_maxSideLength = 1700;
    double m_version = double(1.3f);
};
