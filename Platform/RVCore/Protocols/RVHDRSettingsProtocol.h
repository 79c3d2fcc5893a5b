#pragma once
// The options of an HDR merge, as the merge screens edit them.
#include <cstdint>

class RVHDRSettingsProtocol {
public:
    virtual ~RVHDRSettingsProtocol() = default;
    virtual bool alignment() const = 0;
    virtual void setAlignment(bool on) = 0;
    virtual bool ghostReduction() const = 0;
    virtual void setGhostReduction(bool on) = 0;
    virtual std::int64_t ghostAmount() const = 0;
    virtual void setGhostAmount(std::int64_t amount) = 0;
    virtual std::int64_t ghostRefImageIdx() const = 0;
    virtual void setGhostRefImageIdx(std::int64_t index) = 0;
    virtual bool chromaticAbberationReduction() const = 0;
    virtual void setChromaticAbberationReduction(bool on) = 0;
    virtual bool colorDenoise() const = 0;
    virtual void setColorDenoise(bool on) = 0;
    // Keeps the choices for the next merge.
    virtual void store() = 0;
};
