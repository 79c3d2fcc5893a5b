#pragma once
// Every user-visible text passes through here; the English text is the key, and a key with no
// translation comes back unchanged.
#include <QString>

class RVSLocalization {
public:
    static QString localizedStringForKey(const QString& key, const QString& comment = {});
    // The services framework's own texts, from its own table.
    static QString frameworkLocalizedStringForKey(const QString& key, const QString& comment = {});
};
