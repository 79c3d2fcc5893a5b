#pragma once
// The main view for a document of the HDR kind: no filter catalogue, and the merge screen comes first.
#include "Application/Window/Main/RVMainViewController.h"

class RVQueMainViewController : public RVMainViewController {
    Q_OBJECT
public:
    explicit RVQueMainViewController(QObject* parent = nullptr);
    // The model is bound before the view loads, so that the panels made with it are of this kind
    // (the information bar with the brackets' exposures).
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    // Until the brackets are merged the first mode is the merge screen.
    void reload() override;

protected:
    void viewDidLoad() override;
};
