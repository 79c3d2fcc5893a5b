SOURCES="Kestrel/Classes/Application/Document/Package/RVDocumentPackageReader.cpp Kestrel/Classes/Application/Document/Package/RVPackageFiles.cpp Kestrel/Classes/Application/Document/Package/RVPackageUnzip.cpp Platform/RVCore/RVZipArchiveHelper.cpp Platform/RVFoundation/RVPropertyList.cpp Platform/RVFoundation/RVPropertyListInputCheck.cpp"
PROJECT_LIBS="KestrelDocument KestrelCommon KestrelService RVServicesViews RVServices RVClasses RVCore RVFoundation vesk_qimage vesk exifscan"
PKGS="Qt6Widgets Qt6Gui Qt6Core vips-cpp libplist-2.0 libzip libraw"
FLAGS="-I$repo/Platform/VESK/include -I$repo/Platform/VESK/QtImage/include"
WRITES_SEEDS=1
SEEDS="fuzz/package/seeds/* fuzz/plist/seeds/* fuzz/zip/seeds/* tests/Kestrel/Classes/Application/Document/data/*.zip"
