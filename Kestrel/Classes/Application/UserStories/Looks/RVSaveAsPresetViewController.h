#pragma once
// The save-as-look footer of the adjustments panel: one button that makes a look from the active
// layer, enabled while that layer has filters.
#include "Common/Controllers/RVViewController.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QPointer>
#include <QPushButton>

#include <vector>

class QPushButton;

class RVSaveAsPresetViewController : public RVViewController, public RVAdjustSavePresetProtocol {
    Q_OBJECT
public:
    explicit RVSaveAsPresetViewController(QObject* parent = nullptr);
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;

    QPushButton* saveButton() const { return m_saveButton; }
    // The visible filters of the active layer, without the image's develop filter.
    int64_t filtersCount() const;
    void fillWithModel();
    void onSaveButton();

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindProcessor();
    void observeActiveLayer();

    QPointer<QPushButton> m_saveButton;
    std::vector<RVObserverRegistration> m_registrations;
    std::vector<RVObserverRegistration> m_processorRegistrations;
    std::vector<RVObserverRegistration> m_layerRegistrations;
};
