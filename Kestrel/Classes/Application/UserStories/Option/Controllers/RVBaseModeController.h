#pragma once
// The plain bar of a filter tuning mode: the mode's title and Done. Done runs the window's Enter
// command, which ends the vignette-centre and sun-rays modes keeping what was placed.
#include "RVOptionBarKit.h"
#include "Common/Controllers/RVViewController.h"

#include <QPointer>

class RVBaseModeController : public RVViewController {
    Q_OBJECT
public:
    explicit RVBaseModeController(QObject* parent = nullptr) : RVViewController(parent) {}

    QLabel* titleTextField() const { return m_titleTextField; }
    RVAbstractButton* doneButton() const { return m_doneButton; }
    void doneButtonClick();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    // The title the bar shows (localized by the bar); its name in the log.
    virtual QString title() const = 0;
    virtual QString barName() const = 0;

private:
    QPointer<QLabel> m_titleTextField;
    QPointer<RVAbstractButton> m_doneButton;
};

// Mode 1001: a click on the picture places the vignette's centre.
class RVVignetteModeController : public RVBaseModeController {
    Q_OBJECT
public:
    using RVBaseModeController::RVBaseModeController;

protected:
    QString title() const override { return QStringLiteral("VIGNETTE CENTER"); }
    QString barName() const override { return QStringLiteral("vignette bar"); }
};

// Mode 1009: the sun is dragged on the picture.
class RVSunLightRaysModeController : public RVBaseModeController {
    Q_OBJECT
public:
    using RVBaseModeController::RVBaseModeController;

protected:
    QString title() const override { return QStringLiteral("SUNRAYS"); }
    QString barName() const override { return QStringLiteral("sun rays bar"); }
};
