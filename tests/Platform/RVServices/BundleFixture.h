#pragma once
// A throw-away application bundle: points RV_BUNDLE_DIR at a temporary folder for its lifetime.
#include "RVFoundation/RVPropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

class BundleFixture {
public:
    BundleFixture() : m_saved(qgetenv("RV_BUNDLE_DIR"))
    {
        QDir(m_dir.path()).mkpath("Resources");
        qputenv("RV_BUNDLE_DIR", m_dir.path().toLocal8Bit());
    }
    ~BundleFixture() { qputenv("RV_BUNDLE_DIR", m_saved); }
    // Writes Resources/<relative> as an XML property list.
    void writePlist(const QString& relative, const QVariant& value)
    {
        const QString path = m_dir.filePath("Resources/" + relative);
        QDir().mkpath(QFileInfo(path).path());
        RVPropertyList::writeFile(path, value);
    }
private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
};
