/*
 * Sets and reads libvips' thread count per render; zero or less restores the count found at the
 * first set.
 */
#include "vesk/Concurrency.h"

#include <vips/vips.h>

#include <atomic>

namespace vesk {

namespace {
std::atomic<int> g_default{0};
}

void setThreadsPerRender(int threads)
{
    if (g_default.load() == 0)
        g_default = vips_concurrency_get();
    vips_concurrency_set(threads > 0 ? threads : g_default.load());
}

int threadsPerRender()
{
    return vips_concurrency_get();
}

} // namespace vesk
