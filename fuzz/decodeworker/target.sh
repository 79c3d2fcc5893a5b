# The decode worker's side of a channel: the request read, the file decoded and written back.
SOURCES="Platform/VESK/ChildProcess/ProcessChildContext.cpp Platform/VESK/ChildProcess/WorkerImages.cpp Platform/VESK/ChildProcess/DecodeChannel.cpp
  Platform/VESK/ImageFile/ImageFile.cpp Platform/VESK/ImageFile/RawFile.cpp Platform/VESK/ImageFile/CheckedRaw.cpp
  Platform/VESK/ImageFile/RawHalfSize.cpp Platform/VESK/ImageFile/PictureClaims.cpp Platform/VESK/ImageFile/FalseColour.cpp"
PROJECT_LIBS=""
PKGS="vips-cpp libraw gmodule-2.0"
FLAGS="-I$repo/Platform -I$repo/Platform/VESK/ImageFile -lrt
  -DVESK_VIPS_MODULE_DIR=\"$(pkg-config --variable=libdir vips)/vips-modules-$(pkg-config --modversion vips | cut -d. -f1,2)\""
SEEDS="fuzz/decodeworker/seeds/*"
MAX_LEN=65536
