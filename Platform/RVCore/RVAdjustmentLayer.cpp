/*
 * Keeps the state of one layer and turns it into what the engine draws, what history stores and
 * what listeners hear. Setters drop values that change nothing, store the rest, then go through
 * changed(), which posts a notification and records a history step. Layers form a tree: children
 * sit in m_subLayers with a raw pointer back to their parent, and a child finds its processor, and
 * through it the history, by climbing that chain. serializeWithOptions() and restore() are a pair
 * that must agree on keys, and copyLayer() and duplicate() are built on them. engineState() walks
 * the same tree to build a separate description for rendering.
 */
#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVLayerEngineAffine.h"
#include "vesk/LayerImage.h"

#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/RVImageEffectID.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "vesk/LayerAffine.h"

#include <QHash>
#include "vesk/QtImage.h"
#include "vesk/SkyDetection.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {
// A stored placement: six finite numbers of an invertible transform; anything else is the identity.
QTransform affineFromEntry(const QVariant& value)
{
    // A missing entry gives an empty list and so the identity, which is what a layer that was
    // never moved relies on: its placement is not written at all.
    const QVariantList list = value.toList();
    if (list.size() != 6)
        return {};
    double m[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        m[i] = list[i].toDouble(&ok);
        if (!ok || !std::isfinite(m[i]))
            return {};
    }
    const QTransform t(m[0], m[1], m[2], m[3], m[4], m[5]);
    // The determinant is the area scale, so one near zero would flatten the picture and could not
    // be undone. For example 0.5, 0, 0, 0.5, 100, 50 has determinant 0.25 and is kept, while a
    // zero x scale gives 0 and falls back to the identity.
    const double det = t.determinant();
    return std::isfinite(det) && std::abs(det) >= 1e-9 ? t : QTransform();
}
const QString kDevelopIdentifier = QStringLiteral("DevelopAdjustmentLayer");
const QString kLensSubLayerIdentifier = QStringLiteral("LensCorrectionAdjustmentSubLayer");

// Gives null for a null pointer and for a layer of another class, so callers test the result
// before using members that the protocol lacks.
RVAdjustmentLayer* impl(const RVLayerPtr& layer) { return dynamic_cast<RVAdjustmentLayer*>(layer.get()); }
} // namespace

// Builds a layer with a fresh UUID and no parent, posting nothing and recording no step. Effects
// are created in the order of the identifiers, and that order later matters to restore(), which
// matches them by position.
std::shared_ptr<RVAdjustmentLayer> RVAdjustmentLayer::make(const QString& identifier, const QString& name,
                                                           bool isAdjustment, const QStringList& effectIdentifiers)
{
    std::shared_ptr<RVAdjustmentLayer> layer(new RVAdjustmentLayer());
    layer->m_identifier = identifier;
    layer->m_uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    layer->m_name = name;
    layer->m_isAdjustment = isAdjustment;
    // The mask and the effects get a plain pointer to the layer, not a share in it, so the layer
    // is not kept alive by its own parts. The destructor has to clear these pointers.
    layer->m_mask = std::make_shared<RVMask>(layer.get());
    for (const auto& id : effectIdentifiers)
        layer->m_effects << RVImageEffect::make(id, layer.get());
    return layer;
}

// Mask, effects and sublayers are shared and may outlive this layer in someone else's hands. Their
// back pointers are cleared here so that none of them reaches a destroyed owner.
RVAdjustmentLayer::~RVAdjustmentLayer()
{
    m_mask->setOwner(nullptr);
    for (auto& e : m_effects)
        e->setParent(nullptr);
    for (auto& l : m_subLayers)
        if (auto* s = impl(l))
            s->setSuperlayer(nullptr);
}

void RVAdjustmentLayer::post(const QString& name, const QVariantMap& info) const
{
    RVEnginePost::post(name, static_cast<const RVLayerProtocol*>(this), processor(), info);
}

