#pragma once
// The editor's start-up: the shared container, a launcher's export-presets request, the engine,
// and the application with its document controller.
#include <QString>

namespace RVStartup {

// "<container identifier>.<bundle identifier>" with every ".sidelume" removed, so the editor and
// its photo-library extension ("<bundle identifier>.sidelume") share one container.
QString sharedContainerIdentifier(const QString& containerIdentifier, const QString& bundleIdentifier);

// The whole start-up with the process arguments; answers the process status.
int run(int argc, char** argv);

} // namespace RVStartup
