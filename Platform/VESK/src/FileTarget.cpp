/*
 * Gives libvips a custom target whose write, read and seek callbacks work on a file descriptor
 * owned by FileTarget. Each callback gets the object through its `self` pointer and records a
 * failure with keep(), so the first errno is still there after the saver has returned. A caller
 * checks isOpen(), saves into target(), then calls close() for the final verdict.
 */
#include "FileTarget.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vesk {

FileTarget::FileTarget(const QString& path)
{
    // Read and seek too: the TIFF writer goes back to fill in its directory.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (m_fd < 0)
        keep(errno);
}

FileTarget::~FileTarget()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The first error wins: if a write fails with ENOSPC and a later close with EIO, ENOSPC is
// reported.
void FileTarget::keep(int errnoValue)
{
    if (m_error == 0)
        m_error = errnoValue;
}

// The signals hold a bare `this`, so the object must not be destroyed while a saver can still call
// back.
vips::VTarget FileTarget::target()
{
    VipsTargetCustom* custom = vips_target_custom_new();
    g_signal_connect(custom, "write", G_CALLBACK(onWrite), this);
    g_signal_connect(custom, "read", G_CALLBACK(onRead), this);
    g_signal_connect(custom, "seek", G_CALLBACK(onSeek), this);
    return vips::VTarget(VIPS_TARGET(custom));
}

gint64 FileTarget::onWrite(VipsTargetCustom*, const void* data, gint64 length, gpointer self)
{
    auto* t = static_cast<FileTarget*>(self);
    ssize_t n;
    do
        n = ::write(t->m_fd, data, size_t(length));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        t->keep(errno);
    // May be less than `length`, as write() can take only part of the data; the count goes back to
    // libvips unchanged.
    return n;
}

gint64 FileTarget::onRead(VipsTargetCustom*, void* data, gint64 length, gpointer self)
{
    auto* t = static_cast<FileTarget*>(self);
    ssize_t n;
    do
        n = ::read(t->m_fd, data, size_t(length));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        t->keep(errno);
    return n;
}

gint64 FileTarget::onSeek(VipsTargetCustom*, gint64 offset, int whence, gpointer self)
{
    auto* t = static_cast<FileTarget*>(self);
    const off_t at = ::lseek(t->m_fd, off_t(offset), whence);
    if (at < 0)
        t->keep(errno);
    return at;
}

bool FileTarget::close()
{
    if (m_fd < 0)
        return m_error == 0;
    const int fd = m_fd;
    // Cleared before closing, so neither the destructor nor a second call closes the same
    // descriptor number again.
    m_fd = -1;
    if (::close(fd) != 0)
        keep(errno);
    return m_error == 0;
}

} // namespace vesk