// Call it after the member has its new value: listeners read the layer during the post, and the
// enable case below picks its name from m_enabled. The notification goes out before the history
// step is recorded.
void RVAdjustmentLayer::changed(const QString& name, const QVariantMap& info)
{
    post(name, info);
    // What the step did, for a history row when its caller named none.
    static const QHash<QString, QString> changes = {
        {kRVLayerDidChangeNameNotification, QStringLiteral("Rename")},
        {RVLayerDidChangeSublayersNotification, QStringLiteral("Filters")},
        {kRVImageLayerAmountDidChange, QStringLiteral("Opacity")},
        {kRVImageLayerEffectsAmountDidChange, QStringLiteral("Filters Amount")},
        {kRVImageLayerBlendModeDidChange, QStringLiteral("Blend Mode")},
        {kRVLayerDidChangeTransformNotification, QStringLiteral("Transform")},
    };
    // One notification covers both directions of the switch, so the table cannot name it. A
    // notification that the table doesn't list is recorded as "Change".
    const QString what = name == kRVImageLayerEnableStateDidChange ? (m_enabled ? QStringLiteral("Shown") : QStringLiteral("Hidden"))
                                                                   : changes.value(name, QStringLiteral("Change"));
    RVEnginePost::recordChange(processor(), RVEnginePost::stepName(this, what));
}

void RVAdjustmentLayer::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    changed(kRVLayerDidChangeNameNotification);
}

void RVAdjustmentLayer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed(kRVImageLayerEnableStateDidChange, {{QStringLiteral("flag"), enabled}});
}

// Hiding a layer posts the sublayers notification because it changes what visibleLayers() returns
// for the parent.
void RVAdjustmentLayer::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    changed(RVLayerDidChangeSublayersNotification);
}

void RVAdjustmentLayer::setAmount(double amount)
{
    // NaN must be stopped before the clamp: it compares false with everything, so it would pass
    // through the clamp and then never equal the stored amount.
    if (!std::isfinite(amount))
        return;
    // The comparison uses the clamped value. With the amount at 1, a request for 1.4 becomes 1 and
    // ends here without a notification or a history step.
    amount = std::clamp(amount, 0.0, 1.0);
    if (amount == m_amount)
        return;
    m_amount = amount;
    changed(kRVImageLayerAmountDidChange);
}

void RVAdjustmentLayer::setEffectsAmount(double amount)
{
    if (!std::isfinite(amount))
        return;
    amount = std::clamp(amount, 0.0, 1.0);
    if (amount == m_effectsAmount)
        return;
    m_effectsAmount = amount;
    changed(kRVImageLayerEffectsAmountDidChange);
}

void RVAdjustmentLayer::setBlendMode(RVBlendModeType mode)
{
    if (mode == m_blend)
        return;
    m_blend = mode;
    changed(kRVImageLayerBlendModeDidChange);
}

// The buffer is in place before `done` is queued on the main scheduler, so the callback finds the
// new mask through getMask().
void RVAdjustmentLayer::applyMask(RVMaskBufferPtr mask, std::function<void()> done)
{
    m_mask->setBuffer(std::move(mask));
    if (done)
        RVScheduler::main().performOnMain(std::move(done));
}

QList<RVImageEffectPtr> RVAdjustmentLayer::effects() const
{
    return QList<RVImageEffectPtr>(m_effects.begin(), m_effects.end());
}

RVImageEffectPtr RVAdjustmentLayer::effectWithIdentifier(const QString& identifier) const
{
    for (const auto& e : m_effects)
        if (e->identifier() == identifier)
            return e;
    return nullptr;
}

// Many parameters change at once; the history keeps them as one step.
void RVAdjustmentLayer::asOneStep(const std::function<void()>& change)
{
    // The manager is held in a local so that begin and end reach the same one, even if the change
    // alters where the layer finds its history. Without a manager the change still runs, just
    // ungrouped.
    const auto history = historyManager();
    if (history)
        history->beginContinuousChange();
    change();
    if (history)
        history->endContinuousChange();
}

// Resets the effects, then each sublayer through its own resetAll(), whose step is nested in this
// one. Amount, blend mode, mask and placement are left as they are.
void RVAdjustmentLayer::resetAll()
{
    asOneStep([this] {
        for (auto& e : m_effects)
            e->resetParams();
        for (auto& l : m_subLayers)
            l->resetAll();
        // A layer made switched off (the dodge-and-burn tone, black at its defaults) is off again.
        if (const RVAdjustmentLayerDef* made = RVAdjustmentLayerCatalog::find(m_identifier); made && !made->enabled)
            setEnabled(false);
    });
}

