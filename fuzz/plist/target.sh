SOURCES="Platform/RVFoundation/RVPropertyList.cpp Platform/RVFoundation/RVPropertyListInputCheck.cpp"
PROJECT_LIBS="RVFoundation"
PKGS="Qt6Core libplist-2.0"
SEEDS="fuzz/plist/seeds/*"
