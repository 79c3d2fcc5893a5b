/*
 * Builds the touch bar for the document's current mode and keeps its controls in step with the
 * application state. makeTouchBar lists identifiers for the mode, and makeItemForIdentifier later
 * turns each one into buttons or a slider. Presses go out as menu commands, notifications or
 * direct changes of settings; state changes come back through observers that call the validate
 * methods. The document is held weakly, so each path locks it first and does nothing once it is
 * gone.
 */
#include "RVTouchBarController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/UserStories/Main/MainMenu/RVMenuCommandPath.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVServices/RVSApplication.h"
#include "RVServices/RVSPluginModeManager.h"

#include <cmath>

namespace {

const QString kPrefix = QStringLiteral("com.corvane.varion");

// Both tests are needed: the owner counts only on a plugin launch.
bool isPhotoshopLaunch()
{
    const uint64_t owner = RVSPluginModeManager::sharedManager().pluginOwner();
    return RVSApplication::launchMode() == RVLaunchModePlugin
        && (owner == RVPluginOwnerPhotoshop || owner == RVPluginOwnerPhotoshopElements);
}

} // namespace

// "BiColor" becomes the prefix followed by ".TouchBar.BiColor". An empty name yields the bare
// beginning, which makeItemForIdentifier uses to recognise and strip its own identifiers.
QString RVTouchBarController::identifier(const QString& name)
{
    return kPrefix + QStringLiteral(".TouchBar.") + name;
}

// The order in each list is the order on the bar. A mode that is not in the table gets an empty
// list. A new name also needs a branch in makeItemForIdentifier, which otherwise answers null for
// it.
QStringList RVTouchBarController::itemNamesForMode(std::uint64_t mode)
{
    static const QHash<std::uint64_t, QStringList> names = {
        {RVModeBrush, {QStringLiteral("BrushGroupCor")}},
        {RVModeHand, {QStringLiteral("HandGroupCor")}},
        {RVModeClone, {QStringLiteral("SliderLabel"), QStringLiteral("CloneSlider"), RVSTouchBarItemIdentifierFixedSpaceSmall, QStringLiteral("CloneGroupCor")}},
        {RVModeTransform, {QStringLiteral("TransformGroupCor")}},
        {RVModeErase, {QStringLiteral("SliderLabel"), QStringLiteral("EraseSlider"), RVSTouchBarItemIdentifierFixedSpaceSmall, QStringLiteral("EraseGroupCor")}},
        {RVModeDenoise, {QStringLiteral("DenoiseScrubber"), RVSTouchBarItemIdentifierFixedSpaceSmall, QStringLiteral("DenoiseApply")}},
        {RVModeCrop, {QStringLiteral("CropGroupCor")}},
        {RVModeGradient, {QStringLiteral("GradientGroupCor")}},
        {RVModeRadial, {QStringLiteral("RadialGroupCor")}},
        {RVModeBiColor, {QStringLiteral("BiColor")}},
        {RVModeDodgeBurn, {QStringLiteral("DodgeBurn")}},
        {RVModeAdjGradient, {QStringLiteral("AdjGradient")}},
        {RVModeFilterLensCorrection, {QStringLiteral("FilterLensCorrection")}},
        {RVModeFilterTransform, {QStringLiteral("FilterTransform")}},
    };
    return names.value(mode);
}

