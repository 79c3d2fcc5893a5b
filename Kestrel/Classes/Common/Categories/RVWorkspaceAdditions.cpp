/*
 * Holds the transparency preference in one atomic flag, so threads can read and set it without a
 * lock.
 */
#include "Common/Categories/RVWorkspaceAdditions.h"

#include <atomic>

namespace {
std::atomic<bool> g_reduceTransparency{false};
}

bool RVWorkspace::accessibilityDisplayShouldReduceTransparency()
{
    return g_reduceTransparency.load();
}

void RVWorkspace::setAccessibilityDisplayShouldReduceTransparency(bool reduce)
{
    g_reduceTransparency.store(reduce);
}
