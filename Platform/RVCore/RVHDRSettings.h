#pragma once
// The user's last HDR merge options, kept in the user defaults. The reference image is not kept:
// it belongs to one set of brackets.
#include "RVCore/Protocols/RVHDRSettingsProtocol.h"

#include <memory>

class RVHDRSettings : public RVHDRSettingsProtocol {
public:
    // A new object with the stored choices (alignment on by default).
    static std::shared_ptr<RVHDRSettings> storedSettings();

    bool alignment() const override { return m_alignment; }
    void setAlignment(bool on) override { m_alignment = on; }
    bool ghostReduction() const override { return m_ghostReduction; }
    void setGhostReduction(bool on) override { m_ghostReduction = on; }
    std::int64_t ghostAmount() const override { return m_ghostAmount; }
    void setGhostAmount(std::int64_t amount) override { m_ghostAmount = amount; }
    std::int64_t ghostRefImageIdx() const override { return m_ghostRefImageIdx; }
    void setGhostRefImageIdx(std::int64_t index) override { m_ghostRefImageIdx = index; }
    bool chromaticAbberationReduction() const override { return m_chromaticAbberationReduction; }
    void setChromaticAbberationReduction(bool on) override { m_chromaticAbberationReduction = on; }
    bool colorDenoise() const override { return m_colorDenoise; }
    void setColorDenoise(bool on) override { m_colorDenoise = on; }
    void store() override;

private:
    bool m_alignment = true;
    bool m_ghostReduction = false;
    std::int64_t m_ghostAmount = 1;
    std::int64_t m_ghostRefImageIdx = 0;
    bool m_chromaticAbberationReduction = false;
    bool m_colorDenoise = false;
};
