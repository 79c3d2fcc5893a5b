/*
 * Builds and runs one row of the layer list: state mark, thumbnail or gear, mask picture, editable
 * name and brush mark. setViewModel binds the row to a view model and registers it as a listener;
 * from then on the viewModel... callbacks redraw just the parts a change touches, through the
 * validate... and update... methods. Input goes the other way: button clicks and hover go to the
 * view model, while presses, right clicks and drags on the row or its read-only name go through
 * eventFilter to the delegate. The widgets exist only once the view has been loaded, so
 * setViewModel loads it first.
 */
#include "RVLayerViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Helpers/GXCommon.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// The controller watches `watched` until its teardown begins. A widget's own destructor deletes its
// children first and then still sends it events; by then a line edit's internals are gone, so the
// filter must have let go of it. A child made here goes with the others and ends the watch.
void watchUntilTeardown(QWidget* watched, QObject* filter)
{
    watched->installEventFilter(filter);
    auto* teardown = new QObject(watched);
    // The filter is the context object of this connection, so if the controller dies before the
    // widget the connection goes with it and the lambda never runs on a dead controller.
    QObject::connect(teardown, &QObject::destroyed, filter, [watched, filter] { watched->removeEventFilter(filter); });
}

// Both states have a 1px border, transparent when unmarked, so the content does not shift by a
// pixel when the row becomes the edited layer. The rule selects by object name, which keeps the
// background and border off the child widgets.
QString rowStyle(const QString& background, bool bordered)
{
    return QStringLiteral("#RVLayerRow { background: %1; border: %2; }")
        .arg(background, bordered ? QStringLiteral("1px solid #c8c9cb") : QStringLiteral("1px solid transparent"));
}
} // namespace

RVLayerViewController::RVLayerViewController(QObject* parent) : RVMaskPreviewController(parent) {}

// The view model is shared and may outlive the row, while it was given a plain pointer to it, so
// the row has to unregister before it goes.
RVLayerViewController::~RVLayerViewController()
{
    if (m_viewModel)
        m_viewModel->removeListener(this);
}

QWidget* RVLayerViewController::loadView()
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("RVLayerRow"));
    // Lets the plain widget paint the background and border that validateActiveLayer sets through
    // the style sheet.
    row->setAttribute(Qt::WA_StyledBackground);
    row->setFixedHeight(28);
    watchUntilTeardown(row, this);
    m_background = row;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 2, 4, 2);
    line->setSpacing(4);

    m_stateButton = new QToolButton(row);
    m_stateButton->setObjectName(QStringLiteral("disableStateButton"));
    m_stateButton->setAutoRaise(true);
    m_stateButton->setFixedSize(20, 20);
    m_stateButton->setStyleSheet(QStringLiteral("QToolButton { color: #c8c9cb; border: none; }"));
    connect(m_stateButton, &QToolButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->enableButtonClick();
    });
    watchUntilTeardown(m_stateButton, this);
    line->addWidget(m_stateButton);

    m_settingsIcon = new QLabel(QStringLiteral("\u2699"), row);
    m_settingsIcon->setObjectName(QStringLiteral("settingsButton"));
    m_settingsIcon->setFixedSize(19, 19);
    m_settingsIcon->setAlignment(Qt::AlignCenter);
    m_settingsIcon->setStyleSheet(QStringLiteral("color: #c8c9cb;"));
    line->addWidget(m_settingsIcon);
    m_thumbnail = new QLabel(row);
    m_thumbnail->setObjectName(QStringLiteral("imageViewImageLayerPreview"));
    m_thumbnail->setFixedSize(19, 15);
    line->addWidget(m_thumbnail);

    m_maskImageView = new RVMaskImageView(row);
    m_maskImageView->setFixedSize(19, 15);
    line->addWidget(m_maskImageView);

    m_nameField = new QLineEdit(row);
    m_nameField->setObjectName(QStringLiteral("layerNameField"));
    m_nameField->setReadOnly(true);
    m_nameField->setFrame(false);
    // Tab does not stop on the name.
    m_nameField->setFocusPolicy(Qt::ClickFocus);
    watchUntilTeardown(m_nameField, this);
    connect(m_nameField, &QLineEdit::editingFinished, this, [this] { endTextEditing(); });
    line->addWidget(m_nameField, 1);

    m_brushButton = new QToolButton(row);
    m_brushButton->setObjectName(QStringLiteral("brushButton"));
    m_brushButton->setAutoRaise(true);
    m_brushButton->setFixedSize(22, 20);
    m_brushButton->setStyleSheet(QStringLiteral("QToolButton { color: #c8c9cb; border: none; }"));
    watchUntilTeardown(m_brushButton, this);
    connect(m_brushButton, &QToolButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->brushButtonClick(m_brushButton, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    line->addWidget(m_brushButton);
    // The row stays hidden until setViewModel finds a layer for it.
    row->hide();
    return row;
}

// Can be called again with the same model: the listener is then left as it is and only the display
// is refreshed. A null model, or one without a layer, empties the name and hides the row.
void RVLayerViewController::setViewModel(const std::shared_ptr<RVLayerViewModel>& model)
{
    view();
    if (model != m_viewModel) {
        if (m_viewModel)
            m_viewModel->removeListener(this);
        m_viewModel = model;
        if (m_viewModel)
            m_viewModel->addListener(this);
    }
    const auto doc = m_viewModel ? m_viewModel->mainModel() : nullptr;
    // A null document leaves the previous main model of the row in place, although the mask view
    // below is given the null.
    if (doc && doc != mainModel())
        setMainModel(doc);
    const RVLayerPtr l = layer();
    m_maskImageView->setMainModel(doc);
    m_maskImageView->setAssociatedLayer(l);
    if (l) {
        updateImageLayerPreview();
        updateMaskPreview();
    }
    validateState();
    updateWithViewModel(m_viewModel.get());
    view()->setVisible(l != nullptr);
}

// Active wins over selected, and selected over inactive, for the background colour; the border
// independently marks the edited layer. When the colour table has no entry for the key, selected
// and inactive rows share one fallback: 0x23272e becomes rgba(35,39,46,255).
void RVLayerViewController::validateActiveLayer()
{
    if (!m_viewModel || !m_background)
        return;
    const bool active = m_viewModel->isActivated();
    const QString key = active ? QStringLiteral("RVLayerViewControllerActiveLayerColorKey")
        : m_viewModel->isSelected() ? QStringLiteral("RVLayerViewControllerSelectedLayerColorKey")
                                    : QStringLiteral("RVLayerViewControllerInactiveLayerColorKey");
    const QColor c = GXCommon::uiPropertiesColorForKey(key).value_or(QColor::fromRgb(active ? 0x4a5668u : 0x23272eu));
    const QString color = QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    m_background->setStyleSheet(rowStyle(color, m_viewModel->isEdited()));
    m_nameField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; selection-background-color: rgb(87,117,149); selection-color: white; }")
                                   .arg(active ? QStringLiteral("#ffffff") : QStringLiteral("rgb(200,201,203)")));
}

