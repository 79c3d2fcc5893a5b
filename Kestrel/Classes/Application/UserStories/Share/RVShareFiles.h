#pragma once
// The private folder of the files handed to sharing services: inside the user's runtime folder
// (else the temporary folder), made 0700 with a fresh name, one per process, removed with
// everything in it when the process ends. Each share writes into a new subfolder of its own, so
// two shares of one image never meet.
#include <QString>

namespace RVShareFiles {

// A new empty subfolder for one share; empty when none can be made.
QString newShareFolder();
// Removes every share folder now (the process is ending).
void removeAll();

} // namespace RVShareFiles
