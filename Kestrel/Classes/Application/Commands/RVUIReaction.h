#pragma once
// The document's command executor: every reaction mark of a window runs here, in the order of
// RVUIReactionProtocol, through the mark's row of the command table (RVCommandTable). A command
// starts a mode transition, calls the document, its history, its engine processor or a tool's
// settings, or posts the notification a panel or canvas control observes. Holds the document
// weakly and keeps nothing between dispatches but the brush and mask menus it shows. Main thread
// only.
#include "Common/Controllers/RVContentProtocol.h"
#include "Service/Protocols/RVUIReactionProtocol.h"

#include <QRectF>
#include <QSizeF>

class RVAppStateProtocol;
class RVDocument;
class RVDocumentBrushMenus;

// Notifications of the commands (each value is its name).
namespace RVUIReactionNotification {
inline const QString kChangeRadialGradientSize = QStringLiteral("kRVChangeRadialGradientSize");
inline const QString kChangeRadialGradientFeather = QStringLiteral("kRVChangeRadialGradientFeather");
inline const QString kChangeRadialGradientRotate = QStringLiteral("kRVChangeRadialGradientRotate");
inline const QString kChangeRadialGradientHeight = QStringLiteral("kRVChangeRadialGradientHeight");
inline const QString kChangeRadialGradientWidth = QStringLiteral("kRVChangeRadialGradientWidth");
inline const QString kRadialGradientMoveMask = QStringLiteral("kRVRadialGradientMoveMask");
inline const QString kChangeGradientSize = QStringLiteral("kRVChangeGradientSize");
inline const QString kChangeGradientRotate = QStringLiteral("kRVChangeGradientRotate");
inline const QString kGradientMoveMask = QStringLiteral("kRVGradientMoveMask");
inline const QString kSelectPresetByIndex = QStringLiteral("RVKeySelectPresetByIndexNotification");
inline const QString kSelectPresetGroupByID = QStringLiteral("RVKeySelectPresetGroupByIDNotification");
inline const QString kPresetAmountDidChange = QStringLiteral("kRVPresetAmountDidChangeNotification");
inline const QString kPresetAmountDidReset = QStringLiteral("kRVPresetAmountDidResetNotification");
inline const QString kCropDescParamDidChange = QStringLiteral("RVCropDescParamDidChangeNotification");
inline const QString kChangeEffectTabGroup = QStringLiteral("kRVChangeEffectTabGroup");
inline const QString kScrollToEffect = QStringLiteral("kRVScrollToEffectNotification");
inline const QString kStepKey = QStringLiteral("step");
inline const QString kMoveMaskKey = QStringLiteral("moveMask");
inline const QString kPresetIndexKey = QStringLiteral("kRVNotificationPresetIndex");
inline const QString kPresetGroupIDKey = QStringLiteral("kRVNotificationPresetGroupID");
} // namespace RVUIReactionNotification

class RVUIReaction : public RVUIReactionProtocol, public RVContentProtocol {
public:
    RVUIReaction();
    ~RVUIReaction() override;

    std::uint64_t currentMode() const override;
    bool reactionMarkForMode(std::int64_t mark, std::uint64_t mode, bool force, const QVariant& object = {}) override;
    bool reactionIdentifierForMode(const QString& identifier, std::uint64_t mode, bool force,
                                   const QVariant& object = {}) override;
    bool reactionEffectIdentifier(const QString& effectID, const QString& parameterID, double delta) override;
    bool reactionResetParameter(const QString& parameterID, const QString& effectID) override;

    // The change-mode rule: a filter tuning mode is left for the navigation or the revert mode.
    void reactionChangeModeForMode(std::uint64_t mode);

    // Handlers of the commands that take more than one call.
    void reactionRVUIIdChangeFilterCatalogVisibility(const QVariant& object);
    void reactionRVUIIdHideFilterCatalog();
    void reactionChangeBrushSize(std::uint64_t mode, double step);
    void reactionChangeBrushSoftnes(std::uint64_t mode, double step);
    void reactionRVUIIdChangeBrushOpacityWithStep(double step);
    void reactionRVUIIdBrushReset(std::uint64_t mode);
    void reactionRVUIIdDodgeBurnLightenDarken();
    // Changes of x, y, width and height; the crop stays inside the canvas and at least the
    // minimum crop size.
    void reactionCropRectChange(const QRectF& change);
    // The angle stays within ±45° (0 to π/4 and 7π/4 to 2π), negative angles included.
    void reactionCropRotateChange(double change);
    void reactionSetCropRotationAngle(double angle);
    void reactionCropAspectRatio(const QSizeF& ratio);
    void reactionResetCropSize();
    void reactionChangeTabParameter(const QString& tabName, const QString& effectID);
    void reactionRVUIIdAddBracketItemImageLayer(const QVariant& object);
    void reactionRVUIIdToggleFullScreenPreview();
    void transitTo(std::uint64_t mode);
    // The brush and mask menus this reaction shows, made on first use.
    RVDocumentBrushMenus& brushMenus(RVDocument& document);

    std::shared_ptr<RVMainModelProtocol> mainModel() const override { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override { m_mainModel = model; }

private:
    std::shared_ptr<RVDocument> document() const;
    std::shared_ptr<RVAppStateProtocol> appState() const;
    // Runs the command of the mark; false for a mark without one.
    bool run(RVDocument& document, std::int64_t mark, std::uint64_t mode, bool force, const QVariant& object);
    void cropDescriptionDidChange();

    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    std::unique_ptr<RVDocumentBrushMenus> m_brushMenus;
};
