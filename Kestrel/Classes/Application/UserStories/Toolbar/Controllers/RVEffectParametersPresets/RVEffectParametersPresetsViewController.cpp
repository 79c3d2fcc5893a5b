/*
 * Draws an effect's presets as a row of swatches and tracks which one is marked. A click goes from
 * the cell's selectedAction through its callback to activatePreset, which applies the preset and
 * moves the mark. Two observations on the effect also move it: a reset puts it on the first
 * swatch, a parameter change takes it off. The pictures come later and one by one from m_pictures,
 * so the cells are built first with their colour alone.
 */
#include "Controllers/RVEffectParametersPresets/RVEffectParametersPresetsViewController.h"

#include "RVCore/Protocols/RVEffectPresetProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStackedLayout>

RVEffectParametersPresetCellController::RVEffectParametersPresetCellController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RVEffectParametersPresetCellController"));
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
    m_bgView = new QLabel(this);
    m_bgView->setAlignment(Qt::AlignCenter);
    m_bgView->setObjectName(QStringLiteral("bgView"));
    m_bgView->setAttribute(Qt::WA_StyledBackground);
    // Both child widgets let the mouse through, so that a press anywhere on the swatch reaches the
    // cell's own mousePressEvent.
    m_bgView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectedView = new QWidget(this);
    m_selectedView->setObjectName(QStringLiteral("selectedView"));
    m_selectedView->setAttribute(Qt::WA_StyledBackground);
    m_selectedView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectedView->setStyleSheet(QStringLiteral("border: 2px solid #FDB841; background: transparent;"));
    auto* stack = new QStackedLayout(this);
    // StackAll shows both widgets in the same rectangle, which lets the border lie over the
    // swatch. The default mode would show one at a time.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(kMarginX, kMarginY, kMarginX, kMarginY);
    stack->addWidget(m_selectedView);
    stack->addWidget(m_bgView);
    m_selectedView->hide();
}

void RVEffectParametersPresetCellController::setColor(const QColor& color)
{
    m_bgView->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px; padding: %2px;").arg(color.name()).arg(kFrame));
}

// In numbers: 26 - 6 - 4 = 16 wide and 30 - 8 - 4 = 18 high.
QSize RVEffectParametersPresetCellController::pictureSize()
{
    // The swatch less its margins and the colour's frame.
    return QSize(kWidth - 2 * kMarginX - 2 * kFrame, RVEffectParametersPresetsViewController::kPreferredHeight - 2 * kMarginY - 2 * kFrame);
}

void RVEffectParametersPresetCellController::setPicture(const QImage& picture)
{
    m_picture = picture;
    // The aspect ratio can be ignored because the pictures are requested at pictureSize, so they
    // already have this shape.
    m_bgView->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture.scaled(pictureSize(), Qt::IgnoreAspectRatio,
                                                                                         Qt::SmoothTransformation)));
}

void RVEffectParametersPresetCellController::selectedAction()
{
    // The mark is shown before the callback runs. If this swatch is already the current one,
    // activatePreset returns early and the mark simply stays.
    m_selectedView->show();
    m_selectedView->raise();
    if (selectedCallback)
        selectedCallback(index);
}

void RVEffectParametersPresetCellController::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        selectedAction();
    event->accept();
}

RVEffectParametersPresetsViewController::RVEffectParametersPresetsViewController(QObject* parent)
    : RVSViewController(QStringLiteral("RVEffectParametersPresetsViewController"), parent)
{
}

QColor RVEffectParametersPresetsViewController::cellColor(int position)
{
    static const QColor colors[] = {QColor(255, 255, 255), QColor(200, 123, 122), QColor(188, 141, 86),
                                    QColor(189, 177, 91),  QColor(130, 167, 110), QColor(135, 170, 196)};
    constexpr int count = int(std::size(colors));
    // Adding count before the second remainder keeps a negative position in range: 7 gives 1, and
    // -1 gives -1 + 6 = 5.
    return colors[((position % count) + count) % count];
}

QWidget* RVEffectParametersPresetsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    view->setFixedHeight(kPreferredHeight);
    m_row = new QHBoxLayout(view);
    m_row->setContentsMargins(8, 0, 8, 0);
    m_row->setSpacing(0);
    return view;
}

