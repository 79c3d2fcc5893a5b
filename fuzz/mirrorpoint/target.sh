# The Mirrorpoint helper's side of its link: request lines and their answers.
SOURCES="Mirrorpoint/MirrorpointHelper.cpp Mirrorpoint/MirrorpointLink.cpp"
MOC_HEADERS="Mirrorpoint/MirrorpointHelper.h"
PROJECT_LIBS=""
PKGS="Qt6Widgets Qt6Network Qt6Gui Qt6Core"
FLAGS="-I$repo/Mirrorpoint"
SEEDS="fuzz/mirrorpoint/seeds/*"
MAX_LEN=4096
