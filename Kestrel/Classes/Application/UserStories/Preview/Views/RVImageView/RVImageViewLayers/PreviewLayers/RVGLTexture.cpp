/*
 * Makes, binds and deletes one texture name through whichever context is current on the calling
 * thread; generate() has to succeed before bind() has a name to use. The count, 0 or 1, records
 * whether a name is held, and the destructor deletes nothing when it is 0 or no context is
 * current.
 */
#include "RVGLTexture.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {
QOpenGLFunctions* gl()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->functions() : nullptr;
}

bool check(RVOpenGLError* out)
{
    if (auto error = rv_getGLError()) {
        if (out)
            *out = *error;
        return false;
    }
    return true;
}
} // namespace

RVGLTexture::~RVGLTexture()
{
    QOpenGLFunctions* f = gl();
    if (f && m_texturesCount > 0 && f->glIsTexture(m_name))
        f->glDeleteTextures(1, &m_name);
}

bool RVGLTexture::generate(RVOpenGLError* error)
{
    QOpenGLFunctions* f = gl();
    if (!f) {
        if (error)
            *error = RVOpenGLErrorForCode(1282);
        return false;
    }
    // Generating again would overwrite the held name, and the first texture could no longer be
    // deleted.
    if (m_texturesCount > 0)
        return true;
    f->glGenTextures(1, &m_name);
    if (!check(error))
        return false;
    ++m_texturesCount;
    return true;
}

bool RVGLTexture::bind(RVOpenGLError* error)
{
    QOpenGLFunctions* f = gl();
    if (!f) {
        if (error)
            *error = RVOpenGLErrorForCode(1282);
        return false;
    }
    f->glBindTexture(m_target, m_name);
    return check(error);
}