void RVAdjustmentLayer::resetAdjustmentLayers()
{
    asOneStep([this] {
        for (auto& l : m_subLayers)
            l->resetAll();
    });
}

// Replaces the list without a notification or a history step, so a caller that needs either must
// see to it.
void RVAdjustmentLayer::setEffects(const QList<std::shared_ptr<RVImageEffect>>& effects)
{
    // Old parents are cleared first and new ones set last, because an effect can be in both lists.
    // In the other order a kept effect would end up without a parent.
    for (auto& e : m_effects)
        e->setParent(nullptr);
    m_effects = effects;
    for (auto& e : m_effects)
        e->setParent(this);
}

// Goes by the hidden flag alone: a layer that is switched off but not hidden is still listed.
RVLayerList RVAdjustmentLayer::visibleLayers() const
{
    RVLayerList out;
    for (const auto& l : m_subLayers)
        if (!l->hidden())
            out << l;
    return out;
}

// Links a layer to this one but doesn't put it in m_subLayers; the caller does that.
void RVAdjustmentLayer::attach(const RVLayerPtr& layer)
{
    if (auto* s = impl(layer)) {
        // A layer has one parent at a time. Leaving the old one runs its removeLayer(), which
        // clears the superlayer and posts a change there, so the new link must be set afterwards.
        if (auto* old = s->superlayer(); old && old != this)
            old->removeLayer(layer);
        s->setSuperlayer(this);
        // A processor set directly would win over the parent's in processor(). Clearing it makes
        // the layer follow the tree it now belongs to.
        s->setProcessor(nullptr);
    }
}

void RVAdjustmentLayer::detach(const RVLayerPtr& layer)
{
    if (auto* s = impl(layer))
        s->setSuperlayer(nullptr);
}

// Null, the layer itself and a layer already in the list are ignored; changing the position of a
// present layer is the work of moveLayer().
void RVAdjustmentLayer::insertLayer(const RVLayerPtr& layer, int64_t index)
{
    if (!layer || layer.get() == this || m_subLayers.contains(layer))
        return;
    attach(layer);
    // Index 0 is the top row. Out-of-range positions go to the nearest end: in a list of three, 10
    // inserts at 3 and -1 at 0.
    m_subLayers.insert(std::clamp<qsizetype>(index, 0, m_subLayers.size()), layer);
    post(RVLayerDidAddAdjustLayerNotification, {{QStringLiteral("layer"), QVariant::fromValue(layer)}});
    changed(RVLayerDidChangeSublayersNotification);
}

void RVAdjustmentLayer::moveLayer(const RVLayerPtr& layer, int64_t index)
{
    const qsizetype from = m_subLayers.indexOf(layer);
    if (from < 0)
        return;
    // The layer was found, so the list has at least one entry and the upper bound is never below
    // 0. It is size - 1 here, not size as for inserting, because the list doesn't grow.
    const qsizetype to = std::clamp<qsizetype>(index, 0, m_subLayers.size() - 1);
    if (from == to)
        return;
    m_subLayers.move(from, to);
    changed(RVLayerDidChangeSublayersNotification);
}

void RVAdjustmentLayer::removeLayer(const RVLayerPtr& layer)
{
    if (!m_subLayers.removeOne(layer))
        return;
    detach(layer);
    changed(RVLayerDidChangeSublayersNotification);
}

// Replaces the whole list with one notification from this layer, whatever the number of layers
// that come and go.
void RVAdjustmentLayer::setSubLayers(const RVLayerList& layers)
{
    if (layers == m_subLayers)
        return;
    // Only layers that are leaving lose their parent. The kept ones still point here, so attach()
    // below doesn't try to remove them from their old parent.
    for (const auto& l : m_subLayers)
        if (!layers.contains(l))
            detach(l);
    m_subLayers.clear();
    for (const auto& l : layers) {
        // Nulls, this layer and repeats are passed over, so the stored list can be shorter than
        // the one given.
        if (!l || l.get() == this || m_subLayers.contains(l))
            continue;
        attach(l);
        m_subLayers << l;
    }
    changed(RVLayerDidChangeSublayersNotification);
}

// Looks at direct sublayers only and returns the first match from the top.
RVLayerPtr RVAdjustmentLayer::developLayer() const
{
    for (const auto& l : m_subLayers)
        if (l->identifier() == kDevelopIdentifier)
            return l;
    return nullptr;
}

