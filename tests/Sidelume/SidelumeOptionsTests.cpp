// The harness's command line: what it takes and what it refuses.
#include "SidelumeOptions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Runs the parser alone on argument lists and checks either the options it returns or a fragment
// of its error text.
TEST(SidelumeOptions, CommandLines)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    const QString b = dir.filePath(QStringLiteral("b.jpg"));
    // Empty files are enough here, since the rows only need the two paths to exist; none.jpg is
    // never created, which is what the missing-photo row relies on.
    for (const QString& path : {a, b}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString out = dir.filePath(QStringLiteral("o"));
    struct Case {
        const char* what;
        QStringList arguments;
        const char* error;   // null: accepted
    };
    // In the row without a value, the word after --input is itself an option, so the parser must
    // complain about --input and not take "--out" for a file name.
    const Case cases[] = {
        {"one photo, finish", {"--input", a, "--out", out, "--finish"}, nullptr},
        {"brackets, view first", {"--input", a, "--input", b, "--out", out, "--view-first"}, nullptr},
        {"no input", {"--out", out}, "no --input"},
        {"a missing photo", {"--input", dir.filePath(QStringLiteral("none.jpg")), "--out", out}, "no such file"},
        {"no output folder", {"--input", a}, "no --out"},
        {"an option without its value", {"--input", "--out", out}, "--input needs a file"},
        {"finish and cancel", {"--input", a, "--out", out, "--finish", "--cancel"}, "exclude"},
        {"unknown option", {"--input", a, "--out", out, "--shell", "rm"}, "unknown option"},
    };
    for (const Case& c : cases) {
        QString error;
        const auto options = parseSidelumeOptions(c.arguments, &error);
        if (!c.error) {
            ASSERT_TRUE(options) << c.what << ": " << error.toStdString();
            EXPECT_EQ(options->outputDirectory, out) << c.what;
        } else {
            EXPECT_FALSE(options) << c.what;
            // Only a fragment is compared, so the wording around it may change without touching
            // the table.
            EXPECT_TRUE(error.contains(QLatin1String(c.error))) << c.what << ": " << error.toStdString();
        }
    }
    // Repeated --input options add up in the order given, and a null error pointer is accepted
    // when the parse succeeds.
    const auto brackets = parseSidelumeOptions({"--input", a, "--input", b, "--out", out}, nullptr);
    ASSERT_TRUE(brackets);
    EXPECT_EQ(brackets->inputs, (QStringList{a, b}));
}
