/*
 * Builds the brush and mask menus from lists of command marks and keeps the two sub-bar menus
 * while they are in use. A mark becomes an item whose click goes to the document reactions, while
 * the sliders read and write the tool settings or the layer's mask directly. Builders return
 * nullptr for whatever cannot be offered, and the code that fills a menu skips those results. The
 * brush menu shares its pen items and close handler with this object, so replacing or closing that
 * menu has to clear them together.
 */
#include "RVDocumentBrushMenus.h"

#include "RVDocumentMaskMenus.h"
#include "Reactions/RVDocumentReactions.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Menus/RVMenuItemSlider.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QMenu>

#include <cmath>

namespace {

using namespace RVDocumentMaskMenus;

using RVDocumentReactions::kPenAdjustOpacity;
using RVDocumentReactions::kPenAdjustRadius;
// This name doubles as a marker: penItem puts it into an item's look, and addItem recognises the
// item by it.
const QString kOnStatePictogram = QStringLiteral("on_state_pictogram");

QString localized(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text));
}

// The settings of the brush-like tool of `mode`: the brush in mode 1, clone and stamp in mode 3.
RVBaseSettings* settingsForMode(RVToolSettingsProtocol& state, std::uint64_t mode)
{
    if (mode == RVModeBrush)
        return &state.brushSettings();
    if (mode == RVModeClone)
        return &state.cloneAndStampSettings();
    // Every other mode has no brush settings, and the size, softness and opacity builders turn
    // this null into no slider.
    return nullptr;
}

// Reads the state from the document each time. Any mark other than the radius one is taken as the
// opacity mark, and a document that has gone reads as off.
bool penState(const std::weak_ptr<RVDocument>& weakDocument, std::int64_t mark)
{
    const auto document = weakDocument.lock();
    if (!document)
        return false;
    return mark == RVDocumentReactions::kPenAdjustRadius ? RVDocumentReactions::penAdjustRadiusState(*document)
                                                         : RVDocumentReactions::penAdjustOpacityState(*document);
}

// A menu's items take its item look; the pen items keep their pictogram.
void addItem(RVASuperMenu& menu, RVSuperMenuItem* item)
{
    // Null is accepted so that a builder's result can be passed straight in: a hidden mark or a
    // slider without settings simply adds no row.
    if (!item)
        return;
    // setSettings replaces the whole look, so the pictogram has to be carried over into the menu's
    // look before it is applied.
    RVSuperMenuItemSettings look = menu.settings().itemSettings;
    if (item->settings().onStateImageName == kOnStatePictogram)
        look.onStateImageName = look.highlightedOnStateImageName = kOnStatePictogram;
    item->setSettings(look);
    menu.addItem(item);
}

// A drag of a mask slider is one history step, however many values it passes.
void groupDragsInOneStep(RVMenuItemSlider& slider, const std::weak_ptr<RVDocument>& document)
{
    // The history manager is looked up at each drag event, so the slider does not keep the
    // document alive and copes with its end.
    auto history = [document]() -> RVHistoryManagerPtr {
        const auto d = document.lock();
        return d ? d->historyManager() : nullptr;
    };
    // Both blocks share this one flag, which keeps begin and end paired: a second begin during a
    // drag opens nothing new, and an end without a begin closes nothing.
    auto dragging = std::make_shared<bool>(false);
    slider.dragDidBeginBlock = [history, dragging] {
        if (const auto h = history(); h && !*dragging) {
            h->beginContinuousChange();
            *dragging = true;
        }
    };
    // The flag drops even when the history has gone, so the next drag starts from a clean state.
    slider.dragDidEndBlock = [history, dragging] {
        if (const auto h = history(); h && *dragging)
            h->endContinuousChange();
        *dragging = false;
    };
}

// The mask is fetched from the layer at each use, so a mask removed or replaced while the menu is
// open is noticed. Null means that the layer or its mask has gone.
RVMaskPtr maskOf(const std::weak_ptr<RVLayerProtocol>& layer)
{
    const RVLayerPtr l = layer.lock();
    return l ? l->mask() : nullptr;
}

// Called when a menu closes, which can be after the button was deleted: the pointer is then null
// and the cast gives null. Widgets of other classes are left as they are.
void releaseButton(const QPointer<QWidget>& sender)
{
    if (auto* button = qobject_cast<RVAbstractButton*>(sender.data()))
        button->setPushed(false);
}

} // namespace

