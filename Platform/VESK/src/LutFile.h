#pragma once
// Colour look-up tables read from .cube, .3dl, .csp and .look files.
#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace vesk {

struct Lut3D {
    int size = 0;                 // entries per axis
    std::vector<float> rgb;       // size^3 triples, red varying fastest, values 0..1
};

// Parsed once per file and kept while the file is unchanged (a bad file too, so that renders do not
// read it again); null with `error` on a bad file.
std::shared_ptr<const Lut3D> loadLut(const QString& path, QString* error);

// The table in `bytes`, read in the form the file name extension `suffix` names ("cube" for any
// other); null with `error` when the bytes hold no complete table. Every value is finite.
std::shared_ptr<const Lut3D> parseLut(const QByteArray& bytes, const QString& suffix, QString* error);

// The largest file loadLut reads.
inline constexpr qint64 kMaxLutFileBytes = 64 * 1024 * 1024;

} // namespace vesk
