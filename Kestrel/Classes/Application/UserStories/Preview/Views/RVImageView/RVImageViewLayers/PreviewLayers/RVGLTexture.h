#pragma once
// Holds one texture name of the current context; deletes it when released.
#include "RVOpenGLError.h"

#include <cstdint>

class RVGLTexture {
public:
    explicit RVGLTexture(uint32_t target) : m_target(target) {}
    ~RVGLTexture();
    RVGLTexture(const RVGLTexture&) = delete;
    RVGLTexture& operator=(const RVGLTexture&) = delete;

    // Generates the texture name (at most once); false with the error when the driver reports one.
    bool generate(RVOpenGLError* error = nullptr);
    bool bind(RVOpenGLError* error = nullptr);
    // Lets go of the name without deleting it, for a context that is not current or is gone.
    void forget() { m_texturesCount = 0; }

    uint32_t target() const { return m_target; }
    uint32_t name() const { return m_name; }
    int32_t texturesCount() const { return m_texturesCount; }

private:
    uint32_t m_target;
    int32_t m_texturesCount = 0;
    uint32_t m_name = 0;
};
