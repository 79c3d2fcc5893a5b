#pragma once
// A libvips target over a file the engine opens itself, which keeps the errno of the first write,
// read or seek that failed: libvips reports a failed write only as "write error", and a user is
// to learn that the disk is full.
#include <vips/vips8>

#include <QString>

namespace vesk {

class FileTarget {
public:
    // Creates `path`, which must not exist (the file is the writer's own).
    explicit FileTarget(const QString& path);
    ~FileTarget();
    FileTarget(const FileTarget&) = delete;
    FileTarget& operator=(const FileTarget&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // The target savers write into; valid while this object lives.
    vips::VTarget target();
    // Closes the file; false (with systemError() set) when the system reports a failure.
    bool close();
    // The errno of the failed open, write, read, seek or close; 0 while none failed.
    int systemError() const { return m_error; }

private:
    static gint64 onWrite(VipsTargetCustom*, const void* data, gint64 length, gpointer self);
    static gint64 onRead(VipsTargetCustom*, void* data, gint64 length, gpointer self);
    static gint64 onSeek(VipsTargetCustom*, gint64 offset, int whence, gpointer self);
    void keep(int errnoValue);

    int m_fd = -1;
    int m_error = 0;
};

} // namespace vesk
