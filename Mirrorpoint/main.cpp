// Mirrorpoint: the twin cursor of the clone and stamp tool, started by the editor with its own
// process id ("--parent-pid <pid>"). It ends with the editor.
#include "MirrorpointHelper.h"
#include "MirrorpointLink.h"

#include <QApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
qint64 parentPidArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (MirrorpointLink::kParentPidOption == QLatin1String(argv[i])) {
            bool ok = false;
            const qint64 pid = QByteArray(argv[i + 1]).toLongLong(&ok);
            return ok && pid > 0 ? pid : 0;
        }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const qint64 parent = parentPidArgument(argc, argv);
    if (parent <= 0) {
        std::fprintf(stderr, "Mirrorpoint: usage: Mirrorpoint --parent-pid <pid>\n");
        return 2;
    }
    // The kernel ends this process when the one that started it ends; if that has already
    // happened, the parent is no longer the one named.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (qint64(::getppid()) != parent)
        return 0;
    std::signal(SIGTERM, [](int) { _exit(0); });

    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    MirrorpointHelper helper;
    if (!helper.listen()) {
        std::fprintf(stderr, "Mirrorpoint: cannot listen for the editor\n");
        return 1;
    }
    helper.setParentPid(parent);
    QTextStream(stdout) << MirrorpointLink::kAnnouncement << ' ' << QCoreApplication::applicationPid() << Qt::endl;
    return application.exec();
}