void RVLayerViewController::validateState()
{
    validateActiveLayer();
    const RVLayerPtr l = layer();
    // A name being typed is left alone, so a refresh of the row during a rename does not wipe the
    // user's text.
    if (!m_nameField->hasFocus() || m_nameField->isReadOnly())
        m_nameField->setText(l ? l->name() : QString());
}

// The base layer has no state button. A hidden layer keeps its hollow mark permanently, so it can
// be told apart without pointing at it.
void RVLayerViewController::validateStateButton()
{
    if (!m_viewModel)
        return;
    if (m_viewModel->isInitialLayer()) {
        m_stateButton->hide();
        return;
    }
    m_stateButton->show();
    if (!m_viewModel->isActivated() && !m_viewModel->isEnabled()) {
        m_stateButton->setText(QStringLiteral("\u25CB"));   // hidden layer
        return;
    }
    if (!m_viewModel->isEnabled()) {
        m_stateButton->setText(QStringLiteral("\u25CB"));
        return;
    }
    // A visible layer shows its mark only under the pointer or while selected.
    const bool shown = m_viewModel->isOverLayerStateView() || m_viewModel->isSelected();
    // The button is emptied rather than hidden: it must stay in place to receive the Enter event
    // that brings the mark back.
    m_stateButton->setText(shown ? QStringLiteral("\u25CF") : QString());
}

void RVLayerViewController::validateBrushButton()
{
    if (!m_viewModel)
        return;
    if (m_viewModel->isInitialLayer()) {
        m_brushButton->hide();
        m_nameTrailing = 34;
        return;
    }
    m_brushButton->show();
    m_nameTrailing = 63;
    if (m_viewModel->isEdited()) {
        m_brushButton->setText(QStringLiteral("\u270E"));
        m_brushButton->setStyleSheet(QStringLiteral("QToolButton { color: #ff8918; border: none; }"));
        return;
    }
    m_brushButton->setStyleSheet(QStringLiteral("QToolButton { color: #c8c9cb; border: none; }"));
    // Pointing at the state button reveals the brush mark too, which is why
    // viewModelIsOverLayerStateView refreshes both buttons.
    const bool shown = m_viewModel->isOverLayerStateView() || m_viewModel->isSelected() || m_viewModel->isOverBrushButton();
    m_brushButton->setText(shown ? QStringLiteral("\u270E") : QString());
}