// Without a document or state nothing is observed. The handlers capture the controller as a plain
// pointer, so none may run after it is destroyed; what observe returns is kept in m_observers.
RVTouchBarController::RVTouchBarController(const std::shared_ptr<RVDocument>& mainModel) : m_mainModel(mainModel)
{
    const auto state = mainModel ? mainModel->applicationState() : nullptr;
    if (!state)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    // Adapts handlers that need no notification data. The sender given to each is part of the
    // match: most listen to the state, the brush and erase ones to the settings object itself.
    auto observe = [&](const QString& name, const void* sender, std::function<void()> handler) {
        m_observers.push_back(center.observe(name, sender, [handler = std::move(handler)](const RVNotification&) { handler(); }));
    };
    const void* s = state.get();
    // The items depend on the mode, so a finished transit is the point where the present bar may
    // no longer fit.
    observe(kRVTransitEndNotification, s, [this] { invalidateTouchBar(); });
    observe(kRVTopbarQuickCompareNotification, s, [this] { validateCompareButtons(); });
    observe(kRVTopbarCompareNotification, s, [this] { validateCompareButtons(); });
    observe(kRVTopbarPresetsVisibleChangeStateNotification, s, [this] { validatePanelButtons(); });
    observe(kRVTopbarAdjustersVisibleChangeStateNotification, s, [this] { validatePanelButtons(); });
    observe(kRVFilterCatalogDidChangeVisibility, s, [this] {
        const auto doc = m_mainModel.lock();
        // The button exists only after the hand mode's bar has been made; before that there is
        // nothing to update.
        if (auto b = m_buttons.value(QStringLiteral("addFilterButton")); b && doc)
            b->accentBezel = b->on = doc->applicationState()->isFilterCatalogVisible();
    });
    observe(QStringLiteral("kRVCloneAndStampBrushRadiusDidChange"), &state->cloneAndStampSettings(), [this] { validateCloneSlider(); });
    observe(RVCursorDidChangeNotification, &state->eraseSettings(), [this] { validateEraseSlider(); });
    observe(QStringLiteral("kRVEraseSettingsModeDidChangeNotification"), &state->eraseSettings(), [this] { validateEraseModeButtons(); });
    // Registered directly and not through the helper, because this handler reads the
    // notification's data. A missing index reads as 0.
    m_observers.push_back(center.observe(QStringLiteral("kRVDenoisePresetChangedNotification"), s, [this](const RVNotification& n) {
        m_denoiseIndex = n.userInfo.value(QStringLiteral("index")).toLongLong();
    }));
}

RVTouchBarController::~RVTouchBarController() = default;

// Sends in the name of the application state, the same sender the state observers above filter on.
// With the document gone nothing is posted.
void RVTouchBarController::post(const QString& name, const QVariantMap& userInfo)
{
    if (const auto doc = m_mainModel.lock())
        RVNotificationCenter::defaultCenter().post(name, doc->applicationState().get(), userInfo);
}

std::unique_ptr<RVSTouchBar> RVTouchBarController::makeTouchBar()
{
    auto bar = std::make_unique<RVSTouchBar>();
    bar->delegate = this;
    const auto doc = m_mainModel.lock();
    // Without a document or state the mode falls back to 0 instead of failing.
    const std::uint64_t mode = doc && doc->applicationState() ? doc->applicationState()->currentMode() : 0;
    // Names that begin with "NSTouchBar" are system identifiers and must pass unchanged; the
    // controller's own get the prefix.
    for (const QString& name : itemNamesForMode(mode))
        bar->defaultItemIdentifiers << (name.startsWith(QLatin1String("NSTouchBar")) ? name : identifier(name));
    // Comes last, so items from other bars in the responder chain follow the mode's own, and it is
    // there even when the mode has none.
    bar->defaultItemIdentifiers << RVSTouchBarItemIdentifierOtherItemsProxy;
    return bar;
}

// Null until makeButton has created a button of that name.
std::shared_ptr<RVSTouchBarButton> RVTouchBarController::button(const QString& name)
{
    return m_buttons.value(name);
}

// The name is the key: when a button exists already it is returned as it is, and the other
// arguments are ignored. The validate methods find their buttons through the same map, so the
// names used there must match these.
std::shared_ptr<RVSTouchBarButton> RVTouchBarController::makeButton(const QString& name, const QString& image, double width,
                                                                   bool onOff, const QString& commandIdentifier)
{
    if (auto made = m_buttons.value(name))
        return made;   // made once, reused by every bar
    auto b = std::make_shared<RVSTouchBarButton>();
    b->name = name;
    b->imageName = image;
    b->width = width;
    b->pushOnPushOff = onOff;
    b->identifier = commandIdentifier;
    // An empty command leaves the action unset for the caller to fill in. Otherwise the identifier
    // is read from the button at the time of the press.
    if (!commandIdentifier.isEmpty())
        b->action = [this](RVSTouchBarButton& pressed) {
            if (const auto doc = m_mainModel.lock())
                RVMenuCommandPath::reactionIdentifier(*doc, pressed.identifier);
        };
    m_buttons.insert(name, b);
    return b;
}

