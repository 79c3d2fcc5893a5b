/*
 * Builds one look cell and turns clicks, hovering, slider moves and menu choices into calls on its
 * delegate or its view model. Setting a view model fills the name, star and editable flag, shows
 * any image the model already has and then starts a render, whose result comes back through the
 * image callback. Deleting, renaming and exporting go through the model directly, while updating a
 * look, choosing it and changing its amount are left to the delegate. Dialogs come before any
 * change to the stored look, and the delegate hears of a delete or rename only after it succeeded.
 */
#include "RVPresetCellController.h"

#include "RVPresetCreationWindow.h"
#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString loc(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }

void darkAlert(QMessageBox& box)
{
    box.setStyleSheet(QStringLiteral("QMessageBox { background: #2b2b2b; } QLabel { color: #e0e0e0; }"));
}
} // namespace

RVPresetCellController::RVPresetCellController(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("RVPresetCellController"));
    setFixedSize(170, 100);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 2);
    layout->setSpacing(1);
    m_image = new QLabel(this);
    // The width is the cell's 170 less the left and right margins of 3 each.
    m_image->setFixedSize(164, 72);
    m_image->setScaledContents(true);
    m_image->setStyleSheet(QStringLiteral("background: #1c1c1c; border-radius: 3px;"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 0, 0, 0);
    m_name = new QLabel(this);
    m_name->setStyleSheet(QStringLiteral("color: white; font-size: 11px;"));
    m_favoriteButton = new QToolButton(this);
    m_favoriteButton->setObjectName(QStringLiteral("favoriteButton"));
    m_favoriteButton->setCheckable(true);
    m_favoriteButton->setAutoRaise(true);
    m_favoriteButton->setText(QStringLiteral("☆"));
    m_favoriteButton->setStyleSheet(QStringLiteral("QToolButton { color: #bbb; border: none; } QToolButton:checked { color: #ff9d2c; }"));
    m_favoriteButton->hide();
    m_moreButton = new QToolButton(this);
    m_moreButton->setAutoRaise(true);
    m_moreButton->setText(QStringLiteral("▾"));
    m_moreButton->setStyleSheet(QStringLiteral("QToolButton { color: #bbb; border: none; }"));
    m_moreButton->hide();
    row->addWidget(m_name, 1);
    row->addWidget(m_favoriteButton);
    row->addWidget(m_moreButton);
    m_amount = new RVCorvaneSliderView(this);
    m_amount->setObjectName(QStringLiteral("amountSliderView"));
    m_amount->setMinValue(0);
    m_amount->setMaxValue(1);
    m_amount->setDefaultValue(1);
    m_amount->setValue(1);
    m_amount->setFixedHeight(16);
    m_amount->hide();
    layout->addWidget(m_image);
    layout->addLayout(row);
    layout->addWidget(m_amount);
    // This comes after all children are made, because setPushed touches the slider, the image and
    // the more button.
    setPushed(false);

    // The clicked signal comes from the user only. The setChecked call inside setIsFavorite does
    // not emit it, so updating the star from code never reports back to the delegate.
    connect(m_favoriteButton, &QToolButton::clicked, this, [this](bool on) {
        if (m_delegate)
            m_delegate->presetCellFavoriteDidClick(this, on);
        setIsFavorite(on);
    });
    // The button opens the same menu as a right-click, placed under its lower left corner. If
    // there is no menu, the press counts as a click on the cell.
    connect(m_moreButton, &QToolButton::clicked, this, [this] {
        if (QMenu* menu = contextMenu())
            menu->popup(m_moreButton->mapToGlobal(QPoint(0, m_moreButton->height())));
        else if (m_delegate)
            m_delegate->presetCellClicked(this);
    });
    // While the slider moves the delegate gets false as the last argument; the end block below
    // sends true with the final value, so a listener can tell passing values from the settled one.
    m_amount->setSliderDidChangeValueBlock([this](double v) {
        if (m_delegate)
            m_delegate->presetCellOpacityDidChange(this, v, false);
    });
    m_amount->setSliderDidEndChangingValueBlock([this](double v) {
        if (m_delegate)
            m_delegate->presetCellOpacityDidChange(this, v, true);
    });
}

void RVPresetCellController::setViewModel(std::shared_ptr<RVPresetCellViewModel> model)
{
    if (model == m_viewModel)
        return;
    // The old model is shared and may live on with a render under way, so its callback is emptied
    // first; otherwise its image would trigger a redraw of a cell that now shows another look.
    if (m_viewModel)
        m_viewModel->setOnImage({});
    m_viewModel = std::move(model);
    if (!m_viewModel)
        return;
    // The model may outlive the cell, so the callback holds a guarded pointer rather than a bare
    // one.
    QPointer<RVPresetCellController> self(this);
    m_viewModel->setOnImage([self] {
        if (self)
            self->showImage();
    });
    fill();
    showImage();
    // Rendering starts last, when the callback is in place to receive the image. Until then the
    // cell shows what the model had, or an empty picture.
    m_viewModel->renderThumbnail();
}

