#pragma once
// The edit a host keeps in its own file for a re-edit: the serialized document (a zipped package or
// the flat property-list form) read into a document. The host's file is never written: the data is
// read from a private copy that goes once the document has it.
#include "Application/Protocols/RVDocumentPackageResult.h"

#include <QByteArray>
#include <QString>

class RVOpenedDocumentProtocol;

namespace RVHostStoredEdit {

// `name` names the copy (and so what the alerts show), e.g. the host document's title; the host's
// current pixels at `imagePath` become the edit's original.
RVDocumentPackageResult read(RVOpenedDocumentProtocol& document, const QByteArray& serialized, const QString& name,
                             const QString& imagePath);

} // namespace RVHostStoredEdit
