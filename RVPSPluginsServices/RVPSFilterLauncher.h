#pragma once
// Runs another vendor's filter plug-in on one image. Each run happens in a child process
// (psfilter-run beside the executable), so a filter that crashes, throws or hangs costs only that
// run: the caller gets no image and goes on. Synchronous, one run at a time.
#include <QByteArray>
#include <QImage>
#include <QString>

class RVPSFilterLauncher {
public:
    static RVPSFilterLauncher& sharedLauncher();

    // The filtered image at the input's size, or a null image.
    QImage filterImage(const QImage& image, const QString& pluginPath, const QString& originalName,
                       const QByteArray& exifData);

    // Where psfilter-run lies: $RV_PSFILTER_RUN, else beside the executable, else in the bundle.
    QString toolPath() const;
    void setToolPath(const QString& path) { m_toolPath = path; }
    // A filter still running after this long is stopped.
    int timeoutMilliseconds() const { return m_timeout; }
    void setTimeoutMilliseconds(int milliseconds) { m_timeout = milliseconds; }

private:
    QString m_toolPath;
    int m_timeout = 5 * 60 * 1000;
};
