/*
 * Shows the bracket groups as a column of row widgets and turns deletes and drops on those rows
 * into edits of the shared groups object. An edit goes to the groups first, then the rows are
 * rebuilt from them and groupsDidChange is emitted, so a listener finds list and groups in step.
 * Thumbnails arrive later by signal and are passed to the rows. A small separate widget holds the
 * tone-mapping switch and keeps its flag and check box equal.
 */
#include "RVBatchPreviewBracketViewController.h"

#include "RVBatchBracketGroups.h"
#include "RVQuentaBracketCellView.h"
#include "RVThumbBatchPreview.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
}

RVBatchPreviewBracketViewController::RVBatchPreviewBracketViewController(RVBatchBracketGroups* groups, RVThumbBatchPreview* thumbs,
                                                                         QWidget* parent)
    : QWidget(parent), m_groups(groups), m_thumbs(thumbs)
{
    setObjectName(QStringLiteral("batchBracketList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget(m_scroll);
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 0, 10, 0);   // room for the scroller
    // The stretch stays last and keeps a short list packed at the top; rows are inserted ahead of
    // it.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll);
    // Every row is offered the thumbnail together with its url. Going through m_rows at the time
    // of the signal means that rows made by a later reload are served too.
    if (m_thumbs)
        connect(m_thumbs, &RVThumbBatchPreview::thumbReady, this, [this](const QUrl& url, const QImage& thumb) {
            for (auto* row : m_rows)
                row->setThumbnail(url, thumb);
        });
    reloadData();
}

void RVBatchPreviewBracketViewController::reloadData()
{
    // Deletion is deferred because a reload can start inside a row's own signal or delete block,
    // while that row's code is still running. Until the event loop removes them, the old rows sit
    // in the layout below the new ones, which go in from index 0.
    for (auto* row : m_rows)
        row->deleteLater();
    m_rows.clear();
    const auto& groups = m_groups->groups();
    for (int r = 0; r < groups.size(); ++r) {
        auto* row = new RVQuentaBracketCellView(groups[r], RVBatchBracketGroups::offersDropZoneAbove(r), m_thumbs, m_scroll->widget());
        row->setTitle(m_groups->titleForRow(r));
        row->setBracketDeleteBlock([this](const QList<QUrl>& urls) { deleteUrls(urls); });
        // The row number is looked up at the time of the drop. A cell that is no longer in m_rows
        // gives -1, which itemAtURLDidMoveToRow turns away.
        connect(row, &RVQuentaBracketCellView::itemAtURLDidMove, this, [this](const QUrl& url, RVQuentaBracketCellView* cell, std::int64_t type) {
            itemAtURLDidMoveToRow(url, int(m_rows.indexOf(cell)), type);
        });
        m_rowsLayout->insertWidget(r, row);
        m_rows << row;
    }
    RV_LOG_INFO(QStringLiteral("batch: %1 bracket groups listed").arg(groups.size()));
}

void RVBatchPreviewBracketViewController::scrollTop()
{
    m_scroll->verticalScrollBar()->setValue(0);
}

void RVBatchPreviewBracketViewController::deleteUrls(const QList<QUrl>& urls, bool includeSelection)
{
    if (m_thumbs)
        m_thumbs->removeURLs(urls);
    m_groups->deleteURLs(urls, includeSelection);
    reloadData();
    emit groupsDidChange();
}

void RVBatchPreviewBracketViewController::itemAtURLDidMoveToRow(const QUrl& url, int row, std::int64_t dragType)
{
    // A move that the groups refuse ends here, with no rebuild and no signal.
    if (row < 0 || !m_groups->moveURL(url, row, dragType))
        return;
    reloadData();
    emit groupsDidChange();
}

void RVBatchPreviewBracketViewController::itemAtPathDidMoveToRow(const QString& path, int row, std::int64_t dragType)
{
    // Finds the url whose local path equals the dropped path and stops at the first match, since
    // the move changes the groups being searched. An unknown path does nothing.
    for (const QUrl& url : m_groups->allURLs())
        if (url.toLocalFile() == path) {
            itemAtURLDidMoveToRow(url, row, dragType);
            return;
        }
}

RVToneMappingBracketViewController::RVToneMappingBracketViewController(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_checkBox = new QCheckBox(tr_("Tone mapping"), this);
    layout->addWidget(m_checkBox);
    connect(m_checkBox, &QCheckBox::toggled, this, &RVToneMappingBracketViewController::setToneMappingOn);
}

void RVToneMappingBracketViewController::setToneMappingOn(bool on)
{
    // Setting the check box below emits toggled, which calls this again. m_on already has the new
    // value by then, so the inner call returns here and controllerDidChange goes out once, whether
    // the change began with a click or in code.
    if (on == m_on)
        return;
    m_on = on;
    m_checkBox->setChecked(on);
    emit controllerDidChange();
}
