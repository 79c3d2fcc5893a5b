#pragma once
// User defaults: registered defaults under stored values, typed getters that answer 0, false or
// empty for missing or mistyped values. Stored as an XML property list in the user's configuration
// folder ($RV_CONFIG_HOME, else $XDG_CONFIG_HOME/CorvaneVarion, else ~/.config/CorvaneVarion).
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class RVUserDefaults {
public:
    static RVUserDefaults& standard();

    void registerDefaults(const QVariantMap& defaults);
    QVariant value(const QString& key) const;       // stored, else registered, else invalid
    void setValue(const QString& key, const QVariant& value);   // an invalid value removes the key
    void remove(const QString& key);
    bool contains(const QString& key) const;        // stored or registered

    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;

    void synchronize();                              // writes pending changes now
    // Forgets everything in memory and reads the file again (tests that move the folder).
    void reload();
    QString filePath() const;

    RVUserDefaults();
    ~RVUserDefaults();
private:
    void scheduleFlush();
    struct Impl;
    std::unique_ptr<Impl> d;
};
