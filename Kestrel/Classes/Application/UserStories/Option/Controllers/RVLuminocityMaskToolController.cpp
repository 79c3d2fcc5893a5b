/*
 * Builds a strip of brightness zone cells with buttons beside them, and keeps the on/off state of
 * the mask display. A click on a cell flips its button's pushed state, and that state is the only
 * record of which zones are chosen: the selection queries read it back from the buttons. The
 * controller makes the strip on first request and rebuilds it if it was destroyed meanwhile. Apply
 * and Cancel change nothing here and are passed on to the delegate, which can read the chosen
 * zones through the bar.
 */
#include "RVLuminocityMaskToolController.h"

#include "RVOptionBarKit.h"

#include "RVServices/RVSImageAdditions.h"

#include <QHBoxLayout>

RVLuminocityMaskCell::RVLuminocityMaskCell(QWidget* parent) : QWidget(parent), m_button(new RVAbstractButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    QFont font(QStringLiteral("Roboto"), 12);
    m_button->setFont(font);
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(kWidth);
}

void RVLuminocityMaskCell::setNumber(std::int64_t number, std::int64_t count)
{
    m_number = number;
    m_button->setText(QString::number(number));
    // Spreads the numbers evenly from black to white: with a count of 11, zone 0 gives 0, zone 5
    // gives 127.5, rounded to 128, and zone 10 gives 255. A count of 1 or less gives black and
    // avoids dividing by zero.
    const int level = count > 1 ? int(std::lround(255.0 * double(number) / double(count - 1))) : 0;
    m_button->setFontColor(number < 6 ? QColor(255, 255, 255) : QColor(64, 64, 64));
    QString style = QStringLiteral("background: rgb(%1,%1,%1);").arg(level);
    if (number == 0)
        style += QStringLiteral(" border: 1px solid rgb(58,58,58);");
    else if (number == 1)
        style += QStringLiteral(" border: 1px solid rgb(64,64,64);");
    setStyleSheet(style);
}

RVLuminocityMaskNumbersBarView::RVLuminocityMaskNumbersBarView(QWidget* parent) : QWidget(parent)
{
    positionCells();
}

void RVLuminocityMaskNumbersBarView::positionCells()
{
    qDeleteAll(m_cells);
    m_cells.clear();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    for (int k = 0; k < kZones; ++k) {
        auto* cell = new RVLuminocityMaskCell(this);
        cell->setObjectName(QStringLiteral("cell_%1").arg(k));
        cell->setNumber(k, kZones);
        connect(cell->button(), &QAbstractButton::clicked, this, [this, cell] {
            // The state flips before the action runs, so an action that asks for the selected
            // cells sees the new choice.
            cell->button()->setPushed(!cell->button()->pushed());
            if (action)
                action();
        });
        row->addWidget(cell);
        m_cells << cell;
    }
}

// Sets the buttons directly and does not call the action, unlike a click on a cell.
void RVLuminocityMaskNumbersBarView::selectAll()
{
    for (RVLuminocityMaskCell* cell : m_cells)
        cell->button()->setPushed(true);
}

QList<RVLuminocityMaskCell*> RVLuminocityMaskNumbersBarView::selectedCells() const
{
    QList<RVLuminocityMaskCell*> cells;
    for (RVLuminocityMaskCell* cell : m_cells)
        if (cell->button()->pushed())
            cells << cell;
    return cells;
}

QList<RVLuminocityMaskCell*> RVLuminocityMaskNumbersBarView::unselectedCells() const
{
    QList<RVLuminocityMaskCell*> cells;
    for (RVLuminocityMaskCell* cell : m_cells)
        if (!cell->button()->pushed())
            cells << cell;
    return cells;
}

// The numbers come out in ascending order because the cells were added from zone 0 upwards.
QList<std::int64_t> RVLuminocityMaskNumbersBarView::enabledNumbers() const
{
    QList<std::int64_t> numbers;
    for (RVLuminocityMaskCell* cell : selectedCells())
        numbers << cell->number();
    return numbers;
}

// Replaces the whole choice: cells not in the list are released, so an empty list clears the bar.
// Duplicates make no difference, and a number outside 0 to 10 matches no cell.
void RVLuminocityMaskNumbersBarView::setEnabledNumbers(const QList<std::int64_t>& numbers)
{
    for (RVLuminocityMaskCell* cell : m_cells)
        cell->button()->setPushed(numbers.contains(cell->number()));
}

RVLuminocityMaskToolController::RVLuminocityMaskToolController(QObject* parent) : QObject(parent) {}

RVLuminocityMaskToolController::~RVLuminocityMaskToolController()
{
    // A strip that was placed in a parent widget is deleted by that parent. Without one it has no
    // other owner in Qt's object tree, so it is deleted here.
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

QWidget* RVLuminocityMaskToolController::view()
{
    // The pointer turns null when the strip is destroyed from outside, so the next call makes a
    // new one. The zone choice lives in the cells and starts empty again, while the mask display
    // state is kept in the controller.
    if (m_view)
        return m_view;
    QHBoxLayout* row = nullptr;
    m_view = RVOptionBarKit::makeStrip(nullptr, &row);
    m_view->setObjectName(QStringLiteral("luminosityMaskTool"));
    m_numbersBarView = new RVLuminocityMaskNumbersBarView(m_view);
    RVAbstractButton* all = RVOptionBarKit::makeButton(QStringLiteral("All"), QStringLiteral("selectAllZonesButton"), m_view);
    m_showMaskButton = RVOptionBarKit::makeButton(QStringLiteral("Show Mask"), QStringLiteral("showMaskButton"), m_view);
    RVAbstractButton* cancel = RVOptionBarKit::makeButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), m_view);
    RVAbstractButton* apply = RVOptionBarKit::makeButton(QStringLiteral("Apply"), QStringLiteral("applyButton"), m_view);
    row->addWidget(m_numbersBarView);
    row->addWidget(all);
    row->addWidget(m_showMaskButton);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(apply);
    connect(all, &QAbstractButton::clicked, this, [this] { selectAllZonesClicked(); });
    connect(m_showMaskButton, &QAbstractButton::clicked, this, [this] { showMaskButtonClicekd(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { cancelButtonClicked(); });
    connect(apply, &QAbstractButton::clicked, this, [this] { applyButtonClicked(); });
    // The state may have been set before the strip existed, so the new button has to take it over.
    m_showMaskButton->setPushed(m_showMaskEnabled);
    return m_view;
}

void RVLuminocityMaskToolController::setShowMaskEnabled(bool enabled)
{
    if (enabled == m_showMaskEnabled)
        return;
    m_showMaskEnabled = enabled;
    // Without a strip only the state is stored, and view() applies it later.
    if (m_showMaskButton)
        m_showMaskButton->setPushed(enabled);
}

void RVLuminocityMaskToolController::showMaskButtonClicekd()
{
    setShowMaskEnabled(!m_showMaskEnabled);
}

void RVLuminocityMaskToolController::applyButtonClicked()
{
    if (m_delegate)
        m_delegate->luminocityMaskToolApplyButtonClicked(this);
}

void RVLuminocityMaskToolController::cancelButtonClicked()
{
    if (m_delegate)
        m_delegate->luminocityMaskToolCancelButtonClicked(this);
}

void RVLuminocityMaskToolController::selectAllZonesClicked()
{
    // Goes through the accessor, which makes the strip first when there is none yet.
    numbersBarView()->selectAll();
}
