#pragma once
// Gives each product document its window: an RVCorWindowController filled with the main view and
// bound to the document. The window is deleted when it closes; closing it closes its document.
class RVDocument;
class QWidget;

namespace RVDocumentWindowMaker {

// The window of a new window controller for `document`.
QWidget* makeWindow(RVDocument& document);
// Makes every document window through makeWindow.
void install();

} // namespace RVDocumentWindowMaker
