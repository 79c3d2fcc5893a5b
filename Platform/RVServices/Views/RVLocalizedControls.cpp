/*
 * Looks up each non-empty text in the localization table before setting it, so the getters return
 * the localized string and not the key. An empty text skips the lookup and clears the control.
 */
#include "RVServices/Views/RVLocalizedControls.h"

#include "RVServices/RVSLocalization.h"

RVLocalizedTextField::RVLocalizedTextField(const QString& text, QWidget* parent) : QLabel(parent)
{
    setStringValue(text);
}

void RVLocalizedTextField::setStringValue(const QString& text)
{
    setText(text.isEmpty() ? text : RVSLocalization::localizedStringForKey(text));
}

RVLocalizedButton::RVLocalizedButton(const QString& title, QWidget* parent) : QPushButton(parent)
{
    setTitle(title);
}

void RVLocalizedButton::setTitle(const QString& title)
{
    setText(title.isEmpty() ? title : RVSLocalization::localizedStringForKey(title));
}
