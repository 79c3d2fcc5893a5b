/*
 * Picks the folders tests read from and write to, and keeps tests away from the user's home. The
 * path functions read the environment on each call and fall back to the folders compiled in.
 * setUpEnvironment fills in what the caller left empty, and must run before the application object
 * so that the offscreen platform takes effect. ScopedHome then swaps the three home variables for
 * one object's lifetime.
 */
#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace rvtest {

static QString fromEnv(const char* name, const QString& fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

QString fixturePath(const QString& name)
{
    return fromEnv("RV_TEST_FIXTURES", QStringLiteral(RV_TEST_FIXTURES_DIR)) + QLatin1Char('/') + name;
}

QString sharedFixturePath(const QString& name)
{
    return fromEnv("RV_SHARED_FIXTURES", QStringLiteral(RV_SHARED_FIXTURES_DIR)) + QLatin1Char('/') + name;
}

QString outputPath(const QString& name)
{
    const QString dir = fromEnv("RV_TEST_OUTPUT", QStringLiteral(RV_TEST_OUTPUT_DIR));
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

void setUpEnvironment()
{
    const struct { const char* name; const char* value; } defaults[] = {
        {"RV_TEST_FIXTURES", RV_TEST_FIXTURES_DIR},
        {"RV_SHARED_FIXTURES", RV_SHARED_FIXTURES_DIR},
        {"RV_TEST_OUTPUT", RV_TEST_OUTPUT_DIR},
        {"RV_BUNDLE_DIR", RV_TEST_BUNDLE_DIR},
        {"QT_QPA_PLATFORM", "offscreen"},
    };
    // A variable set to an empty string counts as unset here, as in fromEnv, and gets the default.
    for (const auto& d : defaults)
        if (qEnvironmentVariableIsEmpty(d.name))
            qputenv(d.name, d.value);

    // No test touches the real home: configuration, data and the shared container default to a
    // folder of this process's own, removed when it exits.
    static QTemporaryDir processHome;
    for (const char* name : {"RV_CONFIG_HOME", "RV_DATA_HOME", "RV_CONTAINER_ROOT"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            continue;
        const QString sub = processHome.path() + QLatin1Char('/') + QString::fromLatin1(name).toLower();
        QDir().mkpath(sub);
        qputenv(name, sub.toLocal8Bit());
    }
}

// The position in this list is also the index into m_saved, so the constructor and destructor must
// walk it alike.
static const char* kHomeVariables[3] = {"RV_CONFIG_HOME", "RV_DATA_HOME", "RV_CONTAINER_ROOT"};

ScopedHome::ScopedHome()
{
    for (int i = 0; i < 3; ++i) {
        m_saved[i] = qgetenv(kHomeVariables[i]);
        const QString sub = m_dir.path() + QLatin1Char('/') + QString::fromLatin1(kHomeVariables[i]).toLower();
        QDir().mkpath(sub);
        qputenv(kHomeVariables[i], sub.toLocal8Bit());
    }
}

// Nested objects must end in reverse order, or an outer folder's path is put back after that
// folder is gone. The variables are restored before m_dir, destroyed after this body, removes its
// folder.
ScopedHome::~ScopedHome()
{
    for (int i = 0; i < 3; ++i) {
        if (m_saved[i].isEmpty())
            qunsetenv(kHomeVariables[i]);
        else
            qputenv(kHomeVariables[i], m_saved[i]);
    }
}

} // namespace rvtest
