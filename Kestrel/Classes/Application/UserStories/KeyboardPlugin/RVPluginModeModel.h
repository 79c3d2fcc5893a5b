#pragma once
// The console's mode message for a mode number: {"mode": value}, the value from the bundle's table
// "KeyboardPluginModes" keyed by the command layer's mode name.
#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class RVPluginModeModel {
public:
    // None for mode 0 and for a mode the table lacks.
    static std::unique_ptr<RVPluginModeModel> pluginModeFromModeType(std::uint64_t mode);
    // The mode table, read once from the bundle; tests replace it.
    static QVariantMap modeTable();
    static void setModeTable(const QVariantMap& table);

    std::uint64_t modeType() const { return m_modeType; }
    QVariant modeName() const { return m_modeName; }
    QByteArray jsonData() const;   // compact, no spaces or line breaks
    QString json() const;

private:
    RVPluginModeModel(std::uint64_t mode, QVariant name);
    std::uint64_t m_modeType = 0;
    QVariant m_modeName;
    QVariantMap m_mutableModel;
};
