/*
 * Links the canvas to the editing tools of the bound document. setMainModel() comes first: it
 * finds the application state and wraps its crop and transform settings in small adapters, which
 * hold the state weakly and lock it on each call, so they fall back to neutral answers once it is
 * gone. makeConfigurator() builds the entry step of a tool from the model it is given. The rest
 * manages one mask brush at a time, together with a flag that remembers whether a stroke has been
 * seen on it.
 */
#include "RVPreviewTools.h"

#include "RVDenoiseConfigurator.h"
#include "RVEraseConfigurator.h"
#include "RVTransformConfigurator.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVCropModeSettings.h"
#include "Service/Settings/RVDodgeBurnSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVCloneAndStampProcessorProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVServices/RVSLocalization.h"

namespace {
// The tool paints on a copy whose steps a history of its own keeps, from "Clone and Stamp mode
// entered"; the document's history shows it while the tool runs and gets one step on apply.
class RVCloneConfigurator final : public RVToolConfiguratorProtocol {
public:
    explicit RVCloneConfigurator(std::weak_ptr<RVDocumentProtocol> document) : m_document(std::move(document)) {}
    // The document's alternate history is set before the clone processor is asked for, and the
    // copy gets the same history when the answer comes. Completion is called on each path, with
    // null when there is no loaded picture.
    void configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion) override
    {
        const auto document = m_document.lock();
        const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
        if (!processor || !processor->isLoaded()) {
            // Without a picture the tool has nothing to paint on; the mode still goes on.
            if (completion)
                completion(nullptr);
            return;
        }
        const RVHistoryManagerPtr history = document->newHistoryManager();
        // Without a new history the tool still starts; the copy then keeps whatever history it
        // came with.
        if (history) {
            history->setShowProgressByDefault(true);
            history->setFirstHistoryStepName(RVSLocalization::localizedStringForKey(QStringLiteral("Clone and Stamp mode entered")));
            document->setAlternateHistoryManager(history);
        }
        // The callback holds the history and the completion itself and does not capture this, so
        // the configurator may be destroyed before the answer arrives.
        processor->obtainCloneAndStampProcessor(
            [history, completion = std::move(completion)](std::shared_ptr<RVCloneAndStampProcessorProtocol> clone) {
                // A null clone, or one without a processor, skips the history but is still passed
                // on to the completion below.
                if (const RVImageProcessorPtr copy = clone ? clone->processor() : nullptr; copy && history)
                    copy->setHistoryManager(history);
                if (completion)
                    completion(std::move(clone));
            });
    }

private:
    std::weak_ptr<RVDocumentProtocol> m_document;
};

// The canvas's view of the crop settings that the application state owns.
class RVCropSettingsLink final : public RVPreviewCropSettingsProtocol {
public:
    explicit RVCropSettingsLink(std::weak_ptr<RVToolSettingsProtocol> state) : m_state(std::move(state)) {}
    const void* notificationSender() const override
    {
        const auto state = m_state.lock();
        // The address serves as an identity for matching notifications and does not keep the
        // settings alive, since the lock ends on return. Once the state is gone the answer changes
        // to the adapter's own address, so it is never null.
        return state ? &state->cropModeSettings() : static_cast<const void*>(this);
    }
    RVTCropDescription cropDescription() const override
    {
        const auto state = m_state.lock();
        // Two cases give the default description: the state is gone, or it lives but has no crop
        // set.
        return state ? state->cropModeSettings().cropDescription().value_or(RVTCropDescription()) : RVTCropDescription();
    }
    void setCropDescription(const RVTCropDescription& description) override
    {
        if (const auto state = m_state.lock())
            state->cropModeSettings().setCropDescription(description);
    }
    bool isValidCropDescription(const RVTCropDescription& description) const override
    {
        // Needs no state, so the check also works after the state is gone.
        return RVCropModeSettings::isValidCropDescription(description);
    }

private:
    std::weak_ptr<RVToolSettingsProtocol> m_state;
};

// The canvas's view of the free transform settings that the application state owns.
class RVTransformSettingsLink final : public RVPreviewTransformSettingsProtocol {
public:
    explicit RVTransformSettingsLink(std::weak_ptr<RVToolSettingsProtocol> state) : m_state(std::move(state)) {}
    const void* notificationSender() const override
    {
        const auto state = m_state.lock();
        return state ? &state->transformSettings() : static_cast<const void*>(this);
    }
    RVLayerPtr transformLayer() const override
    {
        const auto state = m_state.lock();
        return state ? state->transformSettings().transformLayer() : nullptr;
    }
    // The canvas shows the live render of the placed layer: no separate pictures.
    RVImagePtr previewImage() const override { return nullptr; }
    RVImagePtr backgroundImage() const override { return nullptr; }
    RVImagePtr maskImage() const override { return nullptr; }
    bool isLocked() const override
    {
        const auto state = m_state.lock();
        return state && state->transformSettings().isLocked();
    }
    double aspectRatio() const override
    {
        const auto state = m_state.lock();
        // A lost state reads as ratio 1, and likewise as unlocked and without a layer in the
        // methods above; the setters below then do nothing.
        return state ? state->transformSettings().aspectRatio() : 1;
    }
    void placeLayer(const QTransform& transform) override
    {
        if (const auto state = m_state.lock())
            state->transformSettings().placeLayer(transform);
    }
    void beginDrag() override
    {
        if (const auto state = m_state.lock())
            state->transformSettings().beginDrag();
    }
    void endDrag() override
    {
        if (const auto state = m_state.lock())
            state->transformSettings().endDrag();
    }
    void setMeasured(QSizeF size, double angle) override
    {
        // One lock covers both calls, so the state cannot go away between the size and the angle.
        if (const auto state = m_state.lock()) {
            state->transformSettings().setSize(size);
            state->transformSettings().setAngle(angle);
        }
    }

private:
    std::weak_ptr<RVToolSettingsProtocol> m_state;
};
} // namespace