// Two levels down from an image layer: its develop filter, then that filter's lens sublayer, whose
// last effect is the answer. A filter has no such chain, and a gap at any level gives null.
RVImageEffectPtr RVAdjustmentLayer::lensCorrectionEffect() const
{
    if (m_isAdjustment)
        return nullptr;
    auto develop = developLayer();
    if (!develop)
        return nullptr;
    for (const auto& l : develop->subLayers())
        if (l->identifier() == kLensSubLayerIdentifier && !l->effects().isEmpty())
            return l->effects().last();
    return nullptr;
}

// Records a history step but posts no notification, the reverse of setWorkspace(), which posts and
// records nothing.
void RVAdjustmentLayer::setPresetUUID(const QString& uuid)
{
    if (uuid == m_presetUUID)
        return;
    m_presetUUID = uuid;
    RVEnginePost::recordChange(processor(), RVEnginePost::stepName(this, QStringLiteral("Look")));
}

void RVAdjustmentLayer::setWorkspace(const RVWorkspace& workspace)
{
    if (workspace.identifier == m_workspace.identifier && workspace.name == m_workspace.name)
        return;
    m_workspace = workspace;
    post(QStringLiteral("RVLayerWorkspaceDidChangeNotification"));
}

bool RVAdjustmentLayer::isRaw() const
{
    const auto* p = processor();
    return p && p->isRaw();
}

bool RVAdjustmentLayer::hasCorvaneDefaultDCP() const
{
    // Works on the develop layer itself or on an image layer that holds one. In any other case
    // `layer` stays this layer, and the identifier test below answers false.
    auto develop = m_identifier == kDevelopIdentifier ? RVLayerPtr() : developLayer();
    const RVLayerProtocol* layer = develop ? develop.get() : this;
    if (layer->identifier() != kDevelopIdentifier)
        return false;
    // The answer is true until a parameter names a .dcp file. The path may be the optional data
    // itself or sit in a map under the path key; the form that doesn't apply converts to an empty
    // string and can't match.
    for (const auto& e : layer->effects())
        for (const auto& p : e->parameters())
            if (p->optionalDataType() == kRVOptionalDataTypeFileInfo || p->optionalDataType() == kRVOptionalDataTypeFilePath)
                if (p->optionalData().toString().endsWith(QLatin1String(".dcp"), Qt::CaseInsensitive)
                    || p->optionalData().toMap().value(QStringLiteral("RVParameterOptionalDataPathKey")).toString()
                           .endsWith(QLatin1String(".dcp"), Qt::CaseInsensitive))
                    return false;
    return true;
}

void RVAdjustmentLayer::getHasSkyFlag(std::function<void(int64_t flag)> completion) const
{
    if (!completion)
        return;
    // The picture as loaded and cropped: what the layer's filters see, without their changes.
    RVImageProcessorProtocol* owner = processor();
    // Without a processor or a picture the flag is 0, and the completion is still called. It runs
    // before this method returns, on the caller's thread.
    const RVImagePtr picture = owner ? owner->originalCroppedLowResImage() : nullptr;
    completion(picture && vesk::hasSky(vesk::fromQImage(picture->CGImage())) ? 1 : 0);
}

// A switched-off layer counts as unchanged whatever its settings, and so does a hidden sublayer.
// The quick tests of the layer's own state come before the walk through effects and sublayers.
bool RVAdjustmentLayer::hasChanges() const
{
    if (!m_enabled)
        return false;
    if (m_content || hasMask() || m_amount < 1 || m_blend != RVBlendModeType::Normal)
        return true;
    for (const auto& e : m_effects)
        if (e->hasChanges())
            return true;
    for (const auto& l : m_subLayers)
        if (!l->hidden() && l->hasChanges())
            return true;
    return false;
}

// The detached manager is a fallback for a layer with no processor in reach. It is held weakly, so
// this gives null once that manager is gone.
RVHistoryManagerPtr RVAdjustmentLayer::historyManager() const
{
    if (const auto* p = processor())
        return p->historyManager();
    return m_detachedHistory.lock();
}

