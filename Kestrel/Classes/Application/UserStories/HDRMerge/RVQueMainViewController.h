#pragma once
// The main view for a document of the HDR kind: no filter catalogue, and the merge screen comes first.
#include "Application/Window/Main/RVMainViewController.h"

class RVQueMainViewController : public RVMainViewController {
    Q_OBJECT
public:
    explicit RVQueMainViewController(QObject* parent = nullptr);
    // Until the brackets are merged the first mode is the merge screen.
    void reload() override;

protected:
    void viewDidLoad() override;
};
