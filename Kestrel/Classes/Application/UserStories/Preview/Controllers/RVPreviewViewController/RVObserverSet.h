#pragma once
// Registrations kept by name and sender, apart from those bound to a controller's main model:
// removing a pair ends only the registrations of this set (a mode's, a processor's), never a
// model-bound one of the same name.
#include "RVFoundation/RVNotificationCenter.h"

#include <QString>

#include <memory>
#include <vector>

class RVObserverSet {
public:
    void add(const QString& name, const void* sender, RVNotificationBlock block);
    // Ends every registration of this set for (name, sender); a null sender matches any sender.
    void remove(const QString& name, const void* sender);
    void removeAll() { m_entries.clear(); }
    int count(const QString& name, const void* sender = nullptr) const;

private:
    struct Entry {
        QString name;
        const void* sender;
        RVObserverRegistration registration;
        std::shared_ptr<bool> alive;
    };
    std::vector<Entry> m_entries;
};
