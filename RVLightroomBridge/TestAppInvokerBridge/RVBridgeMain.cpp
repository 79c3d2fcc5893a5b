#include "RVBridgeMain.h"

#include "RVAlert.h"
#include "RVLaunchOptions.h"
#include "RVLauncher.h"

#include <cstdio>

namespace {

const char kVersion[] = "1.0.11";

// Launch failures are reported on stderr by the launcher; the status tells the host as well.
constexpr int kStatusOK = 0;
constexpr int kStatusLaunchFailed = 1;

void showEditorMissing()
{
    RVAlert alert;
    alert.setTitle(QStringLiteral("Error"));
    alert.setMessage(QStringLiteral("Could not find %1 on your computer.").arg(QStringLiteral("Corvane Varion")));
    alert.run();
}

int runFileMode(const QStringList& files)
{
    const QString editor = RVLauncher::targetedAppURL();
    if (editor.isEmpty()) {
        // No launch could succeed; tell the user once instead of failing every file.
        showEditorMissing();
        return kStatusOK;
    }
    RVLauncher launcher;
    int status = kStatusOK;
    for (qsizetype k = 0; k < files.size(); ++k) {
        // Each editor but the last must end before the next file opens.
        const bool wait = k + 1 < files.size();
        if (!launcher.launchApplicationAtURL(editor, RVEditorArgumentsForFile(files.at(k)), wait, false))
            status = kStatusLaunchFailed;
    }
    return status;
}

} // namespace

int RVBridgeMain(const QStringList& arguments)
{
    const RVLaunchOptions options = RVLaunchOptions::scan(arguments);
    if (options.version) {
        std::fputs(kVersion, stdout);
        std::fflush(stdout);
        return kStatusOK;
    }

    if (RVIsFileMode(arguments))
        return runFileMode(arguments);

    const QString editor = options.appBundlePath.isEmpty() ? RVLauncher::targetedAppURL() : options.appBundlePath;
    if (!RVLauncher::isTargetedApp(editor)) {
        // Exporting presets is a background request of the host's: it ends quietly.
        if (!options.exportPresets)
            showEditorMissing();
        return kStatusOK;
    }

    RVLauncher launcher;
    const bool launched = launcher.launchApplicationAtURL(editor, RVEditorArgumentsForOptions(arguments), options.wait,
                                                          options.exportPresets);
    return launched ? kStatusOK : kStatusLaunchFailed;
}
