#pragma once
// Zipped document packages and look packs. Extraction is refused for any entry that would land
// outside the target (absolute paths, "..", links) and always goes to a fresh folder first, so a
// bad archive never leaves files behind or touches what is already there.
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>

// What an archive may expand to: zipped packages and packs come from outside, and a small file
// can name many files or expand a thousandfold.
struct RVZipLimits {
    int64_t maxEntries = 20000;
    int64_t maxExpandedBytes = int64_t(8) << 30;
    // Expanded size against the archive's size; below `ratioFreeBytes` any ratio is fine, since
    // blank masks alone compress a thousandfold.
    int64_t maxRatio = 100;
    int64_t ratioFreeBytes = int64_t(256) << 20;
};

enum class RVZipFailure { None, Unreadable, UnsafeEntry, TooManyEntries, TooLarge, TooCompressed, Cancelled, WriteFailed };

// Options of one extraction: its limits, a progress report (0…1, called on the extracting thread)
// and a flag that cancels it from any thread.
struct RVZipExtraction {
    RVZipLimits limits;
    std::function<void(double)> progress;
    const std::atomic<bool>* cancelled = nullptr;
    RVZipFailure failure = RVZipFailure::None;   // set by the extraction
};

class RVZipArchiveHelper {
public:
    // Replaces the package folder at `url` with a zip archive of it under the same name.
    // `systemError` receives the errno of a refused write (a full disk: ENOSPC), else 0.
    static bool zipDocumentAtURL(const QUrl& url, int* systemError = nullptr);
    // The unzipped package inside `privateFolder` (a folder of the caller's, which it removes), or
    // an empty URL.
    static QUrl unzipDocumentAtURL(const QUrl& url, const QString& privateFolder, RVZipExtraction* extraction = nullptr);

    // `folder` as an archive whose entries start with the folder's own name. Links are left out.
    static bool zipFolder(const QString& folder, const QString& zipPath, QString* error = nullptr, int* systemError = nullptr);
    // Extracts into `target`, which must not exist yet; on failure nothing is left there. Files are
    // made readable by the owner only. Archives beyond the limits are refused before anything is
    // written.
    static bool unzipArchive(const QString& zipPath, const QString& target, QString* error = nullptr,
                             RVZipExtraction* extraction = nullptr);
    // The user's words for a failure.
    static QString failureText(RVZipFailure failure);
    // True when the entry name is a plain relative path (no root, no "..", no backslashes, no drive).
    static bool isSafeEntryName(const QString& name);
};
