# The engine's opening of a photo: loader choice, Photoshop composite, small copy and decode.
IMAGE_SOURCES="Platform/VESK/src/SourceLoader.cpp Platform/VESK/src/SourceBands.cpp Platform/VESK/src/TiffBounds.cpp
  Platform/VESK/src/PsdComposite.cpp Platform/VESK/src/JpegScaledDecoder.cpp Platform/VESK/src/RawDecoder.cpp
  Platform/VESK/ImageFile/ImageFile.cpp Platform/VESK/ImageFile/RawFile.cpp Platform/VESK/ImageFile/CheckedRaw.cpp
  Platform/VESK/ImageFile/RawHalfSize.cpp Platform/VESK/ImageFile/PictureClaims.cpp Platform/VESK/ImageFile/FalseColour.cpp"
SOURCES="$IMAGE_SOURCES"
PROJECT_LIBS="vesk"
PKGS="Qt6Core vips-cpp libraw gmodule-2.0 libjpeg"
FLAGS="-I$repo/Platform/VESK/include -I$repo/Platform/VESK/src -I$repo/Platform/VESK/ImageFile
  -DVESK_VIPS_MODULE_DIR=\"$(pkg-config --variable=libdir vips)/vips-modules-$(pkg-config --modversion vips | cut -d. -f1,2)\""
SEEDS="fuzz/image/seeds/*"
MAX_LEN=65536
