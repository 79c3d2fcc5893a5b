/*
 * Keeps user preferences in two layers: values stored in a property-list file, and registered
 * defaults that answer when a key is not stored. Reads and changes first make sure the file for
 * the current configuration folder is loaded. A change marks the stored map dirty and queues one
 * write through the scheduler; synchronize() and the destructor write without waiting for it. The
 * typed getters all go through value() and convert what it returns.
 */
#include "RVUserDefaults.h"
#include "RVVariant.h"

#include "RVLog.h"
#include "RVPropertyList.h"
#include "RVScheduler.h"
#include "RVStandardPaths.h"

#include <QFileInfo>

#include <mutex>

namespace {

QString defaultsFilePath()
{
    return RVStandardPaths::configDirectory() + QStringLiteral("/defaults.plist");
}

// Numbers, and strings that read as numbers, convert; anything else answers `ok` false.
double numberValue(const QVariant& v, bool& ok)
{
    ok = true;
    if (RVVariantIsNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return 1;
        if (s.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return 0;
        // " 1.5 " gives 1.5; "abc" gives 0 with `ok` false.
        const double d = s.toDouble(&ok);
        return ok ? d : 0;
    }
    ok = false;
    return 0;
}

} // namespace

struct RVUserDefaults::Impl {
    mutable std::recursive_mutex mutex;
    QVariantMap registered;
    QVariantMap stored;
    QString loadedPath;     // the file `stored` came from
    bool loaded = false;
    bool dirty = false;
    bool flushScheduled = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);   // a scheduled flush checks it first

    // Follows the configuration folder when the environment moves it.
    void ensureLoaded()
    {
        const QString path = defaultsFilePath();
        if (loaded && path == loadedPath)
            return;
        // Pending changes belong to the old file, so they are written there before the new file's
        // contents replace them.
        if (loaded && dirty)
            write();
        stored = RVPropertyList::readDictionary(path);
        loadedPath = path;
        loaded = true;
        dirty = false;
    }

    void write()
    {
        if (!dirty)
            return;
        // The configuration folder was moved away and its old place removed (a test's home):
        // the pending changes belonged there, so do not bring the folder back.
        if (loadedPath != defaultsFilePath() && !QFileInfo::exists(QFileInfo(loadedPath).absolutePath())) {
            dirty = false;
            return;
        }
        QString error;
        // After a failed write the map stays dirty, so the next flush or synchronize() tries
        // again.
        if (RVPropertyList::writeFile(loadedPath, stored, RVPropertyListFormat::Xml, &error))
            dirty = false;
    }

    QVariant lookup(const QString& key)
    {
        ensureLoaded();
        auto it = stored.constFind(key);
        if (it != stored.cend())
            return *it;
        return registered.value(key);
    }
};

RVUserDefaults::RVUserDefaults() : d(std::make_unique<Impl>()) {}

RVUserDefaults::~RVUserDefaults()
{
    std::lock_guard lock(d->mutex);
    d->write();
}

RVUserDefaults& RVUserDefaults::standard()
{
    static RVUserDefaults defaults;
    return defaults;
}

// Merges into what is already registered, a repeated key taking the newer value. These values are
// never put in the file.
void RVUserDefaults::registerDefaults(const QVariantMap& defaults)
{
    std::lock_guard lock(d->mutex);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        d->registered.insert(it.key(), it.value());
}

QVariant RVUserDefaults::value(const QString& key) const
{
    std::lock_guard lock(d->mutex);
    return d->lookup(key);
}

void RVUserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return;
    }
    // Refuse what the file could not hold, rather than failing at the next write.
    QString error;
    // One value the format cannot hold would make the whole file's write fail, so it is turned
    // away before it reaches the map.
    if (RVPropertyList::toData(value, RVPropertyListFormat::Xml, &error).isEmpty()) {
        RV_LOG_ERROR(QStringLiteral("defaults key \"%1\": %2").arg(key, error));
        return;
    }
    std::lock_guard lock(d->mutex);
    d->ensureLoaded();
    d->stored.insert(key, value);
    d->dirty = true;
    scheduleFlush();
}

// A registered default for the key shows through again afterwards. Removing a key that is not
// stored causes no write.
void RVUserDefaults::remove(const QString& key)
{
    std::lock_guard lock(d->mutex);
    d->ensureLoaded();
    if (d->stored.remove(key)) {
        d->dirty = true;
        scheduleFlush();
    }
}

// Call with the mutex held, since it reads and sets `flushScheduled`.
void RVUserDefaults::scheduleFlush()
{
    // A burst of changes is written once, on the main thread's next turn.
    if (d->flushScheduled)
        return;
    d->flushScheduled = true;
    std::weak_ptr<int> alive = d->alive;
    RVScheduler::main().async([this, alive] {
        // The task may outlive this object; `alive` goes with it, so `this` is touched only while
        // it still exists.
        if (alive.expired())
            return;
        std::lock_guard lock(d->mutex);
        // Reset before writing, so a change made after this flush queues another.
        d->flushScheduled = false;
        d->write();
    });
}

// True for a key that is only registered, too.
bool RVUserDefaults::contains(const QString& key) const
{
    return value(key).isValid();
}

bool RVUserDefaults::boolForKey(const QString& key) const
{
    bool ok = false;
    return numberValue(value(key), ok) != 0;
}

qint64 RVUserDefaults::integerForKey(const QString& key) const
{
    const QVariant v = value(key);
    // Integers skip the conversion to double, which is exact only up to 2^53: 9007199254740993
    // would come back as 9007199254740992. Other numbers lose their fraction, so "2.7" gives 2.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    bool ok = false;
    return qint64(numberValue(v, ok));
}

double RVUserDefaults::doubleForKey(const QString& key) const
{
    bool ok = false;
    return numberValue(value(key), ok);
}

QString RVUserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (RVVariantIsNumber(v))
        return v.toString();
    return {};
}

QVariantMap RVUserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QVariantList RVUserDefaults::arrayForKey(const QString& key) const
{
    const QVariant v = value(key);
    // A QStringList keeps its own type while in memory, so it is accepted beside QVariantList.
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList ? v.toList() : QVariantList();
}

void RVUserDefaults::synchronize()
{
    std::lock_guard lock(d->mutex);
    d->ensureLoaded();
    d->write();
}

// Clearing both flags first makes ensureLoaded() skip its write and read the file again: changes
// not yet written are dropped.
void RVUserDefaults::reload()
{
    std::lock_guard lock(d->mutex);
    d->loaded = false;
    d->dirty = false;
    d->ensureLoaded();
}

// Follows the environment at once, so it can differ from `loadedPath` until the next read or
// change.
QString RVUserDefaults::filePath() const
{
    return defaultsFilePath();
}
