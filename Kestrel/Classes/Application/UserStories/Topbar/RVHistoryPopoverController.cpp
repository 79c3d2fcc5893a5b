/*
 * Shows a document's history as a column of flat buttons and moves the document between its
 * levels. rows() computes the list afresh from the history manager, and reloadData turns it into
 * buttons; both the constructor and the two history notifications lead there. A click goes to
 * didSelectCellWithLevel or btnRefreshPressed, which ask the validator, report the mark through
 * RVMenuCommandPath and then set the level. Neither touches the buttons itself: they follow
 * through the notifications. The document is held weakly, so it is locked again at each use, and
 * an expired one gives an empty list.
 */
#include "RVHistoryPopoverController.h"

#include "Common/Helpers/RVMenuText.h"

#include "RVChromeGeometryLog.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/UserStories/Main/MainMenu/RVMenuCommandPath.h"
#include "Application/Window/Main/RVMainViewController.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString describe(const QVariantMap& info)
{
    QStringList parts;
    // QVariantMap iterates in key order, so values are joined by sorted key rather than by
    // insertion: {b: "2", a: "1"} gives "1 2".
    for (auto it = info.begin(); it != info.end(); ++it)
        parts << it.value().toString();
    return parts.join(QStringLiteral(" "));
}

} // namespace

RVHistoryPopoverController::RVHistoryPopoverController(std::shared_ptr<RVDocument> mainModel, QWidget* parent)
    : QWidget(parent), m_mainModel(mainModel)
{
    setObjectName(QStringLiteral("RVHistoryPopover"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rowsHost = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    scroll->setWidget(m_rowsHost);
    column->addWidget(scroll);
    auto* refresh = new QPushButton(RVSLocalization::localizedStringForKey(QStringLiteral("Back to Original")), this);
    refresh->setObjectName(QStringLiteral("historyRefresh"));
    connect(refresh, &QPushButton::clicked, this, &RVHistoryPopoverController::btnRefreshPressed);
    column->addWidget(refresh);
    setMinimumSize(240, 200);

    if (mainModel) {
        if (const RVHistoryManagerPtr history = mainModel->historyManager()) {
            auto& center = RVNotificationCenter::defaultCenter();
            // The history manager is given as the sender, and the registrations are kept in a
            // member because the block captures this.
            for (const QString& name : {kRVHistoryCurrentLevelDidChangeNotification, kRVHistoryLastSavedLevelDidChangeNotification})
                m_observers.push_back(center.observe(name, history.get(), [this](const RVNotification&) { reloadData(); }));
        }
    }
    reloadData();
}

QList<RVHistoryPopoverRow> RVHistoryPopoverController::rows() const
{
    QList<RVHistoryPopoverRow> result;
    const auto doc = m_mainModel.lock();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    if (!history)
        return result;
    const std::int64_t levels = history->levelsOfHistory();
    const std::int64_t current = history->currentLevelOfHistory();
    for (std::int64_t r = 0; r < levels; ++r) {
        // With 4 levels and current level 2 the rows are levels 3, 2, 1, 0: 3 is dimmed as undone,
        // 2 is selected, the rest are plain.
        const std::int64_t level = levels - r - 1;
        RVHistoryPopoverRow row;
        row.level = level;
        row.name = history->actionNameOfLevel(level);
        row.value = describe(history->additionalInfoOfLevel(level));
        row.selected = level == current;
        row.dimmed = level > current;
        result.push_back(row);
    }
    return result;
}

void RVHistoryPopoverController::reloadData()
{
    // takeAt hands over the layout item but not its widget, so both are deleted; for the trailing
    // stretch widget() is null and that delete does nothing.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const RVHistoryPopoverRow& row : rows()) {
        auto* button = new QPushButton(m_rowsHost);
        button->setObjectName(QStringLiteral("historyRow%1").arg(row.level));
        const QString name = row.name.isEmpty() ? QStringLiteral(" ") : row.name;
        button->setText(RVMenuText::plain((row.selected ? QStringLiteral("\u2713 ") : QStringLiteral("    ")) + name
                                          + (row.value.isEmpty() ? QString() : QStringLiteral("  ") + row.value)));
        button->setToolTip(row.name);
        button->setFlat(true);
        button->setFixedHeight(19);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; color: %1; padding: 0 6px; }"
                                             "QPushButton:hover { background: #0262CC; color: white; }")
                                  .arg(row.dimmed ? QStringLiteral("#A1A1A1") : QStringLiteral("white")));
        // The level is copied for the lambda, as row ends with this pass of the loop while the
        // click comes later.
        const std::int64_t level = row.level;
        connect(button, &QPushButton::clicked, this, [this, level] { didSelectCellWithLevel(level); });
        m_rows->addWidget(button);
    }
    m_rows->addStretch(1);
    emit rowsReloaded();
    // Queued so that the positions are logged after control returns to the event loop, when the
    // new buttons can have been laid out; a hidden popover is logged by showEvent instead.
    if (isVisible())
        QMetaObject::invokeMethod(this, &RVHistoryPopoverController::logRows, Qt::QueuedConnection);
}

void RVHistoryPopoverController::didSelectCellWithLevel(std::int64_t level)
{
    const auto doc = m_mainModel.lock();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    if (!history || level < 0 || level >= history->levelsOfHistory())
        return;
    // Choosing the current level skips the validator and the command reaction, but the level is
    // still set below.
    if (level != history->currentLevelOfHistory()) {
        // A jump the rules refuse in this mode changes nothing.
        if (const auto validator = doc->validator(); !validator || !validator->enabledMark(kSelectLevelMark))
            return;
        RVMenuCommandPath::reactionMark(*doc, kSelectLevelMark);
    }
    history->setCurrentLevelOfHistory(level);
}

void RVHistoryPopoverController::btnRefreshPressed()
{
    const auto doc = m_mainModel.lock();
    const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr;
    // A missing document or history leaves validator null too, so the single test below covers
    // those cases and doc is not dereferenced when empty.
    const auto validator = history ? doc->validator() : nullptr;
    if (!validator || !validator->enabledMark(kRefreshMark))
        return;
    RVMenuCommandPath::reactionMark(*doc, kRefreshMark);
    history->setCurrentLevelOfHistory(0);
}

void RVHistoryPopoverController::logRows() const
{
    const auto doc = m_mainModel.lock();
    if (const RVHistoryManagerPtr history = doc ? doc->historyManager() : nullptr)
        RV_LOG_DEBUG(QStringLiteral("history at level %1 of %2").arg(history->currentLevelOfHistory()).arg(history->levelsOfHistory()));
    QStringList names;
    for (const RVHistoryPopoverRow& row : rows()) {
        // The button is found by the object name reloadData gave it; a row with no button yields
        // null, which logControl ignores.
        RVChromeGeometryLog::logControl(QStringLiteral("history row %1").arg(row.level),
                                        m_rowsHost->findChild<QWidget*>(QStringLiteral("historyRow%1").arg(row.level)));
        names << row.name;
    }
    RV_LOG_DEBUG(QStringLiteral("history rows read %1").arg(names.join(QLatin1Char('|'))));
}

void RVHistoryPopoverController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QMetaObject::invokeMethod(this, &RVHistoryPopoverController::logRows, Qt::QueuedConnection);
}
