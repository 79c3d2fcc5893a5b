#pragma once
// The slot of the filter list above its rows that holds the lens and transform editor while the
// canvas is in mode 1007 (lens correction) or 1008 (transform): it slides in over 0.2 s, covers the
// rows below with a dimming view that keeps the arrow cursor and stops them scrolling, and slides
// out again on entering any other mode. Each slide holds the mode transition until it ends.
#include "Common/Helpers/RVTimedAnimation.h"
#include "Common/Controllers/RVMainModelProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"

#include "RVServices/Views/RVSOutlineView.h"

#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class RVSViewController;

class RVLensTransformSlot : public QObject {
    Q_OBJECT
public:
    static constexpr double kSlideDuration = 0.2;
    // The identifier the editor factory makes the lens and transform editor under.
    static inline const QString kEditorIdentifier = QStringLiteral("RVLensAndTransformAdjustVC");

    // `listView` is the filter list's view, `outline` its rows; the slot goes above the rows.
    RVLensTransformSlot(QWidget* listView, RVSOutlineView* outline, QObject* parent = nullptr);
    ~RVLensTransformSlot() override;

    QWidget* additionalFiltersContainer() const { return m_container; }
    QWidget* disableView() const { return m_disableView; }
    RVSViewController* lensCorrectionVC() const { return m_editor; }
    bool showLensController() const { return m_shown; }
    // The slot's height now (0 when hidden) and the constraint's priority (999 while shown, else 1).
    int slotHeight() const;
    int constraintPriority() const { return m_priority; }

    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model);
    void appTransitPostEnter();
    void showLensCorrectionPanel();
    void hideAdditionalFilterAnimated(bool animated);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureLensTransformView();
    void configureLensTransformControllerForShowing();
    void validateFiltersConstraint() { m_priority = m_shown ? 999 : 1; }
    void validateFitersContainer();
    void setSlotHeight(int height);
    int editorHeight() const;
    void placeCover();
    void logShownControls();
    void slide(int from, int to, double duration);

    QPointer<QWidget> m_listView;
    QPointer<RVSOutlineView> m_outline;
    QPointer<QWidget> m_container;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_disableView;
    RVSViewController* m_editor = nullptr;
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    RVObserverRegistration m_transitObservation;
    RVTimedAnimation m_animation;
    QString m_holdTag;
    bool m_shown = false;
    int m_priority = 1;
};
