#pragma once
// The onboarding screen that asks a new user for the user level the editor starts with: amateur,
// pro or super pro. A click on a level's panel (on release) stores the shown flag, applies the
// level to the panels unless a saved document is being opened, and leaves onboarding. Opening a
// file while the screen shows completes it with super pro.
#include "RVOnboardingViewController.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QPointer>
#include <QRect>

#include <array>

class RVAbstractBackgroundView;
class RVCATextLabel;
class QVariantAnimation;

class RVUserLevelViewController : public RVOnboardingViewController {
    Q_OBJECT
public:
    enum Level : unsigned { Amateur = 1, Pro = 2, SuperPro = 3 };

    explicit RVUserLevelViewController(QObject* parent = nullptr);
    ~RVUserLevelViewController() override;

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;

    unsigned selectedUserLevel() const { return m_selectedUserLevel; }
    bool documentFormat() const { return m_documentFormat; }
    void setSelectedUserLevel(unsigned level);
    void newUserTransitFromOnboarding() override;

    // The image files of the sample folder, in name order: no folders, no hidden files.
    static QStringList sampleImagePaths(const QString& folder);
    // The scale that fits the background into the outer size, never above 1.
    static double onboardingScale(const QSizeF& outer, const QSizeF& background);

    // The level panel under the pointer, null when none; the panels, for the window and tests.
    QWidget* hoveredView() const { return m_hoveredView; }
    QWidget* levelView(unsigned level) const;
    bool isHovered(QWidget* panel) const;   // where its hover animation is heading
    double hoverProgress(unsigned level) const;   // 0 normal .. 1 hovered
    static constexpr double kHoverScale = 1.03;
    // The panel's frame in its slot: shrunk by the hover scale at rest, the whole slot hovered.
    static QRect panelFrame(const QSize& slot, double progress);
    QWidget* backgroundView() const;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observeAutoComplete();
    void autoComplete(const RVNotification& notification);
    void setHover(bool hover, QWidget* panel);
    void applyHoverProgress(unsigned index, double progress);
    void adjustOnboardingScale();

    unsigned m_selectedUserLevel = 0;
    bool m_documentFormat = false;
    QPointer<QWidget> m_root;
    QPointer<QWidget> m_backgroundView;
    std::array<QPointer<QWidget>, 3> m_levelViews;
    std::array<QPointer<RVCATextLabel>, 3> m_buttons;
    QPointer<QWidget> m_hoveredView;
    std::array<QPointer<QVariantAnimation>, 3> m_hoverAnimations;
    std::array<double, 3> m_hoverProgress{};
    std::array<bool, 3> m_hoverTargets{};
    RVObserverRegistration m_autoComplete;
};