RVDocumentBrushMenus::RVDocumentBrushMenus(std::weak_ptr<RVDocument> document)
    : m_document(std::move(document))
{
}

// The brush menu's callback captures this object, so it is detached before the members are
// destroyed. A close signalled while the menus are being torn down then calls nothing.
RVDocumentBrushMenus::~RVDocumentBrushMenus()
{
    if (m_brushMenu)
        m_brushMenu->setCloseCallback({});
    if (m_maskMenu)
        m_maskMenu->setCloseCallback({});
}

// An empty title also means "no item": itemForMark and fillMaskMenu both skip such marks. Density
// and feather have no title here because their sliders bring their own.
QString RVDocumentBrushMenus::titleForMark(std::int64_t mark)
{
    switch (mark) {
    case kMaskShow: return localized("Show Mask");
    case kMaskClear: return localized("Clear Mask");
    case kMaskInvert: return localized("Invert Mask");
    case kMaskFill: return localized("Fill Mask");
    case kMaskCopy: return localized("Copy Mask");
    case kMaskPaste: return localized("Paste Mask");
    case kPenAdjustRadius: return localized("Pressure Controls Size");
    case kPenAdjustOpacity: return localized("Pressure Controls Opacity");
    default: return {};
    }
}

// The result is a raw pointer to a new item that the caller has to place in a menu. A document
// that has gone is treated like a hidden mark and gives nullptr.
RVAppStyleMenuItem* RVDocumentBrushMenus::itemForMark(std::int64_t mark, const RVLayerPtr& layer)
{
    const auto document = m_document.lock();
    const QString title = titleForMark(mark);
    if (!document || title.isEmpty() || document->hiddenMark(mark))
        return nullptr;
    std::weak_ptr<RVDocument> weakDocument = document;
    std::weak_ptr<RVLayerProtocol> weakLayer = layer;
    // The captured flag records whether the item was made for a layer. Without it, an expired
    // layer could not be told from an item that never had one.
    auto* item = RVAppStyleMenuItem::itemWithTitle(title, [weakDocument, weakLayer, mark, layer = bool(layer)](RVSuperMenuItem* chosen) {
        const auto d = weakDocument.lock();
        const RVLayerPtr target = weakLayer.lock();
        // An item made for a layer does nothing once that layer has gone, while a pen item passes
        // this test with a null target.
        if (!d || (layer && !target))
            return;
        // A mark without a layer (the pen items) has the item itself as its object.
        const QVariant object = layer ? RVDocumentReactions::layerObject(target) : QVariant::fromValue<QObject*>(chosen);
        // The shared reactions get the mark first; the document's own handler is asked only when
        // they return false.
        if (!RVDocumentReactions::perform(*d, mark, object))
            d->reactionMark(mark);
    });
    item->setTag(mark);
    if (layer)
        item->setRepresentedObject(QVariant::fromValue(layer));
    return item;
}

// Only type 2 gets the arrow. Any other number gets the plain tool-bar look, so callers have to
// reject unsupported types themselves.
std::unique_ptr<RVASuperMenu> RVDocumentBrushMenus::superMenu(int type) const
{
    auto menu = std::make_unique<RVASuperMenu>();
    menu->setSettings(type == 2 ? RVSuperMenuSettingsApplicationStyle::applicationToolBarStyleWithArrowUp()
                                : RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle());
    return menu;
}

void RVDocumentBrushMenus::addSubbarEntries(RVASuperMenu& menu, const RVLayerPtr& layer)
{
    const auto document = m_document.lock();
    if (!document)
        return;
    // Items are collected before any is added, because which separators end up last is known only
    // after hidden marks and missing sliders have dropped out. Until they are added, the items
    // belong to this list, so a trimmed separator is deleted by hand.
    QList<RVSuperMenuItem*> items;
    // The entries depend on the mode at the moment of building; a menu already open does not
    // follow a later change of tool.
    for (const Entry& entry : RVDocumentMaskMenus::maskMenuForSubbar(document->applicationState()->currentMode())) {
        RVSuperMenuItem* item = nullptr;
        if (entry.isSeparator())
            item = RVAppStyleMenuItem::separatorItem();
        else if (entry.mark == kMaskDensity)
            item = densitySliderForLayer(layer);
        else if (entry.mark == kMaskFeather)
            item = featherSliderForLayer(layer);
        else
            item = itemForMark(entry.mark, layer);
        if (item)
            items << item;
    }
    // The sliders' separator goes when the mask offers no sliders.
    while (!items.isEmpty() && items.last()->isSeparatorItem())
        delete items.takeLast();
    for (RVSuperMenuItem* item : items)
        addItem(menu, item);
}

