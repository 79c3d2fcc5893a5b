#pragma once
// The history popover: every step of the document's history, newest first, the current one
// checked and the undone ones dimmed; choosing a row moves the image to that step, refresh goes
// back to the state before the first step. Both moves are commands of the rules: where the rules
// refuse them in the current mode, the level stays.
#include "Service/Services/RVUIConst.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;
class RVDocument;

struct RVHistoryPopoverRow {
    std::int64_t level = 0;
    QString name;
    QString value;
    bool selected = false;
    bool dimmed = false;
    bool operator==(const RVHistoryPopoverRow&) const = default;
};

class RVHistoryPopoverController : public QWidget {
    Q_OBJECT
public:
    static constexpr std::int64_t kSelectLevelMark = RVUIIdHistorySelectLevel;
    static constexpr std::int64_t kRefreshMark = RVUIIdHistoryRefresh;

    explicit RVHistoryPopoverController(std::shared_ptr<RVDocument> mainModel, QWidget* parent = nullptr);

    // The rows of the document's history as shown: row r is level levels − r − 1.
    QList<RVHistoryPopoverRow> rows() const;
    void didSelectCellWithLevel(std::int64_t level);
    void btnRefreshPressed();
    void reloadData();
    // Debug lines with where each row is on the screen.
    void logRows() const;

signals:
    void rowsReloaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::weak_ptr<RVDocument> m_mainModel;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_rowsHost = nullptr;
    std::vector<RVObserverRegistration> m_observers;
};
