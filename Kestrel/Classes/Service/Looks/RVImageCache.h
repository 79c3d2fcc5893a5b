#pragma once
// A keyed image cache on disk with a lifetime per entry, in the user's cache folder
// (RV_CACHE_HOME, else $XDG_CACHE_HOME/CorvaneVarion, else ~/.cache/CorvaneVarion). Keys are
// opaque text; they never become paths (entries are named by a digest of the key). Safe to use
// from any thread.
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <functional>

class RVImageCache {
public:
    static RVImageCache& sharedImageCache();   // the look thumbnails
    explicit RVImageCache(QString folderName, int64_t lifetimeSeconds = 7 * 24 * 3600);

    bool hasImageForKey(const QString& key) const;
    QImage imageForKey(const QString& key) const;   // null when absent or expired
    void storeImage(const QImage& image, const QString& key);
    void removeImageForKey(const QString& key);
    void clear();
    void clear(std::function<void()> completion);   // the completion runs on the main thread

    QString folder() const;
    int64_t lifetimeSeconds() const { return m_lifetime; }
    // Tests move the clock on.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    QString pathForKey(const QString& key) const;
    bool expired(const QString& path) const;

    QString m_folderName;
    int64_t m_lifetime;
    std::function<QDateTime()> m_now;
    mutable QMutex m_mutex;
};