// A processor set on the layer itself wins; otherwise the search climbs parent by parent. A layer
// outside any tree gets null.
RVImageProcessorProtocol* RVAdjustmentLayer::processor() const
{
    if (m_processor)
        return m_processor;
    return m_superlayer ? m_superlayer->processor() : nullptr;
}

QVariantMap RVAdjustmentLayer::serializeWithOptions(const QVariantMap& options) const
{
    // Without the history option the entry holds settings only. With it come the identity, mask,
    // pixels and placement too, and the same options go down to the sublayers.
    const bool forHistory = options.value(kRVSerializationOptionsHistoryKey).toBool();
    QVariantList effects;
    for (const auto& e : m_effects)
        effects << e->serialize();
    QVariantList sublayers;
    for (const auto& l : m_subLayers)
        sublayers << l->serializeWithOptions(options);
    QVariantMap entry{
        {QStringLiteral("Identifier"), m_identifier},
        {QStringLiteral("Name"), m_name},
        {QStringLiteral("Enabled"), m_enabled},
        {QStringLiteral("Hidden"), m_hidden},
        {QStringLiteral("Amount"), m_amount},
        {QStringLiteral("EffectsAmount"), m_effectsAmount},
        {QStringLiteral("BlendModeIdentifier"), RVBlendMode::identifierForBlendMode(m_blend)},
        {QStringLiteral("Effects"), effects},
    };
    if (!m_subLayers.isEmpty())
        entry.insert(QStringLiteral("Sublayers"), QVariantMap{{QStringLiteral("AdjustmentLayers"), sublayers}});
    if (!m_presetUUID.isEmpty())
        entry.insert(QStringLiteral("PresetUUID"), m_presetUUID);
    // Mask and content are stored as pointers held by the variant, not as files or encoded pixels,
    // so such an entry is for use within the running program.
    if (forHistory) {
        entry.insert(QStringLiteral("UUID"), m_uuid);
        entry.insert(QStringLiteral("AdjustmentLayer"), m_isAdjustment);
        if (m_workspace.isValid())
            entry.insert(QStringLiteral("Workspace"), m_workspace.identifier);
        if (m_mask->buffer())
            entry.insert(QStringLiteral("Mask"), QVariant::fromValue(m_mask->buffer()));
        // Written in every history entry, even for a layer with no mask buffer. restore() uses
        // this key to tell a history entry from a plain one.
        entry.insert(QStringLiteral("MaskEnabled"), m_mask->isEnabled());
        entry.insert(QStringLiteral("MaskInverted"), m_mask->isInverted());
        entry.insert(QStringLiteral("MaskDensity"), m_mask->density());
        entry.insert(QStringLiteral("MaskFeather"), m_mask->feather());
        if (m_content)
            entry.insert(QStringLiteral("Content"), QVariant::fromValue(m_content));
        if (m_texture)
            entry.insert(QStringLiteral("Texture"), QVariantMap{{QStringLiteral("Content"), QVariant::fromValue(m_texture)},
                                                                {QStringLiteral("TextureScaleMode"), qint64(m_textureScaleMode)}});
        if (!m_affine.isIdentity())
            entry.insert(QStringLiteral("AffineTransform"),
                         QVariantList{m_affine.m11(), m_affine.m12(), m_affine.m21(), m_affine.m22(), m_affine.dx(), m_affine.dy()});
    }
    return entry;
}