void RVLayerViewController::validateMaskImageView()
{
    const RVLayerPtr l = layer();
    const bool shown = l && l->hasMask();
    m_maskImageView->setVisible(shown);
    m_nameLeading = shown ? 60 : 35;
}

void RVLayerViewController::validateBorder() { validateActiveLayer(); }

void RVLayerViewController::updateMaskSelection()
{
    RVMaskPreviewController::updateMaskSelection();
    validateMaskImageView();
}

// Chooses between gear and picture: a layer other than the base that has no pixel content shows
// the gear, everything else a thumbnail requested from the image processor. The picture arrives
// through a callback, so the label may keep its old content for a while.
void RVLayerViewController::updateImageLayerPreview()
{
    const RVLayerPtr l = layer();
    const auto doc = mainModel();
    const auto p = doc ? doc->imageProcessor() : nullptr;
    if (!m_viewModel || !l || !p)
        return;
    const bool base = m_viewModel->isInitialLayer();
    const bool adjustment = !base && !l->hasPixelContent();
    m_settingsIcon->setVisible(adjustment);
    m_thumbnail->setVisible(!adjustment);
    if (adjustment) {
        m_thumbnail->clear();
        return;
    }
    // Numbers the requests so that only the newest reply is used. If requests 4 and 5 are both
    // pending, the reply to 4 finds the counter at 5 and is dropped, whichever order they arrive
    // in.
    const std::uint64_t request = ++m_thumbnailRequest;
    QPointer<RVLayerViewController> self(this);
    const int64_t turn = p->orientation();
    // The row's view may go with its window before the thumbnail comes.
    QPointer<QLabel> thumbnail(m_thumbnail);
    p->obtainLayerThumbnail(l, QSizeF(thumbnailFitSize()), [self, thumbnail, request, turn](RVImagePtr image) {
        if (!self || !thumbnail || request != self->m_thumbnailRequest || !image)
            return;
        Q_UNUSED(turn);   // the engine's pictures are already upright
        const QPixmap picture = QPixmap::fromImage(image->CGImage());
        // The label takes the size of the picture, so the 19 by 15 set in loadView holds only
        // until the first thumbnail.
        thumbnail->setFixedSize(picture.size());
        thumbnail->setPixmap(picture);
    });
}

// Commits a rename when the field finishes editing. Outer spaces are cut, so " Sky " is stored as
// "Sky"; blank text restores the old name, and an unchanged name does not call setName. The field
// is then read-only again, which hands its clicks back to the row.
void RVLayerViewController::endTextEditing()
{
    const RVLayerPtr l = layer();
    if (!l)
        return;
    const QString text = m_nameField->text().trimmed();
    if (text.isEmpty()) {
        m_nameField->setText(l->name());
    } else if (text != l->name()) {
        l->setName(text);
        // Read back from the layer, so the field shows the name the layer really holds after
        // setName.
        m_nameField->setText(l->name());
    }
    m_nameField->setReadOnly(true);
    m_nameField->deselect();
}

void RVLayerViewController::startRenaming()
{
    if (!m_viewModel || m_viewModel->isInitialLayer())
        return;
    // Must be writable before it counts as being edited: validateState and eventFilter both use
    // the read-only flag to tell a rename from a plain label.
    m_nameField->setReadOnly(false);
    m_nameField->setFocus();
    m_nameField->selectAll();
}

