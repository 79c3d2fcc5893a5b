# A look pack added to the look store: its archive extracted and its looks read and applied.
. "$here/support/core.sh"
SOURCES="$CORE_SOURCES Platform/RVCore/RVPresetService.cpp Platform/RVCore/RVPresetModel.cpp Platform/RVCore/RVPresetHelpers.cpp
  Platform/RVCore/RVZipArchiveHelper.cpp"
WRITES_SEEDS=1
export RV_FUZZ_BUNDLE_LOOKS="$repo/Resources/Presets/Film"
SEEDS="fuzz/zip/seeds/*"
