// The desktop's launchers as the editor runs them: a file shown in the file manager with itself
// selected, the folder opened when the file manager cannot select, a link handed to the browser,
// and the user told when nothing took the request. Stand-in launchers on PATH record what they got.
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVDesktopLaunch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

class DesktopLaunch : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        m_path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                delete w;
    }
    // A launcher that writes its arguments, one a line, to <name>.args and ends with `status`.
    void launcher(const QString& name, int status)
    {
        QFile script(bin.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n"
                                    "/bin/mv '%1.part' '%1.args'\nexit %2\n")
                         .arg(bin.filePath(name)).arg(status).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList argumentsOf(const QString& name)
    {
        QFile f(bin.filePath(name) + QStringLiteral(".args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    static int alerts()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<QMessageBox*>(w) && w->isVisible();
        return n;
    }
    QTemporaryDir bin;
    QTemporaryDir files;

private:
    QByteArray m_path;
};

TEST_F(DesktopLaunch, AFileIsShownSelectedAndItsFolderOpensWhenTheFileManagerCannotSelect)
{
    const QString file = files.filePath(QStringLiteral("it's a look.crvlook"));
    QFile(file).open(QIODevice::WriteOnly);
    launcher(QStringLiteral("gdbus"), 0);
    launcher(QStringLiteral("xdg-open"), 0);
    ASSERT_TRUE(RVDesktopLaunch::revealInFileManager(file, nullptr));
    ASSERT_TRUE(waitFor([&] { return !argumentsOf(QStringLiteral("gdbus")).isEmpty(); }));
    const QStringList call = argumentsOf(QStringLiteral("gdbus"));
    EXPECT_TRUE(call.contains(QStringLiteral("org.freedesktop.FileManager1.ShowItems")));
    EXPECT_TRUE(call.contains(QStringLiteral("['file://%1']").arg(QString(files.path()).replace(u' ', QStringLiteral("%20")) +
                                                                QStringLiteral("/it%27s%20a%20look.crvlook"))))
        << call.join(u'|').toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(argumentsOf(QStringLiteral("xdg-open")).isEmpty()) << "the file manager showed it";

    launcher(QStringLiteral("gdbus"), 1);   // no file manager on the bus
    ASSERT_TRUE(RVDesktopLaunch::revealInFileManager(file, nullptr));
    ASSERT_TRUE(waitFor([&] { return !argumentsOf(QStringLiteral("xdg-open")).isEmpty(); }));
    EXPECT_EQ(argumentsOf(QStringLiteral("xdg-open")), QStringList{files.path()});
    EXPECT_EQ(alerts(), 0);
}

TEST_F(DesktopLaunch, NothingThatCanShowOrOpenIsToldToTheUser)
{
    const QString file = files.filePath(QStringLiteral("photo.jpg"));
    QFile(file).open(QIODevice::WriteOnly);
    launcher(QStringLiteral("gdbus"), 1);
    launcher(QStringLiteral("xdg-open"), 3);
    ASSERT_TRUE(RVDesktopLaunch::revealInFileManager(file, nullptr));
    EXPECT_TRUE(waitFor([] { return alerts() == 1; }));
    EXPECT_FALSE(RVDesktopLaunch::revealInFileManager(files.filePath(QStringLiteral("missing.jpg")), nullptr));

    // A link no browser takes is told as well; a link that is not https never starts anything.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w))
            w->close();
    EXPECT_TRUE(waitFor([] { return alerts() == 0; }));
    QFile::remove(bin.filePath(QStringLiteral("xdg-open.args")));
    EXPECT_TRUE(GXCommon::openLink(QStringLiteral("https://corvane.example/guide")));
    EXPECT_TRUE(waitFor([] { return alerts() == 1; }));
    EXPECT_EQ(argumentsOf(QStringLiteral("xdg-open")), QStringList{QStringLiteral("https://corvane.example/guide")});
    EXPECT_FALSE(GXCommon::openLink(QStringLiteral("file:///etc/passwd")));
}

} // namespace
