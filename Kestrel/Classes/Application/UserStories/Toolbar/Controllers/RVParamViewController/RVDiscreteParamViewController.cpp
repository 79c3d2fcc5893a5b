/*
 * Shows a parameter's choices in a menu opened from a button and converts between menu positions
 * and stored values. A click opens the menu, the chosen item reaches collectionSelected, and
 * valueForIndex supplies the number written to the parameter. In the other direction, loading the
 * view and parameter notifications pass through indexForValue to mark an item and set the button's
 * text. The menu is created on first use and needs the button to exist by then.
 */
#include "Controllers/RVParamViewController/RVDiscreteParamViewController.h"

#include "Common/Controls/RVButton.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

RVDiscreteParamViewController::RVDiscreteParamViewController(const RVEffectParameterPtr& parameter, QObject* parent)
    : RVParamViewController(parameter, QStringLiteral("RVDiscreteParamViewController"), parent)
{
}

// Defined here because the header only forward-declares RVASuperMenu, and the unique_ptr needs the
// complete type to delete it.
RVDiscreteParamViewController::~RVDiscreteParamViewController() = default;

QWidget* RVDiscreteParamViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(10, 0, 10, 0);
    m_titleField = new QLabel(view);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setStyleSheet(QStringLiteral("color: #b8bec6;"));
    m_popUp = new RVButton(view);
    m_popUp->setObjectName(QStringLiteral("popUp"));
    m_popUp->setMinimumWidth(110);
    row->addWidget(m_titleField, 1);
    row->addWidget(m_popUp);
    connect(m_popUp, &QAbstractButton::clicked, this, [this] { onChangePopUp(); });
    view->setFixedHeight(kPreferredHeight);
    return view;
}

void RVDiscreteParamViewController::viewDidLoad()
{
    const auto p = parameter();
    m_titleField->setText(p ? p->name() : QString());
    validateFromValue();
}

QStringList RVDiscreteParamViewController::choiceTitles() const
{
    const auto p = parameter();
    if (!p)
        return {};
    // Titles given by the parameter win. Otherwise the values 0 and 1 read as Off and On, while 1
    // and 2 read as "1" and "2".
    if (!p->choices().isEmpty())
        return p->choices();
    // A switch lists its stored values: off and on.
    QStringList titles;
    const QList<double> values = p->discreteValues();
    if (values.size() == 2 && values[0] == 0)
        return {tr("Off"), tr("On")};
    for (double v : values)
        titles << QString::number(v);
    return titles;
}

double RVDiscreteParamViewController::valueForIndex(int index) const
{
    const auto p = parameter();
    const QList<double> values = p ? p->discreteValues() : QList<double>();
    if (index >= 0 && index < values.size())
        return values[index];
    // The engine stores a plain choice as its position.
    return double(index);
}

int RVDiscreteParamViewController::indexForValue(double value) const
{
    const auto p = parameter();
    if (!p || !std::isfinite(value))
        return -1;
    const QList<double> values = p->discreteValues();
    const int count = int(choiceTitles().size());
    int index = -1;
    if (!values.isEmpty()) {
        double best = 0;
        for (int i = 0; i < values.size(); ++i) {
            // The comparison is strict, so a tie keeps the earlier choice: with 0, 10 and 20, the
            // value 14 gives index 1, and so does 15.
            const double d = std::abs(values[i] - value);
            if (index < 0 || d < best) {
                index = i;
                best = d;
            }
        }
    } else {
        // Matches the fallback of valueForIndex: index 2 is stored as 2.0 and rounds back to 2.
        index = int(std::lround(value));
    }
    // There may be more values than titles, or a rounded value may lie past the list; both give -1
    // so that no missing item is selected.
    return index >= 0 && index < count ? index : -1;
}

RVASuperMenu* RVDiscreteParamViewController::collectionMenu()
{
    if (!m_collectionMenu) {
        m_collectionMenu = std::make_unique<RVASuperMenu>();
        m_collectionMenu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
        // The callback belongs to the menu, which this controller owns, while the button belongs
        // to the view and may be destroyed earlier.
        QPointer<RVButton> button = m_popUp;
        m_collectionMenu->setCloseCallback([button] {
            if (button)
                button->setPushed(false);
        });
        const QStringList titles = choiceTitles();
        for (int i = 0; i < titles.size(); ++i)
            m_collectionMenu->addItem(RVAppStyleMenuItem::itemWithTitle(titles[i], [this, i](RVSuperMenuItem*) {
                collectionSelected(i);
            }));
    }
    return m_collectionMenu.get();
}

void RVDiscreteParamViewController::onChangePopUp()
{
    // Loads the view first, since the menu takes m_popUp when it is built and is shown at that
    // button.
    view();
    collectionMenu()->show(m_popUp);
}

void RVDiscreteParamViewController::collectionSelected(int index)
{
    if (const auto p = parameter())
        p->setValue(valueForIndex(index));
    // Marks the chosen position directly, without a search by value.
    validateCollectionMenuWithIndex(index);
}

void RVDiscreteParamViewController::validateCollectionMenuWithIndex(int index)
{
    view();
    const auto& items = collectionMenu()->itemArray();
    // Goes through the whole list so that the earlier choice is cleared. An index of -1 clears all
    // items and leaves the button's text as it was.
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setState(i == index);
        if (i == index)
            m_popUp->setText(items[i]->title());
    }
}

void RVDiscreteParamViewController::validateFromValue()
{
    if (const auto p = parameter())
        validateCollectionMenuWithIndex(indexForValue(p->value()));
}

void RVDiscreteParamViewController::parameterDidChange()
{
    // Before loading there are no widgets to update, and validateFromValue would force the view to
    // load; viewDidLoad reads the current parameter later anyway.
    if (isViewLoaded()) {
        m_titleField->setText(parameter() ? parameter()->name() : QString());
        validateFromValue();
    }
}

void RVDiscreteParamViewController::parameterValueDidChange(const RVNotification&)
{
    if (isViewLoaded())
        validateFromValue();
}

void RVDiscreteParamViewController::parameterValueReset(const RVNotification&)
{
    if (isViewLoaded())
        validateFromValue();
}
