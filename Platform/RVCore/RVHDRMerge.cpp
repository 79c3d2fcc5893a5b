/*
 * Reads the exposure of each bracket, sorts by it and passes merges to vesk. The asynchronous
 * functions each start a detached thread that holds copies of its input and answers through the
 * main scheduler, so a caller need not keep its arguments alive.
 */
#include "RVCore/RVHDRMerge.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include "vesk/Hdr.h"


#include <algorithm>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace RVHDRMerge {

void sortUrlsByEvs(const QList<QUrl>& urls, QList<QUrl>* sorted, QList<double>* evs)
{
    sorted->clear();
    evs->clear();
    std::vector<std::optional<double>> read;
    for (const QUrl& url : urls)
        read.push_back(vesk::hdr::exposureBias(url.toLocalFile()));
    // Also true for an empty list, so no files and no readable exposures both leave the outputs
    // empty.
    if (std::none_of(read.begin(), read.end(), [](const auto& v) { return v.has_value(); }))
        return;
    // Indices are sorted instead of URLs, so that each URL stays with its exposure: 0, -2, 2 gives
    // the order 1, 0, 2. The sort is stable, so brackets of equal exposure keep the order they
    // came in.
    std::vector<int> order(std::size_t(urls.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&read](int a, int b) { return read[std::size_t(a)].value_or(0) < read[std::size_t(b)].value_or(0); });
    for (int i : order) {
        sorted->append(urls[i]);
        evs->append(read[std::size_t(i)].value_or(0));
    }
}

void sortUrlsByEvsWithCompletion(const QList<QUrl>& urls, SortCompletion completion)
{
    // A thread of its own: the shared pool may be busy with renders for a long while.
    std::thread([urls, completion] {
        QList<QUrl> sorted;
        QList<double> evs;
        sortUrlsByEvs(urls, &sorted, &evs);
        RVScheduler::main().performOnMain([completion, sorted, evs] { completion(sorted, evs); });
    }).detach();
}

void mergeBrackets(const QList<QUrl>& urls, const QList<double>& evs, const RVHDRSettingsProtocol& settings,
                   const QString& outputPath, const QString& metadataPath, MergeCompletion completion)
{
    QStringList paths;
    for (const QUrl& url : urls)
        paths << url.toLocalFile();
    // The settings are read out before the thread starts: they come as a reference that may not
    // live as long as the merge.
    vesk::hdr::MergeFileOptions options;
    options.alignment = settings.alignment();
    options.chromaticAberration = settings.chromaticAbberationReduction();
    options.referenceIndex = int(settings.ghostRefImageIdx());
    options.ghostReduction = settings.ghostReduction();
    options.ghostAmount = int(settings.ghostAmount());
    options.colorDenoise = settings.colorDenoise();
    options.outputPath = outputPath;
    options.metadataPath = metadataPath;
    const std::vector<double> exposures(evs.begin(), evs.end());
    std::thread([paths, exposures, options, completion] {
        const auto result = vesk::hdr::mergeToFile(paths, exposures, options);
        // An empty text is the sign of success for the completion.
        const QString error = result ? QString() : result.error;
        if (!error.isEmpty())
            RV_LOG_ERROR(QStringLiteral("HDR merge: %1").arg(error));
        RVScheduler::main().performOnMain([completion, error] { completion(error); });
    }).detach();
}

} // namespace RVHDRMerge
