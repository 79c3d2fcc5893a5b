#pragma once
// Layer transactions. Layers never animate implicitly, so a transaction only batches: compositing
// requests made inside it reach the hosts once, when the outermost transaction commits.
#include <functional>

class RVLayerHost;

class RVLayerTransaction {
public:
    static void begin();
    static void commit();
    static void setDisableActions(bool disable);
    static bool disableActions();
    static void setAnimationDuration(double seconds);
    static double animationDuration();
    static bool isOpen();
    // Remembers a host that must composite at the commit; a host going away is forgotten.
    static void noteChanged(RVLayerHost* host);
    static void forget(RVLayerHost* host);
};

// Runs `block` in a transaction with actions disabled and zero animation duration.
void RunNoAnimationBlock(const std::function<void()>& block);
