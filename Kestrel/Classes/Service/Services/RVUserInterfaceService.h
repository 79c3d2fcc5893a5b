#pragma once
// The command vocabulary at run time: marks and identifiers, hot keys, mode names and the UI rules
// of the bundle's "rvuiC18.plist" (for each identifier and mode name, whether the command is
// hidden, disabled or first leaves the mode). Main thread, apart from the shared instance's making.
#include "RVUIBehavior.h"
#include "RVUIConst.h"

#include "RVServices/RVUnicodeService.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QObject;

class RVUserInterfaceService {
public:
    static inline const QString kRulesFileName = QStringLiteral("rvuiC18.plist");
    static inline const QString kHiddenKey = QStringLiteral("1.hidden");
    static inline const QString kDisableKey = QStringLiteral("2.disable");
    static inline const QString kChangeModeKey = QStringLiteral("3.changeMode");
    static inline const QString kExportFileName = QStringLiteral("q18export.plist");
    static inline const QString kImportFileName = QStringLiteral("q18import.plist");

    static RVUserInterfaceService& sharedInstance();

    // Rules read from `rulesPath` on first use; the shared instance reads the bundle's file.
    explicit RVUserInterfaceService(QString rulesPath);

    std::int64_t markForIdentifier(const QString& identifier) const;
    QString identifierForMark(std::int64_t mark) const;   // empty when the mark has none
    std::int64_t markForUnicodeValues(RVUnicodeValues key) const;
    // The element's "rvIdentifier" (a super-menu item's, or the property of that name), else its
    // object name; -1 without one.
    static std::int64_t markForUserInterfaceElement(const QObject* element);

    // None for mark -1; the default behaviour where the rules say nothing.
    std::optional<RVUIBehavior> behaviorForMark(std::int64_t mark, std::uint64_t mode) const;
    std::optional<RVUIBehavior> behaviorForUnicodeValues(RVUnicodeValues key, std::uint64_t mode) const;
    bool hidden(std::int64_t mark, std::uint64_t mode) const;
    bool enabled(std::int64_t mark, std::uint64_t mode) const;
    bool changedMode(std::int64_t mark, std::uint64_t mode) const;
    bool hiddenForUnicodeValues(RVUnicodeValues key, std::uint64_t mode) const;
    bool enabledForUnicodeValues(RVUnicodeValues key, std::uint64_t mode) const;
    bool changedModeForUnicodeValues(RVUnicodeValues key, std::uint64_t mode) const;

    // Display texts: "RVUIIdZoomFit" is "Zoom Fit", "RVModeHand" is "Hand".
    QString uiidPresent(std::int64_t mark) const;
    QString modePresent(std::uint64_t mode) const;

    const QMap<std::int64_t, QString>& identifiers() const { return m_identifiers; }
    const QHash<QString, std::int64_t>& numberId() const { return m_numberId; }
    const QMap<std::uint16_t, QMap<std::uint64_t, std::int64_t>>& hotkeys() const { return m_hotkeys; }
    const QMap<std::uint64_t, QString>& modes() const { return m_modes; }
    QVariantMap rules() const;
    void setRules(const QVariantMap& rules);

    // Developer tools, refused unless the developer setting ("ShowDebugWindow" of the container's
    // "settings.json") is on. The files lie in the user's Documents folder.
    static bool developerSettingEnabled();
    bool exportRules();
    bool importRules();
    QString exportImportMessage() const { return m_exportImportMessage; }

private:
    const QVariantMap& loadedRules() const;

    QString m_rulesPath;
    QMap<std::int64_t, QString> m_identifiers;
    QHash<QString, std::int64_t> m_numberId;
    QMap<std::uint16_t, QMap<std::uint64_t, std::int64_t>> m_hotkeys;
    QMap<std::uint64_t, QString> m_modes;
    mutable QVariantMap m_rules;
    mutable bool m_rulesLoaded = false;
    QString m_exportImportMessage;
};
