#pragma once
// Puts the editor together at start-up: documents get their services from the injector and their
// windows from the window maker, the windows reach the document controller, and the loading's
// outside needs (the empty window, the key table, the onboarding flag) are answered.
class RVDocumentController;

namespace RVApplicationBindings {

void install(RVDocumentController& controller);

} // namespace RVApplicationBindings
