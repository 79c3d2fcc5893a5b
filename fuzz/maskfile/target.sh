# A history folder's mask file (binary PGM).
SOURCES="Platform/RVCore/RVMaskFile.cpp"
PROJECT_LIBS="RVFoundation vesk"
PKGS="Qt6Gui Qt6Core vips-cpp"
FLAGS="-I$repo/Platform/VESK/include -I$repo/Platform/VESK/QtImage/include"
SEEDS="fuzz/maskfile/seeds/*"
MAX_LEN=65536
