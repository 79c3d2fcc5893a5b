# A filter plug-in bundle's Info.plist, as the Filters menu lists a plug-in folder.
SOURCES="RVPSPluginsServices/RVPSPluginsHelper.cpp RVPSPluginsServices/RVPSRSRCParser.cpp RVPSPluginsServices/RVPSPiPLReader.cpp
  Platform/RVFoundation/RVPropertyList.cpp Platform/RVFoundation/RVPropertyListInputCheck.cpp"
PROJECT_LIBS="RVPSPluginsServices RVFoundation"
PKGS="Qt6Gui Qt6Core libplist-2.0"
FLAGS="-I$repo"
SEEDS="fuzz/pluginbundle/seeds/* fuzz/plist/seeds/*"
MAX_LEN=65536
