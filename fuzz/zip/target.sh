SOURCES="Platform/RVCore/RVZipArchiveHelper.cpp"
PROJECT_LIBS="RVFoundation"
PKGS="Qt6Core libzip"
SEEDS="fuzz/zip/seeds/* tests/Kestrel/Classes/Application/Document/data/*.zip"
