#pragma once
// Settings objects of crop, denoise, free transform and clone and stamp; the application state
// makes and holds one of each per window.
#include "RVBaseSettings.h"

#include "RVCropModeSettings.h"
#include "RVDenoiseSettings.h"
#include "RVTransformSettings.h"

#include <cmath>
#include <optional>

// Clone and stamp: the brush (radius 5 to 200, softness and opacity 0 to 100) and the erase,
// adjust and temporary hand flags. Each value announces its own changes; apply() asks the canvas
// to turn the strokes into a layer.
class RVCloneAndStampSettings : public RVBaseSettings {
public:
    static inline const QString kEraseModeDidChange = QStringLiteral("RVCloneAndStampEraseModeDidChange");
    static inline const QString kAdjustModeDidChange = QStringLiteral("RVCloneAndStampAdjustModeDidChange");
    static inline const QString kHandModeDidChange = QStringLiteral("RVCloneAndStampHandModeDidChange");
    static inline const QString kBrushRadiusDidChange = QStringLiteral("RVCloneAndStampBrushRadiusDidChange");
    static inline const QString kSoftnessDidChange = QStringLiteral("RVCloneAndStampSoftnessDidChange");
    static inline const QString kOpacityDidChange = QStringLiteral("RVCloneAndStampOpacityDidChange");
    static inline const QString kDidApply = QStringLiteral("RVCloneAndStampDidApply");

    RVCloneAndStampSettings()
    {
        m_sizeValues = {5, 200, 50};
        m_opacityValues = {0, 100, 100};
        m_opacity = 100;
    }
    bool isEraseMode() const { return m_eraseMode; }
    void setEraseMode(bool on) { setFlag(m_eraseMode, on, kEraseModeDidChange); }
    bool isAdjustMode() const { return m_adjustMode; }
    void setAdjustMode(bool on) { setFlag(m_adjustMode, on, kAdjustModeDidChange); }
    bool isHandMode() const { return m_handMode; }
    void setTemporaryHandMode(bool on) { setFlag(m_handMode, on, kHandModeDidChange); }
    bool isEraseBrush() const override { return m_eraseMode; }

    void changeCloneBrushRadiusWithStep(int step) { changeBrushRadiusWithStep(step); }
    void changeCloneSoftnessWithStep(int step) { changeSoftnessWithStep(step); }
    // The keys step by whole units here.
    void stepBrushSize(double step) override { changeBrushRadiusWithStep(int(std::trunc(step))); }
    void stepBrushSoftness(double step) override { changeSoftnessWithStep(int(std::trunc(step))); }
    bool isCloneBrushRadiusMin() const { return m_brushRadius <= double(m_sizeValues.min); }
    bool isCloneBrushRadiusMax() const { return m_brushRadius >= double(m_sizeValues.max); }
    bool isCloneSoftnessMin() const { return isSoftnessMin(); }
    bool isCloneSoftnessMax() const { return isSoftnessMax(); }

    // Always posts: the canvas turns the strokes into a layer, or lets the mode go without one.
    void apply() { RVNotificationCenter::defaultCenter().post(kDidApply, this); }

protected:
    void brushRadiusDidChange() override { RVNotificationCenter::defaultCenter().post(kBrushRadiusDidChange, this); }
    void softnessDidChange() override { RVNotificationCenter::defaultCenter().post(kSoftnessDidChange, this); }
    void opacityDidChange() override { RVNotificationCenter::defaultCenter().post(kOpacityDidChange, this); }

private:
    void setFlag(bool& flag, bool on, const QString& name)
    {
        if (flag == on)
            return;
        flag = on;
        RVNotificationCenter::defaultCenter().post(name, this);
    }
    bool m_eraseMode = false;
    bool m_adjustMode = false;
    bool m_handMode = false;
};