// A missing name or UUID keeps the present one, while a missing setter value below reads as its
// default. Setters that see a difference post and record as usual.
void RVAdjustmentLayer::restore(const QVariantMap& entry)
{
    if (entry.contains(QStringLiteral("UUID")))
        m_uuid = entry.value(QStringLiteral("UUID")).toString();
    if (entry.contains(QStringLiteral("Name")))
        setName(entry.value(QStringLiteral("Name")).toString());
    setEnabled(entry.value(QStringLiteral("Enabled"), true).toBool());
    setHidden(entry.value(QStringLiteral("Hidden"), false).toBool());
    setAmount(entry.value(QStringLiteral("Amount"), 1.0).toDouble());
    setEffectsAmount(entry.value(QStringLiteral("EffectsAmount"), 1.0).toDouble());
    setBlendMode(RVBlendMode::blendModeWithIdentifier(entry.value(QStringLiteral("BlendModeIdentifier")).toString()));
    setPresetUUID(entry.value(QStringLiteral("PresetUUID")).toString());

    // Effects: keep the objects that match by position and identifier.
    const QVariantList effects = entry.value(QStringLiteral("Effects")).toList();
    QList<std::shared_ptr<RVImageEffect>> next;
    for (int i = 0; i < effects.size(); ++i) {
        const QVariantMap e = effects[i].toMap();
        const QString id = e.value(QStringLiteral("Identifier")).toString();
        // With effects A, B stored and A, C present, A is kept and B is made anew in place of C.
        // Extra effects at the end are dropped.
        std::shared_ptr<RVImageEffect> effect =
            (i < m_effects.size() && m_effects[i]->identifier() == id) ? m_effects[i] : RVImageEffect::make(id, this);
        next << effect;
    }
    if (next != m_effects)
        setEffects(next);
    // Runs after setEffects() so that m_effects has exactly one effect for each entry and the
    // index fits both lists.
    for (int i = 0; i < effects.size(); ++i)
        m_effects[i]->apply(effects[i].toMap());

    // Sublayers: reuse by UUID, make the others.
    const QVariantList subs = entry.value(QStringLiteral("Sublayers")).toMap().value(QStringLiteral("AdjustmentLayers")).toList();
    RVLayerList layers;
    QVariantList entries;   // the entry of each kept layer (unknown filters are passed over)
    for (const auto& s : subs) {
        const QVariantMap sub = s.toMap();
        const QString uuid = sub.value(QStringLiteral("UUID")).toString();
        RVLayerPtr layer;
        // An entry without a UUID matches nothing, so its layer is always made new. duplicate()
        // depends on this.
        for (const auto& existing : m_subLayers)
            if (!uuid.isEmpty() && existing->layerUUID() == uuid)
                layer = existing;
        if (!layer)
            layer = RVIPEffectsProvider::sharedEffectsProvider().makeAdjustmentLayerWithIdentifier(
                sub.value(QStringLiteral("Identifier")).toString(), this);
        if (layer) {
            layers << layer;
            // Kept in step with `layers`. If the second of three entries names an unknown filter,
            // layers[1] belongs to the third entry, and indexing `subs` would restore it from the
            // wrong one.
            entries << sub;
        }
    }
    // Sublayers are linked before they are restored, so their own setters can already reach the
    // processor and its history through this layer.
    setSubLayers(layers);
    for (int i = 0; i < layers.size(); ++i)
        if (auto* s = impl(layers[i]))
            s->restore(entries[i].toMap());

    // A plain entry, as from serialize(), lacks this key and leaves the mask, pixels and placement
    // alone. In a history entry a missing mask, content or texture means there was none, and the
    // present one is cleared.
    if (entry.contains(QStringLiteral("MaskEnabled"))) {
        m_mask->setBuffer(entry.value(QStringLiteral("Mask")).value<RVMaskBufferPtr>());
        m_mask->setEnabled(entry.value(QStringLiteral("MaskEnabled")).toBool());
        m_mask->setInverted(entry.value(QStringLiteral("MaskInverted")).toBool());
        // Entries written before masks had these values read as the defaults.
        m_mask->setDensity(entry.value(QStringLiteral("MaskDensity"), RVMaskProtocol::kDefaultDensity).toDouble());
        m_mask->setFeather(entry.value(QStringLiteral("MaskFeather"), RVMaskProtocol::kDefaultFeather).toDouble());
        // A history entry: no content means the layer was not rasterized at that step.
        m_content = entry.value(QStringLiteral("Content")).value<RVLayerContentPtr>();
        const QVariantMap texture = entry.value(QStringLiteral("Texture")).toMap();
        m_texture = texture.value(QStringLiteral("Content")).value<RVLayerContentPtr>();
        m_textureScaleMode = std::clamp<int64_t>(texture.value(QStringLiteral("TextureScaleMode"), qint64(RVTextureScaleModeFill)).toLongLong(),
                                                 RVTextureScaleModeFill, RVTextureScaleModeFit);
        setAffineTransform(affineFromEntry(entry.value(QStringLiteral("AffineTransform"))));
    }
}

// A layer without pixels of its own gives an invalid size, not 0 by 0.
QSizeF RVAdjustmentLayer::imageSize() const
{
    return m_content ? QSizeF(m_content->width(), m_content->height()) : QSizeF();
}

