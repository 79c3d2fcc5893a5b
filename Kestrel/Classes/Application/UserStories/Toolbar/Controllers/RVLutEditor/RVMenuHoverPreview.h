#pragma once
// Previews what a super menu's rows would do while the pointer rests on them, inside the
// document history's temporary mode (entered with the first preview, so a menu used without
// previews leaves the history alone): pointing at a row runs its preview, leaving it (for a row
// without one, or out of the menu) takes the previews back, and ending takes them back too; a
// choice made after previews is kept as one step with `commit`. The roll-back is the history's
// (the state before the first preview, painted strokes included), never the engine's preview
// cancel.
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class RVSuperMenu;
class RVSuperMenuItem;
class RVSuperMenuView;

class RVMenuHoverPreview : public QObject {
    Q_OBJECT
public:
    using Preview = std::function<void()>;

    explicit RVMenuHoverPreview(QObject* parent = nullptr);
    ~RVMenuHoverPreview() override;

    // Rows with a preview; others only end the previews.
    void setPreview(const RVSuperMenuItem* item, Preview preview) { m_previews.insert(item, std::move(preview)); }
    void clearPreviews();

    // Starts watching the open menu's rows; call right after showing it.
    void begin(RVSuperMenu* menu, const RVHistoryManagerPtr& history);
    // The menu closed: the previews are taken back and the watch ends.
    void end();
    // A choice was just applied: the previews and it become one step.
    void commit();

    bool isPreviewing() const { return m_previewed != nullptr; }
    // Told of every row the pointer comes to (nullptr when it leaves the rows).
    void setHoverHandler(std::function<void(const RVSuperMenuItem*)> handler) { m_hoverHandler = std::move(handler); }
    // The open menu's rows while watched.
    RVSuperMenuView* rowsView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hover(const RVSuperMenuItem* item);
    void rollBack();
    RVSuperMenuView* rowsViewOf(RVSuperMenu* menu) const;

    QHash<const RVSuperMenuItem*, Preview> m_previews;
    QPointer<RVSuperMenuView> m_rows;
    RVHistoryManagerPtr m_history;
    const RVSuperMenuItem* m_previewed = nullptr;
    const RVSuperMenuItem* m_hovered = nullptr;
    bool m_inSession = false;   // the history's temporary mode is ours
    std::function<void(const RVSuperMenuItem*)> m_hoverHandler;
};
