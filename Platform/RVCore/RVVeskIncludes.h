#pragma once
// The engine's headers, safe to include after Qt's: libvips pulls in glib, whose headers use
// "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include "vesk/Clone.h"
#include "vesk/Effect.h"
#include "vesk/EffectIDs.h"
#include "vesk/Engine.h"
#include "vesk/Mask.h"
#include "vesk/MaskStroke.h"
#include "vesk/Stack.h"
#include "vesk/LayerImage.h"
#include "vesk/QtImage.h"
#pragma pop_macro("signals")
