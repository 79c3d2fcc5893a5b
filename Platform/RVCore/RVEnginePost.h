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

} // namespace RVEnginePost
