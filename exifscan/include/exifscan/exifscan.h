#pragma once
// Public interface of libexifscan: construct an ERReader with a path and read its metadata.
#include "exifscan/ERMetadata.h"
#include "exifscan/ERReader.h"
