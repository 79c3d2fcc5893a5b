#pragma once
// Where tests find their fixtures and put their output.
#include <QString>
#include <QTemporaryDir>

namespace rvtest {

// Sets, where the caller has not: RV_TEST_FIXTURES, RV_SHARED_FIXTURES, RV_TEST_OUTPUT,
// RV_BUNDLE_DIR (the built bundle) and QT_QPA_PLATFORM=offscreen. Called by every test main.
void setUpEnvironment();

// tests/fixtures/<name> in the source tree.
QString fixturePath(const QString& name);
// ../shared/fixtures/<name> beside the repository (read-only sample files).
QString sharedFixturePath(const QString& name);
// A folder for files a test wants kept (screenshots); made on demand.
QString outputPath(const QString& name);

// A temporary folder that also points the user's configuration, data and the shared container
// at itself for the lifetime of the object, so a test never touches the real home folder.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    QString path() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }
private:
    QTemporaryDir m_dir;
    QByteArray m_saved[3];
};

} // namespace rvtest
