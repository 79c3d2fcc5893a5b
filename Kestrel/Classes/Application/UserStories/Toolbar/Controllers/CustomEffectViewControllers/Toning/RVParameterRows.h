#pragma once
// The ordinary parameter list inside a custom editor's layout: one row per slider, switch or choice
// parameter of the effect, in the effect's order, made by the panel's row factory. Rebinding to
// another effect of the same filter reuses the rows.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QList>
#include <QPointer>

class QVBoxLayout;
class RVContainer;
class RVCustomEffectViewController;

class RVParameterRows {
public:
    static constexpr int kRowHeight = 26;

    // Makes the rows' containers (once) in `column` and binds them to the editor's effect.
    void configure(RVCustomEffectViewController* editor, QVBoxLayout* column, int insertAt);
    // The list's height: the rows' heights.
    int height() const;

    // Parameters a row is made for: numbers, switches and choices; colours, curves and texts are
    // left to the editors that show them.
    static QList<RVEffectParameterPtr> listedParameters(const RVImageEffectPtr& effect);

private:
    QList<QPointer<RVContainer>> m_containers;
    QStringList m_identifiers;
};
