#pragma once
// The updater of the check-for-updates item. The editor is updated with the system's packages, so
// checking says where updates come from, and automatic checks are only remembered.
#include "Service/Protocols/RVUpdaterUtilsProtocol.h"

#include <QObject>

class RVUpdater : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void checkForUpdates();
};

class RVUpdaterUtils : public RVUpdaterUtilsProtocol {
public:
    QObject* sharedUpdater() override;
    QByteArray checkForUpdatesSelector() override { return QByteArrayLiteral("checkForUpdates"); }
    static void setAutomaticallyChecksForUpdates(bool checks);
    static bool automaticallyChecksForUpdates();
};
