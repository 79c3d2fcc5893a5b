#pragma once
// The developer settings file "settings.json" of the application's container folder. Only
// "ShowDebugWindow" is read: whether the debug window opens when a document has loaded its image.
// A missing or unreadable file, malformed JSON or a top level that is not an object read as no
// settings, and are read again next time, so a file written later is seen.
#include <QVariantMap>

#include <optional>

class RVDevelopSettingsManager {
public:
    static RVDevelopSettingsManager& sharedInstance();

    QVariantMap jsonContent();
    void setJsonContent(const QVariantMap& content) { m_content = content; }
    bool showDebugWindow();

    static QString settingsPath();

private:
    std::optional<QVariantMap> m_content;
};
