#pragma once
// A popover window pointing at a view: rounded, with an arrow, a fill, a border and an optional
// translucent background. It posts kRVSuperPopoverDidShow when shown and kRVSuperPopoverDidClose
// when closed, with the controller as sender.
#include "RVServices/Views/RVSuperMenuSettings.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

extern const QString kRVSuperPopoverDidShow;
extern const QString kRVSuperPopoverDidClose;

class RVSuperPopoverController;
class RVSuperPopoverWindow;

// Answers the rectangle (in the content's coordinates) the arrow should point from, e.g. a knob.
class RVPopoverPresentingDataSource {
public:
    virtual ~RVPopoverPresentingDataSource() = default;
    virtual QRectF selectedItemRectForSuperPopover(RVSuperPopoverController* popover) = 0;
};

struct RVSuperPopoverLayout {
    QSizeF arrowSize = QSizeF(20, 7);
    bool alignWithFromViewEdge = false;
    RVPopoverPresentingDataSource* dataSource = nullptr;   // not owned
};

// The look a popover takes from menu settings (the arrow direction is chosen per presentation).
struct RVSuperPopoverStyle {
    double cornerRadius = 4;
    QColor borderColor = Qt::transparent;
    double borderWidth = 0;
    QColor color = QColor(40, 40, 40);
    RVShadowSettings shadow;
    bool blurBackground = false;
    RVEdgeInsets contentEdgeInsets;
    RVEdgeInsets offsetsFromPositionView;
    QPointF popoverOffset;
};

class RVSuperPopoverController : public QObject {
    Q_OBJECT
public:
    // Takes ownership of `content`. `ownerWindow` is the window the popover belongs to.
    RVSuperPopoverController(QWidget* content, QWidget* ownerWindow);
    ~RVSuperPopoverController() override;

    QWidget* content() const { return m_content; }
    QWidget* ownerWindow() const { return m_owner; }
    RVSuperPopoverLayout& layout() { return m_layout; }
    // Takes the look (corners, border, colour, shadow, insets, offsets, arrow) of a menu's settings.
    void applyMenuSettings(const RVSuperMenuSettings& settings);
    RVSuperPopoverStyle& style() { return m_style; }
    const RVSuperPopoverStyle& style() const { return m_style; }

    bool closesWhenPopoverResignsKey() const { return m_closesWhenResignsKey; }
    void setClosesWhenPopoverResignsKey(bool value) { m_closesWhenResignsKey = value; }
    bool blocksMouseMoveEventsForOtherWindows() const { return m_blocksMouseMove; }
    void setBlocksMouseMoveEventsForOtherWindows(bool value) { m_blocksMouseMove = value; }
    bool showsArrowCursor() const { return m_arrowCursor; }
    void setShowsArrowCursor(bool value) { m_arrowCursor = value; }

    void setCloseCallback(std::function<void()> callback) { m_closeCallback = std::move(callback); }

    // `rect` is in `view`'s coordinates; an event position (in `view`) anchors at that point instead.
    virtual void presentPopover(const QRectF& rect, QWidget* view, std::optional<QPointF> eventPosition,
                                std::uint64_t arrowDirection, bool anchorsToPositionView);
    void presentPopover(const QRectF& rect, QWidget* view, std::uint64_t arrowDirection, bool anchorsToPositionView)
    {
        presentPopover(rect, view, std::nullopt, arrowDirection, anchorsToPositionView);
    }
    bool isShown() const;
    // Closes and runs the close callback.
    virtual void closePopover(QObject* sender = nullptr);
    // Closes without running the close callback.
    virtual void forceClosePopover(QObject* sender = nullptr);

    // The popover shown in `window` (the popover's own window or one of its children), if any.
    static RVSuperPopoverController* popoverControllerIfAvailable(QWidget* window);
    // Where the popover's window lands for an anchor rectangle in global coordinates (pure).
    static QRect frameForAnchor(const QRectF& globalAnchor, const QSize& size, std::uint64_t arrowDirection,
                                const RVEdgeInsets& offsets, const QPointF& popoverOffset);

private:
    friend class RVSuperPopoverWindow;
    void windowClosedByUser();
    void tearDown(bool runCallback);

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_owner;
    // A child of the owner window: it goes with that window, which may close first.
    QPointer<RVSuperPopoverWindow> m_window;
    RVSuperPopoverLayout m_layout;
    RVSuperPopoverStyle m_style;
    bool m_closesWhenResignsKey = true;
    bool m_blocksMouseMove = true;
    bool m_arrowCursor = true;
    bool m_shown = false;
    std::function<void()> m_closeCallback;
};
