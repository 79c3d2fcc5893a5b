/*
 * Sets up a see-through widget that takes neither mouse nor focus. Its show call ignores the view
 * and runs any completion before returning.
 */
#include "RVBlurProgressView.h"

RVBlurProgressView::RVBlurProgressView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void RVBlurProgressView::showWithContentsOfView(QWidget*, std::function<void()> completion)
{
    if (completion)
        completion();
}

void RVBlurProgressView::hide() { setHidden(true); }