// Requires a view model; setViewModel calls it only after its null check. The editable flag is
// copied here and decides from then on whether the cell has a menu and a more button.
void RVPresetCellController::fill()
{
    m_name->setText(m_viewModel->presetName());
    m_name->setToolTip(m_viewModel->presetName());
    m_editable = m_viewModel->isEditablePreset();
    setIsFavorite(m_viewModel->isFavoritePreset());
}

void RVPresetCellController::showImage()
{
    const QImage image = m_viewModel ? m_viewModel->renderedImage() : QImage();
    m_image->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

QImage RVPresetCellController::shownImage() const
{
    return m_viewModel ? m_viewModel->renderedImage() : QImage();
}

void RVPresetCellController::setPushed(bool pushed)
{
    m_pushed = pushed;
    // The object name in the selector keeps the border off the child widgets. The idle state has a
    // transparent border of the same 2 pixels, so the content does not shift when the cell is
    // pushed.
    setStyleSheet(pushed ? QStringLiteral("#RVPresetCellController { border: 2px solid #f8a92a; border-radius: 4px; background: #3a3a3a; }")
                         : QStringLiteral("#RVPresetCellController { border: 2px solid transparent; border-radius: 4px; background: #2c2c2c; }"));
    m_amount->setVisible(pushed);
    // The image gives up 16 pixels of height, 72 to 56, which is the slider's fixed height, so the
    // slider fits into the cell's unchanged 100.
    m_image->setFixedSize(164, pushed ? 56 : 72);
    m_moreButton->setVisible(pushed && m_editable);
}

void RVPresetCellController::setAmount(double amount)
{
    m_amount->setValue(amount);
}

double RVPresetCellController::amount() const
{
    return m_amount->value();
}

// Changes only what the cell shows; storing the favourite is up to the delegate.
void RVPresetCellController::setIsFavorite(bool favorite)
{
    m_favorite = favorite;
    m_name->setStyleSheet(favorite ? QStringLiteral("color: rgb(255, 157, 44); font-size: 11px;")
                                   : QStringLiteral("color: white; font-size: 11px;"));
    m_favoriteButton->setChecked(favorite);
    m_favoriteButton->setText(favorite ? QStringLiteral("★") : QStringLiteral("☆"));
    // A favourite's star stays visible without hovering. When the mark is removed the star is not
    // hidden here, since the pointer may still be on it; leaveEvent hides it.
    if (favorite)
        m_favoriteButton->show();
}

void RVPresetCellController::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    m_favoriteButton->show();
    m_moreButton->setVisible(m_editable);
}

void RVPresetCellController::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    // With the menu open or the cell pushed, the buttons stay when the pointer leaves, so the more
    // button does not vanish from under its own menu.
    if ((m_menu && m_menu->isVisible()) || m_pushed)
        return;
    m_favoriteButton->setVisible(m_favorite);
    m_moreButton->hide();
}

// A press on the star or the more button is taken by that button and does not arrive here, so
// using them does not also choose the look.
void RVPresetCellController::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_delegate)
        m_delegate->presetCellClicked(this);
    QFrame::mousePressEvent(event);
}

void RVPresetCellController::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = contextMenu())
        menu->popup(event->globalPos());
}

// The menu is built at the first request and kept, so its titles stay in the language of that
// moment. The editable check runs on each call, so a cell given a different look does not offer a
// menu left from an earlier one.
QMenu* RVPresetCellController::contextMenu()
{
    if (!m_editable)
        return nullptr;
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("presetCellMenu"));
        for (int tag : {Update, Separator, Delete, Rename, ShowInFinder, Separator, Export}) {
            if (tag == Separator) {
                m_menu->addSeparator();
                continue;
            }
            static const QHash<int, const char*> titles{{Update, "Update with Current Settings"}, {Delete, "Delete"},
                                                        {Rename, "Rename..."}, {ShowInFinder, "Show in Folder"},
                                                        {Export, "Export..."}};
            QAction* action = m_menu->addAction(loc(titles.value(tag)));
            action->setData(tag);
            // The tag is captured by value, so each action passes its own tag to itemSelected.
            connect(action, &QAction::triggered, this, [this, tag] { itemSelected(tag); });
        }
    }
    return m_menu;
}

