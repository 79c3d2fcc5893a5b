#pragma once
// The output types an edited image can be written as, one list for the export options and the
// batch: JPEG, PNG, TIFF, JPEG 2000, Photoshop and PDF in that order, each kept only when the
// engine's writer writes it.
#include <QString>
#include <QStringList>

struct RVSaveType {
    QString identifier;   // uniform type identifier, e.g. "public.jpeg"
    QString format;       // the engine's format name
    QString extension;    // the preferred file-name extension
    QString readableName;
    bool holdsSixteenBits = false;   // the export options may ask for 16 bits (TIFF), or always do (JPEG 2000)
};

class RVBatchProcessing {
public:
    // The identifiers of the writable types, in order.
    static QStringList saveTypes();
    // One readable name per type, in the same order; the identifier itself for an unknown type.
    static QStringList readableSaveTypesForSaveTypes(const QStringList& types);
    // The writable type with the identifier; null for any other.
    static const RVSaveType* saveTypeWithIdentifier(const QString& identifier);
};
