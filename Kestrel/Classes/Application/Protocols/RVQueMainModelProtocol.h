#pragma once
// A main model of the HDR kind: it carries brackets of one scene, shows the merge screen (mode 200)
// first and merges them into the picture it then edits. The command layer hands it marks 108
// (create) and 109 (cancel).
#include "Common/Controllers/RVMainModelProtocol.h"

#include "RVCore/Protocols/RVHDRSettingsProtocol.h"

#include <QList>
#include <QMetaType>
#include <QUrl>
#include <QVariant>

#include <memory>

using RVHDRSettingsPtr = std::shared_ptr<RVHDRSettingsProtocol>;
Q_DECLARE_METATYPE(RVHDRSettingsPtr)

// Keys of the object that goes with mark 108.
inline const QString kRVHDRCreateURLsKey = QStringLiteral("urls");
inline const QString kRVHDRCreateSettingsKey = QStringLiteral("hdrSettingsModel");

class RVQueMainModelProtocol : public virtual RVMainModelProtocol {
public:
    virtual QList<QUrl> bracketURLs() const = 0;
    virtual RVHDRSettingsPtr hdrSettings() = 0;
    // Mark 108: the object is {"urls": list of URLs, "hdrSettingsModel": settings}.
    virtual bool reactionRVUIIdCreateHDR(const QVariant& object) = 0;
    virtual bool reactionRVUIIdCancelHDR(const QVariant& object) = 0;
    virtual bool isOldVersion() const = 0;
    // The exposure value of a bracket; invalid when unknown.
    virtual QVariant evForURL(const QUrl& url) const = 0;
};