void RVAdjustmentLayer::setAffineTransform(const QTransform& transform)
{
    const bool finite = std::isfinite(transform.m11()) && std::isfinite(transform.m12()) && std::isfinite(transform.m21()) &&
                        std::isfinite(transform.m22()) && std::isfinite(transform.dx()) && std::isfinite(transform.dy());
    const double det = transform.determinant();
    // A refused transform leaves the old placement in force. The absolute value lets mirrored
    // placements through: a horizontal flip has determinant -1.
    if (!finite || !transform.isAffine() || !std::isfinite(det) || std::abs(det) < 1e-9) {
        RV_LOG_ERROR(QStringLiteral("!RVAdjustmentLayer::setAffineTransform: not invertible"));
        return;
    }
    if (transform == m_affine)
        return;
    m_affine = transform;
    changed(kRVLayerDidChangeTransformNotification);
}

vesk::LayerState RVAdjustmentLayer::engineState() const
{
    vesk::LayerState state;
    state.id = m_identifier.toStdString();
    state.uuid = m_uuid.toStdString();
    state.enabled = m_enabled;
    state.hidden = m_hidden;
    state.amount = m_amount;
    state.blend = RVBlendMode::toEngine(m_blend);
    state.content = m_content;
    // An unmoved layer hands over its content as it is. A moved one is wrapped with its placement,
    // converted with the content's height for the engine, and the stored pixels stay untouched.
    if (m_content && !m_affine.isIdentity()) {
        const QTransform t = RVLayerEngineAffine(m_affine, m_content->height());
        state.content = std::make_shared<vesk::PlacedContent>(
            m_content, vesk::LayerAffine{t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()});
    }
    if (m_mask->isEnabled()) {
        // Buffer and inversion are taken from one rendered() result, since they belong together. A
        // disabled mask leaves the state without one.
        const RVMask::Rendered mask = m_mask->rendered();
        state.mask = mask.buffer;
        state.maskInverted = mask.inverted;
    }
    for (const auto& e : m_effects)
        state.effects.push_back(e->engineState());
    // subLayers()[0] is the top row; the engine applies bottom first.
    for (auto it = m_subLayers.rbegin(); it != m_subLayers.rend(); ++it) {
        if (auto* s = impl(*it)) {
            vesk::LayerState sub = s->engineState();
            // The effects amount scales the direct sublayers in the engine's copy only: a filter
            // at 0.8 under an effects amount of 0.5 is applied at 0.4, and its own amount still
            // reads 0.8.
            sub.amount *= m_effectsAmount;
            state.sublayers.push_back(std::move(sub));
        }
    }
    return state;
}

void RVAdjustmentLayer::rasterizeWithContent(const RVLayerContentPtr& content)
{
    if (!content)
        return;
    asOneStep([&] {
        m_content = content;
        m_texture = nullptr;   // the pixels are no longer a file's
        setEffects({});
        setSubLayers({});
        // setSubLayers({}) is silent when there were no sublayers, and setEffects() always is, so
        // this makes sure the new pixels are announced.
        changed(RVLayerDidChangeSublayersNotification);
    });
}

bool RVAdjustmentLayer::setTexture(const RVLayerContentPtr& texture, QSize size)
{
    if (!texture || size.isEmpty())
        return false;
    // The content is made before anything is touched, so a failure returns false with the layer as
    // it was.
    auto content = vesk::layerContentFromTexture(*texture, int(size.width()), int(size.height()), vesk::TextureScaleMode::Fill);
    if (!content) {
        RV_LOG_ERROR(QStringLiteral("!vesk::layerContentFromTexture: %1").arg(content.error));
        return false;
    }
    asOneStep([&] {
        rasterizeWithContent(*content.value);
        // Must follow rasterizeWithContent(), which clears m_texture. The placement is reset as
        // well, since rasterizing alone would keep the old one.
        m_texture = texture;
        m_textureScaleMode = RVTextureScaleModeFill;
        setAffineTransform(QTransform());
    });
    return true;
}

