#pragma once
// Tells whether a bundle is a filter plug-in (package type "8BFM") and reads its kind, name,
// entry-point name and interface version from the PiPL resource in Contents/Resources.
#include <QString>

#include <cstdint>

class RVPSRSRCParser {
public:
    static bool isFilterPluginAtPath(const QString& bundlePath);
    // The first file of extension "rsrc" under Contents/Resources (subfolders included, by name),
    // or empty.
    static QString rsrcFilePathForPluginPath(const QString& bundlePath);

    // True when the resource could be read; the fields are filled from its filter entry.
    bool parsePluginAtPath(const QString& bundlePath);

    bool isFilter() const { return m_isFilter; }
    QString entryPointMacIntel64() const { return m_entryPoint; }
    QString name() const { return m_name; }
    int32_t vers() const { return m_vers; }

    // Resources above this size are not read: a PiPL is a few hundred bytes.
    static constexpr qint64 kMaximumResourceSize = 16 * 1024 * 1024;

private:
    bool m_isFilter = false;
    QString m_entryPoint;
    QString m_name;
    int32_t m_vers = 0;
};
