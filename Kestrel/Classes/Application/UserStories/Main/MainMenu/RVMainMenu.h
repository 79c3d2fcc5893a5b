#pragma once
// Gives a document window its menu bar, bound to the window's document.
#include <memory>

class RVDocument;
class RVMainMenuController;
class QMainWindow;

namespace RVMainMenu {

RVMainMenuController* install(QMainWindow& window, std::weak_ptr<RVDocument> document);

} // namespace RVMainMenu
