/*
 * Runs one row of the filter catalogue and draws the catalogue's section headers. The row's view
 * is a plain widget, so its mouse events come in through eventFilter: hovering selects the row,
 * and releasing the left button adds its filter to the active layer. The star's pushed state and
 * the row's selection together decide the star's visibility and the name's colour, so each setter
 * ends by calling setupAttributedString. The popover controller supplies the neighbouring rows and
 * the known identifiers, and takes the changed favourites.
 */
#include "Controllers/RVEffectSelection/RVEffectSelectionCellController.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

#include "Controllers/RVEffectSelection/RVEffectSelectionController.h"

#include "RVCore/Protocols/RVEffectsProviderProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

RVEffectSelectionCellController::RVEffectSelectionCellController(QObject* parent) : RVViewController(parent) {}

QWidget* RVEffectSelectionCellController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVEffectSelectionCellController"));
    view->setAttribute(Qt::WA_StyledBackground);
    // Makes Qt send the HoverEnter and HoverLeave events that eventFilter handles.
    view->setAttribute(Qt::WA_Hover);
    view->setFixedHeight(kRowHeight);
    view->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(14, 0, 8, 0);
    m_lblItemName = new QLabel(view);
    m_lblItemName->setObjectName(QStringLiteral("lblItemName"));
    m_btnFavorite = new RVAbstractButton(view);
    m_btnFavorite->setObjectName(QStringLiteral("btnFavorite"));
    m_btnFavorite->setText(QStringLiteral("\u2605"));
    m_btnFavorite->setFixedSize(20, 20);
    row->addWidget(m_lblItemName, 1);
    row->addWidget(m_btnFavorite);
    connect(m_btnFavorite, &QAbstractButton::clicked, this, [this] {
        // The state is flipped first because btnFavoritePressed reads it to decide between adding
        // and removing.
        m_btnFavorite->setPushed(!m_btnFavorite->pushed());
        btnFavoritePressed();
    });
    view->installEventFilter(this);
    // Applies a favourite flag that was set before the view was loaded, when there was no button
    // to carry it.
    m_btnFavorite->setVisible(m_favotireEnabled);
    m_btnFavorite->setPushed(m_favotireEnabled);
    setupAttributedString();
    return view;
}

RVNotificationObserverList RVEffectSelectionCellController::notificationObserversForMainModel()
{
    return {};
}

void RVEffectSelectionCellController::setItemName(const QString& name)
{
    m_itemName = name;
    setupAttributedString();
}

void RVEffectSelectionCellController::setFavotireEnabled(bool enabled)
{
    m_favotireEnabled = enabled;
    if (m_btnFavorite) {
        m_btnFavorite->setPushed(enabled);
        // The star shows on a favourite and on the selected row, where it offers to make the row
        // one.
        m_btnFavorite->setVisible(enabled || m_select);
    }
    setupAttributedString();
}

void RVEffectSelectionCellController::setSelect(bool select)
{
    // Entering a row can bring both Enter and HoverEnter; the second finds the state unchanged, so
    // the popover controller is told once.
    if (select == m_select)
        return;
    m_select = select;
    // Told before the view check, so a row without a view still reports its selection.
    if (m_mainPopoverController)
        m_mainPopoverController->cellSelectionDidChange(this, select);
    if (!isViewLoaded())
        return;
    // The selector with the object name keeps the background on the row itself; a bare rule would
    // also apply to the label and the star.
    view()->setStyleSheet(select ? QStringLiteral("#RVEffectSelectionCellController { background: #3f4043; }") : QString());
    m_btnFavorite->setVisible(select || m_btnFavorite->pushed());
    setupAttributedString();
}

void RVEffectSelectionCellController::setupAttributedString()
{
    if (!m_lblItemName)
        return;
    QString color = m_select ? QStringLiteral("#ffffff") : QStringLiteral("#a0a0a0");
    // The favourite colour replaces the one chosen by selection, so a starred name is orange
    // whether or not its row is selected.
    if (m_btnFavorite && m_btnFavorite->pushed())
        color = QStringLiteral("#ff8918");
    m_lblItemName->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    m_lblItemName->setText(RVSLocalization::localizedStringForKey(m_itemName));
}

bool RVEffectSelectionCellController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::Enter:
            // The other visible rows are cleared before this one is set, so no two of them stay
            // selected together. Without a popover controller the list is empty and only this row
            // changes.
            for (RVEffectSelectionCellController* other :
                 m_mainPopoverController ? m_mainPopoverController->visibleCells() : QList<RVEffectSelectionCellController*>())
                if (other != this)
                    other->setSelect(false);
            setSelect(true);
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave: setSelect(false); break;
        case QEvent::MouseButtonRelease:
            // m_enabled comes from updateEnabledState. While it is false the release is not
            // consumed and goes on to the base class.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_enabled) {
                addAdjustmentLayerAndClosePopover();
                return true;
            }
            break;
        default: break;
        }
    }
    return RVViewController::eventFilter(watched, event);
}

