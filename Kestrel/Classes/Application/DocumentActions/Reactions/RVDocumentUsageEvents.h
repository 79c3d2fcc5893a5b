#pragma once
// The usage events of the document's editing commands, kept in the local usage log.
namespace RVDocumentUsageEvents {

void filterResetAll();           // every filter of a layer reset
void luminosityMaskCreation();   // a luminosity mask made

} // namespace RVDocumentUsageEvents
