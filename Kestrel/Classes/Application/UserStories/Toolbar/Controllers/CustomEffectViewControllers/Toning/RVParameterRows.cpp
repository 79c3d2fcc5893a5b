/*
 * Keeps a column of row containers in step with an effect's parameters. configure() filters the
 * parameters, rebuilds the containers only if the identifiers changed, then binds each container
 * by identifier through the editor. height() reports the sum that the editor uses for its
 * preferred size.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVParameterRows.h"

#include "Common/Containers/RVContainer.h"
#include "Controllers/RVCustomEffectViewController/RVCustomEffectViewController.h"
#include "Controllers/RVEffectViewController/RVEffectRowHeight.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"

#include <QVBoxLayout>

QList<RVEffectParameterPtr> RVParameterRows::listedParameters(const RVImageEffectPtr& effect)
{
    QList<RVEffectParameterPtr> listed;
    if (!effect)
        return listed;
    using Kind = RVEffectParameterProtocol::Kind;
    // Only the literal condition "1" drops a parameter; one with another condition still gets a
    // row.
    for (const RVEffectParameterPtr& p : effect->parameters())
        if (p && p->kind() != Kind::Color && p->kind() != Kind::Curve && p->kind() != Kind::Text
            && p->hiddenCondition() != QLatin1String("1"))
            listed << p;
    return listed;
}

int RVParameterRows::height() const
{
    int total = 0;
    // A container destroyed elsewhere still counts as one standard row.
    for (const QPointer<RVContainer>& c : m_containers)
        total += c ? c->height() : kRowHeight;
    return total;
}

void RVParameterRows::configure(RVCustomEffectViewController* editor, QVBoxLayout* column, int insertAt)
{
    if (!editor || !column)
        return;
    const auto model = editor->viewModel();
    const QList<RVEffectParameterPtr> listed = listedParameters(model ? model->effect() : nullptr);
    QStringList identifiers;
    for (const RVEffectParameterPtr& p : listed)
        identifiers << p->identifier();
    // The comparison includes order, so the same parameters in a new order also rebuild the rows.
    if (identifiers != m_identifiers) {
        for (const QPointer<RVContainer>& c : std::as_const(m_containers))
            delete c.data();
        m_containers.clear();
        for (int i = 0; i < identifiers.size(); ++i) {
            auto* container = new RVContainer(editor->contentView());
            container->setFixedHeight(kRowHeight);
            // Consecutive indexes keep the effect's order and push existing layout items down.
            column->insertWidget(insertAt + i, container);
            m_containers << container;
        }
        m_identifiers = identifiers;
    }
    // Binding runs on every call, since reused containers may now serve another effect.
    for (int i = 0; i < m_identifiers.size(); ++i) {
        editor->configureContainer(m_containers[i], m_identifiers[i]);
        // The standard height is a minimum: a row needing 40 gets 40, one needing 20 gets 26.
        if (RVSViewController* row = editor->paramViewControllerForIdentifier(m_identifiers[i]))
            m_containers[i]->setFixedHeight(std::max(kRowHeight, RVEffectRowHeight::of(row)));
    }
}
