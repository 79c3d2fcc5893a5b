SOURCES="Platform/VESK/ChildProcess/DecodeChannel.cpp"
PROJECT_LIBS=""
PKGS="Qt6Core"
FLAGS="-lrt"
SEEDS="fuzz/decodechannel/seeds/*"
MAX_LEN=8192
