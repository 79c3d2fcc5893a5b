#pragma once
// The editor of a layer's develop filter: three tabs, "Adjust" (camera profile for RAW images,
// white balance, seven tone sliders), "Lens" (lens corrections; the automatic rows for RAW
// images only) and "Transform" (perspective and geometry). Every row is found by identifier over
// the develop layer and its sublayers and placed in its container; the tabs are configured when
// first shown. Lens and geometry sliders ask the canvas for its alignment grid while pressed.
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"

#include "Controllers/RVCameraProfile/RVDCPParameterViewController.h"
#include "Controllers/RVWhiteBalanceEditor/RVColorTemperatureEffectViewController.h"

#include "RVServices/Views/RVSSegmentedControl.h"

#include <QPointer>
#include <QStackedWidget>

// Posted with the main model as sender and {"highlighted": pressed} while a grid slider is held.

class RVRawDevelopViewController : public RVCustomEffectViewController {
    Q_OBJECT
public:
    explicit RVRawDevelopViewController(QObject* parent = nullptr);
    ~RVRawDevelopViewController() override;

    QSize preferredContentSize() override;

    RVDCPParameterViewController* dcpParameterViewController() const { return m_dcpParameterViewController; }
    // The white balance editor of the develop filter's "Temperature" effect, made again at every
    // configuration of the Adjust tab.
    RVColorTemperatureEffectViewController* colorTempViewController() const { return m_colorTempViewController; }
    RVSSegmentedControl* segmentedControl() const { return m_segmentedControl; }
    QStackedWidget* tabView() const { return m_tabView; }
    RVContainer* container(const QString& name) const;
    bool isRawTabConfigured() const { return m_rawContainerConfigured; }
    bool isLensTabConfigured() const { return m_lensContainerConfigured; }
    bool isTransformTabConfigured() const { return m_transformContainerConfigured; }
    // The collapsible sizes (tab buttons, profile row, the automatic lens rows' spacing).
    int segmentControllerHeight() const { return m_segmentControllerHeight; }
    int dcpContainerHeight() const { return m_dcpContainerHeight; }
    int dcpContainerBottom() const { return m_dcpContainerBottom; }
    int lensCorrectionTextFieldSpace() const { return m_lensCorrectionTextFieldSpace; }

    void onChangeSelectedSegment(int index);
    void configureRawTab();
    void configureLensTab();
    void configureTransformTab();
    void updateControlsVisibility();
    void updateSegmentedControlVisibility(bool visible);
    void updateDCPContainerVisibility(bool visible);
    void updateAutoLensCorrectionAndChromaticAberrationContainersVisibility(bool hidden);
    void setHandleWhitePixels(bool white, bool black, const QString& identifier);
    void configureContainer(RVContainer* container, const QString& identifier, std::function<void(bool)> highlightedCallback);
    using RVCustomEffectViewController::configureContainer;
    std::function<void(bool)> highlightedCallback();
    void historyDidRestoreNotification();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void configureEffectItems() override;

private:
    RVContainer* addRow(QWidget* page, const QString& name, const QString& label = {});
    void configureTabs();
    RVLayerPtr activeLayer() const;
    bool activeLayerIsRaw() const;
    void logControls();

    void embedWhiteBalanceEditor();

    QPointer<RVDCPParameterViewController> m_dcpParameterViewController;
    QPointer<RVColorTemperatureEffectViewController> m_colorTempViewController;
    QPointer<RVSSegmentedControl> m_segmentedControl;
    QPointer<QStackedWidget> m_tabView;
    QHash<QString, QPointer<RVContainer>> m_containers;
    QPointer<QWidget> m_autoLensCorrectionTextField;
    bool m_rawContainerConfigured = false;
    bool m_lensContainerConfigured = false;
    bool m_transformContainerConfigured = false;
    int m_segmentControllerHeight = 24;
    int m_dcpContainerHeight = 21;
    int m_dcpContainerBottom = 2;
    int m_lensCorrectionTextFieldSpace = 42;
    RVObserverRegistration m_historyRestoreObservation;
    bool m_logPending = false;
};