void RVPresetCellController::itemSelected(int tag)
{
    if (!m_viewModel)
        return;
    // A copy of the name taken before any change, so the messages after a delete or an export
    // still have it.
    const QString name = m_viewModel->presetName();
    switch (tag) {
    case ShowInFinder: m_viewModel->showPresetInFinder(); break;
    case Delete: {
        QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("%1 '%2'?").arg(loc("Are you sure you want to remove the look"), name),
                        QMessageBox::NoButton, window());
        darkAlert(box);
        QPushButton* yes = box.addButton(loc("Yes"), QMessageBox::AcceptRole);
        box.addButton(loc("Cancel"), QMessageBox::RejectRole);
        box.exec();
        // Only a click on this very button deletes; Cancel or closing the box gives another button
        // or none. The store is asked second, and if it refuses, nothing is logged and the
        // delegate is not told.
        if (box.clickedButton() == static_cast<QAbstractButton*>(yes) && m_viewModel->deletePreset()) {
            RV_LOG_INFO(QStringLiteral("look \"%1\" deleted").arg(name));
            if (m_delegate)
                m_delegate->presetCellDidChangeStore(this);
        }
        break;
    }
    case Rename: {
        // The callback may run after the cell is gone, so it checks this pointer before using
        // anything of the cell.
        QPointer<RVPresetCellController> self(this);
        RVPresetCreationWindow::executeForWindow(window(), loc("Rename look:"), name, loc("Rename"),
                                                 [self](bool flag, const QString& newName, uint64_t) {
                                                     if (flag || !self || !self->m_viewModel)
                                                         return true;
                                                     // Changing only the case, such as "Warm" to "warm",
                                                     // skips the taken-name check, because the look's own
                                                     // present name could otherwise count as the clash.
                                                     if (newName.compare(self->m_viewModel->presetName(), Qt::CaseInsensitive) != 0
                                                         && RVPresetService::isPresetNameAlreadyTaken(newName))
                                                         return false;
                                                     if (!self->m_viewModel->setPresetName(newName))
                                                         return false;
                                                     // The label changes only once the store has accepted
                                                     // the name; the tooltip is not touched here.
                                                     self->m_name->setText(newName);
                                                     RV_LOG_INFO(QStringLiteral("look renamed to \"%1\"").arg(newName));
                                                     if (self->m_delegate)
                                                         self->m_delegate->presetCellDidChangeStore(self);
                                                     return true;
                                                 });
        break;
    }
    case Export: {
        const QString ext = RVPresetConstants::presetPackFileExtension();
        QString path = QFileDialog::getSaveFileName(window(), loc("Export Look"), name + QLatin1Char('.') + ext,
                                                    QStringLiteral("Look packs (*.%1)").arg(ext));
        // An empty path means the dialog was cancelled, so the export ends without a message.
        if (path.isEmpty())
            break;
        // A name typed without the extension gets it here; one that already ends with it is left
        // as it is, so it is not doubled.
        if (!path.endsWith(QLatin1Char('.') + ext))
            path += QLatin1Char('.') + ext;
        QString error;
        if (m_viewModel->exportPresetToPack(path, &error)) {
            RV_LOG_INFO(QStringLiteral("look \"%1\" exported to %2").arg(name, path));
        } else {
            QMessageBox box(QMessageBox::Warning, QString(), loc("The look could not be exported."), QMessageBox::Ok, window());
            box.setInformativeText(error);
            darkAlert(box);
            box.exec();
        }
        break;
    }
    case Update: {
        const QString product = loc("Corvane");
        QMessageBox box(QMessageBox::Warning, QString(), loc("Overwrite %@ Look").replace(QStringLiteral("%@"), product),
                        QMessageBox::NoButton, window());
        // The first placeholder stands for the look's name and the last for the product word, and
        // a translation has to keep that order.
        QString informative = loc("This action will overwrite \"%@ \" %@ look settings. Continue?");
        // The product word last, so that a look's name is never read as a place to fill.
        informative.replace(informative.lastIndexOf(QStringLiteral("%@")), 2, product);
        // Only the name's placeholder is left by now. The name goes in last and the text is not
        // searched again, so a look called "50%@" appears unchanged.
        box.setInformativeText(informative.replace(informative.indexOf(QStringLiteral("%@")), 2, name));
        darkAlert(box);
        QPushButton* ok = box.addButton(loc("OK"), QMessageBox::AcceptRole);
        box.addButton(loc("Cancel"), QMessageBox::RejectRole);
        box.exec();
        // The cell only asks for confirmation; the delegate does the overwriting.
        if (box.clickedButton() == static_cast<QAbstractButton*>(ok) && m_delegate)
            m_delegate->presetCellUpdateClicked(this);
        break;
    }
    default: break;
    }
}