std::unique_ptr<RVASuperMenu> RVDocumentBrushMenus::editMaskMenuForLayer(const RVLayerPtr& layer, int type)
{
    const auto document = m_document.lock();
    const auto processor = document ? document->imageProcessor() : nullptr;
    // A layer counts as top level when the processor's own layer list contains it, and the choice
    // of entries depends on that. Without a processor or a layer the answer is false.
    const bool topLevel = processor && layer && processor->layers().contains(layer);
    const auto entries = RVDocumentMaskMenus::editMaskMenu(type, topLevel);
    // Type 0 may well have entries, but they are meant for a QMenu, so it is refused here and
    // logged as a caller's mistake. Other types without entries return nullptr silently.
    if (!entries || type == 0) {
        if (type == 0)
            RV_LOG_ERROR(QStringLiteral("the plain mask menu is made by plainMaskMenuForLayer"));
        return nullptr;
    }
    auto menu = superMenu(type);
    for (const Entry& entry : *entries) {
        addItem(*menu, entry.isSeparator() ? RVAppStyleMenuItem::separatorItem() : itemForMark(entry.mark, layer));
    }
    return menu;
}

// Returns nullptr only when the document has gone. A menu whose marks are all hidden comes back
// empty, not null.
std::unique_ptr<QMenu> RVDocumentBrushMenus::plainMaskMenuForLayer(const RVLayerPtr& layer)
{
    const auto document = m_document.lock();
    if (!document)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    fillMaskMenu(*menu, document, layer, 0);
    return menu;
}

// Appends to whatever the menu already holds. It is static and takes the model protocol, so it can
// be used without an object of this class, and its items reach only the document passed in.
void RVDocumentBrushMenus::fillMaskMenu(QMenu& menu, const std::shared_ptr<RVMainModelProtocol>& document, const RVLayerPtr& layer, int type)
{
    if (!document)
        return;
    const auto processor = document->imageProcessor();
    const bool topLevel = processor && layer && processor->layers().contains(layer);
    const auto entries = RVDocumentMaskMenus::editMaskMenu(type, topLevel);
    if (!entries)
        return;
    std::weak_ptr<RVMainModelProtocol> weakDocument = document;
    std::weak_ptr<RVLayerProtocol> weakLayer = layer;
    // The validator is optional. Without one, no mark is hidden, each item is enabled and the
    // standard titles are used.
    const auto validator = document->validator();
    const QVariant object = RVDocumentReactions::layerObject(layer);
    for (const Entry& entry : *entries) {
        // The check looks at the menu's real last action, so it also covers items the caller put
        // there and entries skipped for being hidden.
        if (entry.isSeparator()) {
            // No separator leads the menu or follows another.
            if (!menu.actions().isEmpty() && !menu.actions().last()->isSeparator())
                menu.addSeparator();
            continue;
        }
        // Marks without a title, such as those of the sliders, cannot be shown in a plain menu and
        // are passed over.
        QString title = titleForMark(entry.mark);
        if (title.isEmpty() || (validator && validator->hiddenMark(entry.mark)))
            continue;
        // Show Mask reads "Hide Mask" while the mask shows.
        if (entry.mark == kMaskShow && validator)
            if (const QString own = validator->titleMarkWithObject(entry.mark, object); !own.isEmpty())
                title = localized(own.toUtf8().constData());
        QAction* action = menu.addAction(title);
        action->setData(QVariant::fromValue(layer));
        action->setProperty("rvMark", qint64(entry.mark));
        // The enabled state is worked out once, while the menu is filled; a menu kept for longer
        // has to be filled anew to follow the document.
        action->setEnabled(!validator || validator->enabledMarkWithObject(entry.mark, object));
        // The action is its own connection context, so the connection ends with it. The block
        // holds weak references and acts only while both the document and the layer exist.
        QObject::connect(action, &QAction::triggered, action, [weakDocument, weakLayer, mark = entry.mark] {
            const auto d = weakDocument.lock();
            if (const RVLayerPtr target = weakLayer.lock(); d && target)
                RVDocumentReactions::perform(d, mark, RVDocumentReactions::layerObject(target));
        });
    }
    // Trailing separators are left over when the entries after them were hidden. A separator the
    // caller had placed last goes too if nothing was added behind it.
    while (!menu.actions().isEmpty() && menu.actions().last()->isSeparator())
        menu.removeAction(menu.actions().last());
}

