#pragma once
// Small secret values (access tokens, an e-mail address). They are never stored in the target's
// world-readable defaults file: they live in "secure-store.plist" beside it, in a folder of mode
// 0700, as a file of mode 0600 that is written whole and renamed into place.
#include "RVFoundation/RVUserDefaults.h"

#include <QString>
#include <QVariant>

class RVSecureStore {
public:
    // `target` chooses where the values live (the folder of its defaults file).
    explicit RVSecureStore(const RVUserDefaults& target);

    // Invalid when missing, or when the store cannot be read.
    QVariant secureObjectForKey(const QString& key) const;
    // An invalid value removes the entry. False when the store could not be written.
    bool secureSetObject(const QVariant& value, const QString& key);

    QString filePath() const { return m_path; }

private:
    QString m_path;
};
