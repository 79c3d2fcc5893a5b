/*
 * Holds the one secret store of the process: standard() chooses it on the first call and hands out
 * the same one until setStandard() replaces it. Callers get a shared pointer, so a store that is
 * replaced lives on while someone still uses it.
 */
#include "RV500px/API/RV500pxSecretStore.h"

#include "RVClasses/RVSecureStore.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"

#include <mutex>

namespace {

class RVSecureFileStore final : public RV500pxSecretStore {
public:
    // Made on each use, as the store follows the defaults' folder.
    QString secretForKey(const QString& key) const override
    {
        return RVSecureStore(RVUserDefaults::standard()).secureObjectForKey(key).toString();
    }
    bool setSecret(const QString& value, const QString& key) override
    {
        RVSecureStore store(RVUserDefaults::standard());
        // An empty value goes down as an invalid QVariant, not as an empty string, to keep the
        // interface's rule that empty removes the entry.
        return store.secureSetObject(value.isEmpty() ? QVariant() : QVariant(value), key);
    }
};

std::mutex g_mutex;
std::shared_ptr<RV500pxSecretStore>& current()
{
    static std::shared_ptr<RV500pxSecretStore> store;
    return store;
}

} // namespace

std::shared_ptr<RV500pxSecretStore> RV500pxSecretStore::makeSecureFileStore()
{
    return std::make_shared<RVSecureFileStore>();
}

std::shared_ptr<RV500pxSecretStore> RV500pxSecretStore::standard()
{
    // Held during the bus check too, so threads that arrive together wait for one choice instead
    // of each making their own.
    std::lock_guard lock(g_mutex);
    if (!current()) {
        if (secretServiceRunning()) {
            current() = makeSecretServiceStore();
        } else {
            RV_LOG_INFO(QStringLiteral("no secret service is running; 500px sign-in is kept in the secure store"));
            current() = makeSecureFileStore();
        }
    }
    return current();
}

// A null store clears the choice, and the next standard() chooses again.
void RV500pxSecretStore::setStandard(std::shared_ptr<RV500pxSecretStore> store)
{
    std::lock_guard lock(g_mutex);
    current() = std::move(store);
}
