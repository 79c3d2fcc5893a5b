#pragma once
// Lets the UI rules suppress the progress sheets of tools and mode changes: a sheet shows when the
// progress rule (mark 246) is enabled in the mode being left, or else in the mode being entered.
#include "Common/Controllers/RVContentProtocol.h"
#include "Common/Progress/RVProgress.h"

class RVProgressCoordinator : public RVProgressDelegate, public RVContentProtocol {
public:
    RVProgressCoordinator() = default;
    explicit RVProgressCoordinator(const std::shared_ptr<RVMainModelProtocol>& mainModel) : m_mainModel(mainModel) {}

    bool shouldShowProgressForWindow(QWidget* window, const QString& title) override;

    std::shared_ptr<RVMainModelProtocol> mainModel() const override { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override { m_mainModel = model; }

private:
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
};
