#pragma once
// The save-as-look footer of the adjustments panel: one button that makes a look from the active
// layer, enabled while that layer has filters. It follows the document's processor wrapper.
#include "Common/Controllers/RVViewController.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "Service/Protocols/RVInjectableProtocols.h"
#include "Service/Services/RVImageProcessorViewModel.h"

#include <QPointer>
#include <QPushButton>

#include <vector>

class RVSaveAsPresetViewController : public RVViewController,
                                     public RVAdjustSavePresetProtocol,
                                     public RVToolbarModelObservingProtocol {
    Q_OBJECT
public:
    explicit RVSaveAsPresetViewController(QObject* parent = nullptr);
    ~RVSaveAsPresetViewController() override;
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;

    QPushButton* saveButton() const { return m_saveButton; }
    // The visible filters of the active layer, without the image's develop filter.
    int64_t filtersCount() const;
    void fillWithModel();
    void onSaveButton();

    // RVToolbarModelObservingProtocol
    void didChangeActiveLayer(RVImageProcessorViewModel*) override { fillWithModel(); }
    void didChangeFiltersCount(RVImageProcessorViewModel*) override { fillWithModel(); }

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setImageProcessorModel(const RVImageProcessorViewModelPtr& model);

    QPointer<QPushButton> m_saveButton;
    RVImageProcessorViewModelPtr m_imageProcessorModel;
    std::vector<RVObserverRegistration> m_registrations;
};
