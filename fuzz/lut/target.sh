SOURCES="Platform/VESK/src/LutFile.cpp"
PROJECT_LIBS=""
PKGS="Qt6Core"
SEEDS="fuzz/lut/seeds/*"
