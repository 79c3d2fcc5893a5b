// libsecret first: GLib's headers use the word that Qt's headers define as a macro.
#include <libsecret/secret.h>

#include "RV500px/API/RV500pxSecretStore.h"

#include "RVFoundation/RVLog.h"

namespace {

// Built once, on first use, and kept for the life of the process, so the pointer stays valid. The
// zeroed struct matters: the empty entry after "key" is what ends libsecret's attribute list.
const SecretSchema* schema()
{
    static const SecretSchema value = [] {
        SecretSchema schema{};
        schema.name = "com.corvane.varion.500px";
        // Without flags the schema's name takes part in matching, so an item of another schema
        // with the same "key" is not found.
        schema.flags = SECRET_SCHEMA_NONE;
        schema.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return schema;
    }();
    return &value;
}

// Takes ownership of the error and frees it; the caller must not use it afterwards.
void logFailure(const char* what, GError* error)
{
    RV_LOG_ERROR(QStringLiteral("secret service: %1 failed: %2")
                     .arg(QString::fromUtf8(what), QString::fromUtf8(error ? error->message : "unknown error")));
    if (error)
        g_error_free(error);
}

class RVSecretServiceStore final : public RV500pxSecretStore {
public:
    QString secretForKey(const QString& key) const override
    {
        GError* error = nullptr;
        const QByteArray name = key.toUtf8();
        // An entry that does not exist gives a null value and no error, so the two are tested
        // apart and nothing is logged for it. The last nullptr ends the attribute list of this
        // variadic call.
        gchar* value = secret_password_lookup_sync(schema(), nullptr, &error, "key", name.constData(), nullptr);
        if (error) {
            logFailure("lookup", error);
            return {};
        }
        const QString text = value ? QString::fromUtf8(value) : QString();
        // libsecret's own function is needed here: it wipes the memory before releasing it.
        if (value)
            secret_password_free(value);
        return text;
    }

    bool setSecret(const QString& value, const QString& key) override
    {
        GError* error = nullptr;
        const QByteArray name = key.toUtf8();
        // Success is judged by the error and not by the return value, which is also false when
        // nothing matched. Removing an absent entry therefore counts as done.
        if (value.isEmpty()) {
            secret_password_clear_sync(schema(), nullptr, &error, "key", name.constData(), nullptr);
        } else {
            const QByteArray label = QStringLiteral("Corvane Varion 500px %1").arg(key).toUtf8();
            const QByteArray bytes = value.toUtf8();
            secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), bytes.constData(),
                                       nullptr, &error, "key", name.constData(), nullptr);
        }
        if (error) {
            logFailure(value.isEmpty() ? "clear" : "store", error);
            return false;
        }
        return true;
    }
};

} // namespace

std::shared_ptr<RV500pxSecretStore> RV500pxSecretStore::makeSecretServiceStore()
{
    return std::make_shared<RVSecretServiceStore>();
}

bool RV500pxSecretStore::secretServiceRunning()
{
    // Without an address GLib would try to start a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error)
            g_error_free(error);
        return false;
    }
    // The question goes to the bus itself, so asking does not start a secret service; one that is
    // installed but not running counts as absent. The wait is limited to 2000 ms.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
        &error);
    // Stays FALSE when the call fails or times out, which leads standard() to the file store.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    if (error)
        g_error_free(error);
    // The session connection is shared within the process; this gives back only the reference
    // taken above.
    g_object_unref(bus);
    return owned;
}