// The identity is the answer for each mode but fit, and for a layer without a texture or content.
QTransform RVAdjustmentLayer::placementForTextureScaleMode(int64_t mode) const
{
    if (mode != RVTextureScaleModeFit || !m_texture || !m_content)
        return {};
    // The content is the whole picture stretched to the image: shrunk back to the picture's
    // proportions about the image's centre.
    const double w = m_content->width(), h = m_content->height();
    const QSizeF fit = vesk::fittedTextureSize(*m_texture, int(w), int(h));
    if (fit.isEmpty())
        return {};
    // For a 4000 by 3000 image and a fitted size of 3000 by 3000, the x scale is 0.75, the y scale
    // 1 and the offset (500, 0). The left edge lands at 500 and the right at 4000 * 0.75 + 500 =
    // 3500, which centres the picture.
    return QTransform(fit.width() / w, 0, 0, fit.height() / h, (w - fit.width()) / 2, (h - fit.height()) / 2);
}

void RVAdjustmentLayer::setTextureScaleMode(int64_t mode)
{
    if (!m_texture || !m_content || mode < RVTextureScaleModeFill || mode > RVTextureScaleModeFit)
        return;
    // The pixels differ only between fill and the other modes, so a change among those others
    // reuses the content and skips the conversion.
    const bool sameContent = (mode == RVTextureScaleModeFill) == (m_textureScaleMode == RVTextureScaleModeFill);
    // Choosing the current mode again does nothing only while the placement is still the mode's
    // own. After the layer has been moved, it puts the picture back.
    if (mode == m_textureScaleMode && m_affine == placementForTextureScaleMode(mode))
        return;
    RVLayerContentPtr content = m_content;
    if (!sameContent) {
        auto made = vesk::layerContentFromTexture(*m_texture, m_content->width(), m_content->height(),
                                                  vesk::TextureScaleMode(mode));
        if (!made) {
            RV_LOG_ERROR(QStringLiteral("!vesk::layerContentFromTexture: %1").arg(made.error));
            return;
        }
        content = *made.value;
    }
    asOneStep([&] {
        // The step's name comes first: the placement's own change would name it "Transform".
        RVEnginePost::recordChange(processor(), RVEnginePost::stepName(this, QStringLiteral("Image Mapping")));
        // Mode and content are set before the placement, because the placement is worked out from
        // m_content and listeners told of the transform read all three.
        m_textureScaleMode = mode;
        m_content = content;
        const QTransform placement = placementForTextureScaleMode(mode);
        if (placement != m_affine)
            setAffineTransform(placement);
        else
            changed(kRVLayerDidChangeTransformNotification);   // the pixels moved: the rows and the canvas follow
    });
}

namespace {
QVariantMap withoutUUIDs(QVariantMap entry)
{
    // The map is a copy, so the caller's entry keeps its UUIDs. For the same reason the cleaned
    // sublayers have to be inserted again at each level.
    entry.remove(QStringLiteral("UUID"));
    QVariantMap sub = entry.value(QStringLiteral("Sublayers")).toMap();
    if (!sub.isEmpty()) {
        QVariantList layers;
        for (const QVariant& l : sub.value(QStringLiteral("AdjustmentLayers")).toList())
            layers << withoutUUIDs(l.toMap());
        sub.insert(QStringLiteral("AdjustmentLayers"), layers);
        entry.insert(QStringLiteral("Sublayers"), sub);
    }
    return entry;
}
} // namespace

std::shared_ptr<RVAdjustmentLayer> RVAdjustmentLayer::duplicate() const
{
    auto copy = make(m_identifier, m_name, m_isAdjustment, {});
    // With no UUID in the entry, restore() keeps the fresh one from make(), and each sublayer is
    // created with its own.
    copy->restore(withoutUUIDs(serializeWithOptions({{kRVSerializationOptionsHistoryKey, true}})));
    // restore() doesn't read the workspace, so it is copied here, straight into the member and
    // without a notification.
    if (m_workspace.isValid())
        copy->m_workspace = m_workspace;
    return copy;
}

// Sublayers and effects are new objects even though the UUIDs match, so editing the copy's
// settings doesn't touch this layer. Masks' buffers and content are passed on as pointers.
std::shared_ptr<RVAdjustmentLayer> RVAdjustmentLayer::copyLayer() const
{
    auto copy = make(m_identifier, m_name, m_isAdjustment, {});
    copy->restore(serializeWithOptions({{kRVSerializationOptionsHistoryKey, true}}));
    if (m_workspace.isValid())
        copy->m_workspace = m_workspace;
    return copy;
}
