/*
 * Decides whether a file can be opened as an image and gathers the rejected ones into one report.
 * The static check only measures and gives a reason; the instance check also records the failure,
 * which arms a timer. When the timer fires, or the handler is called directly, the list is taken
 * and shown as a detailed alert for one file or as a list of names for several. The callback kept
 * with the list runs after the report.
 */
#include "Application/Document/Validation/RVContentValidationService.h"

#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVQueValidateURLs.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"

#include <QFileInfo>
#include <QVariantMap>

namespace {

// Read as UTF-8 because the message keys hold characters outside ASCII, such as the curly
// apostrophe.
QString tr(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }

RVContentValidationService::ResultsPresenter& resultsPresenter()
{
    static RVContentValidationService::ResultsPresenter presenter;
    return presenter;
}

void showResults(const QStringList& names)
{
    if (resultsPresenter()) {
        resultsPresenter()(names);
        return;
    }
    RVQueValidateURLs::showAlertWithMessageText(tr("Some files could not be opened."), names.join(QLatin1Char('\n')));
}

} // namespace

bool RVContentValidationService::isValidImageSize(const QSizeF& size)
{
    // Both sides count and the limit itself passes: 50 by 50 is valid, 200 by 49 is not.
    return size.width() >= kMinImageSide && size.height() >= kMinImageSide;
}

bool RVContentValidationService::isContentValidAtURL(const QUrl& url, std::int64_t* reason)
{
    const QSizeF size = RVImageUtils::sizeForImageWithPath(url.toLocalFile());
    std::int64_t result = RVContentValidationResultValid;
    // Must come before the minimum test: an empty size is also below 50, so an unreadable file
    // would otherwise be reported as too small.
    if (size.isEmpty())
        result = RVContentValidationResultUnreadable;
    else if (!isValidImageSize(size))
        result = RVContentValidationResultTooSmall;
    if (reason)
        *reason = result;
    return result == RVContentValidationResultValid;
}

QString RVContentValidationService::messageTextForMinImageSize()
{
    return GXCommon::messageTextForAlertType(RVAlertTypeImageBelowMinimumSize);
}

QString RVContentValidationService::informativeTextForMinImageSize()
{
    return GXCommon::informativeTextForAlertType(RVAlertTypeImageBelowMinimumSize);
}

void RVContentValidationService::setResultsPresenter(ResultsPresenter presenter)
{
    resultsPresenter() = std::move(presenter);
}

bool RVContentValidationService::isContentValidAtURL(const QUrl& url)
{
    std::int64_t reason = RVContentValidationResultValid;
    if (isContentValidAtURL(url, &reason))
        return true;
    recordInvalidContent(QFileInfo(url.toLocalFile()).fileName(), reason);
    return false;
}

RVContentValidationService& RVContentValidationService::shared()
{
    static RVContentValidationService service;
    return service;
}

void RVContentValidationService::recordInvalidContent(const QString& name, std::int64_t reason,
                                                      std::function<void()> afterReport)
{
    if (!m_afterReport)
        m_afterReport = std::move(afterReport);
    // Names are not compared, so the same file rejected twice makes two entries and is reported as
    // a list.
    m_invalidContentDescs.append(QVariantMap{
        {kRVContentValidationDescNameKey, name},
        {kRVContentValidationDescResultKey, QVariant::fromValue<qint64>(reason)},
    });
    // Waits for a pause: rejections at 0 s and 0.3 s give one report at about 0.8 s.
    m_reportTimer.arm(kReportDelay, [this] { contentIsInvalidHandler(); });
}

void RVContentValidationService::contentIsInvalidHandler()
{
    // The handler can also be called directly while the timer is pending.
    m_reportTimer.cancel();
    // Taken first: the report runs modally, and a check made meanwhile starts a new list.
    const QVariantList descs = std::exchange(m_invalidContentDescs, {});
    // Taken along with the list, so files recorded during the report can bring a callback of their
    // own.
    const std::function<void()> after = std::exchange(m_afterReport, {});
    if (descs.isEmpty())
        return;
    // What follows the report runs once it is dismissed, whichever way it ends.
    struct RunAfter {
        std::function<void()> run;
        // Runs on both ways out below, after the alert call has returned; an empty function is
        // skipped because calling it would throw.
        ~RunAfter()
        {
            if (run)
                run();
        }
    } runAfter{after};
    QStringList told;
    for (const QVariant& desc : descs)
        told << desc.toMap().value(kRVContentValidationDescNameKey).toString();
    RV_LOG_INFO(QStringLiteral("files that could not be opened, told at once: %1").arg(told.join(QLatin1Char('|'))));
    // Only a single file is told its reason; several are listed by name alone.
    if (descs.size() == 1) {
        const QVariantMap desc = descs.first().toMap();
        if (desc.value(kRVContentValidationDescResultKey).toLongLong() == RVContentValidationResultTooSmall) {
            RVQueValidateURLs::showAlertWithMessageText(messageTextForMinImageSize(), informativeTextForMinImageSize());
        } else {
            RVQueValidateURLs::showAlertWithMessageText(
                tr("The file \"%@\" could not be opened.").replace(QStringLiteral("%@"), desc.value(kRVContentValidationDescNameKey).toString()),
                tr("It may be damaged or use a file format that %@ doesn’t recognize.")
                    .replace(QStringLiteral("%@"), RVServiceUtils::applicationName()));
        }
        return;
    }
    QStringList names;
    for (const QVariant& desc : descs)
        names.append(desc.toMap().value(kRVContentValidationDescNameKey).toString());
    showResults(names);
}
