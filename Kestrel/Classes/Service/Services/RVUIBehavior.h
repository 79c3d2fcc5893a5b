#pragma once
// What the UI rules say of one command in one mode.
struct RVUIBehavior {
    bool hidden = false;
    bool enable = true;
    bool changeMode = false;

    static RVUIBehavior defaultBehavior() { return {}; }
    bool operator==(const RVUIBehavior&) const = default;
};