bool RVLayerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameField) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            startRenaming();
            // Consumed even for the base layer, where startRenaming does nothing.
            return true;
        }
        if (event->type() == QEvent::KeyPress && !m_nameField->isReadOnly()) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The field does not end while it is empty.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_nameField->text().trimmed().isEmpty()) {
                // Blank or all-space text gets the layer's name back and the key is swallowed, so
                // the field stays in editing. Losing the focus with blank text restores the name
                // as well, but ends the rename.
                const RVLayerPtr l = layer();
                m_nameField->setText(l ? l->name() : QString());
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonPress && m_nameField->isReadOnly()) {
            // A read-only name passes its clicks to the row.
            return eventFilter(m_background, event);
        }
        // The row's own menu answers a right click on the name; the field's text menu (Copy,
        // Select All) is for renaming only.
        if (event->type() == QEvent::ContextMenu && m_nameField->isReadOnly())
            return true;
    }
    // Hover is stored in the view model, where the validate... methods read it. The event is not
    // consumed here and goes on to the base class filter.
    if ((watched == m_stateButton || watched == m_brushButton) && m_viewModel) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            const bool over = event->type() == QEvent::Enter;
            watched == m_stateButton ? m_viewModel->setIsOverLayerStateView(over) : m_viewModel->setIsOverBrushButton(over);
        }
    }
    // Presses on a read-only name have already been redirected to the background above; the second
    // condition is for the moves and releases that still arrive from the name field.
    if (watched == m_background || (watched == m_nameField && m_nameField->isReadOnly())) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                if (m_delegate && layer())
                    m_delegate->layerViewControllerShowMenu(this, mouse->globalPosition().toPoint());
                return true;
            }
            if (mouse->button() == Qt::LeftButton) {
                m_pressed = true;
                // Global coordinates, because the events may come from the row or from the name
                // field, whose local origins differ.
                m_pressAt = mouse->globalPosition().toPoint();
                if (m_delegate)
                    m_delegate->layerViewControllerClicked(this, mouse->modifiers());
                return true;
            }
        }
        if (event->type() == QEvent::MouseMove && m_pressed) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The distance is the sum of both axes: with a start distance of 10, moving 6 across
            // and 4 down begins the drag.
            if ((mouse->globalPosition().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the delegate is called, so one press starts at most one drag,
                // even if the release never reaches this row.
                m_pressed = false;
                if (m_delegate)
                    m_delegate->layerViewControllerStartsDrag(this);
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonRelease)
            m_pressed = false;
    }
    return RVMaskPreviewController::eventFilter(watched, event);
}

// The view model stays the same but now stands for another layer, so the mask view has to be
// pointed at the new one.
void RVLayerViewController::viewModelDidChangeLayer(RVLayerViewModel*)
{
    m_maskImageView->setAssociatedLayer(layer());
    validateState();
}

// Ignores a null model and any model other than the one now bound to the row.
void RVLayerViewController::updateWithViewModel(RVLayerViewModel* model)
{
    if (!model || model != m_viewModel.get())
        return;
    validateStateButton();
    validateBrushButton();
    validateMaskImageView();
    validateBorder();
}

void RVLayerViewController::viewModelLayerEnableStateDidChange(RVLayerViewModel*)
{
    validateActiveLayer();
    validateBrushButton();
    validateStateButton();
}

// Unlike validateState, this replaces the text even while the name is being edited.
void RVLayerViewController::viewModelLayerDidChangeName(RVLayerViewModel*)
{
    const RVLayerPtr l = layer();
    m_nameField->setText(l ? l->name() : QString());
}

void RVLayerViewController::viewModelLayerShouldBeRenamed(RVLayerViewModel*) { startRenaming(); }

void RVLayerViewController::viewModelLayerDidChangeContent(RVLayerViewModel*) { updateImageLayerPreview(); }

void RVLayerViewController::viewModelSelectedLayerDidChange(RVLayerViewModel*)
{
    validateActiveLayer();
    validateBrushButton();
    validateStateButton();
}

// The start of painting refreshes the mask picture at once; every other change, including one
// whose info lacks the key, goes through the scheduled update.
void RVLayerViewController::viewModelLayerMaskDidChange(RVLayerViewModel*, QVariantMap info)
{
    updateMaskSelection();
    if (info.value(QStringLiteral("kRVLayerMaskPaintingStarted")).toBool())
        updateMaskPreview();
    else
        scheduleMaskPreviewUpdate();
}

void RVLayerViewController::viewModelCropDescriptionDidChange(RVLayerViewModel*)
{
    updateMaskPreview();
    updateImageLayerPreview();
}

void RVLayerViewController::viewModelImageOrientationDidChange(RVLayerViewModel*)
{
    updateMaskPreview();
    updateImageLayerPreview();
}

void RVLayerViewController::viewModelIsOverBrushButton(RVLayerViewModel*) { validateBrushButton(); }

void RVLayerViewController::viewModelIsOverLayerStateView(RVLayerViewModel*)
{
    validateBrushButton();
    validateStateButton();
}

void RVLayerViewController::viewModelNeedShowBrushToolPopover(RVLayerViewModel* model, QWidget* sender)
{
    // The mask tools for this layer: choosing one makes it the active and the edited layer.
    const auto doc = model ? model->mainModel() : nullptr;
    const RVLayerPtr l = layer();
    if (!doc || !l || !sender)
        return;
    // The previous tools are deleted first, so a row has no more than one set open at a time.
    delete m_brushTools.data();
    m_brushTools = RVBrushToolSelectionController::selectionControllerWithMainModel(doc, l, this);
    m_brushTools->show(sender);
}
