#pragma once
// Settings objects of crop, denoise, free transform and clone and stamp, empty until their tools
// give them fields; the application state makes and holds one of each per window.
#include "RVBaseSettings.h"

#include "RVCropModeSettings.h"
#include "RVDenoiseSettings.h"

#include <optional>

class RVTransformSettings {};

class RVCloneAndStampSettings : public RVBaseSettings {
public:
    RVCloneAndStampSettings() { m_sizeValues = {5, 200, 50}; }
    bool isEraseMode() const { return m_eraseMode; }
    void setEraseMode(bool on) { m_eraseMode = on; }
    bool isHandMode() const { return m_handMode; }
    void setTemporaryHandMode(bool on) { m_handMode = on; }
private:
    bool m_eraseMode = false;
    bool m_handMode = false;
};
