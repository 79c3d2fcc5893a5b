#pragma once
// The look group picker: a grid of group cells, shown in a popover above the looks panel's group
// button. The application's and the look packs' groups come first, then the user's groups, then
// four fixed cells (all looks, favourites, the user's own looks, get more looks). A click reports
// the group index; a look pack's cell offers a delete button. The panel remembers the index.
#include "RVPresetGroupIndex.h"
#include "Common/Controllers/RVViewController.h"

#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantAnimation>

#include <cstdint>
#include <functional>

class RVPresetGroupCell;

// The localized name of a fixed group (types 0 to 3); empty for any other type.
QString RVPresetGroupGetLocalizedName(uint64_t groupType);

struct RVGroupCellRepresentedObject {
    RVPresetGroupPtr group;   // none for the fixed cells
    uint64_t groupType = 0;   // 0..3 fixed cells, 4 a group
};

class RVPresetGroupCellProtocol {
public:
    virtual ~RVPresetGroupCellProtocol() = default;
    virtual void selectGroupCell(RVPresetGroupCell* cell) = 0;
    virtual void removeGroupCell(RVPresetGroupCell* cell) = 0;
};

class RVPresetGroupCell : public QFrame {
    Q_OBJECT
public:
    RVPresetGroupCell(const RVGroupCellRepresentedObject& object, RVPresetGroupCellProtocol* delegate, QWidget* parent);

    RVPresetGroupPtr group() const { return m_object.group; }
    uint64_t groupType() const { return m_object.groupType; }
    QString name() const;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isDeletable() const;   // a look pack's group
    QToolButton* deleteButton() const { return m_deleteButton; }
    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    QColor nameColor() const;
    // The picture's height: it grows under the pointer, in 0.05 s, and shrinks back when it leaves.
    int imageHeight() const { return m_imageHeight; }
    static int restingImageHeight();
    static int hoveredImageHeight();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovered(bool hovered);
    void applyNameColor(const QColor& color);
    void setImageHeight(int height);

    RVGroupCellRepresentedObject m_object;
    RVPresetGroupCellProtocol* m_delegate;
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_nameField;
    QPointer<QToolButton> m_deleteButton;
    QImage m_image;
    bool m_selected = false;
    int m_imageHeight = 0;
    QVariantAnimation m_grow;
};

// The picker's scroll view. Its grid only has rows: a swipe with a horizontal part is handed on
// to the view behind the picker (the next responder), and only a vertical one scrolls the grid.
class RVPresetGroupScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit RVPresetGroupScrollView(QWidget* parent = nullptr) : QScrollArea(parent) {}
    // The view that takes horizontal swipes; without one they go to the parent widget.
    void setNextResponder(QWidget* view) { m_nextResponder = view; }
    QWidget* nextResponder() const { return m_nextResponder; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointer<QWidget> m_nextResponder;
};

class RVPresetGroupSelectionController : public RVViewController, public RVPresetGroupCellProtocol {
    Q_OBJECT
public:
    using IndexCallback = std::function<void(int64_t)>;
    // Asks for the picture of a group that has neither an application image nor a pack icon; the
    // answer may come later, through `deliver`.
    using GroupImageProvider = std::function<void(const RVPresetGroupPtr& group, std::function<void(const QImage&)> deliver)>;

    explicit RVPresetGroupSelectionController(QObject* parent = nullptr);

    void setGroups(const QList<RVPresetGroupPtr>& groups);
    const QList<RVPresetGroupPtr>& groups() const { return m_groups; }
    QList<RVPresetGroupPtr> groupsWithoutCustom() const { return RVPresetGroupIndex::groupsWithoutCustom(m_groups); }
    int64_t selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int64_t index);
    void selectGroup(const QString& identifier);
    void validateSelection();
    void reloadData();
    int64_t presetPackGroupCount() const { return RVPresetGroupIndex::packGroupCount(m_groups); }
    void configureWithMaxHeight(double maxHeight);
    static QSize preferredContentSize();
    // Rows of five cells; the grid is at least one row high and at most `maxHeight`.
    static double gridHeight(int64_t groupCount, double maxHeight, double cellHeight, double insets);
    int64_t cellIndexForGroupIdentifier(const QString& identifier) const;

    void setSelectionCallback(IndexCallback callback) { m_selectionCallback = std::move(callback); }
    void setDeleteCallback(IndexCallback callback) { m_deleteCallback = std::move(callback); }
    void setGroupImageProvider(GroupImageProvider provider) { m_imageProvider = std::move(provider); }
    RVPresetGroupScrollView* scrollView() const { return m_scroll; }

    const QList<QPointer<RVPresetGroupCell>>& cells() const { return m_cells; }

    // RVPresetGroupCellProtocol
    void selectGroupCell(RVPresetGroupCell* cell) override;
    void removeGroupCell(RVPresetGroupCell* cell) override;

protected:
    QWidget* loadView() override;

private:
    void fillImage(RVPresetGroupCell* cell);

    QList<RVPresetGroupPtr> m_groups;
    int64_t m_selectedIndex = -1;
    IndexCallback m_selectionCallback;
    IndexCallback m_deleteCallback;
    GroupImageProvider m_imageProvider;
    QPointer<RVPresetGroupScrollView> m_scroll;
    QPointer<QWidget> m_grid;
    QPointer<QGridLayout> m_gridLayout;
    QList<QPointer<RVPresetGroupCell>> m_cells;
};
