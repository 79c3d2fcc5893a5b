/*
 * Runs a caller's unzip function as a background job under a localized title, lending it the job's
 * cancel flag and progress and handing back its answer and failure.
 */
#include "Application/Document/Package/RVPackageUnzip.h"

#include "Common/Progress/RVBackgroundWork.h"
#include "RVServices/RVSLocalization.h"

namespace RVPackageUnzip {

QString openingTitle(const QString& name)
{
    return RVSLocalization::localizedStringForKey(QStringLiteral("Opening “%@”…")).replace(QStringLiteral("%@"), name);
}

bool run(const std::function<bool(RVZipExtraction& job)>& extractInto, const QString& name, RVZipFailure* failure)
{
    RVZipExtraction extraction;
    const bool ok = RVBackgroundWork::run(openingTitle(name), [&](RVBackgroundJob& job) {
        // Points into the running job, so a cancel made during unpacking is visible to the
        // extractor.
        extraction.cancelled = &job.cancelled;
        extraction.progress = job.progress;
        return extractInto(extraction);
    });
    if (failure)
        *failure = extraction.failure;
    return ok;
}

} // namespace RVPackageUnzip
