# A history folder's rasterized layer (a 16-bit TIFF), read as the engine's source.
SOURCES="Platform/RVCore/RVLayerContent.cpp Platform/VESK/src/TiffBounds.cpp Platform/VESK/ImageFile/ImageFile.cpp"
PROJECT_LIBS="RVFoundation vesk"
PKGS="Qt6Gui Qt6Core vips-cpp gmodule-2.0"
FLAGS="-I$repo/Platform/VESK/include -I$repo/Platform/VESK/QtImage/include -I$repo/Platform/VESK/ImageFile
  -DVESK_VIPS_MODULE_DIR=\"$(pkg-config --variable=libdir vips)/vips-modules-$(pkg-config --modversion vips | cut -d. -f1,2)\""
SEEDS="fuzz/layercontent/seeds/* fuzz/image/seeds/*.tif"
MAX_LEN=65536
