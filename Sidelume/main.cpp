// The harness: plays the photo library host for the editing extension.
//   sidelume-harness --input a.jpg [--input b.jpg ...] --out DIR [--finish | --cancel] [--view-first]
#include "SidelumeHost.h"

#include "Application/Startup/RVApplicationBindings.h"
#include "Application/UserStories/Main/RVApplicationAppearance.h"
#include "Application/UserStories/Main/RVCorDocumentController.h"

#include "RVServices/RVSApplication.h"

#include <QApplication>

#include <cstdio>

// Returns 64 for a bad command line, otherwise the host's status.
int main(int argc, char** argv)
{
    RVSApplication::setRunningAsPhotosExtension(true);
    QApplication app(argc, argv);
    RVApplicationAppearance::apply(app);
    QCoreApplication::setApplicationName(QStringLiteral("Corvane Varion"));

    QString error;
    // QApplication has already taken out Qt's own options, such as -platform, so the parser does
    // not reject them as unknown.
    const auto options = parseSidelumeOptions(app.arguments().mid(1), &error);
    if (!options) {
        std::fprintf(stderr, "sidelume-harness: %s\nusage: sidelume-harness --input FILE [--input FILE ...] --out DIR "
                             "[--finish | --cancel] [--view-first]\n",
                     qPrintable(error));
        return 64;
    }
    // Declared before the host, so it is destroyed after it.
    RVCorDocumentController documents;
    RVApplicationBindings::install(documents);
    // Leaves the end of the run to the host, which sets its status before quitting.
    app.setQuitOnLastWindowClosed(false);

    SidelumeHost host(*options);
    host.start();
    app.exec();
    // A status of 2 means the loop stopped without the host's end() being called; it is reported
    // as 0.
    return host.exitStatus() == 2 ? 0 : host.exitStatus();
}
