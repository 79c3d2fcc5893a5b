#pragma once
// The layer operations of one document and the menus that offer them: the layer list's context
// menus, the header's add, merge and blend menus and the main menu's layer submenu. Every engine
// call is checked against a missing processor or layer first. Main thread only.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVCore/RVBlendMode.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;
class RVDocument;
class RVMainModelProtocol;

// Posted with the layer (RVLayerProtocol*) as sender when the user asks to rename it.
inline const QString RVLayerShouldBeRenamedNotification = QStringLiteral("RVLayerShouldBeRenamedNotification");

// Who holds the multi-selection of the layer list: layer indexes, ascending; empty for none.
class RVLayerSelectionSource {
public:
    virtual ~RVLayerSelectionSource() = default;
    virtual QList<int> selectedLayerIdxs() const = 0;
};

class RVLayerMenuController : public QObject {
    Q_OBJECT
public:
    // The operations, named as the menus and the validation know them.
    enum class Operation {
        ShowHideLayer, DeleteLayer, DeleteLayers, RasterizeLayer, DuplicateLayer, RenameLayer, CreatePreset,
        ResetAllFilters, DeleteAllFilters, Blend, AddAdjustmentLayer, AddImageLayer, AddOriginalImageLayer,
        MergeToStamped, MergeVisible, MergeAll, Mask, ImageMapping, SelectTextureScaleMode,
    };
    enum MenuType { MenuTypeMain = 0, MenuTypeContext = 1 };

    explicit RVLayerMenuController(std::weak_ptr<RVDocument> document, QObject* parent = nullptr);
    // The document's controller, made on first use and kept while the document lives.
    static std::shared_ptr<RVLayerMenuController> forDocument(const std::shared_ptr<RVDocument>& document);
    // As above for a window's main model; null for a model that is no document.
    static std::shared_ptr<RVLayerMenuController> forMainModel(const std::shared_ptr<RVMainModelProtocol>& model);

    std::shared_ptr<RVDocument> document() const { return m_document.lock(); }
    // The layer list (an RVLayerSelectionSource); watched, never owned.
    void setLayerListInstance(QObject* list) { m_list = list; }
    QObject* layerListInstance() const { return m_list; }
    QList<int> selectedLayerIdxs() const;
    // The layers the last context menu was built for.
    RVLayerList layers() const;

    bool isOriginalLayer(const RVLayerPtr& layer) const;
    bool validModeForLayersMenuItem() const;
    // Whether the operation may run on the layer now (the layer of the item; null for the
    // operations of the processor).
    bool validate(Operation operation, const RVLayerPtr& layer) const;
    // "Hide Layer" or "Show Layer".
    static QString showHideTitle(const RVLayerPtr& layer);

    // Makes `layer` the active layer and, while a mask tool is at work (modes 1, 9 and 10), the layer
    // that tool paints, as choosing its row does.
    void chooseLayer(const RVLayerPtr& layer);

    // Operations.
    void showHideLayer(const RVLayerPtr& layer);
    void deleteLayer(const RVLayerPtr& layer);
    void deleteLayers();   // the layers of the last several-layers menu
    void duplicateLayer(const RVLayerPtr& layer);
    void renameLayer(const RVLayerPtr& layer);
    void rasterizeLayer(const RVLayerPtr& layer);
    void createPreset(const RVLayerPtr& layer, QWidget* sender);
    void resetAllFilters(const RVLayerPtr& layer);
    void deleteAllFilters(const RVLayerPtr& layer);
    void setBlendMode(const RVLayerPtr& layer, RVBlendModeType mode);
    // How an image layer's picture lies over the image (RVTextureScaleMode).
    void selectTextureScaleMode(const RVLayerPtr& layer, int64_t mode);
    void addAdjustmentLayer(bool showFilterCatalog);
    void addCustomTexture();   // asks for a file
    void addOriginalImageLayer();
    void addImage(const QUrl& file, const QString& progressTitle, const QString& layerName, const QString& historyFormat);
    void mergeLayersWithLeaveState(int64_t leaveState);
    // The step name of every merge.
    static QString mergeStepName();

    // Menus, made anew for every showing; the caller owns them.
    QMenu* contextMenuForLayers(const RVLayerList& layers, QWidget* parent = nullptr);
    QMenu* contextMenuForLayer(const RVLayerPtr& layer, int type, QWidget* parent = nullptr);
    QMenu* menuForLayer(const RVLayerPtr& layer, QWidget* parent = nullptr) { return contextMenuForLayer(layer, MenuTypeMain, parent); }
    QMenu* addLayerContextMenu(QWidget* parent = nullptr);
    QMenu* layersMenu(QWidget* parent = nullptr);

    // The blend modes of a layer. Resting on one previews it inside temporary history, closing
    // without a choice rolls the previews back, a choice leaves one step. `highlighted` runs for
    // every preview and for the choice; `chosen` after a choice.
    static QMenu* blendModeMenuForLayer(const RVLayerPtr& layer, const RVHistoryManagerPtr& history, QWidget* parent,
                                        std::function<void(RVBlendModeType)> highlighted,
                                        std::function<void(RVBlendModeType)> chosen = {});

    // Chooses the file of a new image layer; tests replace it (an empty URL: cancelled).
    static void setFileChooser(std::function<QUrl()> chooser);

private:
    RVImageProcessorPtr processor() const;
    RVHistoryManagerPtr history() const;
    void sendMark(std::int64_t mark) const;
    QAction* addItem(QMenu* menu, const QString& title, Operation operation, const RVLayerPtr& layer,
                     std::function<void()> run);
    void addMaskMenu(QMenu* menu, const RVLayerPtr& layer, int type);
    void addTextureMappingMenu(QMenu* menu, const RVLayerPtr& layer);

    std::weak_ptr<RVDocument> m_document;
    QPointer<QObject> m_list;
    QList<std::weak_ptr<RVLayerProtocol>> m_layers;
};
