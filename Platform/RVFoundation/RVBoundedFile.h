#pragma once
// Whole files of outside data, read no further than their kind's bound: a file may claim, or
// grow to, any size. The property-list kinds keep their own bounds (RVPropertyList::maxBytes).
#include <QByteArray>
#include <QString>

enum class RVFileKind {
    Settings,       // a settings or preferences file (JSON as well as property lists)
    DocumentInfo,   // what a document's Info.plist may carry, its resources included
    PluginPreset,   // a smart object's re-edit data (a zipped package without its original)
    Photo,          // a photo read whole (an upload)
};

namespace RVBoundedFile {

qint64 maxBytes(RVFileKind kind);

// The file's bytes; false, with `error` set, when it cannot be read or is larger than its kind's
// bound (refused before it is read).
bool read(const QString& path, RVFileKind kind, QByteArray* data, QString* error = nullptr);

} // namespace RVBoundedFile
