#pragma once
// Every user-visible text passes through here; the English text is the key, and a key with no
// translation comes back unchanged. A few keys are identifiers rather than English ("RVCustKey…");
// the English table gives their texts, and one missing from it is logged once and shown as words.
#include <QString>

class RVSLocalization {
public:
    static QString localizedStringForKey(const QString& key, const QString& comment = {});
    // The services framework's own texts, from its own table.
    static QString frameworkLocalizedStringForKey(const QString& key, const QString& comment = {});

    // A key that is an identifier rather than English text ("RVCustKeyShowPresets", "kRVName",
    // "snake_case_name", "HideSideToolbar"), which a user must never read as it stands.
    static bool isIdentifierKey(const QString& key);
    // The English text the tables give the key (application table, then the framework's), or
    // empty when neither has one.
    static QString englishTextForKey(const QString& key);
    // An identifier key made into words: "RVCustKeyHideSideToolbar" → "Hide Side Toolbar".
    static QString readableTextForKey(const QString& key);
};
