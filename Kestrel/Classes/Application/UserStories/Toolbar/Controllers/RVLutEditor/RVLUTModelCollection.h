#pragma once
// The LUT files the LUT editor offers: the recent files, kept in "recentLuts.plist" of the shared
// container (newest first, at most five), and the built-in files of the bundle's "DefaultLUTs"
// folder. An instance carries the editor's current selection.
#include <QString>
#include <QStringList>
#include <QVariantMap>

class RVLUTModelCollection {
public:
    static inline const QString kRecentLutPathsKey = QStringLiteral("RVLUTMappingRecentLutPathsKey");
    static inline const QString kParamDirURLKey = QStringLiteral("RVLUTMappingParamDirURLKey");
    static constexpr int kMaxRecentLuts = 5;

    QString selectedLutPath() const { return m_selectedLutPath; }
    void setSelectedLutPath(const QString& path) { m_selectedLutPath = path; }
    bool recentLutSelected() const { return m_recentLutSelected; }
    void setRecentLutSelected(bool recent) { m_recentLutSelected = recent; }

    static QString recentLutPlistPath();
    // Empty when the file is missing or unreadable.
    static QVariantMap recentLutProperties();
    // Written whole and atomically; a failed write is logged and otherwise ignored.
    static void setRecentLutProperties(const QVariantMap& properties);
    // The stored recent paths: strings only, no duplicates, at most five.
    static QStringList recentLutPaths();
    // The path goes to the top; re-adding the newest path writes nothing.
    static void addRecentLutPath(const QString& path);
    // Drops the recent paths whose files are gone.
    static void validateRecentLutPaths();
    // The files of the bundle's "DefaultLUTs" folder, listed once per process; empty without the folder.
    static QStringList bundleLutPaths();

private:
    QString m_selectedLutPath;
    bool m_recentLutSelected = false;
};
