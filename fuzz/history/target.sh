# History restoration: the dictionary, each step's state into the processor's layers, masks and
# contents read from the history folder, and the save that follows.
. "$here/support/core.sh"
SOURCES="$CORE_SOURCES Platform/RVCore/RVHistoryManager.cpp Platform/RVCore/RVMaskFile.cpp
  Platform/RVCore/RVLayerContent.cpp Platform/RVCore/RVMaskTileStore.cpp"
WRITES_SEEDS=1
