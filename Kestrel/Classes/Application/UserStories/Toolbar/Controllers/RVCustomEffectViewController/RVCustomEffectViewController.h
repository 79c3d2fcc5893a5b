#pragma once
// The base of every filter editor with a layout of its own. It finds the engine parameters it
// needs by identifier, over the effect, the filter's layer and all sublayers of that layer, and
// places the row control the panel's row factory makes for one into a container of its layout.
// Row controllers are remembered by identifier for the editor's lifetime, so a reconfigured editor
// re-binds the same rows to the new parameters. It also shows, with a thicker frame, whether its
// filter's layer is the layer being painted.
//
// Subclasses build their layout inside contentView() (in viewDidLoad, after the base's), and
// answer preferredContentSize() for the height the panel gives them.
#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"
#include "Controllers/RVEffectViewController/RVEffectViewController.h"

#include <QHash>
#include <QPointer>
#include <QSize>

#include <optional>

class RVContainer;

// Posted (sender the main model) while a slider of an editor is pressed and when it is let go: the
// canvas shows its grid meanwhile.
inline const QString kRVSliderViewHighlightedNotification = QStringLiteral("kRVSliderViewHighlightedNotification");

class RVCustomEffectViewController : public RVEffectViewController {
    Q_OBJECT
public:
    explicit RVCustomEffectViewController(QObject* parent = nullptr);
    ~RVCustomEffectViewController() override;

    // Every parameter reachable from the editor's effect and layer; built on first use.
    RVParamDict paramDict() const;
    // Replaces the dictionary; nullopt drops it, to be built again on next use.
    void setParamDict(std::optional<RVParamDict> dict) { m_paramDict = std::move(dict); }

    // Places the row of the identifier's parameter in the container, or re-binds the row already
    // made for it. No container, no such parameter or no row for it leaves the container empty.
    void configureContainer(RVContainer* container, const QString& identifier);
    RVSViewController* paramViewControllerForIdentifier(const QString& identifier) const;
    void setParamViewController(RVSViewController* controller, const QString& identifier);

    // Depth first: the layer's effects in order, then each sublayer the same way. A later
    // parameter of an identifier replaces an earlier one.
    static void addParametersFromLayer(const RVLayerPtr& layer, RVParamDict& dict);
    // `layer` is `ancestor` or lies inside it.
    static bool isEqualToLayerOrItsAncestors(const RVLayerProtocol* layer, const RVLayerProtocol* ancestor);

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // Inset of the selection frame: 2 when selected, 1 when not.
    int selectionInset() const { return m_selected ? 2 : 1; }

    // Where subclasses lay out their rows.
    QWidget* contentView();
    virtual QSize preferredContentSize();

    void effectViewModelEditedLayerDidChange(RVEffectViewModel*) override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    // Drops the parameter dictionary; custom editors lay out their own rows, so none of the
    // generic rows are made.
    void configureEffectItems() override;

    // The document the view model belongs to, when there is one.
    std::shared_ptr<class RVWindowDocumentProtocol> document() const;

private:
    void applySelectionInset();

    bool m_selected = false;
    mutable std::optional<RVParamDict> m_paramDict;
    QHash<QString, QPointer<RVSViewController>> m_paramControllers;
    QPointer<QWidget> m_selectionFrame;
    QPointer<QWidget> m_contentView;
};
