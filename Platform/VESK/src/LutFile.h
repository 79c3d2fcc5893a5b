#pragma once
// Colour look-up tables read from .cube, .3dl, .csp and .look files.
#include <QString>

#include <memory>
#include <vector>

namespace vesk {

struct Lut3D {
    int size = 0;                 // entries per axis
    std::vector<float> rgb;       // size^3 triples, red varying fastest, values 0..1
};

// Parsed once per file and kept while the file is unchanged; null with `error` on a bad file.
std::shared_ptr<const Lut3D> loadLut(const QString& path, QString* error);

} // namespace vesk
