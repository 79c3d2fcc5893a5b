#pragma once
// A photo decoded ahead of the processor that loads it: a document starts it as soon as it knows
// its file, while its window is still being built, and the processor's load of the same file with
// the same options takes the work done so far instead of starting again.
#include "RVCore/Protocols/RVImageProtocol.h"

#include "RVCore/RVVeskIncludes.h"

#include <QString>

#include <atomic>
#include <future>
#include <memory>
#include <optional>

struct RVDecodedPicture {
    std::optional<vesk::Result<std::shared_ptr<const vesk::Source>>> loaded;
    RVImagePtr initial;   // the first low-resolution picture; null for a processor that only exports
};

struct RVStartedDecode {
    std::shared_future<RVDecodedPicture> picture;
    std::shared_ptr<std::atomic<bool>> cancel;
};

namespace RVImagePrefetch {

// The load's work: the file's source and, when `firstPicture`, its first picture of `side` pixels.
RVDecodedPicture decode(const QString& path, const vesk::LoadOptions& options, bool firstPicture, int side);

// Starts decoding `path` as a document's load will ask for it, unless that very decode is under
// way and not yet taken. One at a time: a new one drops the one before.
void start(const QString& path, const QString& precachedJpegPath, bool useFastRaw, int side);

// The started decode of exactly these, handed over once; nothing when there is none (any other
// one started is then dropped).
std::optional<RVStartedDecode> take(const QString& path, const QString& precachedJpegPath, bool useFastRaw);

} // namespace RVImagePrefetch