// This never returns null, which showMaskSubbarMenu relies on. Without a document or an edited
// layer the menu merely has fewer entries or none.
std::unique_ptr<RVASuperMenu> RVDocumentBrushMenus::maskMenuForSubbar()
{
    const auto document = m_document.lock();
    const auto processor = document ? document->imageProcessor() : nullptr;
    auto menu = superMenu(1);
    menu->settings().senderPosition = 2;
    addSubbarEntries(*menu, processor ? processor->editedLayer() : nullptr);
    return menu;
}

RVASuperMenu* RVDocumentBrushMenus::brushMenuForSubbar(std::function<void()> closeCallback)
{
    if (m_brushMenu) {
        // A menu still open is replaced: its close no longer reaches us.
        m_brushMenu->setCloseCallback({});
        // Deletion is deferred because the old menu may still be handling an event.
        m_brushMenu.release()->deleteLater();
        // These pointers become null by themselves only when the items are really destroyed, which
        // is later. Without clearing them now, penItem would hand the old menu's items to the new
        // one.
        m_penAdjustRadiusItem.clear();
        m_penAdjustOpacityItem.clear();
    }
    auto menu = superMenu(1);
    menu->settings().senderPosition = 2;
    // Headings are ordinary items that are disabled, so they cannot be chosen.
    const auto heading = [](const char* title) {
        auto* item = RVAppStyleMenuItem::itemWithTitle(localized(title));
        item->setEnabled(false);
        return item;
    };
    addItem(*menu, heading("BRUSH SETTINGS"));
    // Outside modes 1 and 3 the three slider builders return nullptr, and the menu then holds only
    // the headings, the separator and the pen items.
    addItem(*menu, sizeSlider());
    addItem(*menu, softnessSlider());
    addItem(*menu, opacitySlider());
    addItem(*menu, RVAppStyleMenuItem::separatorItem());
    addItem(*menu, heading("PEN PRESSURE"));
    addItem(*menu, penAdjustRadiusItem());
    addItem(*menu, penAdjustOpacityItem());
    // The handler is stored here and not in the menu's callback, so that brushMenuDidClose can
    // finish its own clearing before calling it.
    m_brushMenuClosed = std::move(closeCallback);
    menu->setCloseCallback([this] { brushMenuDidClose(); });
    m_brushMenu = std::move(menu);
    // The menu stays owned by this object. The pointer is good only until the menu closes or the
    // next call replaces it, so callers should not store it.
    return m_brushMenu.get();
}

void RVDocumentBrushMenus::brushMenuDidClose()
{
    // The handler is moved to a local and called last. It may then open a new brush menu, whose
    // handler, items and pointer would otherwise be cleared by the rest of this method.
    const auto handler = std::move(m_brushMenuClosed);
    m_brushMenuClosed = nullptr;
    m_penAdjustRadiusItem.clear();
    m_penAdjustOpacityItem.clear();
    if (m_brushMenu) {
        // The menu is closing itself: it goes once its popover has finished.
        m_brushMenu->setCloseCallback({});
        // Ownership is given up before the deferred deletion; otherwise the unique pointer would
        // delete the menu a second time.
        m_brushMenu.release()->deleteLater();
    }
    if (handler)
        handler();
}

void RVDocumentBrushMenus::showMaskSubbarMenu(QWidget* sender)
{
    if (!sender)
        return;
    // The mask menu is not dropped when it closes, so the previous one is usually still here. Its
    // callback holds only a guarded button pointer, and a late close cannot reach this object.
    if (m_maskMenu)
        m_maskMenu.release()->deleteLater();
    m_maskMenu = maskMenuForSubbar();
    // The button can be deleted while the menu is open, hence the guarded pointer.
    QPointer<QWidget> button(sender);
    m_maskMenu->setCloseCallback([button] { releaseButton(button); });
    m_maskMenu->show(sender);
}

void RVDocumentBrushMenus::showBrushSubbarMenu(QWidget* sender)
{
    if (!sender)
        return;
    QPointer<QWidget> button(sender);
    // The menu is shown from the returned pointer at once, while this object is certain to hold
    // it.
    brushMenuForSubbar([button] { releaseButton(button); })->show(sender);
}

void RVDocumentBrushMenus::showBrushContextMenu(QWidget* view, QPointF position)
{
    // No handler is passed, since a context menu has no pushed button to release.
    if (view)
        brushMenuForSubbar()->show(view, position);
}

