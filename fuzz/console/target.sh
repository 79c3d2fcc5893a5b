# The hardware console's link: messages cut at the terminator, checked and run as the table's commands.
KP=Kestrel/Classes/Application/UserStories/KeyboardPlugin
SOURCES="$KP/RVKeyboardPluginController.cpp $KP/RVPluginCommand.cpp $KP/RVPluginModeModel.cpp $KP/RVKeyboardConfiguration.cpp $KP/RVLoopbackPeer.cpp
  Platform/RVFoundation/RVPropertyList.cpp Platform/RVFoundation/RVPropertyListInputCheck.cpp"
MOC_HEADERS="$KP/RVKeyboardPluginController.h"
PROJECT_LIBS="KestrelService RVServices RVClasses RVFoundation"
PKGS="Qt6Network Qt6Widgets Qt6Gui Qt6Core libplist-2.0"
FLAGS="-I$repo/Kestrel/Classes/Service"
export RV_FUZZ_COMMANDS="$repo/Resources/KeyboardPluginCommands.plist"
SEEDS="fuzz/console/seeds/*"
MAX_LEN=16384
