#pragma once
// Whether a command is hidden, enabled or checked in a mode, what its menu item is titled and which
// key it shows, and whether running it first leaves the mode. The UI rules give the base answer; the
// document's state narrows "enabled". Without a document every answer is false or empty.
// Main thread only.
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

class RVUIValidatorProtocol {
public:
    virtual ~RVUIValidatorProtocol() = default;

    // The mode the questions without one use: the window's current mode.
    virtual std::uint64_t currentMode() const = 0;
    virtual bool hiddenMarkForMode(std::int64_t mark, std::uint64_t mode) = 0;
    virtual bool changeModeMarkForMode(std::int64_t mark, std::uint64_t mode) = 0;
    virtual bool enabledMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object = {}) = 0;
    // Whether the command's items carry a check mark; none: they are not checkable.
    virtual std::optional<bool> checkedMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object = {}) = 0;
    // Empty: the item keeps its own title (English; the item localizes it).
    virtual QString titleMarkForMode(std::int64_t mark, std::uint64_t mode, const QVariant& object = {}) = 0;
    // Empty: the item keeps its own key equivalent.
    virtual QString keyEquivalentMarkForMode(std::int64_t mark, std::uint64_t mode) = 0;

    bool hiddenMark(std::int64_t mark) { return hiddenMarkForMode(mark, currentMode()); }
    bool changeModeMark(std::int64_t mark) { return changeModeMarkForMode(mark, currentMode()); }
    bool enabledMark(std::int64_t mark) { return enabledMarkForMode(mark, currentMode()); }
    bool enabledMarkWithObject(std::int64_t mark, const QVariant& object)
    {
        return enabledMarkForMode(mark, currentMode(), object);
    }
    std::optional<bool> checkedMark(std::int64_t mark) { return checkedMarkForMode(mark, currentMode()); }
    QString titleMark(std::int64_t mark) { return titleMarkForMode(mark, currentMode()); }
    QString titleMarkWithObject(std::int64_t mark, const QVariant& object)
    {
        return titleMarkForMode(mark, currentMode(), object);
    }
    QString keyEquivalentMark(std::int64_t mark) { return keyEquivalentMarkForMode(mark, currentMode()); }
};