RVBaseSettings* RVDocumentBrushMenus::currentSettings() const
{
    const auto document = m_document.lock();
    const auto state = document ? document->applicationState() : nullptr;
    return state ? settingsForMode(*state, state->currentMode()) : nullptr;
}

// Shared by the three brush sliders. The scale applies to the range only, while read and write do
// their own conversion of the value: with scale 2, a stored range of 1 to 50 gives a slider from 2
// to 100.
RVASuperMenuWidgetItem* RVDocumentBrushMenus::brushSlider(const QString& title, std::int64_t min, std::int64_t max,
                                                          std::int64_t def, double scale,
                                                          std::function<double(RVBaseSettings&)> read,
                                                          std::function<void(RVBaseSettings&, double)> write,
                                                          bool brushCursor)
{
    const auto document = m_document.lock();
    const auto state = document ? document->applicationState() : nullptr;
    // The mode is remembered so that a slider made for mode 1 does not write into the clone
    // settings after a switch to mode 3.
    const std::uint64_t mode = state ? state->currentMode() : 0;
    if (!state || !settingsForMode(*state, mode))
        return nullptr;
    // The tool's settings, as long as the tool that made the slider is still the current one.
    const std::weak_ptr<RVAppStateProtocol> weakState = state;
    const auto settings = [weakState, mode]() -> RVBaseSettings* {
        const auto s = weakState.lock();
        return s && s->currentMode() == mode ? settingsForMode(*s, mode) : nullptr;
    };
    auto* slider = new RVMenuItemSlider(title, {std::int64_t(std::lround(min * scale)), std::int64_t(std::lround(max * scale)),
                                                std::int64_t(std::lround(def * scale))});
    // With the tool changed, the slider gets its own value back and so stays where it is. The raw
    // pointer is usable because the block is stored in that same slider.
    slider->updateValueBlock = [settings, read, slider] {
        RVBaseSettings* s = settings();
        return s ? read(*s) : slider->value();
    };
    // The provider is copied now, so setting another one later affects only sliders made after
    // that.
    const auto cursorProvider = m_brushCursor;
    slider->didChangeBlock = [settings, write, brushCursor, cursorProvider](double value) -> std::optional<QCursor> {
        RVBaseSettings* s = settings();
        if (!s)
            return std::nullopt;
        // The value is stored before the cursor is requested, so a provider that draws from the
        // settings sees the new value.
        write(*s, value);
        if (!brushCursor)
            return QCursor(Qt::ArrowCursor);
        return cursorProvider ? cursorProvider() : QCursor(Qt::CrossCursor);
    };
    return new RVASuperMenuWidgetItem(slider);
}

// The settings hold a radius while the slider works in sizes, so the range is doubled and both
// blocks convert. The range is read once, from the tool that is current now.
RVASuperMenuWidgetItem* RVDocumentBrushMenus::sizeSlider()
{
    const RVBaseSettings* s = currentSettings();
    if (!s)
        return nullptr;
    const RVSettingRange r = s->sizeValues();
    return brushSlider(localized("Size"), r.min, r.max, r.def, 2,
                       [](RVBaseSettings& s) { return sizeShown(s.brushRadius()); },
                       [](RVBaseSettings& s, double v) { s.setBrushRadius(radiusFromSize(v)); }, true);
}

RVASuperMenuWidgetItem* RVDocumentBrushMenus::softnessSlider()
{
    const RVBaseSettings* s = currentSettings();
    if (!s)
        return nullptr;
    const RVSettingRange r = s->softnessValues();
    return brushSlider(localized("Softness"), r.min, r.max, r.def, 1, [](RVBaseSettings& s) { return s.softness(); },
                       [](RVBaseSettings& s, double v) { s.setSoftness(v); }, true);
}

// The last argument is false, so a change shows the plain arrow and not the brush cursor.
RVASuperMenuWidgetItem* RVDocumentBrushMenus::opacitySlider()
{
    const RVBaseSettings* s = currentSettings();
    if (!s)
        return nullptr;
    const RVSettingRange r = s->opacityValues();
    return brushSlider(localized("Opacity"), r.min, r.max, r.def, 1, [](RVBaseSettings& s) { return s.opacity(); },
                       [](RVBaseSettings& s, double v) { s.setOpacity(v); }, false);
}

