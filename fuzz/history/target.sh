# History restoration: the dictionary, each step's state into the processor's layers, masks and
# contents read from the history folder, and the save that follows.
SOURCES="Platform/RVCore/RVHistoryManager.cpp Platform/RVCore/RVImageProcessor.cpp Platform/RVCore/RVImageProcessorLayers.cpp
  Platform/RVCore/RVAdjustmentLayer.cpp Platform/RVCore/RVImageEffect.cpp Platform/RVCore/RVEffectParameter.cpp
  Platform/RVCore/RVMask.cpp Platform/RVCore/RVTexturePaths.cpp Platform/RVCore/RVCropTurn.cpp
  Platform/RVCore/RVMaskFile.cpp Platform/RVCore/RVLayerContent.cpp Platform/RVCore/RVMaskTileStore.cpp
  Platform/RVFoundation/RVPropertyList.cpp Platform/RVFoundation/RVPropertyListInputCheck.cpp"
PROJECT_LIBS="RVCore RVServices RVClasses RVFoundation vesk_qimage vesk exifscan"
PKGS="Qt6Gui Qt6Core vips-cpp libplist-2.0 libzip libraw"
FLAGS="-I$repo/Platform/VESK/include -I$repo/Platform/VESK/QtImage/include"
SEEDS="fuzz/history/seeds/*"
WRITES_SEEDS=1
