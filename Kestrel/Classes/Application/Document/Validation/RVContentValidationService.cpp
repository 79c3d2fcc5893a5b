#include "Application/Document/Validation/RVContentValidationService.h"

#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVQueValidateURLs.h"
#include "RVCore/RVImageUtils.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"

#include <QFileInfo>
#include <QVariantMap>

namespace {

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
    return size.width() >= kMinImageSide && size.height() >= kMinImageSide;
}

bool RVContentValidationService::isContentValidAtURL(const QUrl& url, std::int64_t* reason)
{
    const QSizeF size = RVImageUtils::sizeForImageWithPath(url.toLocalFile());
    std::int64_t result = RVContentValidationResultValid;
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
    m_invalidContentDescs.append(QVariantMap{
        {kRVContentValidationDescNameKey, QFileInfo(url.toLocalFile()).fileName()},
        {kRVContentValidationDescResultKey, QVariant::fromValue<qint64>(reason)},
    });
    m_reportTimer.arm(kReportDelay, [this] { contentIsInvalidHandler(); });
    return false;
}

void RVContentValidationService::contentIsInvalidHandler()
{
    m_reportTimer.cancel();
    // Taken first: the report runs modally, and a check made meanwhile starts a new list.
    const QVariantList descs = std::exchange(m_invalidContentDescs, {});
    if (descs.isEmpty())
        return;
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
