#pragma once
// The desktop's launchers (xdg-open, xdg-email, gio launch) hand their work to another program and
// end; their exit status says whether a browser, a mail client or the application was found. Each
// is run with its arguments as separate words (never through a shell) and watched, so that a
// launcher that cannot start or ends with an error is told to the user.
#include <QString>
#include <QStringList>

class QWidget;

#include <functional>

namespace RVDesktopLaunch {

// Starts `program` with `arguments`; false when it cannot be started at all. `failed` runs later on
// the main thread when it ends with an error or a crash.
bool runLauncher(const QString& program, const QStringList& arguments, std::function<void()> failed);

// Shows `path` in the file manager with the file selected (the file manager's ShowItems over D-Bus,
// through gdbus), else opens its folder (xdg-open); when neither can, the user is told in an alert
// over `window`. False when nothing could be started at all.
bool revealInFileManager(const QString& path, QWidget* window);

} // namespace RVDesktopLaunch
