/*
 * Builds the grid of look groups and turns clicks on its cells into group indexes. reloadData()
 * makes one cell for each entry of pickerCells() and finds its picture; a cell handles its own
 * hover and drawing and reports clicks to the controller through the delegate interface. The
 * controller holds the groups, the selected index and the cells, and passes choices on through its
 * callbacks. setGroups() and setSelectedIndex() only store their values: call reloadData() after
 * the first and validateSelection() after the second to bring the cells up to date.
 */
#include "RVPresetGroupSelectionController.h"

#include "Common/Categories/RVViewAdditions.h"
#include "Common/Helpers/GXCommon.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSImageAdditions.h"
#include "RVServices/RVSLocalization.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kColumns = 5;
constexpr QSize kImageSize(90, 50);
const QColor kSelectedColor(0xF8, 0xA9, 0x2A);
const QColor kNameColor(173, 173, 173);

double cellHeight() { return GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVPresetGroupCellHeight")); }
double cellInsets() { return GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVPresetGroupCellInsets")); }

// The application's image "catg_<identifier>", else the pack's own "icon@2x.png" in its folder.
QImage storedGroupImage(const RVPresetGroupPtr& group)
{
    // An identifier such as "My Group" is looked up as "catg_my_group".
    QString base = group->identifier().toLower();
    base.replace(QLatin1Char(' '), QLatin1Char('_'));
    QImage image = properImageNamed(QStringLiteral("catg_%1").arg(base));
    if (image.isNull() && !group->path().isEmpty()) {
        const QFileInfo icon(QDir(group->path()).filePath(QStringLiteral("icon@2x.png")));
        // Only a regular file is loaded; a symbolic link is skipped, so the icon path itself
        // cannot redirect to a file elsewhere.
        if (icon.isFile() && !icon.isSymLink())
            image.load(icon.filePath());
    }
    return image;
}

constexpr int kGrowMilliseconds = 50;

// The picture's frame at `height`, keeping the resting frame's proportions.
QSize pictureFrameSize(int height)
{
    // A height of 50 gives 90 x 50, and 60 gives 108 x 60.
    return {int(std::lround(double(kImageSize.width()) * height / kImageSize.height())), height};
}

// Fills the picture's frame, cut to its proportions, with rounded corners.
QPixmap framedPixmap(const QImage& image, int height)
{
    if (image.isNull() || height <= 0)
        return {};
    const QSize frame = pictureFrameSize(height);
    // Expanding covers the whole frame and leaves an overhang on one axis, which the centred crop
    // removes. A 100 x 100 image for a 90 x 50 frame becomes 90 x 90 and loses 20 rows at the top
    // and 20 at the bottom.
    const QImage scaled = image.scaled(frame, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop(QPoint((scaled.width() - frame.width()) / 2, (scaled.height() - frame.height()) / 2), frame);
    return QPixmap::fromImage(RVViewAdditions::imageWithCornerRadius(scaled.copy(crop), 4));
}

// The type indexes both tables without a check, so it must be 0 to 3; the cell's constructor tests
// this before the call.
QImage fixedCellImage(uint64_t type)
{
    static const char* names[] = {"all_presets", "favorite_preset", "custom_preset", "get_more_presets"};
    QImage image = properImageNamed(QString::fromLatin1(names[type]));
    if (!image.isNull())
        return image;
    // Without artwork a plain tile with a sign for the kind of group.
    static const char* signs[] = {"∗", "★", "✎", "+"};
    // Drawn at twice the resting size, so the picture is scaled down and not up, even when grown.
    image = QImage(kImageSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(58, 62, 70));
    QPainter painter(&image);
    painter.setPen(QColor(220, 220, 220));
    QFont font = painter.font();
    font.setPixelSize(60);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(signs[type]));
    return image;
}
} // namespace

// The comparison is made unsigned, before the cast, so a huge value cannot turn into a negative
// index. An empty group list is enough because fixed titles do not depend on it.
QString RVPresetGroupGetLocalizedName(uint64_t groupType)
{
    // The same names as the group button's.
    return groupType < uint64_t(RVPresetGroupIndex::kFirstGroup) ? RVPresetGroupIndex::titleForIndex(int64_t(groupType), {}) : QString();
}

// ---- cell

RVPresetGroupCell::RVPresetGroupCell(const RVGroupCellRepresentedObject& object, RVPresetGroupCellProtocol* delegate, QWidget* parent)
    : QFrame(parent), m_object(object), m_delegate(delegate)
{
    setObjectName(QStringLiteral("group %1").arg(name()));
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_imageView = new QLabel(this);
    m_imageView->setObjectName(QStringLiteral("groupImageView"));
    // Room for the grown picture, so that hovering moves nothing around it.
    m_imageView->setFixedSize(pictureFrameSize(hoveredImageHeight()) + QSize(2, 2));
    m_imageView->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_imageView, 0, Qt::AlignHCenter);
    m_nameField = new QLabel(this);
    m_nameField->setObjectName(QStringLiteral("groupNameTextField"));
    m_nameField->setAlignment(Qt::AlignCenter);
    m_nameField->setText(name());
    m_nameField->setToolTip(name());
    layout->addWidget(m_nameField);
    setFixedHeight(int(cellHeight()));
    // A child of the picture label and not in the layout, so it lies over the picture's top right
    // corner and takes no room of its own.
    m_deleteButton = new QToolButton(m_imageView);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton->setText(QStringLiteral("×"));
    m_deleteButton->setToolTip(RVSLocalization::localizedStringForKey(QStringLiteral("Remove Look Pack...")));
    m_deleteButton->setFixedSize(15, 15);
    m_deleteButton->setStyleSheet(QStringLiteral("QToolButton { color: white; background: #b33; border: none; border-radius: 7px; padding: 0; }"));
    m_deleteButton->move(m_imageView->width() - 16, 2);
    m_deleteButton->hide();
    // Must be set before setImage() below, since framedPixmap() returns an empty pixmap for a
    // height of 0.
    m_imageHeight = restingImageHeight();
    m_grow.setDuration(kGrowMilliseconds);
    // Both end values are integers, so the animation delivers whole pixel heights.
    connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setImageHeight(value.toInt()); });
    connect(&m_grow, &QVariantAnimation::finished, this, [this] {
        RV_LOG_DEBUG(QStringLiteral("look group cell %1 image height %2").arg(name()).arg(m_imageHeight));
    });
    connect(m_deleteButton, &QToolButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->removeGroupCell(this);
    });
    // Group cells stay without a picture here; the controller supplies it through fillImage().
    if (m_object.groupType < 4)
        setImage(fixedCellImage(m_object.groupType));
    // Also gives the label its transparent border from the start, so selecting the cell later only
    // recolours the border and does not shift the picture.
    setSelected(false);
}

