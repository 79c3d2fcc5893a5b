#pragma once
// What the merge screen's parts ask of the screen that holds them.
#include <QList>
#include <QUrl>
#include <QVariant>

class RVHDRPreviewController;

// Answers the exposure value of a bracket (invalid when unknown).
class RVHDRUrlsByEvsProtocol {
public:
    virtual ~RVHDRUrlsByEvsProtocol() = default;
    virtual QVariant evForURL(const QUrl& url) const = 0;
};

class RVHDRPreviewControllerDelegate {
public:
    virtual ~RVHDRPreviewControllerDelegate() = default;
    virtual QList<QUrl> urlsForHDRPreviewController(RVHDRPreviewController* controller) const = 0;
    virtual void hdrPreviewControllerRemoveUrl(RVHDRPreviewController* controller, const QUrl& url) = 0;
};