void RVEffectParametersPresetsViewController::viewDidLoad()
{
    m_currentIndex = 0;
    // The observers skipped while there was no view are registered here: with no registration yet,
    // setEffect does not treat the stored effect as unchanged.
    setEffect(m_effect);
    configCollectionView();
}

void RVEffectParametersPresetsViewController::setEffect(const RVImageEffectPtr& effect)
{
    // Setting the same effect again keeps the mark and the cells, provided its reset observation
    // is live. A null effect has none, so it goes through and empties the row.
    const bool same = effect == m_effect && m_resetObservation;
    m_effect = effect;
    if (same || !isViewLoaded())
        return;
    // A re-bound row starts again on the first swatch of the new effect.
    m_currentIndex = 0;
    m_resetObservation.reset();
    if (effect)
        m_resetObservation = RVNotificationCenter::defaultCenter().observe(kRVEffectResetParams, effect.get(),
                                                                          [this](const RVNotification&) {
                                                                              m_currentIndex = 0;
                                                                              validateCellsSelection();
                                                                          });
    observeParameterChanges();
    configCollectionView();
}

// Kept apart from the reset observation because activatePreset has to drop and renew this one
// alone.
void RVEffectParametersPresetsViewController::observeParameterChanges()
{
    m_changeObservation.reset();
    if (m_effect)
        m_changeObservation = RVNotificationCenter::defaultCenter().observe(kRVEffectParameterDidChange, m_effect.get(),
                                                                           [this](const RVNotification&) {
                                                                               // kNotFound is the largest qint64, so it equals no
                                                                               // cell's index and every mark is hidden. It also
                                                                               // differs from any index clicked next, so the preset
                                                                               // used last can be applied again.
                                                                               m_currentIndex = kNotFound;
                                                                               validateCellsSelection();
                                                                           });
}

void RVEffectParametersPresetsViewController::configCollectionView()
{
    // Deleting a cell also takes its item out of the layout. The loop below removes what remains,
    // the stretch, which would otherwise pile up with each rebuild.
    qDeleteAll(m_cells);
    m_cells.clear();
    while (QLayoutItem* item = m_row->takeAt(0))
        delete item;
    const auto presets = m_effect ? m_effect->presets() : QList<RVEffectPresetPtr>();
    // The callbacks check this pointer because they may run after the controller is gone.
    QPointer<RVEffectParametersPresetsViewController> self(this);
    for (int p = 0; p < presets.size(); ++p) {
        auto* cell = new RVEffectParametersPresetCellController(view());
        cell->index = p;
        cell->setColor(cellColor(p));
        cell->setToolTip(presets[p]->name());
        cell->selectedView()->setVisible(m_currentIndex == p);
        cell->selectedCallback = [self](int i) {
            if (self)
                self->activatePreset(i);
        };
        m_cells << cell;
        m_row->addWidget(cell);
    }
    m_row->addStretch(1);
    // Called even without an effect or presets, because a request first cancels the one before it,
    // whose pictures belonged to the deleted cells. The index is still checked against the present
    // cells when a picture arrives.
    m_pictures.request(m_effect, RVEffectParametersPresetCellController::pictureSize(), [self](int index, const QImage& picture) {
        if (self && index >= 0 && index < self->m_cells.size())
            self->m_cells[index]->setPicture(picture);
    });
}

void RVEffectParametersPresetsViewController::activatePreset(int index)
{
    // A click on the marked swatch does nothing, so the preset is not applied twice in a row.
    if (index == m_currentIndex || !m_effect)
        return;
    const auto presets = m_effect->presets();
    if (index < 0 || index >= presets.size())
        return;
    // The preset's own parameter changes must not clear its mark.
    m_changeObservation.reset();
    // The range test also covers kNotFound, when no swatch is marked, and runs before the cast to
    // int could cut that value down.
    if (m_currentIndex >= 0 && m_currentIndex < m_cells.size())
        m_cells[int(m_currentIndex)]->selectedView()->hide();
    m_currentIndex = index;
    m_effect->activatePreset(presets[index]);
    // Observing resumes once the preset is applied, so that the next change made by other means
    // clears the mark.
    observeParameterChanges();
    validateCellsSelection();
}

void RVEffectParametersPresetsViewController::validateCellsSelection()
{
    for (auto* cell : std::as_const(m_cells))
        cell->selectedView()->setVisible(cell->index == m_currentIndex);
}
