#pragma once
// The preferred height of one row controller of an editor or a group: the row's own answer, else
// its view's height hint.
class RVSViewController;

struct RVEffectRowHeight {
    static int of(RVSViewController* row);
};
