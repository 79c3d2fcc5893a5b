#pragma once
// The layer stack as the renderer reads it: a plain value the object layer rebuilds or updates.
#include "vesk/Effect.h"
#include "vesk/MaskBuffer.h"

#include <memory>
#include <string>
#include <vector>

namespace vesk {

class Source;

enum class BlendMode {
    Normal, Multiply, ColorBurn, Screen, Overlay, SoftLight, Darken, HardLight, Lighten,
    Difference, Subtract, Luminosity, Hue, Color,
};

struct EffectState {
    std::string id;        // an EffectRegistry identifier
    bool enabled = true;
    ParamValues values;    // missing values take the table default
};

struct LayerState {
    std::string id;        // adjustment layer identifier, e.g. "DevelopAdjustmentLayer"
    std::string uuid;
    bool enabled = true;
    bool hidden = false;
    double amount = 1;     // 0..1
    BlendMode blend = BlendMode::Normal;
    std::shared_ptr<const MaskBuffer> mask;   // null: no mask (applies everywhere)
    bool maskInverted = false;
    std::vector<EffectState> effects;         // applied in order
    std::vector<LayerState> sublayers;        // applied after the effects, bottom (index 0) first
    // A pixel layer (stamped, erased or cloned result): its pixels replace the layer's input before
    // the effects run. Same size as the image. Null for an adjustment layer.
    std::shared_ptr<const Source> content;
};

// The crop frame in the turned full-size image, top-left origin; an empty one means no crop. Effects
// that follow the frame (a vignette) read it; the pixels are cropped after the stack.
struct CropFrame {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const CropFrame&) const = default;
};

struct Stack {
    std::vector<LayerState> layers;   // index 0 is the bottom
    CropFrame crop;
};

// An identifier of a stack that the effect registry does not know. A render passes over such an
// effect or value; whoever builds the stack reports them.
struct UnknownIdentifier {
    std::string effect;
    std::string parameter;   // empty: the effect itself is unknown
    bool operator==(const UnknownIdentifier&) const = default;
};

// Every unknown effect and every unknown parameter of a known effect, sublayers included, in
// stack order.
std::vector<UnknownIdentifier> unknownIdentifiers(const Stack& stack);

} // namespace vesk