void RVEffectSelectionCellController::updateEnabledState()
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    // False as well when there is no document or no processor.
    m_enabled = processor && processor->canAddNewFilters();
}

QVariantList RVEffectSelectionCellController::removeLayerInfoForCurrentIdentifierFromArray(const QVariantList& records) const
{
    QVariantList out = records;
    // Takes out the first record with this row's identifier and stops, since removeAt shifts the
    // records after it. Without a match the list comes back unchanged.
    for (int i = 0; i < out.size(); ++i)
        if (out[i].toMap().value(QStringLiteral("Identifier")).toString() == m_layerIdentifier) {
            out.removeAt(i);
            break;
        }
    return out;
}

void RVEffectSelectionCellController::btnFavoritePressed()
{
    QVariantList favorites = RVFiltersCatalogModel::getFavoriteItems();
    // The pushed state is already the new one here: pushed means the row has just become a
    // favourite and is appended.
    if (m_btnFavorite->pushed())
        favorites << RVFiltersCatalogModel::shortRecord(m_layerIdentifier, m_itemName);
    else
        favorites = removeLayerInfoForCurrentIdentifierFromArray(favorites);
    if (m_mainPopoverController)
        m_mainPopoverController->setFavoriteItems(favorites);
    setupAttributedString();
}

void RVEffectSelectionCellController::addAdjustmentLayerAndClosePopover(bool)
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    if (!processor || !m_mainPopoverController)
        return;
    // Identifiers from the favourites and recents files are outside input.
    if (!m_mainPopoverController->model().isKnownIdentifier(m_layerIdentifier)) {
        RV_LOG_WARNING(QStringLiteral("no filter has the identifier %1; nothing added").arg(m_layerIdentifier));
        return;
    }
    // The new layer goes inside the active layer, so without one there is nothing to add to.
    const RVLayerPtr active = processor->activeLayer();
    if (!active)
        return;
    // The addition reloads the catalogue's rows: what this row records is read first.
    const QString identifier = m_layerIdentifier;
    const QString name = m_itemName;
    RVLayerPtr added;
    const bool develop = identifier == u"DevelopAdjustmentLayer";
    // A layer that already has a develop layer gets that one back, unhidden, instead of a second
    // one.
    if (develop && active->developLayer()) {
        added = active->developLayer();
        added->setHidden(false);
    } else {
        added = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(identifier, active.get());
        if (!added) {
            RV_LOG_WARNING(QStringLiteral("the filter %1 could not be made; nothing added").arg(identifier));
            return;
        }
        // The develop layer goes in at index 0, before the other sublayers. Any other filter goes
        // last: with three sublayers it is inserted at 3.
        if (develop)
            active->insertLayer(added, 0);
        else
            active->insertLayer(added, active->subLayers().size());
    }
    // From here on a newly made layer and a develop layer shown again are treated alike: both are
    // tracked, put among the recents and announced.
    RVEditImageScreenAction::filterAdded(added->name()).fire();
    RVFiltersCatalogModel::setRecentItems(RVFiltersCatalogModel::recentsByAdding(
        RVFiltersCatalogModel::getRecentItems(), RVFiltersCatalogModel::shortRecord(identifier, name)));
    // Posted for the active layer, with the added layer in the user info so that observers need
    // not search for it.
    RVNotificationCenter::defaultCenter().postOnMainThread(
        RVLayerDidAddAdjustLayerNotification, active.get(),
        {{QStringLiteral("RVEffectSelectionAddedLayer"), QVariant::fromValue(added)}});
}

RVFiltersCatalogSectionHeaderController::RVFiltersCatalogSectionHeaderController(const QString& name, bool delimeterExists,
                                                                                 QObject* parent)
    : RVSViewController(QStringLiteral("RVFiltersCatalogSectionHeaderController"), parent), m_name(name),
      m_delimeterExists(delimeterExists)
{
}

QWidget* RVFiltersCatalogSectionHeaderController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(14, 0, 8, 0);
    layout->setSpacing(0);
    if (m_delimeterExists) {
        // The delimiter is a 1-pixel line with kDelimiterSpace above and below it, and the fixed
        // height set at the end has to count the same parts.
        layout->addSpacing(kDelimiterSpace);
        auto* line = new QWidget(view);
        line->setObjectName(QStringLiteral("delimView"));
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(QStringLiteral("background: #3a3f46;"));
        line->setFixedHeight(1);
        layout->addWidget(line);
        layout->addSpacing(kDelimiterSpace);
    }
    // Upper case is applied after the lookup, because the key has to be passed as it is.
    auto* label = new QLabel(RVSLocalization::localizedStringForKey(m_name).toUpper(), view);
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QStringLiteral("color: #6f7781; font-size: 10px;"));
    layout->addWidget(label);
    // The extra 2 * kDelimiterSpace + 1 matches the two spacings and the line; a change to one
    // needs the same change to the other, or the label loses or gains room.
    view->setFixedHeight(kHeight + (m_delimeterExists ? 2 * kDelimiterSpace + 1 : 0));
    return view;
}
