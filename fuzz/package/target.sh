SOURCES="Kestrel/Classes/Application/Document/Package/RVDocumentPackageReader.cpp Kestrel/Classes/Application/Document/Package/RVPackageFiles.cpp Kestrel/Classes/Application/Document/Package/RVPackageUnzip.cpp Platform/RVCore/RVZipArchiveHelper.cpp Platform/RVFoundation/RVPropertyList.cpp Platform/RVFoundation/RVPropertyListInputCheck.cpp"
PROJECT_LIBS="KestrelDocument KestrelCommon KestrelService RVServicesViews RVServices RVClasses RVCore RVFoundation vesk"
PKGS="Qt6Widgets Qt6Gui Qt6Core libplist-2.0 libzip"
SEEDS="fuzz/package/seeds/* fuzz/plist/seeds/* fuzz/zip/seeds/* tests/Kestrel/Classes/Application/Document/data/*.zip"