// Made fresh each time and kept out of m_buttons. Its command differs by mode, and a button cached
// under one name would keep the command of the first mode that asked for it.
std::shared_ptr<RVSTouchBarButton> RVTouchBarController::doneButton(const QString& commandIdentifier)
{
    auto b = std::make_shared<RVSTouchBarButton>();
    b->title = QStringLiteral("Done");
    b->imageName = QStringLiteral("btn_apply");
    b->identifier = commandIdentifier;
    b->action = [this](RVSTouchBarButton& pressed) {
        if (const auto doc = m_mainModel.lock())
            RVMenuCommandPath::reactionIdentifier(*doc, pressed.identifier);
    };
    return b;
}

// Turns an identifier from makeTouchBar into its item, owned by the caller. Null is the answer for
// a missing document or state and for identifiers this class does not know.
std::unique_ptr<RVSTouchBarItem> RVTouchBarController::makeItemForIdentifier(RVSTouchBar&, const QString& id)
{
    const auto doc = m_mainModel.lock();
    const auto state = doc ? doc->applicationState() : nullptr;
    if (!state)
        return nullptr;
    // Strips the prefix, so the identifier for "CropGroupCor" gives that name back. A foreign
    // identifier gives an empty name, which matches none of the branches below.
    const QString name = id.startsWith(identifier(QString())) ? id.mid(identifier(QString()).size()) : QString();
    if (name == QLatin1String("HandGroupCor")) {
        auto item = std::make_unique<RVSCustomTouchBarItem>(id);
        item->buttons.push_back(makeButton(QStringLiteral("quickPreviewButton"), QStringLiteral("quick_compare_icon"), 64, false, QStringLiteral("RVUIIdQuickCompare")));
        item->buttons.push_back(makeButton(QStringLiteral("compareButton"), QStringLiteral("tb_compare_icon"), 64, true, QStringLiteral("RVUIIdToggleCompare")));
        auto presets = makeButton(QStringLiteral("presetsButton"), QStringLiteral("preset_icon"), 64, true);
        // These two buttons carry no command; the press reports their new on state as a flag of 1
        // or 0.
        presets->action = [this](RVSTouchBarButton& b) { post(kRVTouchBarShowPresetsNotification, {{kRVFlagKey, b.on ? 1 : 0}}); };
        auto adjusters = makeButton(QStringLiteral("adjustersButton"), QStringLiteral("filters_icon"), 64, true);
        adjusters->action = [this](RVSTouchBarButton& b) { post(kRVTouchBarShowAdjustersNotification, {{kRVFlagKey, b.on ? 1 : 0}}); };
        item->buttons.push_back(presets);
        item->buttons.push_back(adjusters);
        // Crop is withheld under Photoshop and Photoshop Elements. The button list and the layout
        // string must both follow this flag, since the layout refers to buttons by name.
        const bool crop = !isPhotoshopLaunch();
        if (crop)
            item->buttons.push_back(makeButton(QStringLiteral("cropButton"), QStringLiteral("tb_crop_icon"), 64, false, QStringLiteral("RVUIIdCrop")));
        item->buttons.push_back(makeButton(QStringLiteral("transButton"), QStringLiteral("tb_trans_icon"), 64, false, QStringLiteral("RVUIIdSelectTransform")));
        item->buttons.push_back(makeButton(QStringLiteral("cloneButton"), QStringLiteral("tb_clone_icon"), 64, false, QStringLiteral("RVUIIdSelectClone")));
        item->buttons.push_back(makeButton(QStringLiteral("eraseButton"), QStringLiteral("tb_erase_icon"), 64, false, QStringLiteral("RVUIIdSelectErase")));
        auto filter = makeButton(QStringLiteral("addFilterButton"), QStringLiteral("add_filter_icon"), 115, true);
        filter->title = QStringLiteral("Filter");
        filter->action = [this](RVSTouchBarButton& b) {
            if (const auto d = m_mainModel.lock())
                d->applicationState()->setFilterCatalogVisible(b.on);
        };
        item->buttons.push_back(filter);
        // The placeholder takes the crop button together with its leading gap. Without crop it is
        // empty and the text runs "[adjustersButton]-2-[transButton]", leaving no reference to a
        // button that was not made.
        item->layout = QStringLiteral("|[quickPreviewButton]-2-[compareButton]-16-[presetsButton]-2-[adjustersButton]%1-2-[transButton]-2-[cloneButton]-2-[eraseButton]-16-[addFilterButton]|")
                           .arg(crop ? QStringLiteral("-16-[cropButton]") : QString());
        // Has to follow the creation of the buttons, since validation skips names that are not in
        // the map yet. It gives new and reused buttons the current state before the bar shows.
        validatePanelButtons();
        validateCompareButtons();
        return item;
    }
    if (name == QLatin1String("SliderLabel")) {
        auto item = std::make_unique<RVSCustomTouchBarItem>(id);
        item->label = QStringLiteral("Size:");
        return item;
    }
    // One branch serves both brushes. The clone slider takes its range from the settings, the
    // erase slider runs from 20 to 200; the value set here is a start that validation replaces
    // with the current radius.
    if (name == QLatin1String("CloneSlider") || name == QLatin1String("EraseSlider")) {
        auto item = std::make_unique<RVSSliderTouchBarItem>(id);
        const bool clone = name == QLatin1String("CloneSlider");
        if (clone) {
            const RVSettingRange range = state->cloneAndStampSettings().sizeValues();
            item->minimum = range.min;
            item->maximum = range.max;
            item->value = range.def;
        } else {
            item->minimum = 20;
            item->maximum = 200;
            item->value = 20;
        }
        // The action holds the state weakly, so a slider that outlives the document does not keep
        // its state alive.
        std::weak_ptr<RVAppStateProtocol> weak = state;
        item->action = [weak, clone](RVSSliderTouchBarItem& slider) {
            // The slider's scale is not the radius: values are converted on the way into the
            // settings, and the validate methods convert them back.
            if (const auto s = weak.lock())
                clone ? s->cloneAndStampSettings().setBrushRadius(radiusFromSlider(slider.value))
                      : s->eraseSettings().setBrushRadius(radiusFromSlider(slider.value));
        };
        (clone ? m_cloneSlider : m_eraseSlider) = item.get();
        // The slider pointer must be stored before this, because validation writes through it.
        clone ? validateCloneSlider() : validateEraseSlider();
        return item;
    }
    // Pairs each tool group with the command its Done button sends. Groups that are not listed
    // here fall through to the branches below.
    const QHash<QString, QString> groups = {{QStringLiteral("CloneGroupCor"), QStringLiteral("RVUIIdCloneApply")},
                                            {QStringLiteral("CropGroupCor"), QStringLiteral("RVUIIdCropApply")},
                                            {QStringLiteral("TransformGroupCor"), QStringLiteral("RVUIIdTransformApply")},
                                            {QStringLiteral("EraseGroupCor"), QStringLiteral("RVUIIdEraseApply")}};
    if (groups.contains(name)) {
        auto item = std::make_unique<RVSCustomTouchBarItem>(id);
        if (name == QLatin1String("EraseGroupCor")) {
            auto draw = makeButton(QStringLiteral("eraseModeDrawButton"), QStringLiteral("btn_brush"), 64, false);
            // Draw mode 1 is drawing and 2 is erasing. Validation runs straight after the change
            // so that the pressed button lights and the other goes out.
            draw->action = [this](RVSTouchBarButton&) { if (const auto d = m_mainModel.lock()) d->applicationState()->eraseSettings().setDrawMode(1); validateEraseModeButtons(); };
            auto erase = makeButton(QStringLiteral("eraseModeEraseButton"), QStringLiteral("btn_erase"), 64, false);
            erase->action = [this](RVSTouchBarButton&) { if (const auto d = m_mainModel.lock()) d->applicationState()->eraseSettings().setDrawMode(2); validateEraseModeButtons(); };
            item->buttons = {draw, erase};
            // Runs after both buttons are made, as validateEraseModeButtons returns early if
            // either is missing.
            validateEraseModeButtons();
        }
        if (name == QLatin1String("CropGroupCor") || name == QLatin1String("TransformGroupCor")) {
            // A fresh button for each item, because crop and transform reset by different routes:
            // crop through a menu reaction on the document, transform through a notification.
            auto reset = std::make_shared<RVSTouchBarButton>();
            reset->title = QStringLiteral("Reset");
            reset->imageName = QStringLiteral("btn_reset");
            const bool crop = name == QLatin1String("CropGroupCor");
            reset->action = [this, crop](RVSTouchBarButton&) {
                if (crop) {
                    if (const auto d = m_mainModel.lock())
                        RVMenuCommandPath::reactionMark(*d, RVUIIdResetReaction);
                } else {
                    post(kRVTouchBarTransformResetNotification);
                }
            };
            item->buttons.push_back(reset);
        }
        // Added last, so Done stands after the mode's other buttons.
        item->buttons.push_back(doneButton(groups.value(name)));
        return item;
    }
    if (name == QLatin1String("DenoiseApply")) {
        auto item = std::make_unique<RVSCustomTouchBarItem>(id);
        auto apply = std::make_shared<RVSTouchBarButton>();
        apply->title = QStringLiteral("Apply");
        apply->action = [this](RVSTouchBarButton&) { post(kRVTouchBarDenoiseApplyNotification); };
        item->buttons.push_back(apply);
        return item;
    }
    // For these names the item is returned with its identifier alone and no buttons, label or
    // slider set here.
    static const QStringList toolBars = {QStringLiteral("BrushGroupCor"), QStringLiteral("GradientGroupCor"), QStringLiteral("RadialGroupCor"),
                                         QStringLiteral("DenoiseScrubber"), QStringLiteral("BiColor"), QStringLiteral("DodgeBurn"),
                                         QStringLiteral("AdjGradient"), QStringLiteral("FilterLensCorrection"), QStringLiteral("FilterTransform")};
    if (toolBars.contains(name))
        return std::make_unique<RVSCustomTouchBarItem>(id);
    return nullptr;
}