QString RVPresetGroupCell::name() const
{
    if (m_object.groupType == 4)
        return m_object.group ? m_object.group->name() : QString();
    return RVPresetGroupGetLocalizedName(m_object.groupType);
}

// Fixed cells and groups that did not come from a pack never offer the delete button.
bool RVPresetGroupCell::isDeletable() const
{
    return m_object.groupType == 4 && RVPresetGroupIndex::isPackGroup(m_object.group);
}

int RVPresetGroupCell::restingImageHeight()
{
    return kImageSize.height();
}

int RVPresetGroupCell::hoveredImageHeight()
{
    // The UI property is the scale of the resting picture under the pointer.
    static const int height = [] {
        // A missing or non-positive scale means no growth, and larger ones are capped at 1.5. With
        // a resting height of 50, a scale of 1.2 gives 60 and a scale of 2 gives 75. The value is
        // worked out once and kept for the life of the process.
        const double scale = GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVPresetGroupCellImageScalingWithMouseOver"));
        return int(std::lround(kImageSize.height() * (scale > 0 ? std::min(scale, 1.5) : 1.0)));
    }();
    return height;
}

void RVPresetGroupCell::setImage(const QImage& image)
{
    // The full image is kept so that each animation step scales from it, not from an already
    // reduced pixmap.
    m_image = image;
    m_imageView->setPixmap(framedPixmap(image, m_imageHeight));
}

