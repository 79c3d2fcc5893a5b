#pragma once
// The engine's file opening for code above it: a file is opened by the loader its bytes name,
// never by a file name libvips would parse for options. The engine's own code uses ImageFile.h.
#include <vips/vips8>

#include <string>

namespace vesk {

// Starts libvips as the engine does; false when it cannot start.
bool startImageLibrary(const char* programName);

// Opens the file through the loader its bytes name, with these options and nothing else.
// Throws vips::VError as libvips does.
vips::VImage openImageFile(const std::string& path, vips::VOption* options);

} // namespace vesk
