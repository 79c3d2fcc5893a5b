#pragma once
// Debug settings of a window's rendering: whether low-resolution passes run and how large they are.
// Each value can be changed in the user defaults under its own name.
#include <QSizeF>

#include <atomic>

class RVCorDebugModel {
public:
    RVCorDebugModel();

    bool enableLowRes() const { return m_enableLowRes; }
    void setEnableLowRes(bool v) { m_enableLowRes = v; }
    double lowresRetinaScale() const { return m_lowresRetinaScale; }
    double lowresNonRetinaScale() const { return m_lowresNonRetinaScale; }
    double minSideLength() const { return m_minSideLength; }
    double maxSideLength() const { return m_maxSideLength; }

    // A low-resolution size for `size`: the shorter side raised to minSideLength, then the whole
    // scaled down when the longer side of `size` exceeds maxSideLength. A zero size stays zero.
    QSizeF properSizeFromSize(QSizeF size) const;

private:
    std::atomic<bool> m_enableLowRes{true};
    double m_lowresRetinaScale = 0.6;
    double m_lowresNonRetinaScale = 0.85;
    double m_minSideLength = 200;
    double m_maxSideLength = 1700;
};
