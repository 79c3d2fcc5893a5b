#pragma once
// How many threads one render or export may use. Batch work renders several images at once and
// gives each fewer threads, so the images share the cores instead of each taking all of them.
namespace vesk {

// 0 restores the engine's default (every core).
void setThreadsPerRender(int threads);
int threadsPerRender();

} // namespace vesk
