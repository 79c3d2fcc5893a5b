#pragma once
// The strip at the top of the right-hand panel: buttons that show or hide the histogram, the layers
// panel and the image information, and the image's pixel size and bit depth.
#include "Common/Controllers/RVViewController.h"
#include "Common/Controls/RVButton.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QLabel>
#include <QPointer>


class RVHeaderToolsController : public RVViewController, public RVHeaderToolsProtocol {
    Q_OBJECT
public:
    explicit RVHeaderToolsController(QObject* parent = nullptr);

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;

    RVButton* histogramButton() { view(); return m_histogramButton; }
    RVButton* layersButton() { view(); return m_layersButton; }
    RVButton* infoButton() { view(); return m_infoButton; }
    QLabel* sizeLabel() { view(); return m_sizeLabel; }
    QLabel* bitsLabel() { view(); return m_bitsLabel; }

    void onHistogramButton();
    void onLayersButton();
    void onInfoButton();
    void updateButtonState();
    void updateLabels();
    void updateUI();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override { updateUI(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<RVButton> m_histogramButton, m_layersButton, m_infoButton;
    QPointer<QLabel> m_sizeLabel, m_bitsLabel;
};
