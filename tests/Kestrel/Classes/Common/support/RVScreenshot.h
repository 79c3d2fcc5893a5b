#pragma once
// Renders a widget offscreen to a PNG under the test output folder, for looking at a control's
// look after a run (and for attaching to reviews). The widget is laid out at its current size, or
// at its size hint when it has none.
#include <QImage>
#include <QString>

class QWidget;

namespace rvtest {

// Returns the rendered image; writes "<name>.png" into outputPath("screenshots") when `name` is
// not empty. The path written is stored in `writtenPath` when given.
QImage renderWidget(QWidget* widget, const QString& name = {}, QString* writtenPath = nullptr);

} // namespace rvtest
