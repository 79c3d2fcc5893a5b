/*
 * Hands the base only the interface name and the parent.
 */
#include "Common/Controllers/RVBundleViewController.h"

RVBundleViewController::RVBundleViewController(const QString& nibName, const QString&, QObject* parent)
    : RVSViewController(nibName, parent)
{
}
