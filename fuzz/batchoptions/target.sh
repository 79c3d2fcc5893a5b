# A batch option preset read into the options page.
SOURCES="Kestrel/Classes/Application/UserStories/Batch/RVBatchOptionPresets.cpp Kestrel/Classes/Application/UserStories/Batch/RVBatchOptions.cpp
  Platform/RVCore/RVFileNameValidator.cpp Platform/RVFoundation/RVPropertyList.cpp Platform/RVFoundation/RVPropertyListInputCheck.cpp"
PROJECT_LIBS="KestrelBatch KestrelDocumentActions KestrelCommon RVImageMetadata RVCore RVServices RVClasses RVFoundation vesk_qimage vesk exifscan"
PKGS="Qt6Widgets Qt6Gui Qt6Core vips-cpp libplist-2.0 libzip libraw"
FLAGS="-I$repo/Platform/VESK/include -I$repo/Platform/VESK/QtImage/include"
SEEDS="Resources/Batch?Options?Presets/*.rvbatchpreset fuzz/batchoptions/seeds/*"