// Replaces both adapters, so pointers obtained earlier from cropSettings() or transformSettings()
// dangle after this call and must be fetched again. Without an application state both become null.
void RVPreviewTools::setMainModel(const std::shared_ptr<RVMainModelProtocol>& mainModel)
{
    const auto window = RVWindowDocument(mainModel);
    auto state = toolSettingsOf(window ? window->applicationState() : nullptr);
    m_cropSettings = state ? std::make_unique<RVCropSettingsLink>(state) : nullptr;
    m_transformSettings = state ? std::make_unique<RVTransformSettingsLink>(state) : nullptr;
    m_state = state;
}

// Null at any link of the chain, be it state, settings or layer, comes back as a null layer.
RVLayerPtr RVPreviewTools::dodgeBurnLayer()
{
    const auto state = m_state.lock();
    const auto settings = state ? state->dodgeBurnSettings() : nullptr;
    return settings ? settings->dodgeBurnLayer() : nullptr;
}

void RVPreviewTools::prepareDodgeLayer()
{
    const auto state = m_state.lock();
    if (const auto settings = state ? state->dodgeBurnSettings() : nullptr)
        settings->prepareDodgeLayer();
}

RVPreviewCropSettingsProtocol* RVPreviewTools::cropSettings() { return m_cropSettings.get(); }

bool RVPreviewTools::refusesTransform(const std::shared_ptr<RVMainModelProtocol>& mainModel)
{
    return RVTransformConfigurator::refusesWithoutImageLayer(RVDocumentOf(mainModel));
}

// Each kind needs a document and gives null without one. The configurator belongs to the caller.
std::unique_ptr<RVToolConfiguratorProtocol> RVPreviewTools::makeConfigurator(RVToolConfiguratorKind kind,
                                                                             const std::shared_ptr<RVMainModelProtocol>& mainModel)
{
    if (kind == RVToolConfiguratorKind::Denoise) {
        auto document = RVDocumentOf(mainModel);
        return document ? std::make_unique<RVDenoiseConfigurator>(document) : nullptr;
    }
    if (kind == RVToolConfiguratorKind::Erase) {
        auto document = RVDocumentOf(mainModel);
        // The callback makes the layer that erasing works on the current brush layer. It captures
        // this, so these tools must outlive the configurator.
        return document ? std::make_unique<RVEraseConfigurator>(document, [this](RVLayerPtr layer) { createBrushController(layer); })
                        : nullptr;
    }
    if (kind == RVToolConfiguratorKind::Transform) {
        auto document = RVDocumentOf(mainModel);
        return document ? std::make_unique<RVTransformConfigurator>(document) : nullptr;
    }
    if (kind != RVToolConfiguratorKind::Clone)
        return nullptr;
    auto document = RVDocumentOf(mainModel);
    return document ? std::make_unique<RVCloneConfigurator>(document) : nullptr;
}

// Stays true after a stroke has ended if brushController() saw it under way. It turns false when
// the brush moves to another layer or finishDrawing() runs, and it is false for a layer other than
// the brush's own.
bool RVPreviewTools::isMaskStrokeInProgress(const RVLayerPtr& layer)
{
    return m_brush && layer && m_brush->layer() == layer && (m_brush->strokeInProgress() || m_painted);
}

void RVPreviewTools::createBrushController(const RVLayerPtr& layer)
{
    // Asking again for the same layer keeps the brush, a stroke under way and the painted flag; a
    // new brush here would lose all three.
    if (m_brush && m_brush->layer() == layer)
        return;
    m_brush = layer ? std::make_unique<RVMaskBrushController>(layer) : nullptr;
    m_painted = false;
}

// The stroke is ended while the brush still exists, then the brush and its flag are dropped. The
// processor argument is not used, and a call without a brush just clears the flag.
void RVPreviewTools::finishDrawing(const RVImageProcessorPtr&)
{
    if (m_brush)
        m_brush->endStroke();
    m_brush.reset();
    m_painted = false;
}

// More than a getter: it drops a brush whose layer has gone, and it is the one place that sets the
// painted flag. If it is called during a stroke, isMaskStrokeInProgress() goes on answering true
// for that layer after the stroke ends.
RVMaskBrushController* RVPreviewTools::brushController()
{
    // Checked before the stroke test, so a brush without a layer can neither set the flag nor be
    // handed out.
    if (m_brush && !m_brush->layer())
        m_brush.reset();
    if (m_brush && m_brush->strokeInProgress())
        m_painted = true;
    return m_brush.get();
}
