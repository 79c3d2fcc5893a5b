#pragma once
// The software updater behind the check-for-updates menu item.
#include <QByteArray>

class QObject;

class RVUpdaterUtilsProtocol {
public:
    virtual ~RVUpdaterUtilsProtocol() = default;
    // The object the item's action goes to, and the invokable method it calls there.
    virtual QObject* sharedUpdater() = 0;
    virtual QByteArray checkForUpdatesSelector() = 0;
};
