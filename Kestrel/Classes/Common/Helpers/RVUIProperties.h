#pragma once
// The look values of the panels, read from the bundle's "UIProperties" property list. A missing
// or mistyped value gives nothing, 0 or false, never a failure.
#include <QColor>
#include <QVariantMap>

#include <optional>

class RVUIProperties {
public:
    explicit RVUIProperties(QVariantMap values = {}) : m_values(std::move(values)) {}
    // "UIProperties.plist" of the application bundle; empty when missing or unreadable.
    static RVUIProperties fromBundle();

    QVariant objectForKey(const QString& key) const { return m_values.value(key); }
    // A hexadecimal string, or a dictionary with a hexadecimal "string" and a number "alpha".
    std::optional<QColor> colorForKey(const QString& key) const;
    // A number's single-precision value widened to double; 0 otherwise.
    double floatForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    const QVariantMap& values() const { return m_values; }

private:
    QVariantMap m_values;
};