// The index is stored before the notification goes out, so anyone who reacts to it by asking the
// controller finds the new choice. The observer in the constructor covers the other direction, a
// preset changed elsewhere.
void RVTouchBarController::selectDenoisePreset(std::int64_t index)
{
    m_denoiseIndex = index;
    // The cast matters where std::int64_t is long: QVariant has no constructor for that type, but
    // has one for qint64.
    post(kRVTouchBarDenoisePresetSelectedNotification, {{QStringLiteral("index"), qint64(index)}});
}

// The state decides, not the button: both the on flag and the highlight are overwritten from it,
// including after a press. Each button is looked up on its own, so a missing one does not stop the
// other.
void RVTouchBarController::validateCompareButtons()
{
    const auto doc = m_mainModel.lock();
    if (!doc)
        return;
    if (auto b = m_buttons.value(QStringLiteral("quickPreviewButton")))
        b->accentBezel = b->on = doc->applicationState()->quickCompareEnabled();
    if (auto b = m_buttons.value(QStringLiteral("compareButton")))
        b->accentBezel = b->on = doc->applicationState()->compareEnabled();
}

// Works like validateCompareButtons, for the two panels. A panel shown or hidden by other means
// reaches the buttons through the visibility observers.
void RVTouchBarController::validatePanelButtons()
{
    const auto doc = m_mainModel.lock();
    if (!doc)
        return;
    if (auto b = m_buttons.value(QStringLiteral("presetsButton")))
        b->accentBezel = b->on = doc->applicationState()->isPresetsVisible();
    if (auto b = m_buttons.value(QStringLiteral("adjustersButton")))
        b->accentBezel = b->on = doc->applicationState()->isAdjustersVisible();
}

