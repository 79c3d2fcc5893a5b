#pragma once
// A view controller whose interface comes from the application's own resources, whatever bundle a
// caller names, so the same controller works inside the photo-library extension.
#include "RVServices/Views/RVSViewController.h"

class RVBundleViewController : public RVSViewController {
    Q_OBJECT
public:
    // `bundle` is ignored: the interface always comes from the application's resources.
    explicit RVBundleViewController(const QString& nibName = {}, const QString& bundle = {}, QObject* parent = nullptr);
};
