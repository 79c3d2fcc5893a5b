#pragma once
// The layout of an editor whose own control is one wide button under its parameter rows (the LUT
// mapping and photo filter editors): a container per parameter identifier, in order, then the
// button's strip. Each container is as tall as the row placed in it, and collapsed when the
// effect has no such parameter.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <utility>

class QWidget;
class RVButton;
class RVContainer;
class RVCustomEffectViewController;

class RVRowsAndButtonColumn {
public:
    // Builds the containers and the strip inside `content` (which takes the column's layout);
    // the strip's button, named `buttonName`.
    RVButton* build(QWidget* content, const QStringList& identifiers, const QString& buttonName);
    // Places, or re-binds, each identifier's row through the editor and sizes its container.
    void configureRows(RVCustomEffectViewController& editor) const;
    // The rows, the strip and the editor's selection frame on both sides.
    int preferredHeight(int selectionInset) const;
    RVContainer* container(const QString& identifier) const;

private:
    QList<std::pair<QString, QPointer<RVContainer>>> m_rows;
};