void RVPresetGroupCell::setImageHeight(int height)
{
    // Spares the costly smooth scaling when a step does not change the whole pixel height.
    if (height == m_imageHeight)
        return;
    m_imageHeight = height;
    m_imageView->setPixmap(framedPixmap(m_image, height));
}

void RVPresetGroupCell::setSelected(bool selected)
{
    m_selected = selected;
    m_imageView->setStyleSheet(selected ? QStringLiteral("QLabel { border: 1px solid #F8A92A; border-radius: 4px; }")
                                        : QStringLiteral("QLabel { border: 1px solid transparent; }"));
    // A cell that loses the selection while the pointer is on it goes to the hover colour, not to
    // the resting grey.
    applyNameColor(selected ? kSelectedColor : (underMouse() ? QColor(Qt::white) : kNameColor));
}

QColor RVPresetGroupCell::nameColor() const
{
    return m_nameField->palette().color(QPalette::WindowText);
}

void RVPresetGroupCell::applyNameColor(const QColor& color)
{
    QPalette palette = m_nameField->palette();
    palette.setColor(QPalette::WindowText, color);
    m_nameField->setPalette(palette);
}

// The selection colour outranks the hover colour, so a selected cell changes only its picture size
// and delete button here.
void RVPresetGroupCell::setHovered(bool hovered)
{
    if (!m_selected)
        applyNameColor(hovered ? QColor(Qt::white) : kNameColor);
    m_deleteButton->setVisible(hovered && isDeletable());
    if (hovered)
        m_deleteButton->raise();
    m_grow.stop();
    // Starts from the present height and not from a fixed end. If the pointer leaves when the
    // picture has reached 55, it shrinks from 55 without a jump.
    m_grow.setStartValue(m_imageHeight);
    m_grow.setEndValue(hovered ? hoveredImageHeight() : restingImageHeight());
    m_grow.start();
}

void RVPresetGroupCell::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    setHovered(true);
}

void RVPresetGroupCell::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    setHovered(false);
}

void RVPresetGroupCell::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release that chooses the group comes here.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void RVPresetGroupCell::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Releasing outside the cell cancels the click, as with a button. The delegate call stays last
    // because the selection callback runs inside it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_delegate)
        m_delegate->selectGroupCell(this);
}

// ---- scroll view