// Moves the slider to the current brush radius, converted to the slider's scale. It does nothing
// before a clone slider has been made.
void RVTouchBarController::validateCloneSlider()
{
    const auto doc = m_mainModel.lock();
    if (m_cloneSlider && doc)
        m_cloneSlider->value = sliderFromRadius(doc->applicationState()->cloneAndStampSettings().brushRadius());
}

void RVTouchBarController::validateEraseSlider()
{
    const auto doc = m_mainModel.lock();
    if (m_eraseSlider && doc)
        m_eraseSlider->value = sliderFromRadius(doc->applicationState()->eraseSettings().brushRadius());
}

// Needs both buttons, since they act as a pair. With draw mode 2 the draw button goes off and the
// erase button on; a mode other than 1 or 2 leaves both off.
void RVTouchBarController::validateEraseModeButtons()
{
    const auto doc = m_mainModel.lock();
    auto draw = m_buttons.value(QStringLiteral("eraseModeDrawButton"));
    auto erase = m_buttons.value(QStringLiteral("eraseModeEraseButton"));
    if (!doc || !draw || !erase)
        return;
    const int mode = doc->applicationState()->eraseSettings().drawMode();
    draw->accentBezel = draw->on = mode == 1;
    erase->accentBezel = erase->on = mode == 2;
}
