#pragma once
// Whether a file can be opened as an image: readable and at least 50 by 50 pixels. A caller that
// checks many files in a row gets the rejected ones reported together, 0.5 s after the last one:
// an alert for one file, a list for several.
#include "RVFoundation/RVScheduler.h"

#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <cstdint>
#include <functional>

inline const QString kRVContentValidationDescNameKey = QStringLiteral("RVContentValidationDescNameKey");
inline const QString kRVContentValidationDescResultKey = QStringLiteral("RVContentValidationDescResultKey");

enum RVContentValidationResult : std::int64_t {
    RVContentValidationResultValid = 0,
    RVContentValidationResultTooSmall = 1,
    RVContentValidationResultUnreadable = 2,
};

class RVContentValidationService {
public:
    static constexpr double kMinImageSide = 50;
    static constexpr double kReportDelay = 0.5;

    static bool isValidImageSize(const QSizeF& size);
    // The reason is written in every case.
    static bool isContentValidAtURL(const QUrl& url, std::int64_t* reason);
    static QString messageTextForMinImageSize();
    static QString informativeTextForMinImageSize();

    // Who shows the list of several rejected files (the file-open results window); a message box
    // listing the names unless replaced. An empty function restores it.
    using ResultsPresenter = std::function<void(const QStringList& names)>;
    static void setResultsPresenter(ResultsPresenter presenter);

    RVContentValidationService() = default;
    // The process's own instance: files that failed to open as documents are reported together.
    static RVContentValidationService& shared();
    // Records a file that could not be opened (`reason` of RVContentValidationResult) and schedules
    // the report; `afterReport` runs once the user has dismissed it (the first one given for a
    // report: what follows a failure is the same for every file).
    void recordInvalidContent(const QString& name, std::int64_t reason, std::function<void()> afterReport = {});
    // A rejected file is recorded and the report scheduled.
    bool isContentValidAtURL(const QUrl& url);
    // Reports the recorded files, then forgets them.
    void contentIsInvalidHandler();
    const QVariantList& invalidContentDescs() const { return m_invalidContentDescs; }

private:
    QVariantList m_invalidContentDescs;
    std::function<void()> m_afterReport;
    RVOneShotTimer m_reportTimer;
};
