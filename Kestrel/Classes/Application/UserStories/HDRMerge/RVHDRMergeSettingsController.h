/*
 * Declares the controller that ties the settings panel to a shared settings model. Instances come
 * from the static factory, which fixes the URLs, the delegate and the raw flag; the model can be
 * replaced later. The change methods carry user input to the model, updateUI carries the model
 * back to the widgets, and exposures for the reference menu are fetched through the delegate.
 */
#pragma once
// The advanced merge settings in the options popover: ghost reduction with its amount and
// reference image, chromatic aberration reduction and, for camera files, colour denoise. Every
// switch is stored at once.
#include "Application/UserStories/HDRMerge/RVHDRProtocols.h"

#include "Common/Containers/RVCollapsedContainer.h"
#include "Common/Controllers/RVViewController.h"

#include "RVCore/Protocols/RVHDRSettingsProtocol.h"

#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <memory>


class RVHDRMergeSettingsController : public RVViewController, public RVHDRUrlsByEvsProtocol {
    Q_OBJECT
public:
    static RVHDRMergeSettingsController* hdrSettingViewControllerWithURLs(const QList<QUrl>& urls,
                                                                          std::shared_ptr<RVHDRSettingsProtocol> settings,
                                                                          RVHDRUrlsByEvsProtocol* delegate,
                                                                          QObject* parent);
    bool isRaw() const { return m_isRaw; }
    std::shared_ptr<RVHDRSettingsProtocol> hdrSettingsModel() const { return m_settings; }
    void setHdrSettingsModel(std::shared_ptr<RVHDRSettingsProtocol> settings);
    // An invalid QVariant means the exposure is unknown, which differs from a known 0 EV; callers
    // should test isValid first.
    QVariant evForURL(const QUrl& url) const override { return m_delegate ? m_delegate->evForURL(url) : QVariant(); }

    // Actions.
    void changeGhostReduction(bool on);
    void changeChromaticAbberationReduction(bool on);
    void changeColorDenoise(bool on);
    void changeDeghostingAmount(std::int64_t amount);
    void changeDeghostingReferenceImage(std::int64_t index);

    QMenu* amountMenu() const { return m_amountMenu; }
    QMenu* deghostingReferenceImageMenu();
    RVCollapsedContainer* ghostReductionContainer() const { return m_ghostReductionContainer; }
    RVCollapsedContainer* colorDenoiseContainer() const { return m_colorDenoiseContainer; }
    QPushButton* amountButton() const { return m_amountButton; }
    QPushButton* referenceImageButton() const { return m_referenceImageButton; }
    // Does nothing until the view is loaded and a model is set.
    void updateUI();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    RVHDRMergeSettingsController(QObject* parent) : RVViewController(parent) {}
    void popUpMenuUnderButton(QMenu* menu, QPushButton* button);

    bool m_isRaw = false;
    // Not owned, and may be null.
    RVHDRUrlsByEvsProtocol* m_delegate = nullptr;
    std::shared_ptr<RVHDRSettingsProtocol> m_settings;
    // Set once by the factory. The model's reference image index counts into this list, so its
    // order matters.
    QList<QUrl> m_urls;
    // The widgets and menus belong to their Qt parents; these pointers turn null when the view is
    // destroyed.
    QPointer<RVCollapsedContainer> m_ghostReductionContainer;
    QPointer<RVCollapsedContainer> m_chromaticAberrationContainer;
    QPointer<RVCollapsedContainer> m_colorDenoiseContainer;
    QPointer<QMenu> m_amountMenu;
    QPointer<QMenu> m_referenceMenu;
    QPointer<QCheckBox> m_deghostingButton;
    QPointer<QCheckBox> m_chromaticAberrationButton;
    QPointer<QCheckBox> m_colorDenoiseButton;
    QPointer<QPushButton> m_amountButton;
    QPointer<QPushButton> m_referenceImageButton;
};
