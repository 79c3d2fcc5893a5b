#pragma once
// The one exported entry of the host plug-in, as the plug-in interface calls it.
#include <cstdint>
#include <string>

#define RVPS_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" RVPS_PLUGIN_EXPORT void PluginMain(int16_t selector, void* record, intptr_t* data, int16_t* result);

// The name of the host's process ("Elements" in it chooses the Elements owner).
std::string RVPluginHostProcessName();
