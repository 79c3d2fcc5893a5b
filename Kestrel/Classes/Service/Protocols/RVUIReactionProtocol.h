#pragma once
// The document's command executor. A dispatch runs in a fixed order: mark -1 answers false at once;
// the change-mode rule of the mode runs; unless forced, a command disabled in the mode is consumed
// without effect (true); then the command runs (true); a mark without a command answers false.
// The object is what the command acts on (a layer, a number, a size, a dictionary, the sender);
// an object of the wrong kind falls back to the command's default. Main thread only.
#include <QString>
#include <QVariant>

#include <cstdint>

class RVUIReactionProtocol {
public:
    virtual ~RVUIReactionProtocol() = default;

    // The mode a dispatch without one uses: the window's current mode.
    virtual std::uint64_t currentMode() const = 0;
    virtual bool reactionMarkForMode(std::int64_t mark, std::uint64_t mode, bool force, const QVariant& object = {}) = 0;
    // An identifier the vocabulary lacks becomes mark -1.
    virtual bool reactionIdentifierForMode(const QString& identifier, std::uint64_t mode, bool force,
                                           const QVariant& object = {}) = 0;

    // Steps an effect parameter of the active layer by `delta` within its limits, or resets it;
    // false when the layer has no such parameter.
    virtual bool reactionEffectIdentifier(const QString& effectID, const QString& parameterID, double delta) = 0;
    virtual bool reactionResetParameter(const QString& parameterID, const QString& effectID) = 0;

    bool reactionMark(std::int64_t mark) { return reactionMarkForMode(mark, currentMode(), false); }
    bool forceReactionMark(std::int64_t mark) { return reactionMarkForMode(mark, currentMode(), true); }
    bool reactionMarkWithObject(std::int64_t mark, const QVariant& object)
    {
        return reactionMarkForMode(mark, currentMode(), false, object);
    }
    bool reactionIdentifier(const QString& identifier) { return reactionIdentifierForMode(identifier, currentMode(), false); }
    bool forceReactionIdentifier(const QString& identifier)
    {
        return reactionIdentifierForMode(identifier, currentMode(), true);
    }
    bool reactionIdentifierWithObject(const QString& identifier, const QVariant& object)
    {
        return reactionIdentifierForMode(identifier, currentMode(), false, object);
    }
};
