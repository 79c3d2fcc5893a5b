// File names that are not UTF-8 reach their files from every way in: bytes (the command line),
// URLs (drops, the open panel) and names Qt decoded (folder listings, a stored path).
#include "RVFoundation/RVLocalFileName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeRaw(const QByteArray& path, const QByteArray& data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    ::close(fd);
    return ok;
}

TEST(LocalFileName, EveryWayInReachesTheFile)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    struct Case {
        const char* what;
        QByteArray relative;   // under the temporary folder
    };
    const Case cases[] = {
        {"UTF-8 name", "caf\xc3\xa9.jpg"},
        {"Latin-1 name", "caf\xe9.jpg"},
        {"name in a folder that is not UTF-8", "dossier-\xe9t\xe9/photo.jpg"},
        {"name of a lone continuation byte", "\x80-photo.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = root + '/' + c.relative;
        const qsizetype slash = c.relative.lastIndexOf('/');
        if (slash > 0) {
            ASSERT_EQ(::mkdir((root + '/' + c.relative.left(slash)).constData(), 0700), 0);
        }
        ASSERT_TRUE(writeRaw(file, c.what));

        // Bytes: the command line.
        const QString fromBytes = RVLocalFileName::fromLocalBytes(file);
        EXPECT_EQ(contentOf(fromBytes), c.what);
        EXPECT_TRUE(fromBytes.endsWith(QFile::decodeName(c.relative.mid(slash + 1)))) << "the file's own name is kept";
        // A URL with the bytes percent-encoded: a drop's text/uri-list.
        const QUrl url = QUrl::fromEncoded("file://" + file.toPercentEncoding("/"));
        EXPECT_EQ(contentOf(RVLocalFileName::fromUrl(url)), c.what);
        EXPECT_EQ(contentOf(RVLocalFileName::reachableUrl(url).toLocalFile()), c.what);
        // The name as Qt decodes it (an open panel's listing, a stored path).
        const QString lossy = QFile::decodeName(file);
        EXPECT_EQ(contentOf(RVLocalFileName::resolved(lossy)), c.what);
        EXPECT_EQ(contentOf(RVLocalFileName::reachableUrl(QUrl::fromLocalFile(lossy)).toLocalFile()), c.what);
    }
}

TEST(LocalFileName, NamesThatReadAlikeOrNameNothingStayAsGiven)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    ASSERT_TRUE(writeRaw(root + "/a\xe9.jpg", "one"));
    ASSERT_TRUE(writeRaw(root + "/a\xe8.jpg", "two"));
    const QString alike = QFile::decodeName(root + "/a\xe9.jpg");
    EXPECT_EQ(RVLocalFileName::resolved(alike), alike) << "two files read alike: neither is guessed";
    const QString missing = QFile::decodeName(root + "/b\xe9.jpg");
    EXPECT_EQ(RVLocalFileName::resolved(missing), missing);
    EXPECT_EQ(RVLocalFileName::fromLocalBytes(root + "/b\xe9.jpg"), missing);
    EXPECT_TRUE(RVLocalFileName::fromUrl(QUrl(QStringLiteral("https://example.com/a.jpg"))).isEmpty());
}

} // namespace