RVASuperMenuWidgetItem* RVDocumentBrushMenus::densitySliderForLayer(const RVLayerPtr& layer)
{
    // Checked when the menu is built; the blocks below check again, since the mask can go while
    // the menu is open.
    if (!layer || !layer->mask())
        return nullptr;
    auto* slider = new RVMenuItemSlider(localized("Density"), {0, 100, std::int64_t(RVMaskProtocol::kDefaultDensity)});
    const std::weak_ptr<RVLayerProtocol> weakLayer = layer;
    // Without a mask the slider keeps the value it shows.
    slider->updateValueBlock = [weakLayer, slider] {
        const RVMaskPtr mask = maskOf(weakLayer);
        return mask ? mask->density() : slider->value();
    };
    slider->didChangeBlock = [weakLayer](double value) -> std::optional<QCursor> {
        if (const RVMaskPtr mask = maskOf(weakLayer))
            mask->setDensity(value);
        return std::nullopt;
    };
    groupDragsInOneStep(*slider, m_document);
    auto* item = new RVASuperMenuWidgetItem(slider);
    item->setRvIdentifier(QStringLiteral("RVUIIdMaskDensity"));
    item->setTag(kMaskDensity);
    return item;
}

RVASuperMenuWidgetItem* RVDocumentBrushMenus::featherSliderForLayer(const RVLayerPtr& layer)
{
    if (!layer || !layer->mask())
        return nullptr;
    // The stored feather shows as a tenth; the label reads as a percentage of the range.
    auto* slider = new RVMenuItemSlider(localized("Feather"), {0, 10, std::int64_t(featherShown(RVMaskProtocol::kDefaultFeather))});
    slider->setSliderType(RVMenuItemSlider::RVMenuItemSliderTypeTenths);
    // The factor makes the ends of the range read 0 and 100: 10 gives 99.9, rounded to 100, and 5
    // gives 49.95, rounded to 50.
    slider->setValueFormatter([](double shown) { return QString::number(std::lround(shown * 9.99)); });
    const std::weak_ptr<RVLayerProtocol> weakLayer = layer;
    // Reading and writing convert in opposite directions, so the two conversions have to stay
    // inverse or the slider would jump when it is refreshed.
    slider->updateValueBlock = [weakLayer, slider] {
        const RVMaskPtr mask = maskOf(weakLayer);
        return mask ? featherShown(mask->feather()) : slider->value();
    };
    slider->didChangeBlock = [weakLayer](double shown) -> std::optional<QCursor> {
        if (const RVMaskPtr mask = maskOf(weakLayer))
            mask->setFeather(featherFromShown(shown));
        return std::nullopt;
    };
    // Without this grouping, each value passed during a drag could become a history step of its
    // own.
    groupDragsInOneStep(*slider, m_document);
    auto* item = new RVASuperMenuWidgetItem(slider);
    item->setRvIdentifier(QStringLiteral("RVUIIdMaskFeather"));
    item->setTag(kMaskFeather);
    return item;
}

bool RVDocumentBrushMenus::penAdjustRadiusItemState() const
{
    return penState(m_document, kPenAdjustRadius);
}

bool RVDocumentBrushMenus::penAdjustOpacityItemState() const
{
    return penState(m_document, kPenAdjustOpacity);
}

// Returns the same item as long as it exists, and makes a new one after the menu's closing has
// cleared the slot.
RVAppStyleMenuItem* RVDocumentBrushMenus::penItem(std::int64_t mark, QPointer<RVAppStyleMenuItem>& kept)
{
    if (kept)
        return kept;
    // The null layer makes the item itself the object of its reaction, which is how the reaction
    // can update its state.
    RVAppStyleMenuItem* item = itemForMark(mark, nullptr);
    if (!item)
        return nullptr;
    RVSuperMenuItemSettings look = item->settings();
    look.onStateImageName = look.highlightedOnStateImageName = kOnStatePictogram;
    item->setSettings(look);
    // The reaction sets the item's state again after a toggle.
    item->setState(penState(m_document, mark));
    // The slot is filled only on success, so a mark hidden now is tried again at the next call.
    kept = item;
    return item;
}

RVAppStyleMenuItem* RVDocumentBrushMenus::penAdjustRadiusItem()
{
    return penItem(kPenAdjustRadius, m_penAdjustRadiusItem);
}

RVAppStyleMenuItem* RVDocumentBrushMenus::penAdjustOpacityItem()
{
    return penItem(kPenAdjustOpacity, m_penAdjustOpacityItem);
}
