/*
 * Sets up the edit that the package tests save and read, and gives them small file helpers for
 * comparing folders and bytes. PackageFixture owns a temporary folder with an original image and a
 * fake history whose resources lie on disk, and content() turns them into what the writer takes.
 * Nothing is saved by the fixture itself; `package` is only the path to save to.
 */
#pragma once
// Small helpers shared by the package tests.
#include "FakeHistoryManager.h"

#include "Application/Document/Package/RVDocumentPackageWriter.h"

#include <QDirIterator>
#include <QImage>
#include <QStringList>

#include <algorithm>

// Every entry under `folder`, relative and sorted; folders end with "/".
inline QStringList entriesUnder(const QString& folder)
{
    QStringList entries;
    // Hidden and System bring in dot files and broken links, so leftovers show up in a comparison.
    // Linked folders are listed but not entered.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << QDir(folder).relativeFilePath(path) + (QFileInfo(path).isDir() ? QStringLiteral("/") : QString());
    }
    // The iterator promises no order, and the tests compare whole lists.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A file that cannot be opened gives the same empty result as an empty file.
inline QByteArray fileData(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes missing parent folders and replaces what the file held before.
inline void writeData(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

// An edit of `original` with a cached copy of it, a texture and a camera profile.
struct PackageFixture {
    // Has to stay the first member: `original` and `package` are built from it, and members are
    // initialised in the order they are declared.
    QTemporaryDir dir;
    std::shared_ptr<FakeHistoryManager> history = std::make_shared<FakeHistoryManager>();
    QString original = dir.filePath(QStringLiteral("photo.jpg"));
    QString package = dir.filePath(QStringLiteral("edit.crvn"));

    PackageFixture()
    {
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(original, "JPEG");
        // Maps each source path to its file name in the resources folder; the files themselves are
        // added below.
        history->setCachedTextures({
            {original, QStringLiteral("orig-1.jpg")},
            {QStringLiteral("/textures/grain.png"), QStringLiteral("tex-2.png")},
            {QStringLiteral("/profiles/Camera.DCP"), QStringLiteral("Camera.DCP")},
        });
        history->addResource(QStringLiteral("orig-1.jpg"));
        history->addResource(QStringLiteral("tex-2.png"));
        history->addResource(QStringLiteral("Camera.DCP"));
        writeData(history->historyPath() + QStringLiteral("/steps/1.plist"), "step");
    }

    // The history is shared and not copied, so later changes to `history` also reach a content
    // made earlier.
    RVDocumentPackageContent content() const
    {
        RVDocumentPackageContent c;
        c.historyManager = history;
        c.originalImagePath = original;
        QImage thumb(64, 48, QImage::Format_ARGB32);
        thumb.fill(Qt::red);
        c.thumbnail = thumb;
        return c;
    }
};

// googletest finds these overloads through the argument's type, so they must stay in the global
// namespace beside the Qt types.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }
