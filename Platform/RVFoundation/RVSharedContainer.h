#pragma once
// The shared data container: a folder that the editor and its extension share, named by the
// container identifier, under $RV_CONTAINER_ROOT, else the user's XDG data folder
// ($XDG_DATA_HOME, else ~/.local/share).
#include <QString>

namespace RVSharedContainer {

// Chooses the container; called once at start-up before anything reads the container.
void configureWithContainerIdentifier(const QString& identifier);
QString containerIdentifier();
// The container folder, made on first use.
QString containerDirectory();

} // namespace RVSharedContainer
