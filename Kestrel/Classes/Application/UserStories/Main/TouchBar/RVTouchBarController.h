#pragma once
// The Touch Bar of a document window: its items follow the current mode and are rebuilt at the end
// of every transition. Buttons that carry a command run it through the document's reaction; the
// sliders write the tool settings; the panel buttons post Touch Bar notifications that the top
// bar answers. It runs over the platform stand-in, so no bar is drawn on this desktop.
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/RVSTouchBar.h"

#include <QHash>

#include <cmath>

#include <memory>

class RVDocument;

inline const QString kRVTouchBarShowPresetsNotification = QStringLiteral("kRVTouchBarShowPresetsNotification");
inline const QString kRVTouchBarShowAdjustersNotification = QStringLiteral("kRVTouchBarShowAdjustersNotification");
inline const QString kRVTouchBarTransformResetNotification = QStringLiteral("kRVTouchBarTransformResetNotification");
inline const QString kRVTouchBarDenoiseApplyNotification = QStringLiteral("kRVTouchBarDenoiseApplyNotification");
inline const QString kRVTouchBarDenoisePresetSelectedNotification = QStringLiteral("kRVTouchBarDenoisePresetSelectedNotification");

class RVTouchBarController : public RVSTouchBarDelegate {
public:
    explicit RVTouchBarController(const std::shared_ptr<RVDocument>& mainModel);
    ~RVTouchBarController() override;

    // "<prefix>.TouchBar.<name>".
    static QString identifier(const QString& name);
    // The mode's items without the other-items proxy.
    static QStringList itemNamesForMode(std::uint64_t mode);

    std::unique_ptr<RVSTouchBar> makeTouchBar();
    std::unique_ptr<RVSTouchBarItem> makeItemForIdentifier(RVSTouchBar& bar, const QString& identifier) override;
    RVSTouchBar* touchBar() const { return m_touchBar.get(); }
    void invalidateTouchBar() { m_touchBar.reset(); }

    std::shared_ptr<RVSTouchBarButton> button(const QString& name);
    RVSSliderTouchBarItem* cloneSlider() const { return m_cloneSlider; }
    RVSSliderTouchBarItem* eraseSlider() const { return m_eraseSlider; }
    std::int64_t denoiseSelectedIndex() const { return m_denoiseIndex; }
    void selectDenoisePreset(std::int64_t index);

    // Diameter on the bar, radius in the settings: half, rounded half away from zero, and back.
    static double radiusFromSlider(double value) { return std::round(value * 0.5); }
    static double sliderFromRadius(double radius) { return std::round(radius * 2); }

private:
    std::shared_ptr<RVSTouchBarButton> makeButton(const QString& name, const QString& image, double width, bool onOff,
                                                  const QString& identifier = {});
    std::shared_ptr<RVSTouchBarButton> doneButton(const QString& identifier);
    void post(const QString& name, const QVariantMap& userInfo = {});
    void validateCompareButtons();
    void validatePanelButtons();
    void validateCloneSlider();
    void validateEraseSlider();
    void validateEraseModeButtons();

    std::weak_ptr<RVDocument> m_mainModel;
    std::unique_ptr<RVSTouchBar> m_touchBar;
    QHash<QString, std::shared_ptr<RVSTouchBarButton>> m_buttons;
    RVSSliderTouchBarItem* m_cloneSlider = nullptr;
    RVSSliderTouchBarItem* m_eraseSlider = nullptr;
    std::int64_t m_denoiseIndex = 0;
    std::vector<RVObserverRegistration> m_observers;
};
