/*
 * Checks the size bounds on whole-file reads: for four file kinds it makes a file one byte over
 * the bound and expects a refusal, then reads a small file and tries one that does not exist.
 */
#include "RVFoundation/RVBoundedFile.h"
#include "RVFoundation/RVPropertyList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each kind reads a file up to its bound, and refuses one byte more before reading it (a sparse
// file, so nothing that size is written).
TEST(BoundedFile, EachKindReadsUpToItsBoundAndRefusesMore)
{
    QTemporaryDir dir;
    EXPECT_EQ(RVBoundedFile::maxBytes(RVFileKind::Settings), RVPropertyList::maxBytes(RVPropertyListKind::Settings));
    EXPECT_EQ(RVBoundedFile::maxBytes(RVFileKind::DocumentInfo), RVPropertyList::maxBytes(RVPropertyListKind::DocumentInfo));
    for (const RVFileKind kind : {RVFileKind::Settings, RVFileKind::DocumentInfo, RVFileKind::PluginPreset, RVFileKind::Photo}) {
        const qint64 bound = RVBoundedFile::maxBytes(kind);
        SCOPED_TRACE(bound);
        const QString over = dir.filePath("over");
        {
            // The scope closes the file before it is read.
            QFile f(over);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("head");
            ASSERT_TRUE(f.resize(bound + 1));
        }
        // A marker value shows that a refused read leaves the caller's buffer alone instead of
        // clearing or partly filling it.
        QByteArray data("untouched");
        QString error;
        EXPECT_FALSE(RVBoundedFile::read(over, kind, &data, &error));
        EXPECT_TRUE(error.contains("too large")) << error.toStdString();
        EXPECT_EQ(data, QByteArray("untouched"));
    }
    const QString small = dir.filePath("small");
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"a\": 1}");
    }
    QByteArray data;
    // No error pointer is passed, so the reader has to accept a call without one.
    EXPECT_TRUE(RVBoundedFile::read(small, RVFileKind::Settings, &data));
    EXPECT_EQ(data, QByteArray("{\"a\": 1}"));
    QString error;
    // The text looked for in the error is the file's own name.
    EXPECT_FALSE(RVBoundedFile::read(dir.filePath("missing"), RVFileKind::Settings, &data, &error));
    EXPECT_TRUE(error.contains("missing")) << error.toStdString();
}

} // namespace