void RVPresetGroupScrollView::wheelEvent(QWheelEvent* event)
{
    // Any horizontal part counts, so a diagonal swipe is handed on as a whole and does not scroll
    // the grid.
    const bool horizontal = event->angleDelta().x() != 0 || event->pixelDelta().x() != 0;
    if (!horizontal) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // The responder is held weakly, so this branch also applies after that view has been
    // destroyed.
    if (!m_nextResponder) {
        event->ignore();   // on to the parent
        return;
    }
    // The position has to be expressed in the receiver's own coordinates, so the event is rebuilt
    // and not passed on as it is.
    QWheelEvent handed(m_nextResponder->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                       event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(m_nextResponder, &handed);
    // Accepted whatever the receiver did with its copy, so the parent does not get the same swipe
    // a second time.
    event->accept();
}

// ---- picker

RVPresetGroupSelectionController::RVPresetGroupSelectionController(QObject* parent) : RVViewController(parent) {}

// Creates the scroll view, the grid and its layout, which reloadData() and
// configureWithMaxHeight() depend on; both therefore ask for view() first. The grid stays empty
// until reloadData().
QWidget* RVPresetGroupSelectionController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("RVPresetGroupSelectionController"));
    root->setAttribute(Qt::WA_StyledBackground);
    root->setStyleSheet(QStringLiteral("#RVPresetGroupSelectionController, QScrollArea, QScrollArea > QWidget > QWidget"
                                       " { background: #2a2d33; } QLabel#groupNameTextField { font-size: 11px; }"));
    auto* layout = new QVBoxLayout(root);
    const int insets = int(cellInsets());
    layout->setContentsMargins(insets, insets, insets, insets);
    m_scroll = new RVPresetGroupScrollView(root);
    m_scroll->setObjectName(QStringLiteral("presetGroupsGrid"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setHorizontalSpacing(4);
    m_gridLayout->setVerticalSpacing(0);
    m_gridLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Qt needs the grid's layout in place before the widget is given to the scroll area, which
    // then owns it.
    m_scroll->setWidget(m_grid);
    layout->addWidget(m_scroll);
    root->setFixedWidth(preferredContentSize().width());
    return root;
}

void RVPresetGroupSelectionController::setGroups(const QList<RVPresetGroupPtr>& groups)
{
    if (groups == m_groups)
        return;
    m_groups = groups;
}

void RVPresetGroupSelectionController::setSelectedIndex(int64_t index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
}

// An unknown identifier leaves the selection as it was. The selection callback is not called, as
// it is kept for clicks.
void RVPresetGroupSelectionController::selectGroup(const QString& identifier)
{
    const int64_t index = RVPresetGroupIndex::indexForGroupIdentifier(identifier, m_groups);
    if (index >= 0)
        setSelectedIndex(index);
    validateSelection();
}

// Gives the position in the grid, which differs from the group index. Fixed cells have no group
// and are never matched.
int64_t RVPresetGroupSelectionController::cellIndexForGroupIdentifier(const QString& identifier) const
{
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i] && m_cells[i]->group() && m_cells[i]->group()->identifier() == identifier)
            return i;
    return -1;
}

// Turns the index into a grid position and marks that cell alone. Fixed cells follow all the
// groups, so with three groups index 1 is cell 4. A group is found by identifier, because the grid
// shows the user's groups in reverse. It needs cells built from the current groups.
void RVPresetGroupSelectionController::validateSelection()
{
    const auto without = groupsWithoutCustom();
    int64_t position = -1;
    if (m_selectedIndex >= 0 && m_selectedIndex < RVPresetGroupIndex::kFirstGroup)
        position = without.size() + m_selectedIndex;
    else if (m_selectedIndex >= RVPresetGroupIndex::kFirstGroup && m_selectedIndex - RVPresetGroupIndex::kFirstGroup < without.size())
        position = cellIndexForGroupIdentifier(without[int(m_selectedIndex - RVPresetGroupIndex::kFirstGroup)]->identifier());
    // An index that has no cell leaves the present marking untouched.
    if (position < 0 || position >= m_cells.size())
        return;
    for (int i = 0; i < m_cells.size(); ++i)
        if (m_cells[i])
            m_cells[i]->setSelected(i == position);
}

void RVPresetGroupSelectionController::reloadData()
{
    (void)view();
    // The cells are children of the grid and would outlive the cleared list, so they are deleted
    // first. The weak pointers make an already deleted cell harmless here.
    for (const QPointer<RVPresetGroupCell>& cell : std::as_const(m_cells))
        delete cell.data();
    m_cells.clear();
    int n = 0;
    for (const auto& cell : RVPresetGroupIndex::pickerCells(m_groups)) {
        auto* groupCell = new RVPresetGroupCell({cell.group, uint64_t(cell.type)}, this, m_grid);
        // Fills row by row: the eighth cell, n = 7, goes to row 1, column 2.
        m_gridLayout->addWidget(groupCell, n / kColumns, n % kColumns);
        m_cells << groupCell;
        if (cell.type == 4)
            fillImage(groupCell);
        ++n;
    }
    // New cells start unselected, so the stored index has to be applied again.
    validateSelection();
}

