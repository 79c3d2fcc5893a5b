// The key commands' target for a real document: its application state, processor and reaction.
#include "RVDocumentKeyCommands.h"

#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVModeService.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVEffectParametersGroupProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVLayerWithLensProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"

namespace {

// Null entries are skipped, so a list with gaps still has its other parameters reset, and an empty
// list does nothing.
void resetParameters(const QList<RVEffectParameterPtr>& parameters)
{
    for (const auto& parameter : parameters)
        if (parameter)
            parameter->reset();
}

} // namespace

std::uint64_t RVDocumentKeyTarget::currentMode() const
{
    return m_document.applicationState()->currentMode();
}

std::uint64_t RVDocumentKeyTarget::navigationMode() const
{
    return m_document.applicationState()->modeService().navigationMode();
}

void RVDocumentKeyTarget::reactionMark(std::int64_t mark)
{
    m_document.reactionMark(mark);
}

void RVDocumentKeyTarget::applyOrCancel(bool apply)
{
    m_document.applicationState()->onSubbarApplyOrCancel(apply);
}

void RVDocumentKeyTarget::transitRevert()
{
    m_document.applicationState()->transitRevert();
}

void RVDocumentKeyTarget::transitStartWithRelease(std::uint64_t mode)
{
    m_document.applicationState()->transitStartWithRelease(mode);
}

// The default for fromDocument is declared on the base class only, so a call through
// RVDocumentKeyTarget itself has to pass both arguments.
void RVDocumentKeyTarget::post(const QString& notification, bool fromDocument)
{
    const void* sender = fromDocument ? m_document.notificationSender() : m_document.appStateSender();
    RVNotificationCenter::defaultCenter().post(notification, sender);
}

bool RVDocumentKeyTarget::activeLayerIsInitialLayer() const
{
    const auto processor = m_document.imageProcessor();
    // The active layer is tested for null before the comparison because two null pointers compare
    // equal: with neither layer set, the answer is false rather than true.
    return processor && processor->activeLayer() && processor->activeLayer() == processor->initialLayer();
}

bool RVDocumentKeyTarget::canEditActiveLayer() const
{
    const auto processor = m_document.imageProcessor();
    return processor && processor->canEditLayer(processor->activeLayer());
}

// The tuned filter sits in the active layer: its effects go back to their defaults.
void RVDocumentKeyTarget::resetTunedFilter()
{
    const auto processor = m_document.imageProcessor();
    // With no processor the layer is null as well, so the one test below covers both cases.
    const auto layer = processor ? processor->activeLayer() : nullptr;
    if (!layer)
        return;
    for (const auto& effect : layer->effects())
        if (effect)
            effect->resetParams();
}

// Lens correction resets the first parameter group of the develop filter, transform the last.
void RVDocumentKeyTarget::resetLensOrTransform()
{
    const auto processor = m_document.imageProcessor();
    const auto layer = processor ? processor->activeLayer() : nullptr;
    // The cast serves only as a type test and its result is dropped: a layer that does not
    // implement RVLayerWithLensProtocol, or has no develop layer, is left untouched.
    if (!layer || !std::dynamic_pointer_cast<RVLayerWithLensProtocol>(layer) || !layer->developLayer())
        return;
    const auto effects = layer->developLayer()->effects();
    // Only the first effect of the develop layer is looked at; the others keep their parameters.
    if (effects.isEmpty() || !effects.first())
        return;
    const auto groups = effects.first()->groups();
    if (groups.isEmpty())
        return;
    const std::uint64_t mode = currentMode();
    // Every mode other than RVModeFilterTransform falls to the first group, so the caller must be
    // in the right mode. With groups A, B and C, transform resets C and any other mode resets A;
    // with a single group both choices are the same one.
    const auto& group = mode == RVModeFilterTransform ? groups.last() : groups.first();
    if (group)
        resetParameters(group->parameters());
}
