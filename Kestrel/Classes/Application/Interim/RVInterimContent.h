#pragma once
// What the stand-in controllers share: a weakly held main model and an empty content view.
#include "Common/Controllers/RVContentProtocol.h"

#include <QPointer>
#include <QWidget>

class RVInterimContent : public RVContainerProtocol {
public:
    ~RVInterimContent() override { delete m_view; }
    std::shared_ptr<RVMainModelProtocol> mainModel() const override { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override { m_mainModel = model; }
    QWidget* contentView() override
    {
        if (!m_view)
            m_view = new QWidget;
        return m_view;
    }

private:
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    QPointer<QWidget> m_view;
};
