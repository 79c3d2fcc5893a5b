#pragma once
// Where the 500px client keeps the user's access token, its secret and e-mail address: the
// desktop's secret service (libsecret) when one is running, otherwise the secure store beside the
// user defaults (a 0600 file). Values are never logged.
#include <QString>

#include <memory>

class RV500pxSecretStore {
public:
    virtual ~RV500pxSecretStore() = default;
    // Empty when missing or unreadable.
    virtual QString secretForKey(const QString& key) const = 0;
    // An empty value removes the entry. False when it could not be written.
    virtual bool setSecret(const QString& value, const QString& key) = 0;

    // The store of the process: chosen on first use, or the one set for tests.
    static std::shared_ptr<RV500pxSecretStore> standard();
    static void setStandard(std::shared_ptr<RV500pxSecretStore> store);

    static std::shared_ptr<RV500pxSecretStore> makeSecureFileStore();
    static std::shared_ptr<RV500pxSecretStore> makeSecretServiceStore();
    // A session bus is there and a secret service owns its name on it.
    static bool secretServiceRunning();
};
