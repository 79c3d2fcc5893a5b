#pragma once
// The batch list as bracket groups: one row per group, images moved between rows or into a new
// group above or below a row, groups deleted whole; and the tone-mapping switch of the merged
// groups. Reads and edits the groups through RVBatchBracketGroups.
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QVBoxLayout;
class RVBatchBracketGroups;
class RVQuentaBracketCellView;
class RVThumbBatchPreview;

class RVBatchPreviewBracketViewController : public QWidget {
    Q_OBJECT
public:
    RVBatchPreviewBracketViewController(RVBatchBracketGroups* groups, RVThumbBatchPreview* thumbs, QWidget* parent = nullptr);

    void reloadData();
    void scrollTop();
    void deleteUrls(const QList<QUrl>& urls, bool includeSelection = false);
    // A drop of `url` on `row`'s view; an image the groups do not hold changes nothing.
    void itemAtURLDidMoveToRow(const QUrl& url, int row, std::int64_t dragType);
    void itemAtPathDidMoveToRow(const QString& path, int row, std::int64_t dragType);

    QList<RVQuentaBracketCellView*> rows() const { return m_rows; }

signals:
    void groupsDidChange();

private:
    RVBatchBracketGroups* m_groups;
    RVThumbBatchPreview* m_thumbs;
    class QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<RVQuentaBracketCellView*> m_rows;
};

class RVToneMappingBracketViewController : public QWidget {
    Q_OBJECT
public:
    explicit RVToneMappingBracketViewController(QWidget* parent = nullptr);
    bool toneMappingOn() const { return m_on; }
    void setToneMappingOn(bool on);

signals:
    void controllerDidChange();

private:
    bool m_on = false;
    QCheckBox* m_checkBox = nullptr;
};
