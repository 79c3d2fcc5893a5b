/*
 * Keeps one process-wide table from effect id to definition and reads stored parameter values
 * against those definitions. Lookups and additions share a lock, but the table holds bare pointers
 * and drops none, so a registered definition must stay alive. The parameter readers take a stored
 * value of the right type first, then the definition's default, then zero or empty.
 */
#include "vesk/Effect.h"
#include "vesk/Stack.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace vesk {

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, const EffectDef*, std::less<>> byId;
};

Registry& registry()
{
    // Built on first use, so add() also works from static initializers, whatever their order.
    static Registry r;
    return r;
}

const ParamDef* findParam(const EffectDef& def, std::string_view id)
{
    for (const ParamDef& p : def.params)
        if (p.id == id)
            return &p;
    return nullptr;
}

void collectUnknown(const LayerState& layer, std::vector<UnknownIdentifier>& out)
{
    for (const EffectState& e : layer.effects) {
        const EffectDef* def = EffectRegistry::find(e.id);
        if (!def) {
            // An unknown effect gives one entry with an empty parameter; its values cannot be
            // checked without a definition.
            out.push_back({e.id, {}});
            continue;
        }
        for (const auto& [param, value] : e.values)
            if (!findParam(*def, param))
                out.push_back({e.id, param});
    }
    for (const LayerState& sub : layer.sublayers)
        collectUnknown(sub, out);
}

} // namespace

bool upgradeParams(const EffectDef& def, int storedVersion, ParamValues& values)
{
    if (storedVersion > def.version)
        return false;
    // Stored version 1 against version 3 runs upgrade(1), then upgrade(2) on its result. Values
    // from a newer version were refused above, untouched.
    for (int v = std::max(0, storedVersion); v < def.version; ++v)
        if (def.upgrade)
            def.upgrade(v, values);
    return true;
}

double paramNumber(const EffectDef& def, const ParamValues& values, std::string_view id)
{
    const ParamDef* p = findParam(def, id);
    auto it = values.find(id);
    if (it != values.end()) {
        if (const double* v = std::get_if<double>(&it->second)) {
            if (!p)
                return *v;
            // NaN and infinity fall through to the default; a stored 5 in a range of 0 to 1 gives
            // 1. A parameter without a definition has no range and was returned as stored.
            if (std::isfinite(*v))
                return std::clamp(*v, p->min, p->max);
        }
    }
    return p ? p->def : 0.0;
}

std::vector<double> paramList(const EffectDef& def, const ParamValues& values, std::string_view id)
{
    auto it = values.find(id);
    if (it != values.end())
        if (const auto* v = std::get_if<std::vector<double>>(&it->second))
            return *v;
    const ParamDef* p = findParam(def, id);
    return p ? p->defaultList : std::vector<double>{};
}

std::string paramText(const EffectDef& def, const ParamValues& values, std::string_view id)
{
    auto it = values.find(id);
    if (it != values.end())
        if (const auto* v = std::get_if<std::string>(&it->second))
            return *v;
    const ParamDef* p = findParam(def, id);
    return p ? p->defaultText : std::string{};
}

const EffectDef* EffectRegistry::find(std::string_view id)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.byId.find(id);
    return it == r.byId.end() ? nullptr : it->second;
}

std::vector<const EffectDef*> EffectRegistry::all()
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    std::vector<const EffectDef*> list;
    for (const auto& [id, def] : r.byId)
        list.push_back(def);
    return list;
}

std::vector<UnknownIdentifier> unknownIdentifiers(const Stack& stack)
{
    std::vector<UnknownIdentifier> out;
    for (const LayerState& layer : stack.layers)
        collectUnknown(layer, out);
    return out;
}

void EffectRegistry::add(const EffectDef* def)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // A later definition with the same id replaces the earlier one.
    r.byId[def->id] = def;
}

} // namespace vesk
