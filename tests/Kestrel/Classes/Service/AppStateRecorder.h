#pragma once
// Records what an application state posts, in order, with the user info of each post.
#include "RVFoundation/RVNotificationCenter.h"

#include <QStringList>
#include <QVariantMap>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct AppStatePost {
    QString name;
    QVariantMap userInfo;
};

class AppStateRecorder {
public:
    // Records every post of `sender`, or only those named in `only` when given.
    explicit AppStateRecorder(const void* sender, QStringList only = {})
        : m_only(std::move(only)),
          m_registration(RVNotificationCenter::defaultCenter().observe(QString(), sender, [this](const RVNotification& n) {
              if (m_only.isEmpty() || m_only.contains(n.name))
                  posts.push_back({n.name, n.userInfo});
          }))
    {
    }
    QStringList names() const
    {
        QStringList list;
        for (const AppStatePost& p : posts)
            list << p.name;
        return list;
    }
    int count(const QString& name) const { return int(names().count(name)); }
    void clear() { posts.clear(); }

    std::vector<AppStatePost> posts;

private:
    QStringList m_only;
    RVObserverRegistration m_registration;
};
