# Sourced by the target.sh of targets over the engine's object layer: the sources that turn stored
# values into a processor's layers (compiled with the fuzzer's coverage), what they link and need.
CORE_SOURCES="Platform/RVCore/RVImageProcessor.cpp Platform/RVCore/RVImageProcessorLayers.cpp
  Platform/RVCore/RVAdjustmentLayer.cpp Platform/RVCore/RVImageEffect.cpp Platform/RVCore/RVEffectParameter.cpp
  Platform/RVCore/RVMask.cpp Platform/RVCore/RVTexturePaths.cpp Platform/RVCore/RVCropTurn.cpp
  Platform/RVCore/RVLayerManager.cpp Platform/RVCore/RVFileNameValidator.cpp
  Platform/RVFoundation/RVPropertyList.cpp Platform/RVFoundation/RVPropertyListInputCheck.cpp"
PROJECT_LIBS="RVCore RVServices RVClasses RVFoundation vesk_qimage vesk exifscan"
PKGS="Qt6Gui Qt6Core vips-cpp libplist-2.0 libzip libraw"
FLAGS="-I$repo/Platform/VESK/include -I$repo/Platform/VESK/QtImage/include"
