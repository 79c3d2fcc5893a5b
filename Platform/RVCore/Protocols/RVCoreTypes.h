/*
 * Lets headers name the engine's types and pass shared pointers to them without including the full
 * class definitions, which keeps the protocol headers from depending on each other in circles. It
 * also registers three of the pointer types with Qt so that they can travel inside a QVariant.
 */
#pragma once
// Forward declarations and owning pointers of the engine objects. Objects are shared; parents
// are weak, so a layer never keeps its processor alive.
#include <QMetaType>
#include <QList>

#include <memory>

// A shared_ptr to an incomplete class can be declared and copied, but code that calls into the
// object must include its own header. Some classes here have no pointer alias below and are named
// directly.
class RVImageProcessorProtocol;
class RVCor18ImageProcessorProtocol;
class RVProject18ImageProcessorProtocol;
class RVLayerProtocol;
class RVLayerWithLensProtocol;
class RVMaskProtocol;
class RVImageEffectProtocol;
class RVEffectParameterProtocol;
class RVEffectParametersGroupProtocol;
class RVEffectPresetProtocol;
class RVHistoryManagerProtocol;
class RVImageProtocol;
class RVAsyncImageProtocol;
class RVPresetModelProtocol;
class RVCloneAndStampProcessorProtocol;
class RVIPEffectsProvider;
namespace vesk { struct MaskBuffer; }
using RVMaskBufferPtr = std::shared_ptr<const vesk::MaskBuffer>;

using RVImageProcessorPtr = std::shared_ptr<RVImageProcessorProtocol>;
using RVLayerPtr = std::shared_ptr<RVLayerProtocol>;
using RVMaskPtr = std::shared_ptr<RVMaskProtocol>;
using RVImageEffectPtr = std::shared_ptr<RVImageEffectProtocol>;
using RVEffectParameterPtr = std::shared_ptr<RVEffectParameterProtocol>;
using RVEffectParametersGroupPtr = std::shared_ptr<RVEffectParametersGroupProtocol>;
using RVEffectPresetPtr = std::shared_ptr<RVEffectPresetProtocol>;
using RVHistoryManagerPtr = std::shared_ptr<RVHistoryManagerProtocol>;
using RVImagePtr = std::shared_ptr<RVImageProtocol>;
using RVPresetModelPtr = std::shared_ptr<RVPresetModelProtocol>;

using RVLayerList = QList<RVLayerPtr>;

// User-info values of the engine notifications.
Q_DECLARE_METATYPE(RVEffectParameterPtr)
Q_DECLARE_METATYPE(RVLayerPtr)
Q_DECLARE_METATYPE(RVImagePtr)