// Tries the stored pictures first and asks the provider only when there is none. Without a
// provider the cell keeps just its name.
void RVPresetGroupSelectionController::fillImage(RVPresetGroupCell* cell)
{
    const RVPresetGroupPtr group = cell->group();
    const QImage stored = storedGroupImage(group);
    if (!stored.isNull()) {
        cell->setImage(stored);
        return;
    }
    if (!m_imageProvider)
        return;
    // The answer may come after reloadData() has deleted the cell; the guard then turns it into a
    // no-op. A null image is ignored as well.
    QPointer<RVPresetGroupCell> guard(cell);
    m_imageProvider(group, [guard](const QImage& image) {
        if (guard && !image.isNull())
            guard->setImage(image);
    });
}

void RVPresetGroupSelectionController::selectGroupCell(RVPresetGroupCell* cell)
{
    if (!cell)
        return;
    const int64_t type = int64_t(cell->groupType());
    // Reported without being stored, so the selected index and the marked cell stay as they were.
    if (type == RVPresetGroupIndex::kGetMore) {
        if (m_selectionCallback)
            m_selectionCallback(RVPresetGroupIndex::kGetMore);
        return;
    }
    if (type < RVPresetGroupIndex::kGetMore) {
        setSelectedIndex(type);
    } else {
        const auto without = groupsWithoutCustom();
        // Looked up in the filtered store order, since the cell's place in the grid is not its
        // index. If the group is no longer listed the index stays, and the callback below reports
        // the old one.
        const int position = cell->group() ? int(without.indexOf(cell->group())) : -1;
        if (position >= 0)
            setSelectedIndex(RVPresetGroupIndex::kFirstGroup + position);
    }
    // Marks the cell before the callback runs, so the callback already sees the new state.
    validateSelection();
    if (m_selectionCallback)
        m_selectionCallback(m_selectedIndex);
}

// Only reports the index; groups, cells and selection do not change until the owner sets new
// groups and reloads.
void RVPresetGroupSelectionController::removeGroupCell(RVPresetGroupCell* cell)
{
    const auto without = groupsWithoutCustom();
    const int position = cell && cell->group() ? int(without.indexOf(cell->group())) : -1;
    if (position >= 0 && m_deleteCallback)
        m_deleteCallback(RVPresetGroupIndex::kFirstGroup + position);
}

// The one-row minimum outranks maxHeight. With 7 groups, cells 70 high and insets of 10, the 11
// cells need 3 rows, or 220. A maxHeight of 150 gives 150, but a maxHeight of 50 still gives 80.
double RVPresetGroupSelectionController::gridHeight(int64_t groupCount, double maxHeight, double cellHeight, double insets)
{
    // The 4 stands for the fixed cells, so there is at least one row even without groups.
    const double rows = std::ceil(float(groupCount + 4) / float(kColumns));
    return std::max(cellHeight + insets, std::min(maxHeight, rows * cellHeight + insets));
}

// Uses the number of groups at the time of the call, so call it again after setGroups() changes
// that number.
void RVPresetGroupSelectionController::configureWithMaxHeight(double maxHeight)
{
    (void)view();
    m_scroll->setFixedHeight(int(gridHeight(groupsWithoutCustom().size(), maxHeight, cellHeight(), cellInsets())));
    view()->adjustSize();
}

QSize RVPresetGroupSelectionController::preferredContentSize()
{
    // Read once, at the first call; later changes to these properties have no effect.
    static const QSize size(int(GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVPresetGroupSelectionViewPreferredWidth"))),
                            int(GXCommon::uiPropertiesFloatForKey(QStringLiteral("RVPresetGroupSelectionViewPreferredHeight"))));
    return size;
}
