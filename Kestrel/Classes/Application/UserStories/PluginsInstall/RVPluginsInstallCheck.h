#pragma once
// After a document has loaded, the host plug-in the user installed is brought up to this editor's
// own (an older editor's copy is replaced; a missing one stays missing, the user never asked for
// it). The check waits, in steps of 0.2 s, until no window shows a progress sheet, so a load's
// sheet is never held up by it.
#include <functional>

namespace RVPluginsInstallCheck {

// From now on every document load is followed by one check (outside the photo library's editor).
void startWatchingLoads();
// Runs `check` once `busy` answers false, asking again every 0.2 s.
void checkWhenIdle(std::function<bool()> busy, std::function<void()> check);
// A window of the application shows a progress sheet.
bool anyProgressShown();

} // namespace RVPluginsInstallCheck
