#pragma once
// Names of the document's notifications; the sender of each is the document.
#include "Common/Controllers/RVMainModelProtocol.h"

#include <QString>

class RVDocumentNotification {
public:
    static QString didChangeImageProcessor() { return RVMainModelProtocol::imageProcessorDidChangeNotification(); }
    static QString didChangeImageProcessorWrapper()
    {
        return QStringLiteral("RVDocumentNotificationDidChangeImageProcessorWrapper");
    }
    static QString loadStarted() { return QStringLiteral("RVDocumentNotificationLoadStarted"); }
    static QString loadCancelled() { return QStringLiteral("RVDocumentNotificationLoadCancelled"); }
    static QString loadCompleted() { return QStringLiteral("kRVDocumentDidLoad"); }
};

inline const QString kRVDocumentDidLoad = RVDocumentNotification::loadCompleted();
inline const QString kRVMainModelDidChangeHistoryManagerNotification =
    QStringLiteral("RVMainModelDidChangeHistoryManagerNotification");
inline const QString kRVProcessedThumbnailDidChange = QStringLiteral("kRVProcessedThumbnailDidChange");
inline const QString kRVNotificationUserInfo = QStringLiteral("kRVNotificationUserInfo");
inline const QString kRVMainModelOriginalImageNameDidChange = QStringLiteral("kRVMainModelOriginalImageNameDidChange");
// Posted with the application state as sender while the onboarding screen shows; "typeName" → the type.
inline const QString kRVOnboardingAutoCompleteNotification = QStringLiteral("kRVOnboardingAutoCompleteNotification");
