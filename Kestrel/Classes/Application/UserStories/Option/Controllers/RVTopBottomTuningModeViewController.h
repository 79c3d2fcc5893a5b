/*
 * Joins a view model that keeps a copy of an effect's values with a controller that draws the
 * copy. Changes come from two sides: the filter model's listener calls refresh the copy silently,
 * and the bar's edits go through the setters out to the effect. Both meet in didChange, which
 * redraws the bar. Until setActiveFilterModel supplies a model with an effect, the values are 0
 * and the title is empty.
 */
#pragma once
// The bar of the top/bottom tuning modes (bi-colour toning, graduated filters): the filter's name,
// and its rotation, horizontal shift and blend as buttons with slider popovers and drag labels.
// The values live in four parameters of the tuned effect, read and written by the view model.
#include "RVOptionBarKit.h"

#include "Common/Controllers/RVViewController.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "Service/Services/RVActiveFilterModel.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QMap>
#include <QPointer>

#include <functional>

class RVTopBottomViewModel : public RVActiveFilterModelProtocol {
public:
    ~RVTopBottomViewModel() override;

    void setActiveFilterModel(const std::shared_ptr<RVActiveFilterModel>& model);
    std::shared_ptr<RVActiveFilterModel> activeFilterModel() const { return m_activeFilterModel.lock(); }
    // Looks the parameters up anew, for a changed effect; updateParameters alone is enough when
    // just their values have changed.
    void reloadParamDict();
    void updateParameters();
    // The opposite direction: from the stored values to the effect.
    void updateEffectParameters();

    double rotation() const { return m_rotation; }
    double horizontalShift() const { return m_horizontalShift; }
    double verticalShift() const { return m_verticalShift; }
    double blend() const { return m_blend; }
    // Clamped to -180..180, 0..100, 0..100 and 0..200; unless silent all four parameters are
    // written. The same value again does nothing.
    void setRotation(double v, bool silently = false) { set(m_rotation, v, -180, 180, silently); }
    void setHorizontalShift(double v, bool silently = false) { set(m_horizontalShift, v, 0, 100, silently); }
    void setVerticalShift(double v, bool silently = false) { set(m_verticalShift, v, 0, 100, silently); }
    void setBlend(double v, bool silently = false) { set(m_blend, v, 0, 200, silently); }
    QString title() const;

    // Null when the current effect has no parameter of that identifier.
    RVEffectParameterPtr parameter(const QString& identifier) const { return m_paramDict.value(identifier); }
    // Told after every change the bar must show.
    std::function<void()> didChange;

    void topBottomEffectDidChange(RVActiveFilterModel* model) override;
    void topBottomParamDidChange(RVActiveFilterModel* model) override;

private:
    // Shared by the four setters; `low` must not exceed `high`, as std::clamp requires.
    void set(double& stored, double value, double low, double high, bool silently);
    // Weak, so the bar does not keep a filter model alive; each use locks it and copes with null.
    std::weak_ptr<RVActiveFilterModel> m_activeFilterModel;
    // Parameters of the current effect by identifier, emptied and refilled by reloadParamDict.
    QMap<QString, RVEffectParameterPtr> m_paramDict;
    QString m_effectIdentifier;
    double m_rotation = 0, m_horizontalShift = 0, m_verticalShift = 0, m_blend = 0;
};

class RVTopBottomTuningModeViewController : public RVViewController {
    Q_OBJECT
public:
    explicit RVTopBottomTuningModeViewController(QObject* parent = nullptr) : RVViewController(parent) {}

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVTopBottomViewModel& viewModel() { return m_viewModel; }
    // Does nothing until the view is loaded, so it may be called at any time.
    void reloadUI();
    void onRotation(QWidget* sender);
    void onHorizontalShift(QWidget* sender);
    void onBlend(QWidget* sender);

    QLabel* titleLabel() const { return m_titleLabel; }
    RVAbstractButton* rotationButton() const { return m_rotationButton; }
    RVAbstractButton* horizontalShiftButton() const { return m_horizontalShiftButton; }
    RVAbstractButton* blendButton() const { return m_blendButton; }
    RVFineTuneTextField* rotationLabel() const { return m_rotationLabel; }
    RVFineTuneTextField* blendLabel() const { return m_blendLabel; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    // Opens a slider at `initial`, passes its moves to `change` and keeps it in `slot` until it
    // closes.
    void openPopover(QWidget* sender, GXSliderValues values, double initial, std::function<void(double)> change,
                     QPointer<RVSingleSliderPopoverController>& slot);
    // Held by value, so it leaves the filter model's listeners when the controller is destroyed.
    RVTopBottomViewModel m_viewModel;
    QPointer<QLabel> m_titleLabel;
    QPointer<RVAbstractButton> m_rotationButton, m_horizontalShiftButton, m_blendButton;
    QPointer<RVFineTuneTextField> m_rotationLabel, m_horizontalShiftLabel, m_blendLabel;
    // Null while the matching popover is closed; reloadUI moves those that are open.
    QPointer<RVSingleSliderPopoverController> m_rotationPopover, m_horizontalShiftPopover, m_blendPopover;
};
