# A look file read into the looks panel and applied to a photo.
. "$here/support/core.sh"
SOURCES="$CORE_SOURCES Platform/RVCore/RVPresetService.cpp Platform/RVCore/RVPresetModel.cpp Platform/RVCore/RVPresetHelpers.cpp"
SEEDS="Resources/Presets/*/*.crvlook"
