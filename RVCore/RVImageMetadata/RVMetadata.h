#pragma once
// The basic facts of an image file — pixel size, orientation, capture date, RAW flag — read
// without decoding it. Immutable; made only when width, height and orientation are all known.
#include <QDateTime>
#include <QString>
#include <memory>

class RVMetadata {
public:
    // Reads the file synchronously; nullptr when it gives no complete answer.
    static std::shared_ptr<const RVMetadata> metadataWithContentsOfFile(const QString& path);
    // The pixel size alone, from the same read, when metadataWithContentsOfFile would answer;
    // without the capture date's parsing (the input list reads thousands of files).
    static bool pixelSizeOfFile(const QString& path, int* width, int* height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int orientation() const { return m_orientation; }
    // The capture date at its wall-clock time in the local time zone; invalid when the file
    // has none or it does not parse.
    QDateTime captureDate() const { return m_captureDate; }
    bool isRaw() const { return m_raw; }

    // Parses "yyyy:MM:dd HH:mm:ss" bytes, read up to the first zero, as local time.
    static QDateTime dateFromExifText(const std::string& text);

private:
    RVMetadata() = default;

    int m_width = 0;
    int m_height = 0;
    int m_orientation = 0;
    QDateTime m_captureDate;
    bool m_raw = false;
};
