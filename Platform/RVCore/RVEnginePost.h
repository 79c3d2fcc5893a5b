#pragma once
// How engine objects post: on the main thread, with themselves as sender, unless their processor
// has notifications switched off (export and thumbnail copies).
#include "RVCore/Protocols/RVImageProcessorProtocol.h"

#include <QString>
#include <QVariantMap>

namespace RVEnginePost {

void post(const QString& name, const void* sender, const RVImageProcessorProtocol* processor,
          const QVariantMap& userInfo = {});
// A change of an object inside `processor` becomes a history step (no-op when detached).
void recordChange(const RVImageProcessorProtocol* processor);
// The same, the step named `name` unless its caller named it in advance.
void recordChange(const RVImageProcessorProtocol* processor, const QString& name);
// "<layer>: <what>", both as a user reads them: the name of a step that changed the layer.
QString stepName(const RVLayerProtocol* layer, const QString& what);

} // namespace RVEnginePost
